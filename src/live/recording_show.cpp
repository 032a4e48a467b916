// The recorded state is worked out afresh from the snapshot at every frame,
// so that a frame at any running time (an export's first, a render's only)
// draws the same as when it follows others.
#include "live/recording_show.h"

#include <memory>

#include "core/errors.h"
#include "live/recording_play.h"
#include "live/recording_takes.h"

namespace rv3 {
namespace {

void Lay(const Recording& recording, const ShowData& show, uint32_t ms, TScene1ParamIArray& preset,
         TweakView& view) {
  const PlayedState state = RecordedStateAt(recording, ms, show.ScenePresets, show.ParamBorders);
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
  auto played = std::make_shared<const Recording>(std::move(recording));
  form.PlayedRecording = [played, &form](uint32_t ms, TScene1ParamIArray& preset, TweakView& view) {
    Lay(*played, form.Show, ms, preset, view);
    return true;
  };
}

void PlayTakeWhenShowStarts(TForm1& form, std::optional<int> take) {
  struct Pending {
    bool read = false;
    std::optional<Recording> recording;
  };
  auto pending = std::make_shared<Pending>();
  form.PlayedRecording = [pending, take, &form](uint32_t ms, TScene1ParamIArray& preset, TweakView& view) {
    if (!pending->read) {
      pending->read = true;
      if (!form.Controls.PlayRecording.Checked) return false;  // turned off in the launcher
      const int sequence = form.Controls.SceneSeqBox.ItemIndex;
      try {
        pending->recording = ReadPlayedTake(sequence, take, form.Show.ParamBorders);
        if (pending->recording) form.LogLine("playing the recording of sequence " + std::to_string(sequence));
      } catch (const std::runtime_error& e) {  // ConversionError too
        form.LogLine(std::string("the recording is not played: ") + e.what());
      }
    }
    if (!pending->recording) return false;
    Lay(*pending->recording, form.Show, ms, preset, view);
    return true;
  };
}

}  // namespace rv3
