// The tweak window's preset list, preset files and running-time jump. A save
// replaces the target whole (ReplaceFileWhole), so a failed save leaves the
// old file as it was.
#include "core/errors.h"
#include "platform/system/disk_sync.h"
#include "scene/preset_file.h"
#include "scene/text_lines.h"
#include "tweak/form2.h"

namespace rv3 {

namespace {
constexpr char kPathSeparator = '/';
}  // namespace

// One item per counted preset, named PresetPrefix("") plus its index; the clear keeps repeated
// calls from doubling items.
void TForm2::FillPresetList() {
  PresetList.Items.clear();
  for (int n = 0; n < Show.PresetCount; ++n) PresetList.Items.push_back(PresetPrefix("") + std::to_string(n));
}

void TForm2::PresetListChange() {
  if (PresetList.ItemIndex < 0) PresetList.ItemIndex = 0;
  int n = PresetList.ItemIndex;
  // The list follows PresetCount, which can differ from the loaded set's size; an index past
  // either one changes nothing.
  if (n >= static_cast<int>(PresetList.Items.size()) || n >= static_cast<int>(Show.ScenePresets.size()))
    return;
  // Overwrites the working preset's edits; through UserChoosePreset this is one undo step.
  Show.ScenePreset = Show.ScenePresets[n];
  View.WorkingPresetSource = n;
  // The file box follows the choice, so "save" writes back to this preset's file.
  ScenePresetFile.SetText(PresetFileName(n, ""));
  FillParamTree(true, false);
}

void TForm2::Button5Click() {
  int n = PresetList.ItemIndex;
  // Unlike a choice in the list, reset refuses a missing selection rather than taking preset 0,
  // and it keeps the file box as it is.
  if (n < 0 || n >= static_cast<int>(Show.ScenePresets.size())) return;
  Show.ScenePreset = Show.ScenePresets[n];
  View.WorkingPresetSource = n;
  FillParamTree(true, false);
}

void TForm2::saveClick() {
  std::string file = ScenePresetPath.Text + ScenePresetFile.Text;
  // A non-zero result is the failure code, shown to the author as it is.
  int code = ReplaceFileWhole(file, FormatScenePreset(Show.ScenePreset));
  if (code != 0) {
    host.ShowMessage("Save Error: " + std::to_string(code));
    return;
  }
  if (Commands.FileSaved) Commands.FileSaved(file);
  if (!Scene1PresetRefresh.Checked) {
    host.ShowMessage(file + " saved!");
    return;
  }
  // Noted before the clear, with no selection counting as 0; it is put back only if the reloaded
  // list still reaches that far.
  int noted = PresetList.ItemIndex < 0 ? 0 : PresetList.ItemIndex;
  PresetList.Items.clear();
  PresetList.ItemIndex = -1;
  // A preset file that fails to read leaves the loaded set as it was.
  auto keptPresets = Show.ScenePresets;
  uint8_t keptCount = Show.PresetCount;
  try {
    Show.PresetCount = Commands.LoadScenePresets(PresetPrefix());
  } catch (const ConversionError&) {
    Show.ScenePresets = std::move(keptPresets);
    Show.PresetCount = keptCount;
    FillPresetList();
    PresetList.ItemIndex = noted < static_cast<int>(PresetList.Items.size()) ? noted : -1;
    // Rethrown after the restore so that Guarded shows the conversion message.
    throw;
  }
  if (Show.PresetCount == 0)
    host.ShowMessage("Loading Error: no scene1 presets found! Using default settings");
  FillPresetList();
  PresetList.ItemIndex = noted < static_cast<int>(PresetList.Items.size()) ? noted : -1;
  host.ShowMessage(file + " saved and preset list refreshed!");
}

void TForm2::openClick() {
  std::string file = ScenePresetPath.Text + ScenePresetFile.Text;
  if (!FileExists(file)) {
    host.ShowMessage(" Load Error: File not found");
    return;
  }
  // Reads straight into the working preset; only the returned code tells success from failure.
  int code = ReadScenePresetFile(file, Show.ScenePreset);
  if (code != 0)
    host.ShowMessage("Load Error: " + std::to_string(code));
  else
    host.ShowMessage(file + " loaded!");
}

void TForm2::Button4Click() {
  host.ShowOpenDialog(OpenDialog1Title, [this](const std::string& fullName) {
    // Splits at the last '/': "/a/b/p3.txt" gives folder "/a/b/" and name "p3.txt"; without a '/'
    // the folder is empty.
    auto cut = fullName.find_last_of(kPathSeparator);
    std::string folder = cut == std::string::npos ? "" : fullName.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? fullName : fullName.substr(cut + 1);
    ScenePresetFile.SetText(name);
    ScenePresetPath.SetText(folder);
  });
}

void TForm2::TimeScaleChange() { TimeReset.Caption = "reset: " + std::to_string(TimeScale.Position) + "ms"; }

void TForm2::TimeResetClick() {
  // Unsigned, so it wraps: with a running time of 5000 and a target of 2000, startTime rises by
  // 3000; a target ahead of the running time lowers it.
  Clock.startTime -= static_cast<uint32_t>(TimeScale.Position) - Clock.runningTime;
  if (Commands.TimeJumped) Commands.TimeJumped(static_cast<uint32_t>(TimeScale.Position));
}

}  // namespace rv3
