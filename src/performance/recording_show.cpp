// The recorded state at each frame comes from a cursor over the recording:
// it goes on from the last frame's state while the running time moves
// forward and starts again from the snapshot when it moves back, with the
// same result, so that a frame at any running time (an export's first, a
// render's only) draws the same as when it follows others. A show run's
// recording sets the run's overrides and tempo and leaves the drawing to the
// run.
#include "performance/recording_show.h"

#include <functional>
#include <memory>

#include "core/errors.h"
#include "performance/recorded_overrides.h"
#include "performance/recording_play.h"
#include "performance/recording_takes.h"

namespace rv3 {
namespace {

// A recording with its cursor, which refers to it: made in place, never moved.
struct PlayedTake {
  explicit PlayedTake(Recording r) : recording(std::move(r)) {}
  Recording recording;
  RecordingCursor cursor{recording};
};

// True when the frame is drawn as tweak mode drew it; false for a show
// run's recording, whose overrides and tempo the run then draws as it does
// live.
bool Lay(PlayedTake& take, TForm1& form, uint32_t ms, TScene1ParamIArray& preset, TweakView& view) {
  const ShowData& show = form.Show;
  const Recording& recording = take.recording;
  if (recording.Snapshot.ShowRun) {
    PlayedOverrides played = RecordedOverridesAt(recording, ms, show);
    form.Overrides = played.Overrides;
    if (played.Tempo)
      form.Reactions.FollowTempo(beats::BeatGrid{played.Tempo->Bpm, played.Tempo->BeatAtMs, true});
    else
      form.Reactions.FollowTempo(std::nullopt);
    return false;
  }
  const PlayedState& state = take.cursor.At(ms, show.ScenePresets, show.ParamBorders);
  preset = state.Preset;
  view.WholeShow = state.WholeShow;
  view.EditedEntry = state.EditedEntry;
  view.WorkingPresetSource = state.PresetSource;
  return true;
}

// At the show's first frame `read` gives the recording to play, or nothing;
// what it throws is said once in the log and the show plays without it.
void PlayWhenShowStarts(TForm1& form, std::function<std::optional<Recording>()> read) {
  struct Pending {
    bool read = false;
    std::unique_ptr<PlayedTake> take;
  };
  auto pending = std::make_shared<Pending>();
  form.PlayedRecording = [pending, read = std::move(read), &form](uint32_t ms, TScene1ParamIArray& preset,
                                                                  TweakView& view) {
    if (!pending->read) {
      pending->read = true;
      try {
        if (std::optional<Recording> r = read()) pending->take = std::make_unique<PlayedTake>(std::move(*r));
      } catch (const std::runtime_error& e) {  // ConversionError too
        form.LogLine(std::string("the recording is not played: ") + e.what());
      }
    }
    if (!pending->take) return false;
    return Lay(*pending->take, form, ms, preset, view);
  };
}

}  // namespace

std::optional<Recording> ReadPlayedTake(int sequence, std::optional<int> take,
                                        const TScene1ParamBorders& borders, std::string_view folder) {
  const std::optional<std::string> file = ChosenTakeFile(sequence, take, folder);
  if (!file) {
    if (!take) return std::nullopt;
    throw std::runtime_error("sequence " + std::to_string(sequence) + " has no take " +
                             std::to_string(*take) + " (" + RecordingFileName(sequence, *take, folder) +
                             " is missing)");
  }
  return ReadPlayedRecording(*file, borders);
}

Recording ReadPlayedRecording(const std::string& file, const TScene1ParamBorders& borders) {
  Recording recording;
  if (const int error = ReadRecordingFile(file, borders, recording); error != 0)
    throw std::runtime_error("cannot read the recording " + file + " (error " + std::to_string(error) + ")");
  return recording;
}

void PlayRecordingOver(TForm1& form, Recording recording) {
  auto played = std::make_shared<PlayedTake>(std::move(recording));
  form.PlayedRecording = [played, &form](uint32_t ms, TScene1ParamIArray& preset, TweakView& view) {
    return Lay(*played, form, ms, preset, view);
  };
}

void PlayTakeWhenShowStarts(TForm1& form, std::optional<int> take) {
  PlayWhenShowStarts(form, [take, &form]() -> std::optional<Recording> {
    if (!form.Controls.PlayRecording.Checked) return std::nullopt;  // turned off in the launcher
    const int sequence = form.Controls.SceneSeqBox.ItemIndex;
    std::optional<Recording> recording = ReadPlayedTake(sequence, take, form.Show.ParamBorders);
    if (recording) form.LogLine("playing the recording of sequence " + std::to_string(sequence));
    return recording;
  });
}

void PlayRecordingWhenShowStarts(TForm1& form, std::string file) {
  PlayWhenShowStarts(form, [file = std::move(file), &form]() -> std::optional<Recording> {
    Recording recording = ReadPlayedRecording(file, form.Show.ParamBorders);
    form.LogLine("playing the recording " + file);
    return recording;
  });
}

}  // namespace rv3
