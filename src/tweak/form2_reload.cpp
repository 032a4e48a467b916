// The tweak window's side of live reload: the preset list, tree, info and
// time scale follow the data read again; the working preset follows its own
// file only when the author's edits cannot be lost by it, else the file's
// version is offered. Failed files are listed until they read again.
#include <algorithm>
#include <climits>
#include <filesystem>

#include "tweak/form2.h"

namespace rv3 {
namespace {

// The categories in order of first use, as the tree shows them.
std::vector<std::string> CategoriesInOrder(const TScene1ParamBorders& borders) {
  std::vector<std::string> categories;
  for (const TScene1ParamBorder& row : borders)
    if (std::find(categories.begin(), categories.end(), row.Category) == categories.end())
      categories.push_back(row.Category);
  return categories;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

void TForm2::DataFilesReloaded(const ReloadReport& report,
                               const std::vector<TScene1ParamIArray>& previousPresets) {
  for (const std::string& file : report.Reloaded) ReloadErrors.erase(file);
  for (const std::string& file : report.Settled) ReloadErrors.erase(file);
  for (const ReloadError& error : report.Errors) ReloadErrors[error.File] = error.Message;
  if (!report.Reloaded.empty()) {
    std::string taken;
    for (const std::string& file : report.Reloaded) taken += (taken.empty() ? "" : ", ") + file;
    ReloadNote = "read again: " + taken;
  }

  if (report.Borders) {
    std::vector<std::string> shown;
    for (int node : TreeView1.TopLevel()) shown.push_back(TreeView1.Node(node).Text);
    if (shown != CategoriesInOrder(Show.ParamBorders)) {
      RandCategories = TListBox{};
      FillParamTree(false, true);
      EnableTweaking(false);
    }
  }
  if (report.Presets) {
    const int chosen = PresetList.ItemIndex;
    FillPresetList();
    PresetList.ItemIndex = chosen < static_cast<int>(PresetList.Items.size()) ? chosen : -1;
    const std::string own = ScenePresetPath.Text + ScenePresetFile.Text;
    for (size_t n = 0; n < Show.ScenePresets.size(); ++n) {
      const std::string file = PresetFileName(int(n), report.Folder);
      if (!SameFile(own, file)) continue;
      const TScene1ParamIArray& fresh = Show.ScenePresets[n];
      if (SamePreset(fresh, Show.ScenePreset)) break;  // already what the file holds
      const bool edited = n >= previousPresets.size() || !SamePreset(previousPresets[n], Show.ScenePreset);
      if (edited) {
        OfferedVersion = fresh;
        OfferedFile = file;
      } else {
        // One undo step, so the author can go back to what was shown.
        Tracked("", [&] { Show.ScenePreset = fresh; });
        OfferedVersion.reset();
        FillParamTree(true, false);
        ShowSelectedQuietly();
      }
      break;
    }
  }
  if (report.Borders || report.Presets) FillParamTree(true, false);
  if (report.Sequence) TimeScale.SetMax(static_cast<int>(std::min<uint32_t>(Show.DemoLength, INT_MAX)));
  if (report.Presets || report.Sequence || report.Textures) ShowInfo();
}

void TForm2::TakeFileVersionClick() {
  if (!OfferedVersion) return;
  Show.ScenePreset = *OfferedVersion;
  OfferedVersion.reset();
  FillParamTree(true, false);
  ShowSelectedQuietly();
}

void TForm2::KeepWorkingPresetClick() { OfferedVersion.reset(); }

}  // namespace rv3
