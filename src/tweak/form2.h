// TForm2: the tweak control window's logic, without a window. It edits
// the show's working preset through a tree of the 94 parameters, randomises
// chosen categories, handles preset files and moves the running time. The
// window (src/app/tweak/tweak_window.cpp) draws these controls and
// forwards the user's input through the User* calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "core/engine_clock.h"
#include "core/key_codes.h"
#include "core/show_data.h"
#include "core/tweak_view.h"
#include "scene/data_file_names.h"
#include "scene/show_reload.h"
#include "tweak/preset_history.h"
#include "tweak/tweak_commands.h"
#include "tweak/tweak_controls.h"
#include "tweak/tweak_host.h"

namespace rv3 {

inline constexpr const char* kTweakCaption = "[ tweak control ] v1.00.5b";
inline constexpr std::array<const char*, 7> kOscFormulaCaptions = {
    "0: static value",       "1: sin(time*x)*y",         "2: cos(time*x)*y",         "3: abs(sin(time*x))*y",
    "4: abs(cos(time*x))*y", "5: (sin(time*x)*y/2)+y/2", "6: (cos(time*x)*y/2)+y/2",
};

class TForm2 {
 public:
  // The window edits the show's working preset, jumps the clock and draws
  // the randomiser's numbers from `random`.
  TForm2(ShowData& show, EngineClock& clock, TweakView& view, std::mt19937& random, TweakCommands commands,
         TweakHost& host);
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  ShowData& Show;
  EngineClock& Clock;
  TweakView& View;  // how tweak mode plays the show: the working preset alone or the whole show
  std::mt19937& Random;
  TweakCommands Commands;
  TweakHost& host;

  // ---- The window ----
  std::string Caption;
  bool Visible = false;

  // ---- Parameter tree and editor ----
  TTreeView TreeView1;
  TGroupBox GroupBox1{"tweaking"};
  TComboBox OscFormular;
  TEdit BaseVal{"no value"};
  TEdit Osc1{"no value"};
  TEdit Osc2{"no value"};
  TButton BaseValUp{"add"};
  TButton BaseValDown{"sub"};
  TButton extendall{"ext"};
  TButton collapsall{"coll"};
  TButton inversall{"inv"};
  TLabel info{"info"};
  TButton Button2{"end"};

  // ---- Randomiser ----
  TListBox RandCategories;
  TButton AllOptionsOn{"all"};
  TButton AllOptionsOff{"none"};
  TButton AllOptionsInv{"inv"};
  TScrollBar Possibility{0, 100, 0};
  TScrollBar variation{0, 100, 0};
  TCheckBox RandOsc{"rand osc values", false};
  TCheckBox SkipLowFps{"low fps detection", true};
  TButton Button1{"rand"};
  TTimer Timer1;

  // ---- Preset files and running time ----
  TEdit ScenePresetPath;
  TEdit ScenePresetFile{PresetFileName(0, "")};
  TComboBox PresetList;
  TButton Button5{"reset"};
  TCheckBox Scene1PresetRefresh{"save refresh", true};
  TButton Button4{"search"};
  std::string OpenDialog1Title = "open/save path and file";
  TButton save{"save"};
  TButton open{"load"};
  TScrollBar TimeScale{0, 100, 1};
  TButton TimeReset{"reset: 0ms"};
  TLabel TimeNow{"now: 0ms"};  // the running time of the show, beside the jump target

  // ---- Data files changed on disk (live reload) ----
  // The last message of every file that failed to read, by file name; the
  // show goes on with what it had until the file reads again.
  std::map<std::string, std::string> ReloadErrors;
  std::string ReloadNote;                 // what the last reload took
  std::vector<std::string> DataWarnings;  // numbers in the files that point at nothing (show_warnings.h)
  // The working preset's own file changed while it held edits: the file's
  // version waits here until the author takes it or keeps the edits.
  std::optional<TScene1ParamIArray> OfferedVersion;
  std::string OfferedFile;
  TButton TakeFileVersion{"take the file's version"};
  TButton KeepWorkingPreset{"keep my edits"};

  // ---- Window state ----
  std::array<int, kParamCount> CategoryNodes{};  // tree node numbers
  int16_t CategoryHigh = -1;
  uint32_t LowFpsFrames = 0;
  bool LowFpsActive = false;

