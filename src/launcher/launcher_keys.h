// The launcher at the keyboard: one control has the focus (the window marks
// it). Tab and Shift+Tab move it over the enabled controls in dialog order,
// arrow keys change a list's selection or the chosen radio button (and move
// the focus elsewhere), Space ticks a check box, chooses a radio button or
// presses a button, Enter starts and Escape exits.
#pragma once

#include "engine/form1.h"

namespace rv3 {

// The controls in dialog order, which is the Tab order.
enum class LauncherControl {
  AdapterBox,
  SceneSeqBox,
  FullScreen,
  DisplayBox,
  Windowed,
  DisplayBoxWindowed,
  stats,
  Loop,
  Sound,
  leavevol,
  bbfx,
  CheckCaps,
  DemoExit,
  start,
};

enum class LauncherKey { Tab, ShiftTab, Up, Down, Left, Right, Space, Enter, Escape };

// What a key asks of the application beyond the controls: the buttons'
// handlers turn the dialog into the demo window or end the program, so they
// run after the launcher's frame.
enum class LauncherRequest { None, Start, Exit };

class LauncherFocus {
 public:
  // The focus starts on "Start", the dialog's default button.
  LauncherControl Focused() const { return focused_; }
  // Runs the key on `form`'s controls through the same handlers as a click.
  LauncherRequest Key(TForm1& form, LauncherKey key);
  // A click on a control gives it the focus.
  void Focus(LauncherControl control) { focused_ = control; }

 private:
  void Move(const TForm1& form, int step);

  LauncherControl focused_ = LauncherControl::start;
};

// Whether the control can take the focus now (buttons always can).
bool Focusable(const TForm1& form, LauncherControl control);

}  // namespace rv3
