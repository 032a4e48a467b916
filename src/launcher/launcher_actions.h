// What a viewer does in the launcher, as operations on Form1: the window's
// clicks and the command line's start options both go through here, so that
// each choice runs the same handlers and writes the same log lines.
#pragma once

#include <string>

#include "engine/form1.h"

namespace rv3 {

void ChooseAdapter(TForm1& form, int index);
void ChooseFullScreen(TForm1& form);
void ChooseWindowed(TForm1& form);
// Ticks or clears a check box; does nothing while the box is disabled.
void ClickCheck(TForm1& form, CheckControl& box);

}  // namespace rv3
