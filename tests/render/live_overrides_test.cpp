// Live overrides over a frame record: each override reaches exactly the field
// its parameter fills, stored as that field keeps it, every other byte stays
// as evaluated, and letting go (one parameter or all) gives the evaluated
// frame back byte for byte.
#include "render/live_overrides.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/scene_frame_fields.h"

namespace rv3::testing {
namespace {

// A frame record with a different byte everywhere, so that a stray write
// anywhere shows.
TScene1Frame Evaluated() {
  TScene1Frame frame;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&frame);
  for (std::size_t i = 0; i < sizeof frame; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  return frame;
}

bool SameBytes(const TScene1Frame& a, const TScene1Frame& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const FrameField& FieldOf(std::string_view name) {
  for (const FrameField& f : kFrameFields)
    if (f.Name == name) return f;
  throw std::string(name);
}

TEST(LiveOverrides, NoOverrideLeavesTheFrameAsEvaluated) {
  LiveOverrides overrides;
  TScene1Frame frame = Evaluated();
  overrides.Apply(frame);
  EXPECT_TRUE(SameBytes(frame, Evaluated()));
  overrides.Set(-1, 5.0f);
  overrides.Set(kParamCount, 5.0f);
  EXPECT_FALSE(overrides.Any());
  overrides.Apply(frame);
  EXPECT_TRUE(SameBytes(frame, Evaluated()));
}

TEST(LiveOverrides, AnOverrideReachesOnlyItsParametersFieldStoredAsTheFieldKeepsIt) {
  struct Case {
    std::string_view field;
    float value;
    double drawn;
  };
  const Case cases[] = {
      {"ClearRed", 200.0f, 200.0},
      {"ClearRed", 200.6f, 201.0},  // byte: rounded
      {"ClearRed", 300.0f, 255.0},  // held within a byte
      {"ZEnable", 1.0f, 1.0},
      {"ZEnable", 0.0f, 0.0},          // bool
      {"ZEnable", 3.0f, 1.0},          // a bool stays 0 or 1
      {"CopyCount", 1000.0f, 1000.0},  // word
      {"ShapeParam1", 2.5f, 2.5},
      {"FogDensity", -0.125f, -0.125},    // single
      {"Overlay2PlainBlend", 1.0f, 1.0},  // the last parameter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
    const FrameField& target = FieldOf(c.field);
    LiveOverrides overrides;
    overrides.Set(target.Param, c.value);
    TScene1Frame frame = Evaluated();
    overrides.Apply(frame);
    EXPECT_EQ(EvaluatedFieldValue(frame, target), c.drawn);
    // Every other field as evaluated: put the field's evaluated bytes back and compare.
    const TScene1Frame evaluated = Evaluated();
    std::memcpy(reinterpret_cast<unsigned char*>(&frame) + target.Offset,
                reinterpret_cast<const unsigned char*>(&evaluated) + target.Offset, FieldSize(target.Kind));
    EXPECT_TRUE(SameBytes(frame, Evaluated()));
  }
}

TEST(LiveOverrides, LettingGoGivesTheEvaluatedFrameBackByteForByte) {
  const int red = FieldParam("ClearRed");
  const int size = FieldParam("ParticleSize");
  LiveOverrides overrides;
  overrides.Set(red, 1.0f);
  overrides.Set(size, 9.0f);
  overrides.Set(size, 4.0f);  // a second value replaces the first
  ASSERT_EQ(overrides.Value(size), 4.0f);

  overrides.Release(red);
  EXPECT_EQ(overrides.Value(red), std::nullopt);
  EXPECT_TRUE(overrides.Any());
  TScene1Frame frame = Evaluated();
  overrides.Apply(frame);
  EXPECT_EQ(frame.ClearRed, Evaluated().ClearRed);
  const float drawnSize = frame.ParticleSize;  // copied out: the record is packed
  EXPECT_EQ(drawnSize, 4.0f);

  overrides.Clear();
  EXPECT_FALSE(overrides.Any());
  frame = Evaluated();
  overrides.Apply(frame);
  EXPECT_TRUE(SameBytes(frame, Evaluated()));

  overrides.Release(red);  // releasing what is not held changes nothing
  overrides.Set(red, 7.0f);
  overrides.Release(red);
  EXPECT_FALSE(overrides.Any());
}

}  // namespace
}  // namespace rv3::testing
