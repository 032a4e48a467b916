// The tweak session's parts made and wired, and its input handed on.
#include "tweak/tweak_session.h"

#include <algorithm>

#include "core/key_codes.h"
#include "scene/data_file_names.h"

namespace rv3 {

TweakSession::TweakSession(TweakEngineParts engine, TweakHost& host, DataFolderWatch watch,
                           MusicBeatsFactory makeBeats)
    : form2_(engine.Show, engine.Clock, engine.View, engine.Random, std::move(engine.Commands), host),
      show_(engine.Show),
      sequenceBox_(engine.Reload.SceneSeqBox),
      reactions_(engine.Reload.Reactions) {
  // Form2's creation decides tweak mode through Visible. Outside it, nothing below is made, so
  // reload_, beats_, timeline_ and input_ stay null and Live() is false.
  form2_.FormCreate();
  if (!form2_.Visible) return;  // not tweak mode
  reload_ = std::make_unique<LiveReload>(engine.Reload, form2_, std::move(engine.MakeDeviceCurrent),
                                         std::move(watch));
  // reload_ exists before this and the later FileSaved handlers that dereference it.
  form2_.Commands.FileSaved = [this](const std::string& file) { reload_->Acknowledge(file); };
  beats_ = makeBeats ? makeBeats(music_, engine.Reload.Log)
                     : std::make_unique<MusicBeats>(music_, engine.Reload.Log);
  beats_->FileSaved = [this](const std::string& file) { reload_->Acknowledge(file); };
  // An ItemIndex of -1 (nothing chosen) is taken as sequence 0.
  timeline_ = std::make_unique<TimelineEditor>(form2_, engine.View,
                                               SequenceFileName(std::max(0, sequenceBox_.ItemIndex)));
  timeline_->Saved = [&log = engine.Reload.Log](const std::string& file) { log.LogLine("saved: " + file); };
  // Deferred actions go through Defer, which reads later_ when called, so a SetLater made after
  // construction still applies.
  input_ = std::make_unique<TimelineInput>(
      *timeline_, music_, [this](std::function<void()> action) { Defer(std::move(action)); });
  // Without the engine's reactions there is no reaction editor, and HandMusicToReactions returns
  // early.
  if (!reactions_) return;
  reactionEditor_ = std::make_unique<ReactionEditor>(form2_, *reactions_, kDataFolder);
  reactionEditor_->FileSaved = [this](const std::string& file) { reload_->Acknowledge(file); };
  form2_.Reactions = reactions_;
  form2_.ReactionsRestored = [this, &log = engine.Reload.Log] {
    // SaveChanged returns a non-empty text on failure, and that text is logged as a notice.
    if (std::string failed = reactionEditor_->SaveChanged(); !failed.empty()) log.LogNotice(failed);
  };
}

beats::BandsFrame TweakSession::BandsNow() const {
  // Holding a shared_ptr copy keeps the bands alive while BandsAt reads them.
  const std::shared_ptr<const beats::MusicBands> bands = music_.Bands();
  return bands ? beats::BandsAt(*bands, form2_.Clock.runningTime) : beats::BandsFrame{};
}

void TweakSession::SetLane(std::unique_ptr<TimelineLane> lane) {
  // The timeline is pointed at the new lane before the old one is freed by the move, so it never
  // holds a pointer to freed memory.
  timeline_->SetLane(lane.get());
  lane_ = std::move(lane);
}

bool TweakSession::Poll(uint32_t now) {
  bool changed = false;
  if (lane_) lane_->Poll(now);
  if (reload_) {
    // Snapshots taken before the reload's poll let the return value report whether the data
    // folder's notes, errors or warnings changed.
    const std::string before = form2_.ReloadNote;
    const size_t errors = form2_.ReloadErrors.size();
    const std::vector<std::string> warnings = form2_.DataWarnings;
    reload_->Poll(now);
    changed = form2_.ReloadNote != before || form2_.ReloadErrors.size() != errors ||
              form2_.DataWarnings != warnings;
  }
  form2_.Idle(now);
  if (beats_) beats_->Poll(now, show_.MusicFileName, BeatsFileName(std::max(0, sequenceBox_.ItemIndex)));
  if (beats_) HandMusicToReactions();
  return changed;
}

void TweakSession::HandMusicToReactions() {
  if (!reactions_) return;
  std::shared_ptr<const beats::MusicBands> bands = music_.Bands();
  const beats::BarGrid bars = music_.Beats();
  // Comparing the bands by pointer and the grid by value skips handing over unchanged music every
  // turn.
  if (bands == handedBands_ && bars == handedBars_) return;
  handedBands_ = bands;
  handedBars_ = bars;
  // Missing or silent bands are handed over as empty MusicBands, along with the grid.
  reactions_->SetMusic(bands && !beats::Silent(*bands) ? *bands : beats::MusicBands{}, bars);
}

void TweakSession::KeyDown(TweakKey key) {
  switch (key) {
    // Each session key is replayed as Form2's own key press: Escape, F10, and Z or Y with the
    // second argument true.
    case TweakKey::Hide:
      form2_.UserKeyDown(kKeyEscape, false);
      break;
    case TweakKey::End:
      form2_.UserKeyDown(kKeyF10, false);
      break;
    case TweakKey::Undo:
      form2_.UserKeyDown(kKeyZ, true);
      break;
    case TweakKey::Redo:
      form2_.UserKeyDown(kKeyY, true);
      break;
  }
}

bool TweakSession::TimelineKeyDown(TimelineKey key, TimelineModifiers modifiers) {
  // This is false outside tweak mode, where input_ is null.
  return input_ && input_->KeyDown(key, modifiers);
}

}  // namespace rv3
