// BuildFrame and its evaluators: rounding, clamping and range errors of each
// kind, the mapping of every parameter to its field of the packed record, the
// preset fallback and tweak mode, and that a warmed-up frame allocates nothing.
#include "render/build_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/errors.h"
#include "engine/form1.h"
#include "render/scene_frame_fields.h"
#include "support/fake_host.h"

// Counts the allocations made through operator new on this thread.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// The counter is thread_local, so only allocations made on the test's own thread are counted, and
// other threads cannot disturb the comparison.
thread_local long g_allocations = 0;
}
// This replaces the global operator new for the whole test program. A request of 0 bytes is raised
// to 1 so malloc returns a distinct pointer, and failure throws bad_alloc as operator new must.
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow form too: libraries in the same program (the GL driver) pair it
// with the delete above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The nothrow form counts too, and returns null on failure instead of throwing.
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
// Both deletes free with std::free, matching the malloc used by the replaced operator new.
void operator delete(void* p) noexcept { std::free(p); }
// The sized form ignores the size and frees the pointer the same way.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rv3 {
namespace {

// The host is declared before the form, so it is constructed first, and the form is built with a
// reference to a fully constructed host.
struct Engine {
  testing::FakeHost host;
  TForm1 form{host};
  // The arguments map in order to base, formula, x and y. The label is long enough to exceed a
  // typical small-string buffer, so copying it allocates, which the allocation test relies on.
  TScene1ParamInterface P(float b, uint8_t f = 0, float x = 0, float y = 0) {
    return {"a label long enough to live on the heap", b, f, x, y};
  }
};

// Halves round to even, so 2.5 gives 2, 0.5 gives 0 and 254.5 gives 254. A negative static base
// comes out as its magnitude, so -3 gives 3 and -255 gives 255.
TEST(Evaluators, StaticValuesRoundToNearestWithTiesToEven) {
  Engine e;
  struct {
    float b;
    uint8_t byte;
  } cases[] = {{3.5f, 4}, {2.5f, 2},     {-3, 3},       {0.5f, 0},
               {1.5f, 2}, {254.5f, 254}, {255.4f, 255}, {-255, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(EvalByte(e.P(c.b), e.form.Clock.EntryTime), c.byte) << c.b;
    EXPECT_EQ(EvalWord(e.P(c.b), e.form.Clock.EntryTime), c.byte) << c.b;
  }
  EXPECT_EQ(EvalWord(e.P(65535), e.form.Clock.EntryTime), 65535);
  EXPECT_EQ(EvalWord(e.P(-65535.4f), e.form.Clock.EntryTime), 65535);
  // A static switch passes any value through, 8 bits of it.
  EXPECT_EQ(EvalBool(e.P(2), e.form.Clock.EntryTime), 2);
  EXPECT_EQ(EvalBool(e.P(300), e.form.Clock.EntryTime), 300 & 0xFF);
  EXPECT_EQ(EvalSingle(e.P(1.25f), e.form.Clock.EntryTime), 1.25f);
  // Formula 9 is a static value.
  EXPECT_EQ(EvalByte(e.P(3.5f, 9, 1, 100), e.form.Clock.EntryTime), 4);
  EXPECT_EQ(EvalSingle(e.P(3.5f, 9, 1, 100), e.form.Clock.EntryTime), 3.5f);
}

// The base is checked against the kind before any formula applies. Base 256 with formula 1 throws
// even though its oscillated result would be clamped, and -300 throws because its magnitude 300
// does not fit a byte.
TEST(Evaluators, DefaultsBeyondTheKindAreRangeErrorsWhateverTheFormula) {
  Engine e;
  EXPECT_THROW(EvalByte(e.P(255.5f), e.form.Clock.EntryTime), RangeError);  // rounds to 256
  EXPECT_THROW(EvalByte(e.P(256, 1, 0.001f, -300), e.form.Clock.EntryTime), RangeError);
  EXPECT_THROW(EvalByte(e.P(-300), e.form.Clock.EntryTime), RangeError);
  EXPECT_THROW(EvalWord(e.P(65536), e.form.Clock.EntryTime), RangeError);
  EXPECT_THROW(EvalWord(e.P(70000, 2, 0, -70000), e.form.Clock.EntryTime), RangeError);
  EXPECT_THROW(EvalBool(e.P(1e30f), e.form.Clock.EntryTime), RangeError);  // no 64-bit integer
  EXPECT_NO_THROW(EvalSingle(e.P(1e30f), e.form.Clock.EntryTime));
}

// Formulas 0 to 6 give: base; sine times y plus base; cosine times y plus base; the absolute
// values of those two; and half-swings of sine and cosine around y/2 + base. The angle is t times
// x, with x first narrowed to float.
TEST(Evaluators, OscillatingFormulasFollowTheirTable) {
  Engine e;
  e.form.Clock.EntryTime = 1000;
  // The angle is 1000 * 0.0013, which is 1.3 radians, where sine and cosine are both positive.
  // Every expected value therefore lies inside byte range and nothing is clamped.
  const double t = 1000, x = 0.0013, y = 37.5, b = 4.25;
  const double s = std::sin(t * static_cast<float>(x)), c = std::cos(t * static_cast<float>(x));
  const double expected[] = {b,
                             s * y + b,
                             c * y + b,
                             std::fabs(s * y) + b,
                             std::fabs(c * y) + b,
                             s * y / 2 + (y / 2 + b),
                             c * y / 2 + (y / 2 + b)};
  for (uint8_t f = 0; f <= 6; ++f) {
    const TScene1ParamInterface p = e.P(float(b), f, float(x), float(y));
    EXPECT_EQ(EvalSingle(p, e.form.Clock.EntryTime), static_cast<float>(expected[f])) << int(f);
    // Byte and word results are the same values rounded to nearest with ties to even.
    EXPECT_EQ(EvalByte(p, e.form.Clock.EntryTime), static_cast<uint8_t>(std::nearbyint(expected[f])))
        << int(f);
    EXPECT_EQ(EvalWord(p, e.form.Clock.EntryTime), static_cast<uint16_t>(std::nearbyint(expected[f])))
        << int(f);
  }
}

// With x = 0 the angle is 0, so sine is 0 and cosine is 1 at any time. Formula 5 gives 127.5,
// which becomes 128, and formula 6 gives 255 / 2 + 127.5 = 255.
TEST(Evaluators, HalfSwingFormulasAndTheirRounding) {
  Engine e;
  for (uint32_t t : {0u, 1234u, 99999u}) {
    e.form.Clock.EntryTime = t;
    EXPECT_EQ(EvalByte(e.P(0, 5, 0, 255), e.form.Clock.EntryTime), 128);  // 127.5 rounds to the even 128
    EXPECT_EQ(EvalByte(e.P(0, 6, 0, 255), e.form.Clock.EntryTime), 255);
  }
}

// At t = 0 the cosine is 1, so formula 2 yields y itself. Oscillated values are clamped rather
// than given their magnitude, so -1e9 becomes 0 and -5 switches off.
TEST(Evaluators, OscillatedValuesAreClampedToTheKind) {
  Engine e;
  e.form.Clock.EntryTime = 0;
  EXPECT_EQ(EvalByte(e.P(0, 2, 0, 1e9f), e.form.Clock.EntryTime), 255);
  EXPECT_EQ(EvalByte(e.P(0, 2, 0, -1e9f), e.form.Clock.EntryTime), 0);
  EXPECT_EQ(EvalWord(e.P(0, 2, 0, 1e6f), e.form.Clock.EntryTime), 65535);
  EXPECT_EQ(EvalBool(e.P(0, 2, 0, 5), e.form.Clock.EntryTime), 1);
  EXPECT_EQ(EvalBool(e.P(0, 2, 0, -5), e.form.Clock.EntryTime), 0);
  // A rounded value that does not fit 32 signed bits is a range error.
  EXPECT_THROW(EvalByte(e.P(0, 2, 0, 3e9f), e.form.Clock.EntryTime), RangeError);
  EXPECT_THROW(EvalBool(e.P(0, 2, 0, -3e9f), e.form.Clock.EntryTime), RangeError);
  EXPECT_THROW(EvalWord(e.P(0, 6, 0, 2147483648.0f), e.form.Clock.EntryTime), RangeError);
}

// With base 0 and y 1, formula 1 is the plain sine of t * x. The switch is on only where it
// exceeds 0.5.
TEST(Evaluators, OscillatedSwitchIsOnWhileTheSineIsAboveOneHalf) {
  Engine e;
  const float x = 0.001f;
  for (uint32_t t = 0; t < 7000; t += 7) {
    e.form.Clock.EntryTime = t;
    const double s = std::sin(double(t) * x);
    EXPECT_EQ(EvalBool(e.P(0, 1, x, 1), e.form.Clock.EntryTime), s > 0.5 ? 1 : 0) << t;
  }
}

// Formulas 3 and 4 add an absolute value, so a negative y of -2 still never pulls the result below
// base 1.5.
TEST(Evaluators, AbsoluteFormulasNeverFallBelowTheBase) {
  Engine e;
  for (uint32_t t = 0; t < 20000; t += 13) {
    e.form.Clock.EntryTime = t;
    EXPECT_GE(EvalSingle(e.P(1.5f, 3, 0.0021f, -2), e.form.Clock.EntryTime), 1.5f);
    EXPECT_GE(EvalSingle(e.P(1.5f, 4, 0.0021f, -2), e.form.Clock.EntryTime), 1.5f);
  }
}

// The angle is about 4e9 * 1e20. The expected values only hold if sine and cosine both count as 0:
// formula 2 gives base 2, and formula 6 gives 0 + 50 + 2 = 52.
TEST(Evaluators, HugeAnglesHaveSineAndCosineZero) {
  Engine e;
  e.form.Clock.EntryTime = 4000000000u;
  EXPECT_EQ(EvalSingle(e.P(2, 2, 1e20f, 100), e.form.Clock.EntryTime), 2.0f);
  EXPECT_EQ(EvalSingle(e.P(2, 6, 1e20f, 100), e.form.Clock.EntryTime), 52.0f);
}

// Fills every parameter with a value that tells its index apart.
TScene1ParamIArray IndexedPreset(float shift = 0) {
  // Parameter i gets base i + 1 + shift with formula 0. The labels are long, so copying a preset
  // allocates.
  TScene1ParamIArray preset;
  for (int i = 0; i < kParamCount; ++i) {
    preset[i] = {"label of parameter number " + std::to_string(i), i + 1 + shift, 0, 0, 0};
  }
  return preset;
}

template <typename T>
T FieldValue(const TScene1Frame& frame, const FrameField& f) {
  T v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&frame) + f.Offset, sizeof v);
  return v;
}

