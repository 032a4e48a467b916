// Detection and correction side by side: the detection is kept whatever the
// correction says, so that "use detected" can go back to it at once.
#include "tweak/music_beats.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/errors.h"
#include "platform/system/disk_sync.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"
#include "tweak/beat_correction.h"
#include "tweak/music_worker.h"

namespace rv3 {

namespace {

constexpr uint32_t kLookInterval = 1000;  // ms between two looks at the files

std::string Decimal(double value, int decimals) { return FixedText(value, 12, decimals); }

}  // namespace

MusicBeats::MusicBeats(MusicAnalysis& analysis, EngineSink& log)
    : MusicBeats(analysis, log, std::make_unique<MusicWorker>()) {}

MusicBeats::MusicBeats(MusicAnalysis& analysis, EngineSink& log, std::unique_ptr<MusicAnalysisRunner> runner)
    : analysis_(analysis), log_(log), runner_(std::move(runner)) {}

// Only asks the runner to stop; a MusicWorker then joins its thread in its own destructor when
// runner_ is destroyed after this body.
MusicBeats::~MusicBeats() { runner_->Cancel(); }

void MusicBeats::Poll(uint32_t now, const std::string& musicFile, const std::string& beatsFile) {
  TakeFinishedAnalysis();
  // Unsigned subtraction keeps working across the wrap of the millisecond clock: lastLook_
  // 4294967000 and now 200 give 496, under the interval. A new beats file name skips the wait.
  if (polled_ && now - lastLook_ < kLookInterval && beatsFile == beatsFile_) return;
  polled_ = true;
  lastLook_ = now;
  LookAtFiles(musicFile, beatsFile);
}

void MusicBeats::LookAtFiles(const std::string& musicFile, const std::string& beatsFile) {
  // Read again when the name changes or the stamp differs, which includes the file appearing or
  // disappearing (an empty version against a stamped one).
  if (beatsFile != beatsFile_ || VersionOfFile(beatsFile) != beatsFileKey_) {
    beatsFile_ = beatsFile;
    ReadBeatsFile();
  }
  wantedMusic_ = VersionOfFile(musicFile);
  // A missing music file, or the version whose detection is already in hand, starts nothing.
  if (!wantedMusic_ || wantedMusic_ == analysedMusic_) return;
  if (runner_->Busy()) {
    // A run on the same version is left to finish; a run on another version is cancelled, and
    // TakeFinishedAnalysis starts the wanted one once the cancelled run yields no result.
    if (startedMusic_ != wantedMusic_) runner_->Cancel();  // started again once it has stopped
    return;
  }
  StartAnalysis();
}

void MusicBeats::StartAnalysis() {
  // Cleared first so the timeline never shows the old music's envelope or bands while the new file
  // is analysed.
  analysis_.PublishPeaks(nullptr);
  analysis_.PublishBands(nullptr);
  startedMusic_ = wantedMusic_;
  runner_->Start(*wantedMusic_, analysis_);
}

void MusicBeats::ReadBeatsFile() {
  beatsFileKey_ = VersionOfFile(beatsFile_);
  const std::optional<BeatsFileValues> before = correction_;
  correction_.reset();
  if (beatsFileKey_) {
    std::string text;
    if (int code = ReadTextFile(beatsFile_, text); code != 0) {
      log_.LogNotice("beats file " + beatsFile_ + " could not be read: " + std::strerror(code));
    } else {
      try {
        correction_ = ParseBeatsFile(text, beatsFile_);
      } catch (const ConversionError& e) {
        log_.LogNotice(std::string("beats file not used: ") + e.what());
      }
    }
  }
  // Published when a correction appeared or vanished, or whenever one exists since its values may
  // differ; with none before and none after, the grid in effect is unchanged.
  if (correction_.has_value() != before.has_value() || correction_)
    PublishAndLog(correction_ ? "corrected" : "detected");
}

void MusicBeats::TakeFinishedAnalysis() {
  if (!runner_->Busy()) return;
  std::optional<MusicAnalysisResult> result = runner_->TakeResult();
  // Busy after TakeResult means the work goes on; a MusicWorker joins its thread when it hands
  // over a result, so it is no longer busy then.
  if (runner_->Busy()) return;  // still working
  if (!result) {
    // Cancelled for a newer file: that one's turn now.
    if (wantedMusic_ && wantedMusic_ != analysedMusic_) StartAnalysis();
    return;
  }
  analysedMusic_ = result->Key;
  // The detection is stored even while a correction is in effect, so that UseDetected can return
  // to it without analysing again.
  detected_ = result->Bars;
  lastSeconds_ = result->Seconds;
  if (!result->Decoded)
    log_.LogNotice("music beat grid: " + result->Key.Path + " could not be decoded");
  else if (!detected_.Grid.found)
    log_.LogNotice("music beat grid: no regular beat found in " + result->Key.Path);
  if (result->Decoded)
    log_.LogLine("music analysed in " + Decimal(result->Seconds, 2) + " s: " + result->Key.Path);
  PublishAndLog(correction_ ? "corrected" : "detected");
}

TimelineBeats MusicBeats::Current() const {
  return TimelineBeats{correction_ ? *correction_ : detected_, correction_.has_value()};
}

void MusicBeats::PublishAndLog(const std::string& how) {
  const TimelineBeats beats = Current();
  analysis_.PublishBeats(beats);
  if (!beats.Grid.found) return;
  log_.LogLine("music beat grid: tempo " + Decimal(beats.Grid.bpm, 3) + " bpm, first beat at " +
               Decimal(beats.Grid.firstBeatMs, 1) + " ms, bar from beat " +
               std::to_string(beats.BarStartBeat) + " of " + std::to_string(beats.BeatsPerBar) + ", " + how);
}

std::string MusicBeats::Correct(const TimelineBeats& corrected) {
  // A grid without a found tempo is ignored and reported as no error.
  if (!corrected.Grid.found) return "";
  const BeatsFileValues values = corrected;
  correction_ = values;
  PublishAndLog("corrected");
  // Without a beats file name the correction lives only in memory.
  if (beatsFile_.empty()) return "";
  if (int code = WriteBeatsFile(beatsFile_, values); code != 0)
    return "Save Error: " + beatsFile_ + ": " + std::strerror(code);
  // The key is refreshed after the write, so the next LookAtFiles does not read back the file just
  // written; FileSaved lets live reload treat it as the program's own.
  beatsFileKey_ = VersionOfFile(beatsFile_);
  if (FileSaved) FileSaved(beatsFile_);
  return "";
}

std::string MusicBeats::SetTempo(double bpm) { return Correct(WithTempo(Current(), bpm)); }

std::string MusicBeats::Tap(double runningTimeMs) {
  constexpr size_t kTapsKept = 32;
  // Only the 32 latest taps are kept, the oldest dropped first; GridFromTaps gives nothing until
  // it has enough of them.
  if (taps_.size() == kTapsKept) taps_.erase(taps_.begin());
  taps_.push_back(runningTimeMs);
  std::optional<beats::BeatGrid> grid = GridFromTaps(taps_);
  if (!grid) return "";
  TimelineBeats beats = Current();
  beats.Grid = *grid;
  return Correct(beats);
}

std::string MusicBeats::Nudge(double ms) { return Correct(Nudged(Current(), ms)); }

std::string MusicBeats::SetBarStart(int beat) { return Correct(WithBarStart(Current(), beat)); }

std::string MusicBeats::UseDetected() {
  correction_.reset();
  taps_.clear();
  PublishAndLog("detected");
  std::error_code ec;
  // A beats file name that does not exist on disk leaves nothing to remove.
  if (beatsFile_.empty() || !std::filesystem::exists(beatsFile_, ec)) return "";
  // remove returns false without an error code when the file is already gone, which is not
  // reported.
  if (!std::filesystem::remove(beatsFile_, ec) && ec)
    return "Remove Error: " + beatsFile_ + ": " + ec.message();
  FlushFolderToDisk(beatsFile_);
  if (FileSaved) FileSaved(beatsFile_);
  // Reset so that the missing file matches an empty version and LookAtFiles does not read it
  // again.
  beatsFileKey_.reset();
  return "";
}

}  // namespace rv3
