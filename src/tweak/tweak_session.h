// One tweak session, apart from any window: Form2 with the engine's parts,
// and in tweak mode the live reload of the data folder, the music's analysis
// and beat grid, the timeline's editor and input, the recording's lane, and
// the wiring between them
// (a file the session wrote is not read back as an author's edit). It takes
// plain commands and keys of its own; a window draws it and translates its
// events, a test drives it headless.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "core/engine_clock.h"
#include "core/show_data.h"
#include "core/tweak_view.h"
#include "scene/data_folder_watch.h"
#include "tweak/form2.h"
#include "tweak/live_reload.h"
#include "tweak/music_analysis.h"
#include "tweak/music_beats.h"
#include "tweak/reaction_editor.h"
#include "tweak/timeline_editor.h"
#include "tweak/timeline_input.h"
#include "tweak/timeline_picture.h"
#include "tweak/tweak_commands.h"
#include "tweak/tweak_host.h"

namespace rv3 {

// What the session needs of the engine, handed over by the program.
struct TweakEngineParts {
  ShowData& Show;
  EngineClock& Clock;
  TweakView& View;
  std::mt19937& Random;
  TweakCommands Commands;
  ReloadParts Reload;                       // its sequence list names the running sequence
  std::function<void()> MakeDeviceCurrent;  // before textures are made again
};

// Makes the beat grid's keeper; a test hands in one with a made-up analysis.
using MusicBeatsFactory =
    std::function<std::unique_ptr<MusicBeats>(MusicAnalysis& analysis, EngineSink& log)>;

// The session's own keys, whatever window they come from.
enum class TweakKey { Hide, End, Undo, Redo };

class TweakSession {
 public:
  // Runs Form2's creation. In tweak mode the data folder is watched with
  // `watch` (started before the show's files were read) and the beat grid
  // is kept by what `makeBeats` makes (by default the music's own analysis).
  TweakSession(TweakEngineParts engine, TweakHost& host, DataFolderWatch watch,
               MusicBeatsFactory makeBeats = {});
  TweakSession(const TweakSession&) = delete;
  TweakSession& operator=(const TweakSession&) = delete;

  TForm2& Form() { return form2_; }
  const TForm2& Form() const { return form2_; }
  // True in tweak mode: the reload, the beat grid and the timeline are there.
  bool Live() const { return timeline_ != nullptr; }
  MusicAnalysis& Music() { return music_; }
  MusicBeats* Beats() { return beats_.get(); }
  LiveReload* Reload() { return reload_.get(); }
  TimelineEditor* Timeline() { return timeline_.get(); }
  TimelineInput* TimelineControl() { return input_.get(); }
  // The reaction box; only while Live() and the engine handed its reactions.
  ReactionEditor* Reactions() { return reactionEditor_.get(); }
  // The music's bands at the running time, for the meters: silence while
  // they are not measured.
  beats::BandsFrame BandsNow() const;
  // What the timeline panel draws; only while Live().
  TimelinePicture TimelineState() const { return timeline_->Picture(); }

  // Once a turn of the application's loop: the live reload, Form2's timer,
  // the beat grid. True when what the data folder's box shows changed.
  bool Poll(uint32_t now);

  // Hide: the window goes out of sight; End: the program ends; Undo, Redo:
  // the history of the working preset and the sequence.
  void KeyDown(TweakKey key);
  // The window comes back into sight after Hide.
  void ShowWindow() { form2_.Visible = true; }
  // A timeline key (the timeline has the keys); true when taken.
  bool TimelineKeyDown(TimelineKey key, TimelineModifiers modifiers);
  // The timeline's entry commands (its toolbar and its keys Insert, Ctrl+D,
  // Delete): an entry of the chosen preset at the play head, snapped by
  // `mode`; a copy of the edited entry; the edited entry deleted. Each is one
  // undo step; only while Live().
  void AddEntryHere(SnapMode mode = SnapMode::Beat) { timeline_->AddEntryHere(music_.Beats(), mode); }
  void DuplicateEntry() { timeline_->DuplicateEditedEntry(); }
  void DeleteEntry() { timeline_->DeleteEditedEntry(); }
  // The recording's lane under the timeline's entries, kept by the layer
  // that records (none outside tweak mode); the session polls it and its
  // timeline edits and saves it. Only while Live().
  void SetLane(std::unique_ptr<TimelineLane> lane);
  TimelineLane* Lane() { return lane_.get(); }
  // Where the timeline's deferred actions go; by default they run at once.
  void SetLater(TimelineInput::Later later) { later_ = std::move(later); }
  // Runs `action` where the timeline's deferred actions go.
  void Defer(std::function<void()> action) {
    if (later_)
      later_(std::move(action));
    else
      action();
  }

 private:
  // The music's bands and the grid in effect handed to the show's reactions
  // when either changed since the last time.
  void HandMusicToReactions();

  TForm2 form2_;
  ShowData& show_;
  const ListControl& sequenceBox_;
  MusicAnalysis music_;
  std::unique_ptr<LiveReload> reload_;
  std::unique_ptr<MusicBeats> beats_;
  std::unique_ptr<TimelineEditor> timeline_;
  std::unique_ptr<TimelineLane> lane_;
  TimelineInput::Later later_;
  std::unique_ptr<TimelineInput> input_;
  ShowReactions* reactions_ = nullptr;
  std::unique_ptr<ReactionEditor> reactionEditor_;
  std::shared_ptr<const beats::MusicBands> handedBands_;
  beats::BarGrid handedBars_;
};

}  // namespace rv3
