// A line is read from its front: the running time, then the verb's words,
// then for a parameter its label up to " = " (labels hold spaces) and the
// values after it. Every range is checked here, so that a recording read from
// a file names only parameters, presets and times that can exist.
#include "performance/recording_file.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/errors.h"
#include "platform/system/disk_sync.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"

namespace rv3 {
namespace {

// The line that closes the snapshot; every later line is an event or a comment.
constexpr std::string_view kSnapshotEnd = "-----";
constexpr std::string_view kLabelEnd = " = ";
// The largest int32, so a time read by Whole fits both int32_t and the uint32_t fields.
constexpr int32_t kMostMs = 0x7fffffff;
// Preset numbers are read from 0 to 999.
constexpr int kMostRecordedPresets = 1000;
// A sequence holds at most 255 entries.
constexpr int kMostEntries = 255;

// Values are single floats in the show; a recording keeps no more. A value
// too small for 18 decimals is written as the value its text reads back as,
// so that a file read and written again is the same text.
std::string Number(double value) {
  // The value is narrowed to float first. When the text cannot be read back, or reads back as the
  // same float, it is written as is. Otherwise the text of the float it does read back as is
  // written, so a second write gives the same text.
  const std::string text = ShortestFixedText(static_cast<float>(value), 18);
  float back = 0.0f;
  if (!TryReadFloat(text, back) || back == static_cast<float>(value)) return text;
  return ShortestFixedText(back, 18);
}

// A morph's start and length as the run resolved them on its beat grid: a
// beat is seldom a whole number of ms (468,75 at 128 bpm), and a morph played
// back from rounded times draws other values than the run did. The shortest
// text that reads back as the same double, with a decimal comma; a whole
// number is written as before.
std::string ExactMs(double ms) {
  std::array<char, 64> text{};
  char* end = text.data();
  // Tries 0 to 17 decimals and stops at the first fixed text that parses back to the same double.
  // Example: 468.75 gives "469" and then "468.8", both different, then "468.75", which matches. A
  // whole 1000 matches at 0 decimals. If nothing matches, the 17-decimal text stays.
  for (int decimals = 0; decimals <= 17; ++decimals) {
    end = std::to_chars(text.data(), text.data() + text.size(), ms, std::chars_format::fixed, decimals).ptr;
    double back = 0;
    std::from_chars(text.data(), end, back);
    if (back == ms) break;
  }
  std::string out(text.data(), end);
  // to_chars always writes a point; the data files' style asks for a comma.
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

// A line taken apart word by word from the front.
class Cursor {
 public:
  // line_ keeps the whole line for error messages; rest_ is the part not yet read.
  Cursor(const LineReader& reader, std::string_view line) : reader_(reader), line_(line), rest_(line) {}

  // The reader throws with the whole line, so every failure names the line and its text; the call
  // never returns.
  [[noreturn]] void Fail(const std::string& problem) const { reader_.Fail(line_, problem); }
  bool Done() const { return rest_.empty(); }
  std::string_view Rest() const { return rest_; }

  // Skips spaces on both sides of the word, so once the last word is taken rest_ is empty for Done
  // and End. An empty rest gives an empty word, which the number readers then reject.
  std::string_view Word() {
    while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
    const size_t end = std::min(rest_.find(' '), rest_.size());
    const std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
    return word;
  }
  // Takes `words` when the line goes on with them.
  bool Take(std::string_view words) {
    // Matches only whole words: the text after the words must be a space or the line's end. So
    // "step beat" needs exactly one space between its words, and "tap" does not take "tapped".
    if (rest_.substr(0, words.size()) != words) return false;
    if (rest_.size() > words.size() && rest_[words.size()] != ' ') return false;
    rest_.remove_prefix(words.size());
    while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
    return true;
  }
  // Example: "pause 2" fails with "has pause '2', not 0 to 1".
  int Whole(int min, int max, const char* what) {
    const std::string_view word = Word();
    int32_t v = 0;
    if (!TryReadInt(word, v) || v < min || v > max)
      Fail("has " + std::string(what) + " '" + std::string(word) + "', not " + std::to_string(min) + " to " +
           std::to_string(max));
    return v;
  }
  // A time in ms from 0 to kMostMs, with decimals.
  double Ms(const char* what) {
    const std::string_view word = Word();
    double v = 0;
    // The negated test also rejects NaN, which fails every comparison.
    if (!TryReadDouble(word, v) || !(v >= 0 && v <= kMostMs))
      Fail("has " + std::string(what) + " '" + std::string(word) + "', not 0 to " + std::to_string(kMostMs));
    return v;
  }
  double Value(const char* what) {
    const std::string_view word = Word();
    float v = 0;
    // NaN and infinities are refused. When WithDecimalComma offers a rewriting of the word, the
    // message suggests it.
    if (!TryReadFloat(word, v) || !std::isfinite(v)) {
      const std::string comma = WithDecimalComma(word);
      Fail("has " + std::string(what) + " '" + std::string(word) + "', not a number" +
           (comma.empty() ? "" : " (write " + comma + ")"));
    }
    return v;
  }
  // The label up to " = ", as a parameter's index.
  int Parameter(const TScene1ParamBorders& borders) {
    // The label is everything before the first " = ", so a label may hold spaces but not " = ". It
    // must equal a borders label exactly; the lowest index wins if two labels are the same.
    const size_t end = rest_.find(kLabelEnd);
    if (end == std::string_view::npos) Fail("has no ' = ' after the parameter's label");
    const std::string_view label = rest_.substr(0, end);
    rest_.remove_prefix(end + kLabelEnd.size());
    for (int p = 0; p < kParamCount; ++p)
      if (borders[size_t(p)].Label == label) return p;
    // Fail never returns, so the function needs no return after it.
    Fail("names no parameter of the borders file");
  }
  // The rest of the line as a parameter's label (a release names no value).
  int WholeLabel(const TScene1ParamBorders& borders) {
    // Compares the whole remaining text, which ParseRecording has already trimmed on the right. It
    // empties rest_ so that End passes.
    for (int p = 0; p < kParamCount; ++p)
      if (borders[size_t(p)].Label == rest_) {
        rest_ = {};
        return p;
      }
    Fail("names no parameter of the borders file");
  }
  // Called after the last value; anything left, even a second value, fails the line.
  void End() const {
    if (!rest_.empty()) Fail("has '" + std::string(rest_) + "' after its values");
  }

 private:
  const LineReader& reader_;
  std::string_view line_;
  std::string_view rest_;
};

// The four values in the order ReadParamValues reads them.
std::string ParamValuesText(const TScene1ParamInterface& p) {
  return Number(p.BaseVal) + " " + std::to_string(p.OscForm) + " " + Number(p.Osc1) + " " + Number(p.Osc2);
}

TScene1ParamInterface ReadParamValues(Cursor& c) {
  TScene1ParamInterface p;
  p.BaseVal = float(c.Value("base value"));
  // A formula outside 0 to 6 fails the line.
  p.OscForm = uint8_t(c.Whole(0, 6, "formula"));
  p.Osc1 = float(c.Value("oscillator value"));
  p.Osc2 = float(c.Value("oscillator value"));
  c.End();
  return p;
}

// Reading and writing share these tables, so a verb's words are the same in both directions.
struct VerbWords {
  std::string_view words;
  ControlVerb verb;
};
// The verbs of one value on a parameter: "base LABEL = V".
constexpr VerbWords kParamVerbs[] = {
    {"base", ControlVerb::SetBase},
    {"oscillator 1", ControlVerb::SetOscillator1},
    {"oscillator 2", ControlVerb::SetOscillator2},
    {"oscillators", ControlVerb::SetOscillators},
};
// The verbs that take no value.
constexpr VerbWords kPlainVerbs[] = {
    {"tap", ControlVerb::Tap},
    {"randomise", ControlVerb::Randomise},
    {"clear overrides", ControlVerb::ClearOverrides},
};

// Listed in the message when no verb matches the line or a keyword inside a form is missing.
constexpr const char* kEventForms =
    "is not an event (MS base|oscillator 1|oscillator 2 LABEL = V, MS oscillators LABEL = V V, MS param "
    "LABEL = BASE FORMULA OSC1 OSC2, MS preset N, MS morph N BEATS beat|bar from MS over MS "
    "linear|eased, MS jump MS, MS pause 0|1, MS loop MS MS, MS tempo BPM MS, MS tap, MS step beat|bar N, "
    "MS randomise, MS clear overrides, MS release LABEL, MS whole show 0|1, MS edited entry N preset source "
    "N)";

// Reads the time first, then tries the value verbs, then the plain verbs, then each other form in
// turn; each branch leaves the line's end to be checked below.
RecordedEvent ReadEvent(Cursor& c, const TScene1ParamBorders& borders) {
  RecordedEvent e;
  // The range check keeps the time within both int32_t and uint32_t.
  e.Ms = uint32_t(c.Whole(0, kMostMs, "running time"));
  ControlAction& a = e.Action;
  for (const VerbWords& v : kParamVerbs) {
    if (!c.Take(v.words)) continue;
    // A verb with a value takes the label up to " = " and then the value; only "oscillators" has a
    // second value.
    a = {v.verb, c.Parameter(borders), c.Value("value")};
    if (v.verb == ControlVerb::SetOscillators) a.Value2 = c.Value("value");
    c.End();
    return e;
  }
  for (const VerbWords& v : kPlainVerbs) {
    if (!c.Take(v.words)) continue;
    a = {v.verb};
    c.End();
    return e;
  }
  if (c.Take("release")) {
    // A release becomes ClearOverrides naming a parameter, and RecordedEventText writes that back
    // as "release".
    a = {ControlVerb::ClearOverrides, c.WholeLabel(borders)};
  } else if (c.Take("edited entry")) {
    e.Kind = RecordedKind::EditedEntry;
    // The kind marks this event; the player checks Kind before the verb. The entry runs from -1
    // (none) to 254, and its preset source goes in Value.
    a = {ControlVerb::WholeShow, c.Whole(-1, kMostEntries - 1, "edited entry")};
    if (!c.Take("preset source")) c.Fail(kEventForms);
    a.Value = c.Whole(0, kMostRecordedPresets - 1, "preset source");
  } else if (c.Take("param")) {
    e.Kind = RecordedKind::Param;
    // The values go in e.Values and ReadParamValues already checks the line's end; the check at
    // the bottom passes on the empty rest.
    a = {ControlVerb::Randomise, c.Parameter(borders)};
    e.Values = ReadParamValues(c);
  } else if (c.Take("preset")) {
    a = {ControlVerb::LoadPreset, c.Whole(0, kMostRecordedPresets - 1, "preset")};
  } else if (c.Take("morph")) {
    a = {ControlVerb::Morph, c.Whole(0, kMostRecordedPresets - 1, "preset")};
    // Beats may have decimals. The word after them only records which grid the start was taken
    // from; the player uses the start and length in ms.
    a.Value = c.Value("beats");
    if (a.Value < 0 || a.Value > 1024) c.Fail("has beats outside 0 to 1024");
    const std::string_view start = c.Word();
    if (start != "beat" && start != "bar") c.Fail("starts a morph on neither the next beat nor bar");
    a.Value2 = double(start == "bar" ? MorphStart::NextBar : MorphStart::NextBeat);
    if (!c.Take("from")) c.Fail(kEventForms);
    e.MorphStartMs = c.Ms("running time");
    if (!c.Take("over")) c.Fail(kEventForms);
    e.MorphLengthMs = c.Ms("length");
    const std::string_view curve = c.Word();
    if (curve != "linear" && curve != "eased") c.Fail("has a curve neither linear nor eased");
    e.Curve = curve == "eased" ? MorphCurve::Eased : MorphCurve::Linear;
  } else if (c.Take("jump")) {
    // Verbs that name no parameter carry -1.
    a = {ControlVerb::Jump, -1, double(c.Whole(0, kMostMs, "running time"))};
  } else if (c.Take("pause")) {
    a = {ControlVerb::Pause, -1, double(c.Whole(0, 1, "pause"))};
  } else if (c.Take("whole show")) {
    a = {ControlVerb::WholeShow, -1, double(c.Whole(0, 1, "whole show"))};
  } else if (c.Take("loop")) {
    a = {ControlVerb::Loop, -1, double(c.Whole(0, kMostMs, "loop start"))};
    a.Value2 = c.Whole(0, kMostMs, "loop end");
  } else if (c.Take("tempo")) {
    a = {ControlVerb::Tempo, -1, c.Value("tempo")};
    // The tempo must be 20 to 400 bpm; the beat time may be any finite value.
    if (a.Value < 20 || a.Value > 400) c.Fail("has a tempo outside 20 to 400 bpm");
    a.Value2 = c.Value("beat time");
  } else if (c.Take("step beat")) {
    // Steps run from -1000 to 1000, either way along the grid.
    a = {ControlVerb::StepBeat, -1, double(c.Whole(-1000, 1000, "steps"))};
  } else if (c.Take("step bar")) {
    a = {ControlVerb::StepBar, -1, double(c.Whole(-1000, 1000, "steps"))};
  } else {
    c.Fail(kEventForms);
  }
  c.End();
  return e;
}

// The snapshot's lines by their first words; each must be there once.
enum SnapshotLine {
  // The order matters: the lines required in a snapshot are those before kWholeShow or
  // kEditedEntry, so newer optional lines belong after those two.
  kTime,
  kPaused,
  kLoop,
  kTempo,
  kWholeShow,
  kEditedEntry,
  kPresetSource,
  kShowRun,
  kSnapshotLines
};
// Kept in the enum's order; the index found in this array is the line's kind.
constexpr std::array<std::string_view, kSnapshotLines> kSnapshotWords = {
    "time", "paused", "loop", "tempo", "whole show", "edited entry", "preset source", "show run"};

RecordingSnapshot ReadSnapshot(LineReader& reader, const TScene1ParamBorders& borders) {
  RecordingSnapshot s;
  std::array<bool, kSnapshotLines> seen{};
  std::array<bool, kParamCount> params{};
  std::array<bool, kParamCount> overrides{};
  for (;;) {
    const std::string_view text = TrimRight(reader.SkipCommentHeader());
    if (text == kSnapshotEnd) break;
    // A file that ends without "-----" fails here instead of looping for ever.
    if (text.empty() && reader.Eof()) reader.Fail(text, "ends before the snapshot's end (-----)");
    Cursor c(reader, text);
    if (c.Take("param")) {
      const int p = c.Parameter(borders);
      if (params[size_t(p)]) c.Fail("names a parameter the snapshot has already");
      params[size_t(p)] = true;
      s.Preset[size_t(p)] = ReadParamValues(c);
      // The line's label only picks the index; the label stored is the borders file's own.
      s.Preset[size_t(p)].Label = borders[size_t(p)].Label;
      continue;
    }
    if (c.Take("override")) {
      const int p = c.Parameter(borders);
      if (overrides[size_t(p)]) c.Fail("names a parameter the snapshot has already");
      overrides[size_t(p)] = true;
      // An override's value is stored as read, without clamping.
      s.Overrides.Set(p, float(c.Value("value")));
      c.End();
      continue;
    }
    int line = 0;
    while (line < kSnapshotLines && !c.Take(kSnapshotWords[size_t(line)])) ++line;
    if (line == kSnapshotLines)
      c.Fail(
          "is not a snapshot line (time MS, paused 0|1, loop MS MS, tempo BPM [MS], whole show 0|1, edited "
          "entry N, preset source N, param LABEL = BASE FORMULA OSC1 OSC2, show run 0|1, override LABEL = "
          "V)");
    if (seen[size_t(line)]) c.Fail("repeats a line of the snapshot");
    seen[size_t(line)] = true;
    switch (line) {
      case kTime:
        s.Ms = uint32_t(c.Whole(0, kMostMs, "running time"));
        break;
      case kPaused:
        s.Paused = c.Whole(0, 1, "pause") != 0;
        break;
      case kLoop:
        s.LoopStart = uint32_t(c.Whole(0, kMostMs, "loop start"));
        s.LoopEnd = uint32_t(c.Whole(0, kMostMs, "loop end"));
        break;
      case kTempo:
        s.Bpm = c.Value("tempo");
        // 0 means no tempo; any other value must be 20 to 400.
        if (s.Bpm != 0 && (s.Bpm < 20 || s.Bpm > 400)) c.Fail("has a tempo neither 0 nor 20 to 400 bpm");
        // The beat time is optional, so a tweak-mode tempo line with one value still reads,
        // keeping BeatAtMs at 0.
        if (!c.Done()) s.BeatAtMs = c.Value("beat time");
        break;
      case kWholeShow:
        s.WholeShow = c.Whole(0, 1, "whole show") != 0;
        break;
      case kEditedEntry:
        s.EditedEntry = c.Whole(-1, kMostEntries - 1, "edited entry");
        break;
      case kPresetSource:
        s.PresetSource = c.Whole(0, kMostRecordedPresets - 1, "preset source");
        break;
      case kShowRun:
        s.ShowRun = c.Whole(0, 1, "show run") != 0;
        break;
    }
    c.End();
  }
  // The edited entry and the preset source came later: a recording saved
  // before them still reads, with no edited entry and preset 0's reactions.
  // A show run's draws the show's presets: it needs no working preset.
  const int required = s.ShowRun ? kWholeShow : kEditedEntry;
  for (int line = 0; line < required; ++line)
    if (!seen[size_t(line)])
      reader.Fail(kSnapshotEnd,
                  "ends a snapshot without its '" + std::string(kSnapshotWords[size_t(line)]) + "' line");
  // Tweak mode needs every parameter of the working preset; a show run needs none.
  for (int p = 0; p < kParamCount && !s.ShowRun; ++p)
    if (!params[size_t(p)])
      reader.Fail(kSnapshotEnd, "ends a snapshot without parameter '" + borders[size_t(p)].Label + "'");
  return s;
}

}  // namespace

// Take 1 or less has no number; take 3 puts "3." before "txt".
std::string RecordingFileName(int sequence, int take, std::string_view folder) {
  const std::string stem = SequencePrefix(sequence, folder) + ".live.";
  return take <= 1 ? stem + "txt" : stem + std::to_string(take) + ".txt";
}

// The inverse of ReadEvent: the kinds first, then a release, then the two verb tables, then the
// remaining forms. A verb with no form of its own is written by its name.
std::string RecordedEventText(const RecordedEvent& e, const TScene1ParamBorders& borders) {
  const ControlAction& a = e.Action;
  std::string s = std::to_string(e.Ms) + " ";
  // Only called for events that name a parameter.
  const auto label = [&] { return borders[size_t(a.Parameter)].Label + std::string(kLabelEnd); };
  if (e.Kind == RecordedKind::Param) return s + "param " + label() + ParamValuesText(e.Values);
  if (e.Kind == RecordedKind::EditedEntry)
    return s + "edited entry " + std::to_string(a.Parameter) + " preset source " +
           std::to_string(std::lround(a.Value));
  if (a.Verb == ControlVerb::ClearOverrides && a.Parameter >= 0)
    return s + "release " + borders[size_t(a.Parameter)].Label;
  for (const VerbWords& v : kParamVerbs) {
    if (a.Verb != v.verb) continue;
    s += std::string(v.words) + " " + label() + Number(a.Value);
    return v.verb == ControlVerb::SetOscillators ? s + " " + Number(a.Value2) : s;
  }
  for (const VerbWords& v : kPlainVerbs)
    if (a.Verb == v.verb) return s + std::string(v.words);
  // Times and steps stored as doubles are written rounded to whole numbers.
  const auto whole = [](double v) { return std::to_string(std::lround(v)); };
  switch (a.Verb) {
    case ControlVerb::LoadPreset:
      return s + "preset " + std::to_string(a.Parameter);
    case ControlVerb::Morph:
      // Writes the beats and the grid word, along with the exact start and length that playback
      // uses.
      return s + "morph " + std::to_string(a.Parameter) + " " + Number(a.Value) +
             (MorphStart(int(a.Value2)) == MorphStart::NextBar ? " bar" : " beat") + " from " +
             ExactMs(e.MorphStartMs) + " over " + ExactMs(e.MorphLengthMs) +
             (e.Curve == MorphCurve::Eased ? " eased" : " linear");
    case ControlVerb::Jump:
      return s + "jump " + whole(a.Value);
    case ControlVerb::Pause:
      return s + "pause " + (a.Value != 0 ? "1" : "0");
    case ControlVerb::WholeShow:
      return s + "whole show " + (a.Value != 0 ? "1" : "0");
    case ControlVerb::Loop:
      return s + "loop " + whole(a.Value) + " " + whole(a.Value2);
    case ControlVerb::Tempo:
      return s + "tempo " + Number(a.Value) + " " + Number(a.Value2);
    case ControlVerb::StepBeat:
      return s + "step beat " + whole(a.Value);
    case ControlVerb::StepBar:
      return s + "step bar " + whole(a.Value);
    default:
      return s + std::string(ControlVerbName(a.Verb));
  }
}

// Writes comment lines, then the snapshot, "-----" and one line for each event, all ending in CR
// LF. Each form writes just the lines ReadSnapshot requires for it: a show run writes its tempo
// with a beat time and its overrides, and tweak mode writes every parameter.
std::string FormatRecording(const Recording& r, const TScene1ParamBorders& borders) {
  std::string s;
  const auto line = [&s](std::string_view text) { s.append(text).append("\r\n"); };
  line("// rv3 recording of a performance: what was drawn when it started, -----, then one event a line");
  line("// snapshot: time MS, paused 0|1, loop MS MS (0 0: none), tempo BPM (0: none), whole show 0|1,");
  line(
      "//           edited entry N (-1: none), preset source N (whose reactions the working preset "
      "follows),");
  line("//           param LABEL = BASE FORMULA OSC1 OSC2 (labels as in the borders file)");
  line(
      "// events: running time in ms, then base|oscillator 1|oscillator 2 LABEL = V, oscillators LABEL = V "
      "V,");
  line("//         param LABEL = BASE FORMULA OSC1 OSC2, preset N, morph N BEATS beat|bar from MS over MS");
  line("//         linear|eased, jump MS, pause 0|1, loop MS MS, tempo BPM MS, tap, step beat|bar N,");
  line(
      "//         randomise, clear overrides, release LABEL, whole show 0|1, edited entry N preset source N");
  const RecordingSnapshot& n = r.Snapshot;
  if (n.ShowRun) {
    line(
        "// a show run's: show run 1, tempo BPM MS (where a beat falls), override LABEL = V (each one held)");
    line("show run 1");
  }
  line("time " + std::to_string(n.Ms));
  line(std::string("paused ") + (n.Paused ? "1" : "0"));
  line("loop " + std::to_string(n.LoopStart) + " " + std::to_string(n.LoopEnd));
  // Only a show run writes the beat time; ReadSnapshot accepts the tempo line with or without it.
  line("tempo " + Number(n.Bpm) + (n.ShowRun ? " " + Number(n.BeatAtMs) : ""));
  for (int p = 0; p < kParamCount && n.ShowRun; ++p)
    if (const auto held = n.Overrides.Value(p))
      line("override " + borders[size_t(p)].Label + std::string(kLabelEnd) + Number(*held));
  if (!n.ShowRun) {
    line(std::string("whole show ") + (n.WholeShow ? "1" : "0"));
    line("edited entry " + std::to_string(n.EditedEntry));
    line("preset source " + std::to_string(n.PresetSource));
    for (int p = 0; p < kParamCount; ++p)
      line("param " + borders[size_t(p)].Label + std::string(kLabelEnd) +
           ParamValuesText(n.Preset[size_t(p)]));
  }
  line(kSnapshotEnd);
  for (const RecordedEvent& e : r.Events) line(RecordedEventText(e, borders));
  return s;
}

// Blank lines and "//" lines after the snapshot are skipped; each line is trimmed on the right
// before it is read, so trailing spaces do not fail End.
Recording ParseRecording(std::string_view text, const std::string& fileName,
                         const TScene1ParamBorders& borders) {
  LineReader reader(text, fileName);
  Recording r;
  r.Snapshot = ReadSnapshot(reader, borders);
  while (!reader.Eof()) {
    const std::string_view line = TrimRight(reader.ReadLine());
    if (line.empty() || line.substr(0, 2) == "//") continue;
    Cursor c(reader, line);
    r.Events.push_back(ReadEvent(c, borders));
  }
  return r;
}

// `recording` is only assigned after a successful parse, so a read error or a thrown
// ConversionError leaves it as it was.
int ReadRecordingFile(const std::string& file, const TScene1ParamBorders& borders, Recording& recording) {
  std::string text;
  if (const int error = ReadTextFile(file, text); error != 0) return error;
  recording = ParseRecording(text, file, borders);
  return 0;
}

// The text is built in full before ReplaceFileWhole is called.
int WriteRecordingFile(const std::string& file, const Recording& recording,
                       const TScene1ParamBorders& borders) {
  return ReplaceFileWhole(file, FormatRecording(recording, borders));
}

}  // namespace rv3
