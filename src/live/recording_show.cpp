// The recorded state at each frame comes from a cursor over the recording:
// it goes on from the last frame's state while the running time moves
// forward and starts again from the snapshot when it moves back, with the
// same result, so that a frame at any running time (an export's first, a
// render's only) draws the same as when it follows others.
#include "live/recording_show.h"

#include <memory>

#include "core/errors.h"
#include "live/recording_play.h"
#include "live/recording_takes.h"

namespace rv3 {
namespace {

// A recording with its cursor, which refers to it: made in place, never moved.
struct PlayedTake {
  explicit PlayedTake(Recording r) : recording(std::move(r)) {}
  Recording recording;
  RecordingCursor cursor{recording};
};

void Lay(PlayedTake& take, const ShowData& show, uint32_t ms, TScene1ParamIArray& preset, TweakView& view) {
  const PlayedState state = take.cursor.At(ms, show.ScenePresets, show.ParamBorders);
  preset = state.Preset;
  view.WholeShow = state.WholeShow;
  view.EditedEntry = state.EditedEntry;
  view.WorkingPresetSource = state.PresetSource;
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
  Recording recording;
  if (const int error = ReadRecordingFile(*file, borders, recording); error != 0)
    throw std::runtime_error("cannot read the recording " + *file + " (error " + std::to_string(error) + ")");
  return recording;
}

void PlayRecordingOver(TForm1& form, Recording recording) {
  auto played = std::make_shared<PlayedTake>(std::move(recording));
  form.PlayedRecording = [played, &form](uint32_t ms, TScene1ParamIArray& preset, TweakView& view) {
    Lay(*played, form.Show, ms, preset, view);
    return true;
  };
}

void PlayTakeWhenShowStarts(TForm1& form, std::optional<int> take) {
  struct Pending {
    bool read = false;
    std::unique_ptr<PlayedTake> take;
  };
  auto pending = std::make_shared<Pending>();
  form.PlayedRecording = [pending, take, &form](uint32_t ms, TScene1ParamIArray& preset, TweakView& view) {
    if (!pending->read) {
      pending->read = true;
      const int sequence = form.Controls.SceneSeqBox.ItemIndex;
      try {
        if (std::optional<Recording> r = ReadPlayedTake(sequence, take, form.Show.ParamBorders))
          pending->take = std::make_unique<PlayedTake>(std::move(*r));
        if (pending->take) form.LogLine("playing the recording of sequence " + std::to_string(sequence));
      } catch (const std::runtime_error& e) {  // ConversionError too
        form.LogLine(std::string("the recording is not played: ") + e.what());
      }
    }
    if (!pending->take) return false;
    Lay(*pending->take, form.Show, ms, preset, view);
    return true;
  };
}

}  // namespace rv3
