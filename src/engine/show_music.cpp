// The desktop's analysis: libsndfile decodes through the sound layer, aubio
// measures the bands and finds the grid. The browser build has its own.
#include "engine/show_music.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/errors.h"
#include "platform/beats/band_analysis.h"
#include "platform/beats/beat_detector.h"
#include "platform/sound/mono_samples.h"
#include "scene/beats_file.h"
#include "scene/text_lines.h"

namespace rv3 {

namespace {

// The author's grid, when the beats file exists and reads.
std::optional<beats::BarGrid> ReadBeatsGrid(const std::string& beatsFile, EngineSink& log) {
  // A missing beats file is silent and means the grid is detected instead. A read failure or a
  // ConversionError from parsing is logged once and also falls back to detection.
  if (!FileExists(beatsFile)) return std::nullopt;
  std::string text;
  if (const int error = ReadTextFile(beatsFile, text); error != 0) {
    log.LogNotice("beats file " + beatsFile + " could not be read: " + std::strerror(error));
    return std::nullopt;
  }
  try {
    return ParseBeatsFile(text, beatsFile);
  } catch (const ConversionError& e) {
    log.LogNotice(std::string("beats file not used: ") + e.what());
    return std::nullopt;
  }
}

// Seconds become whole milliseconds, for example 1.5 gives "1500 ms".
std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ms", seconds * 1000.0);
  return text;
}

std::string GridText(const beats::BarGrid& bars, const char* how) {
  // Without a found grid, bpm and first beat are not printed at all.
  if (!bars.Grid.found) return "no regular beat";
  char text[96];
  std::snprintf(text, sizeof text, "%.2f bpm, first beat at %.1f ms (%s)", bars.Grid.bpm,
                bars.Grid.firstBeatMs, how);
  return text;
}

}  // namespace

// The steps are: decode to mono, measure the bands, reject silence, then take the grid from the
// beats file or detect it. The logged time covers everything from decoding on.
ShowMusic AnalyseShowMusic(const std::string& musicFile, int sequence, EngineSink& log,
                           std::string_view folder) {
  const std::string beatsFile = BeatsFileName(sequence, folder);
  const auto begin = std::chrono::steady_clock::now();
  ShowMusic music;
  const std::optional<sound::MonoSamples> mono = sound::DecodeMonoSamples(musicFile);
  if (!mono) {
    log.LogNotice("reactions rest at their values: the music file " + musicFile + " could not be read");
    return music;
  }
  music.Bands = beats::AnalyseMusicBands(mono->samples, mono->rate);
  if (beats::Silent(music.Bands)) {
    log.LogNotice("reactions rest at their values: the music file " + musicFile + " is silent");
    // Silent bands are cleared, so the caller gets the same empty music as when decoding fails.
    music.Bands = {};
    return music;
  }
  const std::optional<beats::BarGrid> corrected = ReadBeatsGrid(beatsFile, log);
  // An author's beats file replaces detection entirely, and the log line names which source was
  // used.
  music.Bars = corrected ? *corrected : beats::DetectBarGrid(mono->samples, mono->rate);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  log.LogLine("music analysed for the reactions in " + Milliseconds(seconds) + ": " +
              std::to_string(music.Bands.Frames.size()) + " frames, " +
              GridText(music.Bars, corrected ? "beats file" : "detected"));
  return music;
}

}  // namespace rv3
