// A controller's value is spread over the parameter's borders (7 or 14 bits);
// an encoder's steps move the current value by 1/127 of the borders each; a
// note's velocity is a value (struck at once, no takeover). Actions fire on
// a note on, a program change, or a controller passing its middle upwards;
// pause and the whole-show view follow a held note or a controller's half.
// Where values are overrides (a show run), a control lets its parameter go
// at its rest: a knob or fader back where it took the parameter over (the
// show's own value then), a note on its note off; an encoder has no rest.
#include "live/midi_controls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "scene/number_text.h"

namespace rv3 {
namespace {

using midi::MidiEvent;
using midi::MidiKind;

constexpr int kSevenBitTop = 127;
constexpr int kMiddle = 64;
constexpr double kPairWaitSeconds = 0.3;  // a 14-bit controller sends its low half right after

bool Matches(const MidiSource& s, const MidiEvent& e, std::optional<int>& pairValue) {
  if (e.Channel != s.Channel) return false;
  switch (s.Kind) {
    case MidiSourceKind::Control:
    case MidiSourceKind::RelativeControl:
      return e.Kind == MidiKind::ControlChange && e.Number == s.Number;
    case MidiSourceKind::ControlPair:
      return e.Kind == MidiKind::ControlChange && (e.Number == s.Number || e.Number == s.Number + 32) &&
             pairValue;
    case MidiSourceKind::Note:
      return (e.Kind == MidiKind::NoteOn || e.Kind == MidiKind::NoteOff) && e.Number == s.Number;
    case MidiSourceKind::Program:
      return e.Kind == MidiKind::ProgramChange;
  }
  return false;
}

bool IsGate(ControlVerb verb) { return verb == ControlVerb::Pause || verb == ControlVerb::WholeShow; }

}  // namespace

MidiControls::MidiControls(LiveControl& live, TempoSources& tempo, const TScene1ParamBorders& borders,
                           std::string file)
    : live_(live), tempo_(tempo), borders_(borders), file_(std::move(file)) {}

void MidiControls::RememberStamp() { fileThere_ = ReadFileStamp(file_, stamp_); }

std::string MidiControls::Load() {
  std::vector<ControlMapping> read;
  RememberStamp();
  try {
    if (const int error = ReadControlsFile(file_, borders_, read); error != 0)
      return notice_ = file_ + ": " + std::strerror(error);
  } catch (const ConversionError& e) {
    return notice_ = e.what();
  }
  mappings_ = std::move(read);
  takeovers_.assign(mappings_.size(), {});
  lastValues_.assign(mappings_.size(), -1);
  rests_.assign(mappings_.size(), -1);
  notice_.clear();
  return {};
}

void MidiControls::Keep(double now) {
  if (learning_ && learning_->HighHalf && now - learning_->HighHalf->Time > kPairWaitSeconds) {
    const MidiEvent high = *learning_->HighHalf;
    Learned({MidiSourceKind::Control, high.Channel, high.Number});
  }
  FileStamp stamp;
  const bool there = ReadFileStamp(file_, stamp);
  if (there != fileThere_ || (there && !(stamp == stamp_))) Load();
}

void MidiControls::Learn(const ControlTarget& target, LearnForm form) {
  learning_ = PendingLearn{target, form, std::nullopt};
  notice_ = "move a control for " + ControlTargetText(target, borders_);
}

void MidiControls::CancelLearn() {
  learning_.reset();
  notice_.clear();
}

bool MidiControls::LearnFrom(const MidiEvent& e) {
  PendingLearn& l = *learning_;
  if (l.HighHalf) {
    const MidiEvent high = *l.HighHalf;
    if (e.Kind == MidiKind::ControlChange && e.Channel == high.Channel && e.Number == high.Number + 32)
      Learned({MidiSourceKind::ControlPair, high.Channel, high.Number});
    else if (!(e.Kind == MidiKind::ControlChange && e.Channel == high.Channel && e.Number == high.Number))
      Learned({MidiSourceKind::Control, high.Channel, high.Number});
    return true;
  }
  switch (e.Kind) {
    case MidiKind::ControlChange:
      if (l.Form == LearnForm::RelativeTwos || l.Form == LearnForm::RelativeOffset64) {
        const auto form = l.Form == LearnForm::RelativeTwos ? midi::RelativeForm::TwosComplement
                                                            : midi::RelativeForm::Offset64;
        Learned({MidiSourceKind::RelativeControl, e.Channel, e.Number, form});
      } else if (e.Number < midi::kPairCount) {
        l.HighHalf = e;
      } else {
        Learned({MidiSourceKind::Control, e.Channel, e.Number});
      }
      return true;
    case MidiKind::NoteOn:
      Learned({MidiSourceKind::Note, e.Channel, e.Number});
      return true;
    case MidiKind::ProgramChange:
      Learned({MidiSourceKind::Program, e.Channel});
      return true;
    default:
      return false;  // the clock, note offs and the rest are no control to learn
  }
}

void MidiControls::Learned(const MidiSource& source) {
  const ControlTarget target = learning_->Target;
  learning_.reset();
  std::vector<ControlMapping> next = mappings_;
  std::erase_if(next, [&](const ControlMapping& m) { return m.Source == source; });
  next.push_back({source, target});
  const std::string text = MidiSourceText(source) + " -> " + ControlTargetText(target, borders_);
  if (const int error = WriteControlsFile(file_, next, borders_); error != 0) {
    notice_ = "cannot write " + file_ + " (" + std::strerror(error) + "); " + text + " is not learned";
    return;
  }
  mappings_ = std::move(next);
  takeovers_.assign(mappings_.size(), {});
  lastValues_.assign(mappings_.size(), -1);
  rests_.assign(mappings_.size(), -1);
  RememberStamp();
  notice_ = "learned " + text;
}

void MidiControls::Handle(const MidiEvent& e, double runningMs) {
  if (e.Kind == MidiKind::Clock || e.Kind == MidiKind::Start || e.Kind == MidiKind::Continue ||
      e.Kind == MidiKind::Stop) {
    tempo_.Clock(e, runningMs);
    return;
  }
  if (learning_ && LearnFrom(e)) return;
  const std::optional<int> pair = [&]() -> std::optional<int> {
    if (auto p = pairs_.Take(e)) return p->Value;
    return std::nullopt;
  }();
  for (size_t i = 0; i < mappings_.size(); ++i) {
    // A pair's value belongs to pair mappings only: controllers 0-31 are
    // 7-bit controls as well.
    std::optional<int> pairValue;
    if (mappings_[i].Source.Kind == MidiSourceKind::ControlPair) pairValue = pair;
    if (Matches(mappings_[i].Source, e, pairValue)) Apply(i, e, pairValue);
  }
}

void MidiControls::Apply(size_t i, const MidiEvent& e, std::optional<int> pairValue) {
  if (FollowsValue(mappings_[i].Target.Verb))
    FollowValue(i, e, pairValue);
  else
    Fire(i, e, pairValue);
}

void MidiControls::FollowValue(size_t i, const MidiEvent& e, std::optional<int> pairValue) {
  const ControlMapping& m = mappings_[i];
  const TScene1ParamBorder& b = borders_[size_t(m.Target.Parameter)];
  const double low = b.MinVal, range = double(b.MaxVal) - b.MinVal;
  const std::optional<double> current = live_.CurrentValue(m.Target.Verb, m.Target.Parameter);
  ControlAction a = m.Target;
  switch (m.Source.Kind) {
    case MidiSourceKind::RelativeControl: {
      const double from = current.value_or(low);
      a.Value = std::clamp(from + midi::RelativeStep(e.Value, m.Source.Form) * range / kSevenBitTop, low,
                           low + range);
      live_.Apply(a);
      return;
    }
    case MidiSourceKind::Note:
      if (e.Kind != MidiKind::NoteOn) {
        if (live_.LaysOverrides()) live_.Apply({ControlVerb::ClearOverrides, m.Target.Parameter});
        return;
      }
      a.Value = low + range * e.Value / kSevenBitTop;
      live_.Apply(a);
      return;
    case MidiSourceKind::Control:
    case MidiSourceKind::ControlPair: {
      const int top = m.Source.Kind == MidiSourceKind::ControlPair ? midi::kFourteenBitTop : kSevenBitTop;
      const int raw = pairValue.value_or(e.Value);
      a.Value = low + range * raw / top;
      lastValues_[i] = raw;
      const bool wasHeld = takeovers_[i].Held();
      // A parameter without a current value cannot jump: the control holds it.
      if (!takeovers_[i].Move(a.Value, current.value_or(a.Value), range / top)) return;
      if (!wasHeld) rests_[i] = raw;
      // Within one 7-bit step of the rest: exact for a 7-bit control, since
      // a 14-bit fader seldom comes back to the very same value.
      const bool atRest = std::abs(raw - rests_[i]) * kSevenBitTop < top;
      if (atRest && live_.LaysOverrides())
        live_.Apply({ControlVerb::ClearOverrides, m.Target.Parameter});
      else
        live_.Apply(a);
      return;
    }
    case MidiSourceKind::Program:
      return;
  }
}

void MidiControls::Fire(size_t i, const MidiEvent& e, std::optional<int> pairValue) {
  const ControlMapping& m = mappings_[i];
  ControlAction a = m.Target;
  if (m.Source.Kind == MidiSourceKind::Control || m.Source.Kind == MidiSourceKind::ControlPair ||
      m.Source.Kind == MidiSourceKind::RelativeControl) {
    const int half = m.Source.Kind == MidiSourceKind::ControlPair ? (midi::kFourteenBitTop + 1) / 2 : kMiddle;
    const int raw = pairValue.value_or(e.Value);
    const bool wasHigh = lastValues_[i] >= half, isHigh = raw >= half;
    lastValues_[i] = raw;
    if (m.Source.Kind == MidiSourceKind::RelativeControl) {
      if (midi::RelativeStep(e.Value, m.Source.Form) <= 0) return;  // an encoder fires turning up
    } else if (IsGate(a.Verb)) {
      if (wasHigh == isHigh) return;
      a.Value = isHigh ? 1.0 : 0.0;
    } else if (wasHigh || !isHigh) {
      return;  // fires passing its middle upwards
    }
    if (a.Verb == ControlVerb::LoadPreset && a.Parameter < 0) a.Parameter = raw;
  } else {
    const bool on = e.Kind == MidiKind::NoteOn || e.Kind == MidiKind::ProgramChange;
    if (IsGate(a.Verb))
      a.Value = on ? 1.0 : 0.0;
    else if (!on)
      return;
    if (a.Verb == ControlVerb::LoadPreset && a.Parameter < 0) a.Parameter = e.Number;
  }
  live_.Apply(a);
}

std::vector<MappingState> MidiControls::States() const {
  std::vector<MappingState> states;
  for (size_t i = 0; i < mappings_.size(); ++i) {
    const ControlMapping& m = mappings_[i];
    MappingState s{MidiSourceText(m.Source), ControlTargetText(m.Target, borders_), {}};
    const bool knob =
        m.Source.Kind == MidiSourceKind::Control || m.Source.Kind == MidiSourceKind::ControlPair;
    if (knob && FollowsValue(m.Target.Verb)) {
      const SoftTakeover& t = takeovers_[i];
      const auto current = live_.CurrentValue(m.Target.Verb, m.Target.Parameter);
      if (t.Held())
        s.Takeover = "held";
      else if (current && t.Last())
        s.Takeover = "turn to " + FixedText(*current, 6, 2) + " (at " + FixedText(*t.Last(), 6, 2) + ")";
      else
        s.Takeover = "not moved yet";
    }
    states.push_back(std::move(s));
  }
  return states;
}

}  // namespace rv3
