// The file-open dialog of the tweak window: folders first, then files, both
// sorted by name; a click on a folder enters it, a click on a file takes its
// name, a double click on a file picks it at once.
#include "app/tweak/tweak_file_dialog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "imgui.h"

namespace rv3 {

namespace fs = std::filesystem;

void TweakFileDialog::Open(const std::string& title, const std::string& folder,
                           std::function<void(const std::string&)> picked) {
  title_ = title;
  picked_ = std::move(picked);
  fileName_[0] = 0;
  std::error_code ec;
  // When `folder` is not a directory or cannot be checked, the current working folder is listed
  // instead.
  Enter(fs::is_directory(folder, ec) ? folder : fs::current_path(ec).string());
  open_ = true;
  // The ImGui popup itself is opened by the next Draw, inside a frame.
  popupRequested_ = true;
}

void TweakFileDialog::Cancel() {
  open_ = false;
  picked_ = nullptr;
}

void TweakFileDialog::Enter(const std::string& folder) {
  std::error_code ec;
  // weakly_canonical folds ".." away, so entering "[..]" repeatedly keeps the shown path short.
  fs::path path = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  folder_ = path.string();
  entries_.clear();
  // A folder that cannot be read stops the listing at the first error without throwing, leaving
  // entries_ empty or partial.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // If the entry's type cannot be read, is_directory returns false and it is listed as a file.
    entries_.push_back({it->path().filename().string(), it->is_directory(typeError)});
  }
  // Folders sort before files, then by name within each kind: {b.txt, [c], [a]} becomes [a], [c],
  // b.txt.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.folder != b.folder ? a.folder : a.name < b.name; });
}

void TweakFileDialog::Pick() {
  if (fileName_[0] == 0) return;
  std::string full = folder_;
  // "/" stays "/", while "/home" becomes "/home/" before the name is added.
  if (full.empty() || full.back() != '/') full += '/';
  full += fileName_;
  // The callback is moved out first because Cancel clears picked_; it runs last, so it may open
  // the dialog again.
  auto picked = std::move(picked_);
  Cancel();
  ImGui::CloseCurrentPopup();
  if (picked) picked(full);
}

void TweakFileDialog::Draw() {
  std::string popupId = title_ + "##file dialog";
  if (!open_ && !ImGui::IsPopupOpen(popupId.c_str())) return;
  if (popupRequested_) {
    ImGui::OpenPopup(popupId.c_str());
    popupRequested_ = false;
  }
  ImGui::SetNextWindowSize(ImVec2(460, 380), ImGuiCond_Appearing);
  if (!ImGui::BeginPopupModal(popupId.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings)) return;
  if (!open_) {  // cancelled from outside (Escape)
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  ImGui::TextUnformatted(folder_.c_str());
  std::string enter;
  ImGui::BeginChild("entries", ImVec2(0, -ImGui::GetFrameHeightWithSpacing() * 2), true);
  // Entering a folder waits in `enter` until after the loop, because Enter clears and refills
  // entries_ while the loop still walks them; at the root, parent_path gives back the same folder.
  if (ImGui::Selectable("[..]")) enter = fs::path(folder_).parent_path().string();
  for (const Entry& e : entries_) {
    std::string text = e.folder ? "[" + e.name + "]" : e.name;
    bool chosen = !e.folder && e.name == fileName_;
    if (ImGui::Selectable(text.c_str(), chosen, ImGuiSelectableFlags_AllowDoubleClick)) {
      if (e.folder) {
        enter = (fs::path(folder_) / e.name).string();
      } else {
        std::snprintf(fileName_, sizeof fileName_, "%s", e.name.c_str());
        // On a double click the child and popup are ended here before returning, keeping ImGui's
        // begin and end calls paired.
        if (ImGui::IsMouseDoubleClicked(0)) {
          ImGui::EndChild();
          Pick();
          ImGui::EndPopup();
          return;
        }
      }
    }
  }
  ImGui::EndChild();
  if (!enter.empty()) Enter(enter);
  ImGui::TextUnformatted("file:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(-1);
  bool enterPressed =
      ImGui::InputText("##file name", fileName_, sizeof fileName_, ImGuiInputTextFlags_EnterReturnsTrue);
  if (ImGui::Button("open", ImVec2(80, 0)) || enterPressed) Pick();
  ImGui::SameLine();
  // Pick may already have closed the dialog this frame, so the cancel button is skipped then.
  if (open_ && ImGui::Button("cancel", ImVec2(80, 0))) {
    Cancel();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace rv3
