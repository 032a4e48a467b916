// Each value is the first line after the comments before it; the ranges are
// checked here so that a reader of the values never meets an impossible grid.
#include "scene/beats_file.h"

#include <string>
#include <string_view>

#include "platform/system/disk_sync.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"

namespace rv3 {

namespace {

// The next value line and its number.
struct NumberLine {
  std::string_view line;
  double value = 0.0;
};

NumberLine ReadNumber(LineReader& reader) {
  // SkipCommentHeader gives the next line after the comments. The line is kept so that a range
  // check can later name it in its failure.
  NumberLine n{reader.SkipCommentHeader()};
  if (!TryReadDouble(n.line, n.value)) {
    // A non-empty result offers the decimal-comma reading of the line as a hint in the message.
    const std::string comma = WithDecimalComma(n.line);
    reader.Fail(n.line,
                comma.empty() ? "is not a number" : "is not a number: numbers use a decimal comma, " + comma);
  }
  return n;
}

}  // namespace

std::string FormatBeatsFile(const BeatsFileValues& v) {
  std::string s;
  // Each line ends with CR LF.
  const auto line = [&s](const std::string& text) { s += text + "\r\n"; };
  line("// rv3 beat grid of the sequence's music, set by the author; it wins over the detected one");
  line("// tempo (beats per minute)");
  line(FixedText(v.Grid.bpm, 12, 4));
  line("// time of the first beat (ms)");
  line(FixedText(v.Grid.firstBeatMs, 12, 3));
  line("// beats per bar");
  line(std::to_string(v.BeatsPerBar));
  line("// beat that starts a bar (0 is the first beat)");
  line(std::to_string(v.BarStartBeat));
  return s;
}

BeatsFileValues ParseBeatsFile(const std::string& text, const std::string& fileName) {
  LineReader reader(text, fileName);
  BeatsFileValues v;
  const NumberLine bpm = ReadNumber(reader);
  if (!beats::TempoAllowed(bpm.value))
    reader.Fail(bpm.line, "is not a tempo from " + std::to_string(beats::kSlowestBpm) + " to " +
                              std::to_string(beats::kFastestBpm) + " beats per minute");
  v.Grid.bpm = bpm.value;
  // The first beat's allowed range depends on the tempo, so the beat's length is taken only after
  // the bpm is set.
  const double beatMs = v.Grid.BeatMs();
  const NumberLine first = ReadNumber(reader);
  // The test is written in negated form so that NaN fails too.
  if (!(first.value >= 0.0 && first.value < beatMs))
    reader.Fail(first.line,
                "is not within the first beat (0 to " + FixedText(beatMs, 12, 3) + " ms at this tempo)");
  v.Grid.firstBeatMs = first.value;
  // A grid read from this file always counts as found.
  v.Grid.found = true;
  v.BeatsPerBar = reader.ToInt(reader.SkipCommentHeader(), 1, beats::kMostBeatsPerBar);
  // The bar start is bounded by the beats per bar read just before it. For example, 4 beats per
  // bar allows 0 to 3.
  v.BarStartBeat = reader.ToInt(reader.SkipCommentHeader(), 0, v.BeatsPerBar - 1);
  return v;
}

int WriteBeatsFile(const std::string& file, const BeatsFileValues& values) {
  // Returns ReplaceFileWhole's result for the whole formatted text.
  return ReplaceFileWhole(file, FormatBeatsFile(values));
}

}  // namespace rv3
