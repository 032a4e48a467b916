// A recorded performance (data/sceneseqN.live.txt and its takes): a snapshot
// of what was drawn when the recording started, then one event a line, each
// stamped with the running time at which it was applied. Plain text in the
// data files' style (CR LF, "//" comments, decimal commas), written whole.
// Recording the events is recorder's; playing them back is recording_play's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_types.h"
#include "performance/control_action.h"
#include "performance/preset_morph.h"
#include "render/live_overrides.h"
#include "scene/data_file_names.h"

namespace rv3 {

// What was drawn when the recording started.
struct RecordingSnapshot {
  uint32_t Ms = 0;  // the running time
  bool Paused = false;
  uint32_t LoopStart = 0;  // 0 0: no loop
  uint32_t LoopEnd = 0;
  double Bpm = 0.0;  // 0: no tempo yet
  bool WholeShow = true;
  int EditedEntry = -1;         // the whole-show view's entry drawing the working preset; -1: none
  int PresetSource = 0;         // the preset whose reactions the working preset follows
  TScene1ParamIArray Preset{};  // the working preset (tweak mode)
  // Recorded in a show run, which draws the show's presets under its live
  // overrides; a file without the line was recorded in tweak mode.
  bool ShowRun = false;
  double BeatAtMs = 0.0;      // a show run's: where a beat of its tempo falls
  LiveOverrides Overrides{};  // a show run's: the overrides held
};

enum class RecordedKind {
  Action,  // a performer's action as it was applied
  Param,   // every value of one parameter as an action left it (the randomiser)
  // The whole-show view's edited entry changed (tweak mode): Action.Parameter
  // the entry (-1: none), Action.Value the preset whose reactions the
  // working preset follows.
  EditedEntry,
};

struct RecordedEvent {
  uint32_t Ms = 0;  // the running time at which it was applied
  RecordedKind Kind = RecordedKind::Action;
  ControlAction Action{ControlVerb::Tap};  // Action; for Param, Action.Parameter is the parameter
  // A morph as the run resolved it on its beat grid, so that it plays back
  // the same whatever the tempo later is.
  double MorphStartMs = 0.0;
  double MorphLengthMs = 0.0;
  MorphCurve Curve = MorphCurve::Linear;
  TScene1ParamInterface Values;  // Param: base, formula and oscillator values (no label)
};

struct Recording {
  RecordingSnapshot Snapshot;
  std::vector<RecordedEvent> Events;
};

// The side file of sequence `sequence`: "data/sceneseq0.live.txt", and its
// take `take` (from 2 on): "data/sceneseq0.live.2.txt".
std::string RecordingFileName(int sequence, int take = 1, std::string_view folder = kDataFolder);

std::string FormatRecording(const Recording& recording, const TScene1ParamBorders& borders);
// One event's line, without its line end.
std::string RecordedEventText(const RecordedEvent& event, const TScene1ParamBorders& borders);

// Reads the text of `fileName`. A line that does not read, a label no
// parameter has, a value outside its range, a snapshot missing a line or
// naming one twice throws ConversionError naming the file, the line and its
// text.
Recording ParseRecording(std::string_view text, const std::string& fileName,
                         const TScene1ParamBorders& borders);

// Returns 0 or the error code of the read; ConversionError passes through.
int ReadRecordingFile(const std::string& file, const TScene1ParamBorders& borders, Recording& recording);
// Written whole or not at all. Returns 0 or the error code.
int WriteRecordingFile(const std::string& file, const Recording& recording,
                       const TScene1ParamBorders& borders);

}  // namespace rv3
