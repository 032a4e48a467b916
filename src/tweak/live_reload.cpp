// Watching, reading again and reporting, once per turn of the loop.
#include "tweak/live_reload.h"

#include <algorithm>

#include "core/letterbox.h"
#include "render/scene_frame_fields.h"
#include "scene/data_file_names.h"
#include "scene/show_reload.h"
#include "scene/show_warnings.h"

namespace rv3 {

// ReloadParts holds references, so this copy still reads and writes the engine's own show, device,
// screen and log.
LiveReload::LiveReload(ReloadParts engine, TForm2& form2, std::function<void()> makeDeviceCurrent,
                       DataFolderWatch watch)
    : engine_(engine),
      form2_(form2),
      makeDeviceCurrent_(std::move(makeDeviceCurrent)),
      watch_(std::move(watch)) {
  // Seeds the known warnings with those present at the start, so that the first reload reports
  // only warnings it adds and does not log every one of them again.
  form2_.DataWarnings = CurrentWarnings();  // the start has logged them
}

std::vector<std::string> LiveReload::CurrentWarnings() const {
  return ShowWarnings(engine_.Show, kDataFolder, engine_.SceneSeqBox.ItemIndex, TextureNumberParams());
}

void LiveReload::Poll(uint32_t now) {
  const std::vector<std::string> changed = watch_.Poll(now);
  // An empty change list or a stopping engine ends the turn before the device is made current or
  // anything is read.
  if (changed.empty() || engine_.Stopping) return;
  if (makeDeviceCurrent_) makeDeviceCurrent_();
  // Copied before ReloadShowFiles writes into the show, so that the tweak window gets the presets
  // both as they were and as they are now.
  const std::vector<TScene1ParamIArray> previous = engine_.Show.ScenePresets;
  // Kept so that the letterbox is computed again only when a reloaded sequence actually changed
  // the ratio.
  const float ratio = engine_.Show.ScreenCinemaWidthRatio;
  ReloadReport report =
      ReloadShowFiles(engine_.Show, engine_.Device, kDataFolder, engine_.SceneSeqBox.ItemIndex, changed);
  // Side files are read only when reactions are attached; their outcomes join the same report, so
  // the logging below covers them too.
  if (engine_.Reactions) ReloadSideFiles(changed, report);
  for (const std::string& file : report.Reloaded) engine_.Log.LogLine("reloaded: " + file);
  for (const ReloadError& error : report.Errors)
    engine_.Log.LogLine("reload failed, the show keeps its data: " + error.Message);
  if (report.Sequence && engine_.Show.ScreenCinemaWidthRatio != ratio) ApplyLetterbox();
  form2_.DataFilesReloaded(report, previous);
  // Each warning is logged once, when a reload first gives it.
  std::vector<std::string> warnings = CurrentWarnings();
  // NewWarnings sets the last known list against the fresh one, so a warning that stays across
  // reloads is logged only the first time.
  for (const std::string& warning : NewWarnings(form2_.DataWarnings, warnings))
    engine_.Log.LogNotice("warning: " + warning);
  form2_.DataWarnings = std::move(warnings);
}

void LiveReload::ReloadSideFiles(const std::vector<std::string>& changed, ReloadReport& report) {
  // When presets or borders change, every preset's side file is read again, because ReadSideFile
  // reads against the show's ParamBorders.
  const bool all = report.Presets || report.Borders;
  for (int n = 0; n < engine_.Show.PresetCount; ++n) {
    const std::string file = ReactionsFileName(n, kDataFolder);
    // An exact string match between the watch's names and ReactionsFileName for the same folder.
    const bool touched = std::find(changed.begin(), changed.end(), file) != changed.end();
    if (!touched && !all) continue;
    // A non-empty text is the failure message; a file read only because of `all` is recorded when
    // it fails but not listed as reloaded.
    if (std::string failed = engine_.Reactions->ReadSideFile(n, engine_.Show.ParamBorders, kDataFolder);
        !failed.empty())
      report.Errors.push_back({file, failed});
    else if (touched)
      report.Reloaded.push_back(file);
  }
}

// The letterbox bars of a new ratio, computed from the whole back buffer as
// the start computes them.
void LiveReload::ApplyLetterbox() {
  ScreenState& screen = engine_.Screen;
  // The height passed is the visible height plus both bars, so it is the whole back buffer: 600
  // shown rows with 60-row bars give 720.
  SetLetterbox(screen, screen.ScreenHeight + 2 * screen.CinemaBorderHeight,
               engine_.Show.ScreenCinemaWidthRatio);
  // The viewport is set again from DefaultViewport after SetLetterbox; there is nothing to set
  // without a device.
  if (engine_.Device.D3DDevice) engine_.Device.D3DDevice->SetViewport(&screen.DefaultViewport);
}

}  // namespace rv3
