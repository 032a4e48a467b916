// The user's input as the tweak window forwards it, one action per call, and
// the undo history that every change of the working preset goes through.
#include "core/param_model.h"
#include "scene/number_text.h"
#include "tweak/form2.h"
#include "tweak/typed_number.h"

namespace rv3 {

// Snapshots the preset and runs the action through Guarded, so a conversion error becomes a
// message. A step is recorded only if the preset changed, and PresetHistory joins it to the last
// step when the keys match.
void TForm2::Tracked(const std::string& coalesceKey, const std::function<void()>& action) {
  TScene1ParamIArray before = Show.ScenePreset;
  Guarded(action);
  if (!SamePreset(before, Show.ScenePreset)) {
    history_.Record(before, coalesceKey);
    // The tree never shows a value the preset no longer holds: a randomiser
    // pass or a loaded file changes many parameters behind the tree's back.
    FillParamTree(true, false);
  } else if (coalesceKey.empty() || coalesceKey != history_.LastKey()) {
    // An unchanged action with a new or empty key closes the open step, so a later change starts a
    // fresh one; an unchanged action with the same key keeps it open.
    history_.Break();
  }
}

void TForm2::UserEditText(TEdit& box, const std::string& text) {
  std::string key;
  // Only the three editor boxes get a key; an edit in any other box has an empty key and never
  // joins a step.
  if (&box == &BaseVal) key = "BaseVal ";
  if (&box == &Osc1) key = "Osc1 ";
  if (&box == &Osc2) key = "Osc2 ";
  if (!key.empty()) {
    if (!box.Enabled || !GroupBox1.Enabled) return;
    // The parameter's index is part of the key, for example "Osc1 12", so the same box used for
    // another parameter starts a new step.
    key += std::to_string(SelectedParam());
    // Text that is no number keeps what the author typed in the box, says why
    // beside it, and changes nothing else.
    if (TypedNumber typed = ReadTypedNumber(text); !typed.Read) {
      // ShowText keeps the typed text without running the box's handler, and the break keeps later
      // typing from joining the earlier step.
      box.ShowText(text);
      box.Problem = typed.Message;
      history_.Break();
      return;
    }
  }
  Tracked(key, [&] { box.SetText(text); });
}

void TForm2::UserSelectNode(int node) {
  Tracked("", [&] { TreeView1.Select(node); });
}

void TForm2::UserSetExpanded(int node, bool expanded) {
  Tracked("", [&] { TreeView1.SetExpanded(node, expanded); });
}

void TForm2::UserChooseFormula(int item) {
  if (!OscFormular.Enabled || !GroupBox1.Enabled) return;
  Tracked("", [&] {
    OscFormular.ItemIndex = item;
    OscFormularChange();
  });
}

void TForm2::UserChoosePreset(int item) {
  Tracked("", [&] {
    PresetList.ItemIndex = item;
    PresetListChange();
  });
}

void TForm2::UserSetPosition(TScrollBar& bar, int position) {
  Tracked("", [&] { bar.SetPosition(position); });
}

void TForm2::UserToggleCheck(TCheckBox& box) {
  Tracked("", [&] { box.Checked = !box.Checked; });
}

void TForm2::UserToggleCategory(int item) {
  Tracked("", [&] {
    if (item >= 0 && item < static_cast<int>(RandCategories.Selected.size()))
      RandCategories.Selected[item] = !RandCategories.Selected[item];
  });
}

void TForm2::UserClick(TButton& button) {
  std::function<void()> handler;
  if (&button == &BaseValUp) handler = [this] { BaseValUpClick(); };
  if (&button == &BaseValDown) handler = [this] { BaseValDownClick(); };
  if (&button == &extendall) handler = [this] { extendallClick(); };
  if (&button == &collapsall) handler = [this] { collapsallClick(); };
  if (&button == &inversall) handler = [this] { inversallClick(); };
  if (&button == &Button2) handler = [this] { Button2Click(); };
  if (&button == &AllOptionsOn) handler = [this] { AllOptionsOnClick(); };
  if (&button == &AllOptionsOff) handler = [this] { AllOptionsOffClick(); };
  if (&button == &AllOptionsInv) handler = [this] { AllOptionsInvClick(); };
  if (&button == &Button1) handler = [this] { Button1Click(); };
  if (&button == &Button5) handler = [this] { Button5Click(); };
  if (&button == &Button4) handler = [this] { Button4Click(); };
  if (&button == &save) handler = [this] { saveClick(); };
  if (&button == &open) handler = [this] { openClick(); };
  if (&button == &TimeReset) handler = [this] { TimeResetClick(); };
  if (&button == &TakeFileVersion) handler = [this] { TakeFileVersionClick(); };
  if (&button == &KeepWorkingPreset) handler = [this] { KeepWorkingPresetClick(); };
  bool inEditor = &button == &BaseValUp || &button == &BaseValDown;
  // Unknown buttons and disabled ones do nothing; add and sub also need the editor group to be
  // enabled.
  if (!handler || !button.Enabled || (inEditor && !GroupBox1.Enabled)) return;
  Tracked("", handler);
}

void TForm2::UserKeyDown(int key, bool ctrl) {
  // Wrapping this in Tracked would see undo's own change of the preset and record it as a new step
  // over what was just undone.
  if (ctrl) {
    FormKeyDown(key, ctrl);  // undo and redo keep the history as they find it
    return;
  }
  Tracked("", [&] { FormKeyDown(key, ctrl); });
}

void TForm2::UserSetParam(int i, ParamValue which, float value) {
  if (i < 0 || i >= kParamCount) return;
  // Both tables follow the enum's order Base, Osc1, Osc2. Their keys match UserEditText's, so a
  // control and typing in that box for the same parameter join one step.
  static constexpr const char* kKeys[] = {"BaseVal ", "Osc1 ", "Osc2 "};
  static constexpr float TScene1ParamInterface::*kFields[] = {
      &TScene1ParamInterface::BaseVal, &TScene1ParamInterface::Osc1, &TScene1ParamInterface::Osc2};
  const auto n = static_cast<int>(which);
  Tracked(kKeys[n] + std::to_string(i), [&] { Show.ScenePreset[i].*kFields[n] = value; });
  // The editor shows the new value only when that parameter is the selected one.
  if (SelectedParam() == i) ShowSelectedQuietly();
}

void TForm2::UserSetPreset(const TScene1ParamIArray& preset, const std::string& key) {
  Tracked(key, [&] { Show.ScenePreset = preset; });
  ShowSelectedQuietly();
}

void TForm2::Idle(uint32_t now) {
  // A due timer's randomiser pass becomes its own undo step.
  if (Timer1.Due(now)) Tracked("", [this] { Timer1Timer(); });
  TimeNow.Caption = "now: " + std::to_string(Clock.runningTime) + "ms";
}

void TForm2::Undo() {
  // False when there is nothing to undo, and the screen is then left alone.
  if (!history_.Undo(Show.ScenePreset, Show.SceneSeq, Reactions)) return;
  if (ReactionsRestored) ReactionsRestored();
  SequenceRestored();
  FillParamTree(true, false);
  ShowSelectedQuietly();
}

void TForm2::Redo() {
  if (!history_.Redo(Show.ScenePreset, Show.SceneSeq, Reactions)) return;
  if (ReactionsRestored) ReactionsRestored();
  SequenceRestored();
  FillParamTree(true, false);
  ShowSelectedQuietly();
}

void TForm2::SequenceRestored() {
  // An undone or redone entry edit changes how many entries the show draws.
  Show.SeqEntryCount = static_cast<uint8_t>(Show.SceneSeq.size());
  // An edited entry past the restored end no longer exists, so no entry is edited (-1).
  if (View.EditedEntry >= int(Show.SceneSeq.size())) View.EditedEntry = -1;
}

void TForm2::RecordSequenceChange(const std::vector<TScene1SeqEntry>& before) {
  history_.RecordSequence(before);
}

void TForm2::RecordReactionsChange(const PresetReactions& before, const std::string& coalesceKey) {
  history_.RecordReactions(before, coalesceKey);
}

void TForm2::RecordPieceChange(std::shared_ptr<HistoryPiece> piece) {
  history_.RecordPiece(std::move(piece));
}

void TForm2::ShowSelectedQuietly() {
  int i = SelectedParam();
  if (i < 0) return;
  const auto& text = TreeView1.Node(TreeView1.Selected()).Text;
  // Characters 5 to 8 of the node text carry the type tag, which picks the precision; a text of
  // four characters or fewer gives an empty tag.
  TextFormat shown = SelectedFormat(TypeTagOf(text.size() > 4 ? text.substr(4, 4) : ""));
  const auto& p = Show.ScenePreset[i];
  BaseVal.ShowText(FixedText(p.BaseVal, shown.precision, shown.decimals));
  // With formula 0 the boxes show "0" and are disabled, while the preset keeps its oscillator
  // values.
  bool oscillates = p.OscForm != 0;
  Osc1.Enabled = Osc2.Enabled = oscillates;
  Osc1.ShowText(oscillates ? FixedText(p.Osc1, kOscillatorFormat.precision, kOscillatorFormat.decimals)
                           : "0");
  Osc2.ShowText(oscillates ? FixedText(p.Osc2, kOscillatorFormat.precision, kOscillatorFormat.decimals)
                           : "0");
  // A formula number past the list shows as no formula (-1).
  OscFormular.ItemIndex = p.OscForm < OscFormular.Items.size() ? p.OscForm : -1;
}

}  // namespace rv3
