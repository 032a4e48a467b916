// BuildFrame: one sequence entry's preset evaluated at EntryTime into the
// flat frame record, field by field as the field table lists them, and the
// four evaluators it uses. The render pass (RenderFrame) consumes the record;
// the main loop catches range errors.
#include "render/build_frame.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "core/errors.h"
#include "render/scene_frame_fields.h"

namespace rv3 {

namespace {

constexpr double kTwoPow63 = 9223372036854775808.0;

// Value of the oscillator formula at time t, in double precision.
double OscillatorValue(const TScene1ParamInterface& p, uint32_t t) {
  const double b = p.BaseVal;
  if (p.OscForm < 1 || p.OscForm > 6) return b;
  const double x = p.Osc1, y = p.Osc2;
  const double arg = static_cast<double>(t) * x;
  // An angle of magnitude 2^63 or more has sine and cosine 0.
  const bool huge = !(std::fabs(arg) < kTwoPow63);
  const bool cosine = p.OscForm % 2 == 0;
  const double wave = huge ? 0.0 : (cosine ? std::cos(arg) : std::sin(arg));
  switch (p.OscForm) {
    case 1:
    case 2:
      return wave * y + b;
    case 3:
    case 4:
      return std::fabs(wave * y) + b;
    default:
      return wave * y / 2 + (y / 2 + b);
  }
}

[[noreturn]] void Fail(int index, const char* kind, double value) {
  std::string where =
      index >= 0 ? "parameter " + std::to_string(index) + " (" + kind + ")" : std::string(kind);
  throw RangeError(where + ": value " + std::to_string(value) + " out of range");
}

// abs(round(b)), ties to even, as a 64-bit integer.
uint64_t DefaultResult(const TScene1ParamInterface& p, int index, const char* kind) {
  const double r = std::nearbyint(static_cast<double>(p.BaseVal));
  if (!(std::fabs(r) < kTwoPow63)) Fail(index, kind, p.BaseVal);
  return static_cast<uint64_t>(std::fabs(r));
}

// round(v) for an oscillating parameter, which must fit 32 signed bits,
// clamped to 0..max.
uint32_t OscillatedResult(const TScene1ParamInterface& p, uint32_t t, uint32_t max, int index,
                          const char* kind) {
  const double v = OscillatorValue(p, t);
  const double r = std::nearbyint(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) Fail(index, kind, v);
  if (r <= 0) return 0;
  return r >= max ? max : static_cast<uint32_t>(r);
}

bool Oscillates(const TScene1ParamInterface& p) { return p.OscForm >= 1 && p.OscForm <= 6; }

uint8_t EvalBoolOf(const TScene1ParamInterface& p, uint32_t t, int index) {
  const uint64_t d = DefaultResult(p, index, "bool");
  if (Oscillates(p)) return static_cast<uint8_t>(OscillatedResult(p, t, 1, index, "bool"));
  return static_cast<uint8_t>(d & 0xFF);
}

uint8_t EvalByteOf(const TScene1ParamInterface& p, uint32_t t, int index) {
  const uint64_t d = DefaultResult(p, index, "byte");
  if (d > 255) Fail(index, "byte", p.BaseVal);
  if (Oscillates(p)) return static_cast<uint8_t>(OscillatedResult(p, t, 255, index, "byte"));
  return static_cast<uint8_t>(d);
}

uint16_t EvalWordOf(const TScene1ParamInterface& p, uint32_t t, int index) {
  const uint64_t d = DefaultResult(p, index, "word");
  if (d > 65535) Fail(index, "word", p.BaseVal);
  if (Oscillates(p)) return static_cast<uint16_t>(OscillatedResult(p, t, 65535, index, "word"));
  return static_cast<uint16_t>(d);
}

float EvalSingleOf(const TScene1ParamInterface& p, uint32_t t, int /*index*/) {
  return static_cast<float>(OscillatorValue(p, t));
}

// A value into the packed record, at any alignment.
template <typename T>
void Store(unsigned char* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// Field I of the table: its parameter evaluated by its evaluator, stored at
// its offset. Resolved at compile time, so that each field costs what a
// hand-written assignment would.
template <std::size_t I>
void FillField(const TScene1ParamIArray& P, uint32_t t, unsigned char* record) {
  constexpr FrameField f = kFrameFields[I];
  unsigned char* const at = record + f.Offset;
  if constexpr (f.Eval == EvalKind::Bool) {
    Store(at, EvalBoolOf(P[f.Param], t, f.Param));
  } else if constexpr (f.Eval == EvalKind::Byte) {
    Store(at, EvalByteOf(P[f.Param], t, f.Param));
  } else if constexpr (f.Eval == EvalKind::Word) {
    Store(at, EvalWordOf(P[f.Param], t, f.Param));
  } else if constexpr (f.Eval == EvalKind::Single) {
    Store(at, EvalSingleOf(P[f.Param], t, f.Param));
  }
}

// Every field in table order, which is record order: the first parameter out
// of range is the first one reported.
template <std::size_t... I>
void FillFields(const TScene1ParamIArray& P, uint32_t t, unsigned char* record, std::index_sequence<I...>) {
  (FillField<I>(P, t, record), ...);
}

}  // namespace

uint8_t EvalBool(const TScene1ParamInterface& param, uint32_t EntryTime) {
  return EvalBoolOf(param, EntryTime, -1);
}
uint8_t EvalByte(const TScene1ParamInterface& param, uint32_t EntryTime) {
  return EvalByteOf(param, EntryTime, -1);
}
uint16_t EvalWord(const TScene1ParamInterface& param, uint32_t EntryTime) {
  return EvalWordOf(param, EntryTime, -1);
}
float EvalSingle(const TScene1ParamInterface& param, uint32_t EntryTime) {
  return EvalSingleOf(param, EntryTime, -1);
}

const TScene1ParamIArray* StoredPreset(const ShowData& Show, uint8_t SceneIndex) {
  if (SceneIndex >= Show.PresetCount) SceneIndex = 0;
  if (SceneIndex >= Show.PresetCount || SceneIndex >= Show.ScenePresets.size()) return nullptr;
  return &Show.ScenePresets[SceneIndex];
}

const TScene1ParamIArray* EntryPreset(const ShowData& Show, uint8_t SceneIndex) {
  return Show.TweakMode ? nullptr : StoredPreset(Show, SceneIndex);
}

void BuildFrameFrom(const TScene1ParamIArray& Preset, uint32_t EntryTime, uint32_t WindowStart,
                    uint32_t WindowEnd, int32_t SceneTime, TScene1Frame& Frame) {
  std::memset(&Frame, 0, sizeof Frame);
  Frame.WindowStart = WindowStart;
  Frame.WindowEnd = WindowEnd;
  Frame.SceneTime = SceneTime;
  // The evaluators take the parameter by reference here: copying 94 labels
  // per entry per frame would allocate.
  FillFields(Preset, EntryTime, reinterpret_cast<unsigned char*>(&Frame),
             std::make_index_sequence<kFrameFieldCount>());
}

void BuildFrame(const ShowData& Show, uint32_t EntryTime, uint8_t SceneIndex, uint32_t WindowStart,
                uint32_t WindowEnd, int32_t SceneTime, TScene1Frame& Frame) {
  const TScene1ParamIArray* preset = EntryPreset(Show, SceneIndex);
  BuildFrameFrom(preset ? *preset : Show.ScenePreset, EntryTime, WindowStart, WindowEnd, SceneTime, Frame);
}

void BuildEntryFrame(ShowData& Show, uint32_t EntryTime, uint8_t SceneIndex, uint32_t WindowStart,
                     uint32_t WindowEnd, int32_t SceneTime, TScene1Frame& Frame) {
  if (const TScene1ParamIArray* preset = EntryPreset(Show, SceneIndex)) Show.ScenePreset = *preset;
  BuildFrameFrom(Show.ScenePreset, EntryTime, WindowStart, WindowEnd, SceneTime, Frame);
}

}  // namespace rv3
