// Each line is read word by word; a target's label is the rest of its line,
// since labels hold spaces. Every range is checked here, so that a mapping
// read from a file always names a channel, a control and a target that exist.
#include "live/controls_file.h"

#include <charconv>
#include <cmath>

#include "platform/system/disk_sync.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"

namespace rv3 {
namespace {

// Closes every mapping block. FormatControlsFile writes it, and ParseControlsFile requires it
// after each target.
constexpr std::string_view kBlockEnd = "-----";
// Preset numbers read are 0 to 999.
constexpr int kMostPresets = 1000;
// A morph's beats are read as a whole number from 1 to 64.
constexpr double kMostBeats = 64.0;
// A step is read from -64 to 64, zero included.
constexpr int kMostSteps = 64;

// The words of a line, split on spaces.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  // Runs of spaces are skipped, so leading, trailing or doubled spaces give no empty words, and a
  // line of spaces gives none at all.
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Accepts only a word that is wholly a number within [min, max]. An empty word, trailing text such
// as "7x", overflow or an out-of-range value give nothing. For example, Whole("16", 1, 16) is 16
// and Whole("17", 1, 16) is nothing.
std::optional<int> Whole(std::string_view word, int min, int max) {
  int v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || v < min || v > max) return std::nullopt;
  return v;
}

// Pairs a line's text with its reader, so that a failure reports the file, the line and its text
// through the reader's Fail, which does not return.
struct Line {
  const LineReader& reader;
  std::string_view text;
  [[noreturn]] void Fail(const std::string& problem) const { reader.Fail(text, problem); }
  // Reads a ranged number or fails with a message such as "has channel 17, not 1 to 16".
  int Number(std::string_view word, int min, int max, const char* what) const {
    auto v = Whole(word, min, max);
    if (!v)
      Fail("has " + std::string(what) + " " + std::string(word) + ", not " + std::to_string(min) + " to " +
           std::to_string(max));
    return *v;
  }
};

constexpr const char* kSourceForms =
    "is not a MIDI control (cc N ch C, cc14 N ch C, relative cc N ch C twos|offset64, note N ch C, program "
    "ch C)";

// Consumes words left to right through take, which fails before any index past the end is read, so
// w[at - 1] is always the last word taken. For example, "relative cc 16 ch 2 offset64" takes 2, 1,
// 2 and 1 words and ends with at == 6.
MidiSource ReadSource(const Line& line) {
  std::vector<std::string_view> w = Words(line.text);
  MidiSource s;
  size_t at = 0;
  auto take = [&](size_t count) {
    if (w.size() < at + count) line.Fail(kSourceForms);
    at += count;
  };
  take(1);
  if (w[0] == "relative") {
    take(1);
    if (w[1] != "cc") line.Fail(kSourceForms);
    s.Kind = MidiSourceKind::RelativeControl;
  } else if (w[0] == "cc") {
    s.Kind = MidiSourceKind::Control;
  } else if (w[0] == "cc14") {
    s.Kind = MidiSourceKind::ControlPair;
  } else if (w[0] == "note") {
    s.Kind = MidiSourceKind::Note;
  } else if (w[0] == "program") {
    s.Kind = MidiSourceKind::Program;
  } else {
    line.Fail(kSourceForms);
  }
  if (s.Kind != MidiSourceKind::Program) {
    take(1);
    // A 14-bit pair is named by its high controller, whose low half is N + 32, so N is at most 31.
    const int top = s.Kind == MidiSourceKind::ControlPair ? 31 : 127;
    s.Number = line.Number(w[at - 1], 0, top, s.Kind == MidiSourceKind::Note ? "note" : "controller");
  }
  take(2);
  if (w[at - 2] != "ch") line.Fail(kSourceForms);
  // Channels are written 1-16 and kept 0-15.
  s.Channel = line.Number(w[at - 1], 1, 16, "channel") - 1;
  if (s.Kind == MidiSourceKind::RelativeControl) {
    take(1);
    auto form = midi::RelativeFormNamed(w[at - 1]);
    if (!form) line.Fail("has no encoder form twos or offset64");
    s.Form = *form;
  }
  // Any word left over fails the line, so "program 5 ch 1" is refused.
  if (at != w.size()) line.Fail(kSourceForms);
  return s;
}

struct VerbWord {
  std::string_view word;
  ControlVerb verb;
};
// The actions a control can fire that take no value of their own.
constexpr VerbWord kPlainActions[] = {
    {"tap", ControlVerb::Tap},
    {"pause", ControlVerb::Pause},
    {"randomise", ControlVerb::Randomise},
    {"clear overrides", ControlVerb::ClearOverrides},
    {"whole show", ControlVerb::WholeShow},
};
// Each word ends in a space, so the label starts at the next character. ReadTarget and
// ControlTargetText share these tables, so a written target reads back the same.
constexpr VerbWord kValueVerbs[] = {
    {"base ", ControlVerb::SetBase},
    {"oscillator 1 ", ControlVerb::SetOscillator1},
    {"oscillator 2 ", ControlVerb::SetOscillator2},
};

// A note mapped to "record" starts a recording, and stops it when struck again.
constexpr std::string_view kRecordWord = "record";
constexpr double kToggleRecording = -1.0;

constexpr const char* kTargetForms =
    "is not a target (base LABEL, oscillator 1 LABEL, oscillator 2 LABEL, preset [N], morph N BEATS "
    "beat|bar, "
    "step beat N, step bar N, tap, pause, randomise, clear overrides, whole show, record)";

ControlTarget ReadTarget(const Line& line, const TScene1ParamBorders& borders) {
  // Only trailing spaces are trimmed. The label keeps its inner spaces and must equal a border
  // label exactly.
  const std::string_view text = TrimRight(line.text);
  // Value verbs are tried first, by prefix. A matching prefix whose label names no parameter fails
  // the line rather than falling through to the other forms.
  for (const VerbWord& v : kValueVerbs) {
    if (text.substr(0, v.word.size()) != v.word) continue;
    const std::string_view label = text.substr(v.word.size());
    for (int p = 0; p < kParamCount; ++p)
      if (borders[size_t(p)].Label == label) return {v.verb, p};
    line.Fail("names no parameter of the borders file");
  }
  for (const VerbWord& v : kPlainActions)
    if (text == v.word) return {v.verb};
  if (text == kRecordWord) return {ControlVerb::Record, -1, kToggleRecording};
  const std::vector<std::string_view> w = Words(text);
  // A bare "preset" stores -1, which is replaced by the program's or note's number when the
  // mapping fires.
  if (w.size() == 1 && w[0] == "preset") return {ControlVerb::LoadPreset, -1};
  if (w.size() == 2 && w[0] == "preset")
    return {ControlVerb::LoadPreset, line.Number(w[1], 0, kMostPresets - 1, "preset")};
  if (w.size() == 4 && w[0] == "morph") {
    const int preset = line.Number(w[1], 0, kMostPresets - 1, "preset");
    // For example, "morph 3 4 bar" gives preset 3, Value 4.0 and Value2 NextBar.
    const double beats = line.Number(w[2], 1, int(kMostBeats), "beats");
    if (w[3] != "beat" && w[3] != "bar") line.Fail("starts a morph on neither the next beat nor bar");
    return {ControlVerb::Morph, preset, beats,
            double(w[3] == "bar" ? MorphStart::NextBar : MorphStart::NextBeat)};
  }
  if (w.size() == 3 && w[0] == "step" && (w[1] == "beat" || w[1] == "bar")) {
    const int steps = line.Number(w[2], -kMostSteps, kMostSteps, "steps");
    return {w[1] == "beat" ? ControlVerb::StepBeat : ControlVerb::StepBar, -1, double(steps)};
  }
  // Fail does not return, so no value follows it.
  line.Fail(kTargetForms);
}

}  // namespace

