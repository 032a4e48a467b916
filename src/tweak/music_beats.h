// The beat grid the timeline shows, kept on the main thread: the music's
// analysis started on a worker when tweak mode starts and again when the
// music file changes, the author's correction read from and saved to the
// beats file, the grid in effect published to MusicAnalysis and written to
// the log (tempo, first beat, detected or corrected) when the detection
// finishes and after every correction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/engine_sink.h"
#include "scene/beats_file.h"
#include "tweak/music_analysis.h"
#include "tweak/music_analysis_runner.h"

namespace rv3 {

class MusicBeats {
 public:
  // Publishes to `analysis` and logs to `log`; both outlive this object.
  // The music is analysed by a MusicWorker, or by `runner` when given.
  MusicBeats(MusicAnalysis& analysis, EngineSink& log);
  MusicBeats(MusicAnalysis& analysis, EngineSink& log, std::unique_ptr<MusicAnalysisRunner> runner);
  // Stops the analysis under way.
  ~MusicBeats();
  MusicBeats(const MusicBeats&) = delete;
  MusicBeats& operator=(const MusicBeats&) = delete;

  // Called every turn of the main loop; never waits. At most once a second
  // (and at the first call) it looks at the music file and the beats file:
  // a changed music file is analysed again (the old analysis stopped first),
  // a changed beats file read again. A finished analysis is taken, published
  // and logged.
  void Poll(uint32_t now, const std::string& musicFile, const std::string& beatsFile);

  // ---- The author's corrections: each is published, logged and saved in
  // the beats file. An empty text, or the message of a failed save. ----
  std::string SetTempo(double bpm);
  // A tap on the beat at this running time; from the third tap of a series
  // on, the taps set the tempo and the grid's phase.
  std::string Tap(double runningTimeMs);
  std::string Nudge(double ms);
  std::string SetBarStart(int beat);
  // Back to the detected grid: the beats file is removed.
  std::string UseDetected();

  // The grid in effect: the correction when there is one, else the detection.
  TimelineBeats Current() const;
  // The detection's grid (found false while it runs or when it found none).
  const beats::BeatGrid& Detected() const { return detected_.Grid; }
  // True while the music is being analysed.
  bool Analysing() const { return runner_->Busy(); }
  // How long the last finished analysis took, in seconds.
  double LastAnalysisSeconds() const { return lastSeconds_; }
  // Told of every file written (live reload takes it as the program's own).
  std::function<void(const std::string& file)> FileSaved;

 private:
  void LookAtFiles(const std::string& musicFile, const std::string& beatsFile);
  void ReadBeatsFile();
  void TakeFinishedAnalysis();
  void StartAnalysis();
  void PublishAndLog(const std::string& how);
  std::string Correct(const TimelineBeats& corrected);

  MusicAnalysis& analysis_;
  EngineSink& log_;
  std::unique_ptr<MusicAnalysisRunner> runner_;
  std::optional<FileVersion> wantedMusic_;    // the music file as it is on disk
  std::optional<FileVersion> startedMusic_;   // the file the runner works or last worked on
  std::optional<FileVersion> analysedMusic_;  // the file the detection in hand belongs to
  beats::BarGrid detected_;
  double lastSeconds_ = 0.0;
  std::string beatsFile_;
  std::optional<FileVersion> beatsFileKey_;  // the beats file as last read
  std::optional<BeatsFileValues> correction_;
  std::vector<double> taps_;
  bool polled_ = false;
  uint32_t lastLook_ = 0;
};

}  // namespace rv3
