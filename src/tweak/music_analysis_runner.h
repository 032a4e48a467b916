// What MusicBeats asks of whatever analyses the show's music: start on one
// version of the file, tell whether it is busy, hand over the finished result
// once, stop early. MusicWorker does it on a thread; a test hands over a
// made-up result at once. The analysis itself is left to the runner.
#pragma once

#include <optional>
#include <string>

#include "platform/beats/beat_grid.h"
#include "platform/system/file_stamp.h"
#include "tweak/music_analysis.h"

namespace rv3 {

// One version of a file: its path and its stamp (size and change time). The
// music's analysis is kept while its version is unchanged.
struct FileVersion {
  std::string Path;
  FileStamp Stamp;
  bool operator==(const FileVersion&) const = default;
};
// Empty when the file does not exist or is no regular file.
std::optional<FileVersion> VersionOfFile(const std::string& path);

struct MusicAnalysisResult {
  FileVersion Key;
  bool Decoded = false;  // false: the file could not be read (no peaks, no grid)
  beats::BarGrid Bars;   // Bars.Grid.found false: no regular beat
  double Seconds = 0.0;  // how long the work took
};

class MusicAnalysisRunner {
 public:
  virtual ~MusicAnalysisRunner() = default;
  // Starts analysing `key`'s file; the peaks go to `analysis` when ready.
  // Only when not Busy().
  virtual void Start(const FileVersion& key, MusicAnalysis& analysis) = 0;
  // An analysis was started and its result not yet taken.
  virtual bool Busy() const = 0;
  // The finished analysis, once; empty while the work goes on (never waits).
  // A cancelled analysis ends without a result.
  virtual std::optional<MusicAnalysisResult> TakeResult() = 0;
  // Asks the running analysis to stop soon; TakeResult then gives nothing.
  virtual void Cancel() = 0;
};

}  // namespace rv3