  // ---- Parameter tree and editing ----
  void FormCreate();
  void FillParamTree(bool refresh, bool fillCategories);
  void EnableTweaking(bool on);
  void TreeView1Change();
  void BaseValChange();
  void Osc1Change();
  void Osc2Change();
  // Reads an oscillator value box into the selected parameter; text that is
  // no number is refused with the box's message.
  void TypedOscillatorValue(TEdit& box, float TScene1ParamInterface::*value);
  void OscFormularChange();
  void BaseValUpClick();
  void BaseValDownClick();
  void extendallClick();
  void collapsallClick();
  void inversallClick();
  // Escape hides the window, F10 ends the program; with Ctrl, Z and Y undo
  // and redo the last change of the working preset. `key` is a key code of
  // engine/key_codes.h.
  void FormKeyDown(int key, bool ctrl = false);
  void Button2Click();

  // ---- Randomiser ----
  bool RandomChance();
  void RandomizeParams();
  void Button1Click();
  void Timer1Timer();
  void PossibilityChange();
  void variationChange();
  void AllOptionsOnClick();
  void AllOptionsOffClick();
  void AllOptionsInvClick();

  // ---- Preset files and running time ----
  void PresetListChange();
  void Button5Click();
  void saveClick();
  void openClick();
  void Button4Click();
  void TimeScaleChange();
  void TimeResetClick();

  // ---- Data files changed on disk ----
  // The show's data were read again (`report`); `previousPresets` is the set
  // as it was before. The working preset follows its own file when it held
  // no edits against the file's previous version; otherwise the file's
  // version is offered.
  void DataFilesReloaded(const ReloadReport& report, const std::vector<TScene1ParamIArray>& previousPresets);
  void TakeFileVersionClick();
  void KeepWorkingPresetClick();

  // ---- Undo of the working preset and the sequence ----
  // The sequence was edited (on the timeline); `before` is how it was. One
  // step of the same history as the preset's edits.
  void RecordSequenceChange(const std::vector<TScene1SeqEntry>& before);
  // A preset's reactions were edited; `before` is how they were. One step of
  // the same history, typing in one box (`coalesceKey`) joining one step.
  void RecordReactionsChange(const PresetReactions& before, const std::string& coalesceKey);
  // A change kept by its owner (the recording's lane): one step of the same
  // history.
  void RecordPieceChange(std::shared_ptr<HistoryPiece> piece);
  // The show's reactions that undo and redo put steps back into (none: the
  // reaction steps are not undone), and who is told after they did.
  ShowReactions* Reactions = nullptr;
  std::function<void()> ReactionsRestored;
  void Undo();
  void Redo();
  const PresetHistory& History() const { return history_; }

  // ---- The user's input, as the window forwards it ----
  // Each call is one user action: its handlers run, a conversion error
  // becomes a message box, and a change of the working preset becomes one
  // step of the undo history.
  void UserEditText(TEdit& box, const std::string& text);
  void UserSelectNode(int node);
  void UserSetExpanded(int node, bool expanded);
  void UserChooseFormula(int item);
  void UserChoosePreset(int item);
  void UserSetPosition(TScrollBar& bar, int position);
  void UserToggleCheck(TCheckBox& box);
  void UserToggleCategory(int item);
  // Runs the handler of a button of this form.
  void UserClick(TButton& button);
  void UserKeyDown(int key, bool ctrl);
  // A live control sets one value of parameter `i` (0 to 93) to `value`,
  // already checked by the caller: one step of the undo history, joining the
  // step before it for the same value and parameter, as typing in its box does.
  enum class ParamValue { Base, Osc1, Osc2 };
  void UserSetParam(int i, ParamValue which, float value);
  // A live control's change of many parameters at once (a morph's frame):
  // one step of the undo history for everything under the same `key`.
  void UserSetPreset(const TScene1ParamIArray& preset, const std::string& key);
  // Called between frames with the tick counter: runs the timer and shows
  // the running time.
  void Idle(uint32_t now);

  // The parameter a node stands for, -1 for a category node. A node whose
  // text does not begin with a valid index 000 to 093 counts as a category.
  int ParamIndexOf(int node) const;
  // The parameter of the selected node, -1 when none is selected or it is a
  // category.
  int SelectedParam() const;

 private:
  std::string ParamNodeText(int i) const;
  std::string RebuiltNodeText(int node, int i) const;
  void ShowOscillators(int i);
  void StepBaseVal(int direction);
  void FillPresetList();
  // Runs a handler; a conversion error becomes a message box, as a window
  // reports what its event handlers raise.
  void Guarded(const std::function<void()>& handler);
  void Tracked(const std::string& coalesceKey, const std::function<void()>& action);
  // After an undo or redo that may have changed the sequence.
  void SequenceRestored();
  // Shows the selected parameter's values in the editor without running any
  // handler (after undo or redo).
  void ShowSelectedQuietly();
  void ShowInfo();

  PresetHistory history_;
};

}  // namespace rv3
