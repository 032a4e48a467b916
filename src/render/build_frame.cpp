// BuildFrame: one sequence entry's preset evaluated at EntryTime into the
// flat frame record, and the four evaluators it uses. The render pass
// (RenderFrame) consumes the record; the main loop catches range errors.
#include "render/build_frame.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/errors.h"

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

void BuildFrame(const ShowData& Show, uint32_t EntryTime, uint8_t SceneIndex, uint32_t WindowStart,
                uint32_t WindowEnd, int32_t SceneTime, TScene1Frame& Frame) {
  if (SceneIndex >= Show.PresetCount) SceneIndex = 0;
  std::memset(&Frame, 0, sizeof Frame);
  Frame.WindowStart = WindowStart;
  Frame.WindowEnd = WindowEnd;
  Frame.SceneTime = SceneTime;
  const bool fromSequence =
      !Show.TweakMode && SceneIndex < Show.PresetCount && SceneIndex < Show.ScenePresets.size();

  // The evaluators take the parameter by reference here: copying 94 labels
  // per entry per frame would allocate.
  const TScene1ParamIArray& P = fromSequence ? Show.ScenePresets[SceneIndex] : Show.ScenePreset;
  const uint32_t t = EntryTime;
  Frame.ClearRed = EvalByteOf(P[0], t, 0);
  Frame.ClearGreen = EvalByteOf(P[1], t, 1);
  Frame.ClearBlue = EvalByteOf(P[2], t, 2);
  Frame.ShapeKind = EvalByteOf(P[3], t, 3);
  Frame.ShapeParam1 = EvalSingleOf(P[4], t, 4);
  Frame.ShapeParam2 = EvalSingleOf(P[5], t, 5);
  Frame.ShapeParam3 = EvalSingleOf(P[6], t, 6);
  Frame.ZEnable = EvalBoolOf(P[8], t, 8);
  Frame.ClearTarget = EvalBoolOf(P[7], t, 7);
  Frame.ClearZBuffer = EvalBoolOf(P[9], t, 9);
  Frame.ObjectTexture = EvalByteOf(P[10], t, 10);
  Frame.CopyScale = EvalSingleOf(P[11], t, 11);
  Frame.SrcBlend = EvalByteOf(P[18], t, 18);
  Frame.DestBlend = EvalByteOf(P[19], t, 19);
  Frame.ObjectVisible = EvalBoolOf(P[15], t, 15);
  Frame.ShellCount = EvalByteOf(P[38], t, 38);
  Frame.ShellScaleOffset = EvalSingleOf(P[39], t, 39);
  Frame.ShellPrimitiveType = EvalByteOf(P[40], t, 40);
  Frame.CameraPath = EvalByteOf(P[41], t, 41);
  Frame.Overlay1ScaleX = EvalSingleOf(P[20], t, 20);
  Frame.Overlay1ScaleY = EvalSingleOf(P[21], t, 21);
  Frame.Overlay1PosX = EvalSingleOf(P[22], t, 22);
  Frame.Overlay1PosY = EvalSingleOf(P[23], t, 23);
  Frame.Overlay1Period = EvalSingleOf(P[24], t, 24);
  Frame.Overlay1Alpha = EvalByteOf(P[28], t, 28);
  Frame.Overlay1Mode = EvalByteOf(P[26], t, 26);
  Frame.Overlay1Texture = EvalByteOf(P[25], t, 25);
  Frame.Overlay1Speed = EvalSingleOf(P[27], t, 27);
  Frame.Overlay2ScaleX = EvalSingleOf(P[29], t, 29);
  Frame.Overlay2ScaleY = EvalSingleOf(P[30], t, 30);
  Frame.Overlay2PosX = EvalSingleOf(P[31], t, 31);
  Frame.Overlay2PosY = EvalSingleOf(P[32], t, 32);
  Frame.Overlay2Period = EvalSingleOf(P[33], t, 33);
  Frame.Overlay2Alpha = EvalByteOf(P[37], t, 37);
  Frame.Overlay2Mode = EvalByteOf(P[35], t, 35);
  Frame.Overlay2Texture = EvalByteOf(P[34], t, 34);
  Frame.Overlay2Speed = EvalSingleOf(P[36], t, 36);
  Frame.AspectBias = EvalSingleOf(P[42], t, 42);
  Frame.CopyCount = EvalWordOf(P[12], t, 12);
  Frame.ParticleTexture = EvalByteOf(P[44], t, 44);
  Frame.ParticleLayerCount = EvalWordOf(P[43], t, 43);
  Frame.ParticleSize = EvalSingleOf(P[46], t, 46);
  Frame.ParticleScaleOffset = EvalSingleOf(P[45], t, 45);
  Frame.ScreenCopyMode = EvalByteOf(P[47], t, 47);
  Frame.ScreenCopyRotation = EvalSingleOf(P[49], t, 49);
  Frame.ScreenCopySpeed = EvalSingleOf(P[50], t, 50);
  Frame.ScreenCopyCount = EvalWordOf(P[48], t, 48);
  Frame.RenderToTexture = EvalBoolOf(P[51], t, 51);
  Frame.RenderTextureSize = EvalByteOf(P[53], t, 53);
  Frame.CinemaBorders = EvalBoolOf(P[52], t, 52);
  Frame.SpecularEnable = EvalBoolOf(P[13], t, 13);
  Frame.LightingEnable = EvalBoolOf(P[14], t, 14);
  Frame.TextureOnObject = EvalBoolOf(P[16], t, 16);
  Frame.CopiesOnScreen = EvalBoolOf(P[17], t, 17);
  Frame.TexCoordMode = EvalByteOf(P[54], t, 54);
  Frame.ParticleSrcBlend = EvalByteOf(P[55], t, 55);
  Frame.ParticleDestBlend = EvalByteOf(P[56], t, 56);
  Frame.Overlay2OnScreen = EvalBoolOf(P[57], t, 57);
  Frame.CopyMotion = EvalByteOf(P[58], t, 58);
  Frame.ObjectPrimitiveType = EvalByteOf(P[59], t, 59);
  Frame.FillMode = EvalByteOf(P[60], t, 60);
  Frame.ShadeMode = EvalByteOf(P[61], t, 61);
  Frame.BlendOp = EvalByteOf(P[62], t, 62);
  Frame.FogEnable = EvalBoolOf(P[63], t, 63);
  Frame.FogTableMode = EvalByteOf(P[64], t, 64);
  Frame.FogVertexMode = EvalByteOf(P[65], t, 65);
  Frame.RangeFogEnable = EvalBoolOf(P[66], t, 66);
  Frame.FogStart = EvalSingleOf(P[67], t, 67);
  Frame.FogEnd = EvalSingleOf(P[68], t, 68);
  Frame.FogRed = EvalByteOf(P[69], t, 69);
  Frame.FogGreen = EvalByteOf(P[70], t, 70);
  Frame.FogBlue = EvalByteOf(P[71], t, 71);
  Frame.FogDensity = EvalSingleOf(P[72], t, 72);
  Frame.ParticleWaveX = EvalSingleOf(P[73], t, 73);
  Frame.ParticleWaveY = EvalSingleOf(P[74], t, 74);
  Frame.ParticleWaveZ = EvalSingleOf(P[75], t, 75);
  Frame.ParticleSpread = EvalByteOf(P[76], t, 76);
  Frame.BbfxMode = EvalByteOf(P[77], t, 77);
  Frame.BbfxSpan = EvalSingleOf(P[78], t, 78);
  Frame.BbfxValue = EvalSingleOf(P[79], t, 79);
  Frame.BbfxInterval = EvalWordOf(P[80], t, 80);
  Frame.FrameOverlay = EvalBoolOf(P[81], t, 81);
  Frame.AlphaTestEnable = EvalBoolOf(P[82], t, 82);
  Frame.AlphaRef = EvalByteOf(P[83], t, 83);
  Frame.AlphaFunc = EvalByteOf(P[84], t, 84);
  Frame.Overlay2AfterBbfx = EvalBoolOf(P[86], t, 86);
  Frame.ShapeBoxMode = EvalByteOf(P[85], t, 85);
  Frame.FrameOverlayAlpha = EvalByteOf(P[87], t, 87);
  Frame.FrameOverlayTexture = EvalByteOf(P[88], t, 88);
  Frame.CopyBlendMode = EvalByteOf(P[89], t, 89);
  Frame.Overlay2Enable = EvalBoolOf(P[90], t, 90);
  Frame.ParticlesOnScreen = EvalBoolOf(P[91], t, 91);
  Frame.Overlay1PlainBlend = EvalBoolOf(P[92], t, 92);
  Frame.Overlay2PlainBlend = EvalBoolOf(P[93], t, 93);
}

}  // namespace rv3
