// The launcher's keys, run through the click handlers of launcher_actions so
// that a key and a click log and change the same.
#include "launcher/launcher_keys.h"

#include "launcher/launcher_actions.h"

namespace rv3 {
namespace {

// The count relies on start being the last enumerator: Move wraps indices modulo this number, so a
// control added after start would never be reached by Tab.
constexpr int kControlCount = int(LauncherControl::start) + 1;

// The check box or radio button behind a control, const or not as `c` is.
template <class Controls>
auto CheckOf(Controls& c, LauncherControl control) -> decltype(&c.stats) {
  switch (control) {
    case LauncherControl::stats:
      return &c.stats;
    case LauncherControl::Loop:
      return &c.Loop;
    case LauncherControl::Sound:
      return &c.Sound;
    case LauncherControl::leavevol:
      return &c.leavevol;
    case LauncherControl::bbfx:
      return &c.bbfx;
    case LauncherControl::CheckCaps:
      return &c.CheckCaps;
    case LauncherControl::FullScreen:
      return &c.FullScreen;
    case LauncherControl::Windowed:
      return &c.Windowed;
    // Lists and the two buttons have no check box. Focusable and Key test the null result to tell
    // the kinds of control apart.
    default:
      return nullptr;
  }
}

// Gives the list behind a control, const or not as c is, or null for any other control. Key uses a
// non-null result to send arrows to StepList.
template <class Controls>
auto ListOf(Controls& c, LauncherControl control) -> decltype(&c.AdapterBox) {
  switch (control) {
    case LauncherControl::AdapterBox:
      return &c.AdapterBox;
    case LauncherControl::SceneSeqBox:
      return &c.SceneSeqBox;
    case LauncherControl::DisplayBox:
      return &c.DisplayBox;
    case LauncherControl::DisplayBoxWindowed:
      return &c.DisplayBoxWindowed;
    default:
      return nullptr;
  }
}

bool IsRadio(LauncherControl control) {
  return control == LauncherControl::FullScreen || control == LauncherControl::Windowed;
}

// Moves a list's selection one entry up or down, stopping at its ends.
void StepList(TForm1& form, LauncherControl control, int step) {
  // Dereferenced without a check because StepList is only called after ListOf has returned a list
  // for this control.
  ListControl& list = *ListOf(form.Controls, control);
  const int to = list.ItemIndex + step;
  // An empty list, or a step past either end, leaves the selection as it is. For example,
  // ItemIndex 0 with step -1 gives -1 and returns.
  if (to < 0 || to >= int(list.Items.size())) return;
  if (control == LauncherControl::AdapterBox)
    ChooseAdapter(form, to);  // rereads the display modes
  else
    list.ItemIndex = to;
}

// Any control other than FullScreen chooses Windowed, so only the two radio buttons may be passed.
void ChooseRadio(TForm1& form, LauncherControl control) {
  if (control == LauncherControl::FullScreen)
    ChooseFullScreen(form);
  else
    ChooseWindowed(form);
}

}  // namespace

bool Focusable(const TForm1& form, LauncherControl control) {
  const LauncherControls& c = form.Controls;
  // A disabled check box or radio button cannot take the focus. A list also needs an item, since
  // arrows on an empty list would have nothing to select.
  if (const CheckControl* box = CheckOf(c, control)) return box->Enabled;
  if (const ListControl* list = ListOf(c, control)) return list->Enabled && !list->Items.empty();
  return true;
}

// Walks in the step's direction, wrapping round, and stops at the first focusable control. Adding
// kControlCount keeps the index non-negative: from AdapterBox (0), a step of -1 gives (0 - 1 + 14)
// % 14 = 13, which is start. If nothing else is focusable, the last try lands back on the starting
// control.
void LauncherFocus::Move(const TForm1& form, int step) {
  int at = int(focused_);
  for (int tries = 0; tries < kControlCount; ++tries) {
    at = (at + step + kControlCount) % kControlCount;
    if (Focusable(form, LauncherControl(at))) {
      focused_ = LauncherControl(at);
      return;
    }
  }
}

LauncherRequest LauncherFocus::Key(TForm1& form, LauncherKey key) {
  if (!Focusable(form, focused_)) Move(form, 1);  // a control disabled under the focus
  // Up and Left step a list back and move the focus backwards; Down and Right go forwards.
  const bool back = key == LauncherKey::Up || key == LauncherKey::Left;
  switch (key) {
    case LauncherKey::Enter:
      return LauncherRequest::Start;
    case LauncherKey::Escape:
      return LauncherRequest::Exit;
    case LauncherKey::Tab:
      Move(form, 1);
      return LauncherRequest::None;
    case LauncherKey::ShiftTab:
      Move(form, -1);
      return LauncherRequest::None;
    case LauncherKey::Up:
    case LauncherKey::Down:
    case LauncherKey::Left:
    case LauncherKey::Right:
      if (ListOf(form.Controls, focused_)) {
        StepList(form, focused_, back ? -1 : 1);
      } else if (IsRadio(focused_)) {
        // Arrows go from one radio button of the group to the other and choose it.
        const LauncherControl other =
            focused_ == LauncherControl::FullScreen ? LauncherControl::Windowed : LauncherControl::FullScreen;
        // When the other button is disabled the arrow does nothing; the focus does not move
        // either.
        if (Focusable(form, other)) {
          focused_ = other;
          ChooseRadio(form, other);
        }
      } else {
        // On a check box or a button, arrows move the focus as Tab and Shift+Tab do.
        Move(form, back ? -1 : 1);
      }
      return LauncherRequest::None;
    case LauncherKey::Space:
      // The buttons are pressed by returning a request, because their handlers run after the
      // launcher's frame.
      if (focused_ == LauncherControl::start) return LauncherRequest::Start;
      if (focused_ == LauncherControl::DemoExit) return LauncherRequest::Exit;
      if (IsRadio(focused_))
        ChooseRadio(form, focused_);
      else if (CheckControl* box = CheckOf(form.Controls, focused_))
        ClickCheck(form, *box);
      return LauncherRequest::None;
  }
  // Reached only for a LauncherKey value outside the enumerators.
  return LauncherRequest::None;
}

}  // namespace rv3