// Preset 1 is chosen (index 1 is below the count of 2), so each parameter i should read i + 101.
// The 0xAB fill makes any byte the build fails to write show up as a wrong value.
TEST(BuildFrame, EveryParameterLandsInItsFieldOfThePackedRecord) {
  Engine e;
  e.form.Show.ScenePresets = {IndexedPreset(0), IndexedPreset(100)};
  e.form.Show.PresetCount = 2;
  TScene1Frame frame;
  std::memset(&frame, 0xAB, sizeof frame);
  // The next three arguments land in WindowStart, WindowEnd and SceneTime, as the next checks
  // show.
  e.form.BuildFrame(1, 11, 22, 33, frame);
  EXPECT_EQ(frame.WindowStart, 11u);
  EXPECT_EQ(frame.WindowEnd, 22u);
  EXPECT_EQ(frame.SceneTime, 33);
  std::size_t covered = 0;
  for (const FrameField& f : FrameFields()) {
    covered += FieldSize(f.Kind);
    // Table entries with a negative Param are not filled from a parameter, so they are skipped
    // here.
    if (f.Param < 0) continue;
    const double want = f.Param + 1 + 100;
    switch (f.Kind) {
      case FieldKind::U8:
        EXPECT_EQ(FieldValue<uint8_t>(frame, f), want) << f.Name;
        break;
      case FieldKind::U16:
        EXPECT_EQ(FieldValue<uint16_t>(frame, f), want) << f.Name;
        break;
      case FieldKind::F32:
        EXPECT_EQ(FieldValue<float>(frame, f), want) << f.Name;
        break;
      default:
        ADD_FAILURE() << f.Name;
    }
  }
  // The field sizes add up to the whole record, so the table leaves no bytes out.
  EXPECT_EQ(covered, sizeof(TScene1Frame));
  // Read by name, independently of the table: the fields whose parameter is
  // not the next one in record order, and a field of each width.
  const auto V = [](auto value) { return static_cast<double>(value); };
  const struct {
    const char* name;
    double value;
    int param;
  } anchors[] = {
      {"ZEnable", V(frame.ZEnable), 8},
      {"ClearTarget", V(frame.ClearTarget), 7},
      {"ShapeParam1", V(frame.ShapeParam1), 4},
      {"SrcBlend", V(frame.SrcBlend), 18},
      {"ObjectVisible", V(frame.ObjectVisible), 15},
      {"ShellCount", V(frame.ShellCount), 38},
      {"Overlay1ScaleX", V(frame.Overlay1ScaleX), 20},
      {"Overlay1Alpha", V(frame.Overlay1Alpha), 28},
      {"Overlay1Texture", V(frame.Overlay1Texture), 25},
      {"Overlay2Alpha", V(frame.Overlay2Alpha), 37},
      {"Overlay2Texture", V(frame.Overlay2Texture), 34},
      {"CopyCount", V(frame.CopyCount), 12},
      {"ParticleTexture", V(frame.ParticleTexture), 44},
      {"ParticleLayerCount", V(frame.ParticleLayerCount), 43},
      {"ParticleSize", V(frame.ParticleSize), 46},
      {"ScreenCopyCount", V(frame.ScreenCopyCount), 48},
      {"RenderTextureSize", V(frame.RenderTextureSize), 53},
      {"SpecularEnable", V(frame.SpecularEnable), 13},
      {"BbfxInterval", V(frame.BbfxInterval), 80},
      {"Overlay2AfterBbfx", V(frame.Overlay2AfterBbfx), 86},
      {"ShapeBoxMode", V(frame.ShapeBoxMode), 85},
      {"Overlay2PlainBlend", V(frame.Overlay2PlainBlend), 93},
  };
  // Each anchor is read through its named member, so a wrong offset in the table would show up
  // here even if the loop above agreed with the table.
  for (const auto& a : anchors) EXPECT_EQ(a.value, a.param + 1 + 100) << a.name;
  // These pin the packed layout: ShapeParam1 at byte 16 and a 200-byte record.
  EXPECT_EQ(offsetof(TScene1Frame, ShapeParam1), 16u);
  EXPECT_EQ(sizeof(TScene1Frame), 200u);
}

