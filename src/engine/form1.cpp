// Creation of the engine state, and the engine operations that hand the
// parts a subsystem needs to the subsystem's own function.
#include "engine/form1.h"

#include "engine/show_music.h"
#include "geometry/geometry_build.h"
#include "render/build_frame.h"
#include "render/render_frame.h"
#include "scene/borders_file.h"
#include "scene/data_file_names.h"
#include "scene/default_preset.h"
#include "scene/preset_file.h"
#include "scene/sequence_file.h"
#include "scene/texture_set.h"
#include "scene/timing_file.h"

namespace rv3 {

// Only the host reference is bound here; every other member starts at its declared default, Log as
// a copy of the process's log place.
TForm1::TForm1(Host& h) : host(h) {}

// Made afresh on each call, so the context carries Clock.runningTime as it stands at that moment,
// with this form as its sink and the bbfx box's state.
RenderContext TForm1::Render() {
  return FrameRenderContext(Device, Screen, Show, Clock.runningTime, host.Window(), *this,
                            Controls.bbfx.Checked);
}

// ---- Data files ----

void TForm1::BuildDefaultWorkingPreset() {
  // The user is told before the preset is filled, which draws from Random, seeded from the clock
  // in FormCreate, so two runs get different presets.
  host.ShowMessage("Loading Error: no scene1 presets found! Using default settings", kApplicationTitle,
                   MessageIcon::None);
  LogLine("No presets found: random param settings");
  FillRandomWorkingPreset(Show, Random);
}

uint8_t TForm1::LoadScenePresets(const std::string& prefix) {
  return rv3::LoadScenePresets(Show, *this, prefix);
}

bool TForm1::LoadParamBorders(const std::string& prefix) {
  return rv3::LoadParamBorders(Show, *this, prefix);
}

uint8_t TForm1::LoadSceneSeq(const std::string& prefix) {
  const ListControl& box = Controls.SceneSeqBox;
  // An ItemIndex outside the list, such as -1 with nothing chosen, hands the loader an empty name
  // instead of reading past Items.
  const std::string chosen = box.ItemIndex >= 0 && box.ItemIndex < static_cast<int>(box.Items.size())
                                 ? box.Items[box.ItemIndex]
                                 : "";
  return rv3::LoadSceneSeq(Show, *this, prefix, chosen);
}

bool TForm1::LoadTimingEvents(const std::string& prefix) {
  return rv3::LoadTimingEvents(Show, *this, prefix);
}

void TForm1::LoadShowReactions(int position) {
  Reactions.ReadSideFiles(Show.PresetCount, Show.ParamBorders, *this, kDataFolder);
  // Empty bands and bars are set before the early return, so a show without reactions, or tweak
  // mode, does not keep music set by an earlier call.
  Reactions.SetMusic({}, {});
  // Tweak mode's worker measures the music beside the window, for the
  // timeline as well; the tweak session hands its bands and grid over.
  if (!Reactions.AnyDrawnBy(Show.SceneSeq) || Show.TweakMode) return;
  LogLine("analysing the music for the reactions");
  ShowMusic music = AnalyseShowMusic(Show.MusicFileName, position, *this);
  Reactions.SetMusic(std::move(music.Bands), music.Bars);
}

uint8_t TForm1::LoadTextures(const std::string& prefix) { return rv3::LoadTextures(Device, *this, prefix); }

// ---- Evaluation, render pass and geometry ----

void TForm1::BuildFrame(uint8_t SceneIndex, uint32_t WindowStart, uint32_t WindowEnd, int32_t SceneTime,
                        TScene1Frame& Frame) {
  // Of the clock, only EntryTime is passed along with the show data.
  BuildEntryFrame(Show, Clock.EntryTime, SceneIndex, WindowStart, WindowEnd, SceneTime, Frame);
}

void TForm1::RenderFrame(TScene1Frame Frame) { rv3::RenderFrame(Render(), Frame); }

void TForm1::BuildGeometry(uint8_t ShapeKind, uint8_t BoxMode, float P1, float P2, float P3,
                           std::string& Message) {
  // Message is passed on by reference for the geometry function to write into.
  rv3::BuildGeometry(Render(), ShapeKind, BoxMode, P1, P2, P3, Message);
}

}  // namespace rv3
