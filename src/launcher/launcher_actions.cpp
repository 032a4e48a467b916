// Clicks of the launcher's controls: selection changes first, then the
// control's event handler, as the window library would run them.
#include "launcher/launcher_actions.h"

namespace rv3 {

void ChooseAdapter(TForm1& form, int index) {
  ListControl& box = form.Controls.AdapterBox;
  if (!box.Enabled || index < 0 || size_t(index) >= box.Items.size() || index == box.ItemIndex) return;
  box.ItemIndex = index;
  form.AdapterBoxChange();
}

void ChooseFullScreen(TForm1& form) {
  if (form.Controls.FullScreen.Checked) return;
  form.Controls.FullScreen.Checked = true;
  form.Controls.Windowed.Checked = false;
  form.FullScreenClick();
}

void ChooseWindowed(TForm1& form) {
  if (form.Controls.Windowed.Checked) return;
  form.Controls.Windowed.Checked = true;
  form.Controls.FullScreen.Checked = false;
  form.WindowedClick();
}

void ClickCheck(TForm1& form, CheckControl& box) {
  if (!box.Enabled) return;
  box.Checked = !box.Checked;
  if (&box == &form.Controls.Sound) form.SoundClick();
}

}  // namespace rv3