bool FollowsValue(ControlVerb verb) {
  return verb == ControlVerb::SetBase || verb == ControlVerb::SetOscillator1 ||
         verb == ControlVerb::SetOscillator2;
}

// Undoes ReadSource: the channel is written one higher, and a program change has no number.
std::string MidiSourceText(const MidiSource& s) {
  const std::string ch = "ch " + std::to_string(s.Channel + 1);
  const std::string n = std::to_string(s.Number) + " ";
  switch (s.Kind) {
    case MidiSourceKind::Control:
      return "cc " + n + ch;
    case MidiSourceKind::ControlPair:
      return "cc14 " + n + ch;
    case MidiSourceKind::RelativeControl:
      return "relative cc " + n + ch + " " + std::string(midi::RelativeFormName(s.Form));
    case MidiSourceKind::Note:
      return "note " + n + ch;
    case MidiSourceKind::Program:
      return "program " + ch;
  }
  return {};
}

std::string ControlTargetText(const ControlTarget& t, const TScene1ParamBorders& borders) {
  // A value verb's word already ends in a space, so the label follows it directly; Parameter must
  // index the borders.
  for (const VerbWord& v : kValueVerbs)
    if (t.Verb == v.verb) return std::string(v.word) + borders[size_t(t.Parameter)].Label;
  for (const VerbWord& v : kPlainActions)
    if (t.Verb == v.verb) return std::string(v.word);
  switch (t.Verb) {
    case ControlVerb::LoadPreset:
      // A Parameter of -1 writes back as a bare "preset".
      return t.Parameter < 0 ? "preset" : "preset " + std::to_string(t.Parameter);
    case ControlVerb::Morph:
      return "morph " + std::to_string(t.Parameter) + " " + std::to_string(int(t.Value)) +
             (MorphStart(int(t.Value2)) == MorphStart::NextBar ? " bar" : " beat");
    case ControlVerb::StepBeat:
      return "step beat " + std::to_string(int(t.Value));
    case ControlVerb::StepBar:
      return "step bar " + std::to_string(int(t.Value));
    case ControlVerb::Record:
      return std::string(kRecordWord);
    default:
      // Any other verb falls back to its ControlVerbName.
      return std::string(ControlVerbName(t.Verb));
  }
}

