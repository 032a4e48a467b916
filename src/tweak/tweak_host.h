// What the tweak window's logic needs from the window around it: message
// boxes, the file-open dialog and the current folder. The tweak window fills
// it with its own dialogs; tests fill it with a fake.
#pragma once

#include <functional>
#include <string>

namespace rv3 {

class TweakHost {
 public:
  virtual ~TweakHost() = default;
  // A message box without icon, titled with the application title, one OK
  // button.
  virtual void ShowMessage(const std::string& text) = 0;
  // Opens the file-open dialog titled `title`. `picked` gets the chosen file's
  // full name, later or at once; a cancelled dialog never calls it.
  virtual void ShowOpenDialog(const std::string& title, std::function<void(const std::string&)> picked) = 0;
  // The current folder, without a trailing separator.
  virtual std::string CurrentFolder() = 0;
};

}  // namespace rv3
