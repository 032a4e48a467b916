// Watching, reading again and reporting, once per turn of the loop.
#include "tweak/live_reload.h"

#include <cmath>

#include "render/scene_frame_fields.h"
#include "scene/show_reload.h"
#include "scene/show_warnings.h"

namespace rv3 {

LiveReload::LiveReload(TForm1& form1, TForm2& form2, std::function<void()> makeDeviceCurrent,
                       DataFolderWatch watch)
    : form1_(form1),
      form2_(form2),
      makeDeviceCurrent_(std::move(makeDeviceCurrent)),
      watch_(std::move(watch)) {
  form2_.DataWarnings = CurrentWarnings();  // the start has logged them
}

std::vector<std::string> LiveReload::CurrentWarnings() const {
  return ShowWarnings(form1_.Show, "data", form1_.Controls.SceneSeqBox.ItemIndex, TextureNumberParams());
}

void LiveReload::Poll(uint32_t now) {
  const std::vector<std::string> changed = watch_.Poll(now);
  if (changed.empty() || form1_.TerminateRequested) return;
  if (makeDeviceCurrent_) makeDeviceCurrent_();
  const std::vector<TScene1ParamIArray> previous = form1_.Show.ScenePresets;
  const float ratio = form1_.Show.ScreenCinemaWidthRatio;
  const ReloadReport report =
      ReloadShowFiles(form1_.Show, form1_.Device, "data", form1_.Controls.SceneSeqBox.ItemIndex, changed);
  for (const std::string& file : report.Reloaded) form1_.LogLine("reloaded: " + file);
  for (const ReloadError& error : report.Errors)
    form1_.LogLine("reload failed, the show keeps its data: " + error.Message);
  if (report.Sequence && form1_.Show.ScreenCinemaWidthRatio != ratio) ApplyLetterbox();
  form2_.DataFilesReloaded(report, previous);
  // Each warning is logged once, when a reload first gives it.
  std::vector<std::string> warnings = CurrentWarnings();
  for (const std::string& warning : NewWarnings(form2_.DataWarnings, warnings))
    form1_.LogNotice("warning: " + warning);
  form2_.DataWarnings = std::move(warnings);
}

// The letterbox bars of a new ratio, computed from the whole back buffer as
// the start computes them.
void LiveReload::ApplyLetterbox() {
  ScreenState& screen = form1_.Screen;
  const int whole = screen.ScreenHeight + 2 * screen.CinemaBorderHeight;
  screen.CinemaBorderHeight =
      uint16_t(std::nearbyint(double(whole) / double(form1_.Show.ScreenCinemaWidthRatio)));
  screen.ScreenHeight = uint16_t(whole - 2 * screen.CinemaBorderHeight);
  screen.DefaultViewport.Y = screen.CinemaBorderHeight;
  screen.DefaultViewport.Height = screen.ScreenHeight;
  if (form1_.Device.D3DDevice) form1_.Device.D3DDevice->SetViewport(&screen.DefaultViewport);
}

}  // namespace rv3
