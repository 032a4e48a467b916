// The tweak window's file-open dialog, drawn with ImGui inside the window: a
// folder listing to walk through, a file name box, "open" and "cancel". It
// only picks a name; nothing is read or written here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rv3 {

class TweakFileDialog {
 public:
  // Opens the dialog on `folder` (the current folder when that is no folder).
  void Open(const std::string& title, const std::string& folder,
            std::function<void(const std::string&)> picked);
  bool IsOpen() const { return open_; }
  void Cancel();
  // Draws the dialog when it is open; call once per ImGui frame.
  void Draw();

 private:
  struct Entry {
    std::string name;
    bool folder;
  };
  void Enter(const std::string& folder);
  void Pick();

  bool open_ = false;
  bool popupRequested_ = false;
  std::string title_;
  std::string folder_;
  std::vector<Entry> entries_;
  char fileName_[512] = {};
  std::function<void(const std::string&)> picked_;
};

}  // namespace rv3
