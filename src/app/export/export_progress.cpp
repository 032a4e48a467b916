// Progress and summary lines of an export.
#include "app/export/export_progress.h"

#include <algorithm>
#include <cmath>

namespace rv3 {
namespace {

// Minutes and seconds, rounded, with negatives clamped to zero: 125.4 s gives "2:05".
std::string Clock(double seconds) {
  const long long s = std::llround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

}  // namespace

ExportProgress::ExportProgress(FILE* out, bool terminal, long long frames, int fps)
    : out_(out), terminal_(terminal), frames_(frames), fps_(fps) {}

// The rate is frames done per elapsed second, the speed is that rate over fps, and the time left
// is the remaining frames at that rate; zero frames shows 100%.
std::string ExportProgress::Line(long long done, long long frames, int fps, double seconds) {
  const double rate = seconds > 0 ? double(done) / seconds : 0.0;
  const double speed = rate / fps;
  const double left = rate > 0 ? double(frames - done) / rate : 0.0;
  char text[160];
  // For example, 150 of 600 frames at 30 fps after 10 s prints 25%, 15.0 fps, 0.50x real time,
  // 0:30 left.
  std::snprintf(text, sizeof text, "%3d%%  frame %lld of %lld  %.1f fps  %.2fx real time  %s left",
                frames ? int(done * 100 / frames) : 100, done, frames, rate, speed, Clock(left).c_str());
  return text;
}

std::string ExportProgress::Summary(long long done, int fps, double seconds, const std::string& file,
                                    unsigned long long bytes) {
  // Speed is seconds of show per second of work; zero elapsed time gives 0.
  const double speed = seconds > 0 ? double(done) / fps / seconds : 0.0;
  char text[256];
  std::snprintf(text, sizeof text, "%lld frames in %.1f s (%.2fx real time), %s: %.1f MB", done, seconds,
                speed, file.c_str(), double(bytes) / 1e6);
  return text;
}

void ExportProgress::Update(long long done, double seconds) {
  const double interval = terminal_ ? 0.25 : 5.0;
  // Lines are throttled to one every 0.25 s on a terminal and every 5 s otherwise, but the final
  // frame always writes.
  if (seconds - lastWrite_ < interval && done != frames_) return;
  lastWrite_ = seconds;
  const std::string line = Line(done, frames_, fps_, seconds);
  if (terminal_) {
    // On a terminal one line is rewritten in place: a carriage return, then erase to the end of
    // the line.
    std::fprintf(out_, "\r%s\x1b[K", line.c_str());
    lineShowing_ = true;
  } else {
    std::fprintf(out_, "rv3: %s\n", line.c_str());
  }
  std::fflush(out_);
}

// Ends an in-place line with a newline so that the next output starts on a fresh line.
void ExportProgress::Break() {
  if (lineShowing_) std::fputc('\n', out_);
  lineShowing_ = false;
}

void ExportProgress::Finish(long long done, double seconds, const std::string& file,
                            unsigned long long bytes) {
  Break();
  std::fprintf(out_, "rv3: exported %s\n", Summary(done, fps_, seconds, file, bytes).c_str());
  std::fflush(out_);
}

}  // namespace rv3
