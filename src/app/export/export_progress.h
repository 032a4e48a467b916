// The export's progress on standard error: on a terminal one line rewritten
// in place (percent, frame i of n, frames per second, speed as a multiple of
// real time, time left), otherwise a plain line every few seconds; and the
// summary line at the end.
#pragma once

#include <cstdio>
#include <string>

namespace rv3 {

class ExportProgress {
 public:
  ExportProgress(FILE* out, bool terminal, long long frames, int fps);
  // `done` frames after `seconds`; writes when a line is due.
  void Update(long long done, double seconds);
  // Ends the in-place line and writes the summary.
  void Finish(long long done, double seconds, const std::string& file, unsigned long long bytes);
  // Ends the in-place line, if one is showing, before another message.
  void Break();

  static std::string Line(long long done, long long frames, int fps, double seconds);
  static std::string Summary(long long done, int fps, double seconds, const std::string& file,
                             unsigned long long bytes);

 private:
  FILE* out_;
  bool terminal_;
  long long frames_;
  int fps_;
  double lastWrite_ = -1e9;
  bool lineShowing_ = false;
};

}  // namespace rv3