// Each field's width against its evaluator is checked where the table is
// written; here, that the table fills every parameter exactly once.
TEST(BuildFrame, TheFieldTableFillsEveryParameterOnce) {
  // The loop counts how many table entries fill each parameter, and each count must be exactly 1.
  int fills[kParamCount] = {};
  for (const FrameField& f : FrameFields()) {
    if (f.Param >= 0) ++fills[f.Param];
  }
  for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(fills[i], 1) << i;
}

// Parameter 3 is given base 300, which does not fit the byte it is built into, so the whole build
// throws.
TEST(BuildFrame, StaticSwitchesAndRangeErrorsReachTheRecord) {
  Engine e;
  TScene1ParamIArray preset = IndexedPreset();
  preset[3].BaseVal = 300;  // ShapeKind is a byte
  e.form.Show.ScenePresets = {preset};
  e.form.Show.PresetCount = 1;
  TScene1Frame frame;
  EXPECT_THROW(e.form.BuildFrame(0, 0, 1, 0, frame), RangeError);
}

// In each case the parameter reported is the one earlier in record order, not the one with the
// lower index. For example, 18 is reported before 12, and 86 before 85.
TEST(BuildFrame, TheFirstFieldOutOfRangeInRecordOrderIsTheOneReported) {
  const TScene1ParamInterface byte300{"byte out of range", 300, 0, 0, 0};
  const TScene1ParamInterface word70000{"word out of range", 70000, 0, 0, 0};
  // Formula 2 at time 0 gives cos 0 * 3e9 = 3e9, which overflows 32 signed bits.
  const TScene1ParamInterface swingingSwitch{"bool swinging too far", 0, 2, 0, 3e9f};
  const struct {
    int first, second;  // parameters out of range; `first` comes first in the record
    TScene1ParamInterface firstValue, secondValue;
    const char* message;
  } cases[] = {
      {8, 7, swingingSwitch, swingingSwitch, "parameter 8 (bool): value 3000000000.000000 out of range"},
      {18, 12, byte300, word70000, "parameter 18 (byte): value 300.000000 out of range"},
      {44, 43, byte300, word70000, "parameter 44 (byte): value 300.000000 out of range"},
      {43, 47, word70000, byte300, "parameter 43 (word): value 70000.000000 out of range"},
      {86, 85, swingingSwitch, byte300, "parameter 86 (bool): value 3000000000.000000 out of range"},
  };
  for (const auto& c : cases) {
    // A fresh engine per case keeps one case's presets from reaching the next.
    Engine e;
    TScene1ParamIArray preset = IndexedPreset();
    preset[c.first] = c.firstValue;
    preset[c.second] = c.secondValue;
    e.form.Show.ScenePresets = {preset};
    e.form.Show.PresetCount = 1;
    TScene1Frame frame;
    try {
      e.form.BuildFrame(0, 0, 1, 0, frame);
      ADD_FAILURE() << "no range error for " << c.first;
    } catch (const RangeError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Index 2 is not below the count of 2, so preset 0 is used and ClearRed reads 1. Building also
// copies the chosen preset, labels included, into the working ScenePreset.
TEST(BuildFrame, AnIndexNotBelowThePresetCountUsesPreset0) {
  Engine e;
  e.form.Show.ScenePresets = {IndexedPreset(0), IndexedPreset(50)};
  e.form.Show.PresetCount = 2;
  TScene1Frame frame;
  e.form.BuildFrame(2, 0, 1, 0, frame);
  EXPECT_EQ(frame.ClearRed, 1);
  EXPECT_EQ(e.form.Show.ScenePreset[5].Label, "label of parameter number 5");
  e.form.BuildFrame(1, 0, 1, 0, frame);
  EXPECT_EQ(frame.ClearRed, 51);
}

// With no presets loaded, the working preset's own base 8 is evaluated. In tweak mode, the edited
// 99 is evaluated and kept; with tweak mode off, preset 0 is copied over it.
TEST(BuildFrame, TweakModeAndNoPresetsEvaluateTheWorkingPresetAsItIs) {
  Engine e;
  e.form.Show.ScenePreset = IndexedPreset(7);
  TScene1Frame frame;
  e.form.BuildFrame(0, 0, 1, 0, frame);  // no preset loaded
  EXPECT_EQ(frame.ClearRed, 8);
  e.form.Show.ScenePresets = {IndexedPreset(0)};
  e.form.Show.PresetCount = 1;
  e.form.Show.TweakMode = true;
  e.form.Show.ScenePreset[0].BaseVal = 99;
  e.form.BuildFrame(0, 0, 1, 0, frame);
  EXPECT_EQ(frame.ClearRed, 99);
  e.form.Show.TweakMode = false;
  e.form.BuildFrame(0, 0, 1, 0, frame);
  EXPECT_EQ(frame.ClearRed, 1);
  EXPECT_EQ(e.form.Show.ScenePreset[0].BaseVal, 1);  // overwritten by the copy
}

// Evaluation over the show's data alone reads the entry's preset where it
// lies and leaves the working preset as it is; the form's BuildFrame is what
// copies the entry's preset into the working preset.
TEST(BuildFrame, EvaluationOverTheShowsDataLeavesItUntouched) {
  // The free function evaluates preset 1 (ClearRed 51) and does not write it into ScenePreset,
  // which keeps its base 8. Only in tweak mode does the working preset's 8 show up.
  ShowData show;
  show.ScenePresets = {IndexedPreset(0), IndexedPreset(50)};
  show.PresetCount = 2;
  show.ScenePreset = IndexedPreset(7);
  TScene1Frame frame;
  BuildFrame(show, 0, 1, 10, 20, 30, frame);
  EXPECT_EQ(frame.ClearRed, 51);
  EXPECT_EQ(frame.WindowStart, 10u);
  EXPECT_EQ(frame.WindowEnd, 20u);
  EXPECT_EQ(frame.SceneTime, 30);
  EXPECT_EQ(show.ScenePreset[0].BaseVal, 8);
  show.TweakMode = true;
  BuildFrame(show, 0, 1, 0, 1, 0, frame);
  EXPECT_EQ(frame.ClearRed, 8);
}

TEST(BuildFrame, TheOscillatorsReadEntryTime) {
  Engine e;
  TScene1ParamIArray preset = IndexedPreset();
  // Parameter 4 feeds ShapeParam1 with formula 1, base 1, x 0.001 and y 2. At time 0 the sine is
  // 0, so the value is 1. At time 1571 the angle is about pi/2, so the value is about 1 + 2 = 3.
  preset[4] = {"sing shape param 1", 1, 1, 0.001f, 2};
  e.form.Show.ScenePresets = {preset};
  e.form.Show.PresetCount = 1;
  TScene1Frame frame;
  e.form.Clock.EntryTime = 0;
  e.form.BuildFrame(0, 0, 1, 0, frame);
  EXPECT_EQ(frame.ShapeParam1, 1.0f);
  e.form.Clock.EntryTime = 1571;
  e.form.BuildFrame(0, 0, 1, 0, frame);
  EXPECT_NEAR(frame.ShapeParam1, 3.0f, 1e-5);
}

TEST(BuildFrame, AWarmedUpFrameDoesNotAllocate) {
  Engine e;
  TScene1ParamIArray preset = IndexedPreset();
  // Every third parameter oscillates, so the timed evaluation path runs in the loop too.
  for (int i = 0; i < kParamCount; i += 3) preset[i].OscForm = 5;
  e.form.Show.ScenePresets = {preset, IndexedPreset(1)};
  e.form.Show.PresetCount = 2;
  TScene1Frame frame;
  // Two warm-up builds, one per preset, let any first-use allocation happen before counting
  // starts.
  e.form.BuildFrame(0, 0, 1, 0, frame);
  e.form.BuildFrame(1, 0, 1, 0, frame);
  const long before = g_allocations;
  for (uint32_t t = 0; t < 100; ++t) {
    e.form.Clock.EntryTime = t * 17;
    // Alternating between presets makes every build copy a different preset into the working one.
    e.form.BuildFrame(t % 2, 0, 1, 0, frame);
  }
  EXPECT_EQ(g_allocations, before);
  // The counter does count: a copy of a long label allocates.
  std::string copy = e.form.Show.ScenePreset[0].Label;
  EXPECT_GT(g_allocations, before);
}

}  // namespace
}  // namespace rv3