std::string FormatControlsFile(const std::vector<ControlMapping>& mappings,
                               const TScene1ParamBorders& borders) {
  std::string s;
  // Every line ends in CR LF, the data files' style.
  const auto line = [&s](std::string_view text) { s.append(text).append("\r\n"); };
  line("// rv3 MIDI controls of the show: a control, its target, -----");
  line(
      "// controls: cc N ch C, cc14 N ch C (N 0-31 with N+32), relative cc N ch C twos|offset64, note N ch "
      "C,");
  line("//           program ch C");
  line("// targets: base LABEL, oscillator 1 LABEL, oscillator 2 LABEL (labels as in the borders file),");
  line("//          preset [N], morph N BEATS beat|bar, step beat N, step bar N, tap, pause, randomise,");
  line("//          clear overrides, whole show, record");
  // Each mapping becomes three lines: its source, its target and the block end.
  for (const ControlMapping& m : mappings) {
    line(MidiSourceText(m.Source));
    line(ControlTargetText(m.Target, borders));
    line(kBlockEnd);
  }
  return s;
}

std::vector<ControlMapping> ParseControlsFile(std::string_view text, const std::string& fileName,
                                              const TScene1ParamBorders& borders) {
  LineReader reader(text, fileName);
  std::vector<ControlMapping> mappings;
  for (;;) {
    const std::string_view source = reader.SkipCommentHeader();
    // A blank line that is not at the end of the file goes on to ReadSource and fails there.
    if (source.empty() && reader.Eof()) break;
    ControlMapping m;
    m.Source = ReadSource(Line{reader, TrimRight(source)});
    m.Target = ReadTarget(Line{reader, reader.SkipCommentHeader()}, borders);
    const std::string_view end = reader.SkipCommentHeader();
    // The block end may carry trailing spaces.
    if (TrimRight(end) != kBlockEnd) reader.Fail(end, "is not the end of a mapping (-----)");
    mappings.push_back(m);
  }
  return mappings;
}

int ReadControlsFile(const std::string& file, const TScene1ParamBorders& borders,
                     std::vector<ControlMapping>& mappings) {
  // Cleared first, so a failed read leaves no mappings. A ConversionError also leaves the vector
  // empty, because the assignment happens only after parsing returns.
  mappings.clear();
  // A missing file is not an error: it reads as no mappings and returns 0.
  if (!FileExists(file)) return 0;
  std::string text;
  if (const int error = ReadTextFile(file, text); error != 0) return error;
  mappings = ParseControlsFile(text, file, borders);
  return 0;
}

int WriteControlsFile(const std::string& file, const std::vector<ControlMapping>& mappings,
                      const TScene1ParamBorders& borders) {
  return ReplaceFileWhole(file, FormatControlsFile(mappings, borders));
}

}  // namespace rv3
