// Hostile data through whole frames of the main loop on the OpenGL backend:
// the bundled show with a borders file of the widest ranges the types allow,
// every parameter at each end of its range (steady and oscillating), all of
// them at once, random presets from those borders, the most textures a show
// may have in odd sizes, and the longest sequence. Every frame must either be
// drawn or abandoned, and leave OpenGL without an error; the sanitizer build
// runs the same frames for memory faults.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/form1.h"
#include "launcher/launcher_actions.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "render/scene_frame_fields.h"
#include "scene/default_preset.h"
#include "support/bmp_writer.h"
#include "support/gl_host.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;

int ParamOf(const char* field) {
  for (const FrameField& f : FrameFields())
    if (std::string(f.Name) == field) return f.Param;
  ADD_FAILURE() << "no field " << field;
  return 0;
}

EvalKind KindOf(int param) {
  for (const FrameField& f : FrameFields())
    if (f.Param == param) return f.Eval;
  return EvalKind::None;
}

// The widest range each type allows.
std::pair<float, float> WidestRange(int param) {
  switch (KindOf(param)) {
    case EvalKind::Bool:
    case EvalKind::Byte:
      return {0.0f, 255.0f};
    case EvalKind::Word:
      return {0.0f, 65535.0f};
    default:
      return {-FLT_MAX, FLT_MAX};
  }
}

std::string WidestBordersFile() {
  std::string s = "// every parameter over the widest range of its type\r\n";
  for (int i = 0; i < kParamCount; ++i) {
    const auto [lo, hi] = WidestRange(i);
    const bool single = KindOf(i) == EvalKind::Single;
    s += testing::TagOf(i) + " param " + std::to_string(i) + "\r\n" + (single ? "-3,402E+38" : "0") + "\r\n" +
         (single ? "3,402E+38" : std::to_string(int(hi))) + "\r\ncat" + std::to_string(i / 20) +
         "\r\n~~~~\r\n";
  }
  return s;
}

class HostileFrames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new testing::TempDir(true);
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir->path() / "data", fs::copy_options::recursive);
    dir->Write("data/sceneparamborders.txt", WidestBordersFile());
    // The most textures a show may have, in odd sizes.
    const int sizes[][2] = {{1, 1}, {3, 5}, {257, 3}, {1, 1024}, {640, 1}, {33, 65}};
    for (int i = 0; i < kMaxTextures; ++i) {
      const int w = sizes[i % 6][0], h = sizes[i % 6][1];
      dir->Write("data/texture" + std::to_string(i) + ".bmp",
                 testing::Bmp24(w, h, std::vector<uint32_t>(size_t(w) * h, 0x102030u * uint32_t(1 + i % 7))));
    }
  }

  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(host.Open()) << SDL_GetError();
    form.FormCreate({});
    ChooseWindowed(form);
    form.Controls.DisplayBoxWindowed.ItemIndex = 0;  // the smallest window: the frames' contents matter here
    if (form.Controls.Sound.Checked) ClickCheck(form, form.Controls.Sound);
    form.startClick();
    ASSERT_TRUE(form.Device.D3DDevice) << "the show did not start";
    ASSERT_EQ(form.Show.TextureCount, kMaxTextures);
    ASSERT_LE(form.Screen.ScreenWidth, 400u);
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    // A steady, busy base: the bundled show's first preset.
    base = form.Show.ScenePresets.at(0);
    for (TScene1ParamInterface& p : base) p.OscForm = 0;
  }

  void TearDown() override {
    form.Shutdown();
    host.Close();
  }

  // Plays `preset` as the whole sequence (one entry, or `entries` of them)
  // for one frame of the main loop at running time `time`.
  void PlayFrame(const TScene1ParamIArray& preset, uint32_t time, int entries = 1) {
    form.Show.ScenePresets.assign(1, preset);
    form.Show.PresetCount = 1;
    TScene1SeqEntry entry;
    entry.WindowEnd = form.Show.DemoLength;
    entry.TimeFactor = 1;
    form.Show.SceneSeq.assign(size_t(entries), entry);
    form.Show.SeqEntryCount = uint8_t(entries);
    host.ticks = form.Clock.startTime + time;
    form.MainLoopIdle();
    ++frames;
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
    EXPECT_EQ(gfx::TakeGlError(form.Device.D3DDevice.Get()), 0u);
    EXPECT_TRUE(form.Device.D3DDevice) << "the show stopped";
  }

  static testing::TempDir* dir;
  testing::GlHost host;
  TForm1 form{host};
  TScene1ParamIArray base;
  int frames = 0;
};

testing::TempDir* HostileFrames::dir = nullptr;

TEST_F(HostileFrames, EveryParameterAtEachEndOfItsTypesRange) {
  for (int i = 0; i < kParamCount; ++i) {
    const auto [lo, hi] = WidestRange(i);
    for (float end : {lo, hi}) {
      SCOPED_TRACE("parameter " + std::to_string(i) + " at " + std::to_string(end));
      TScene1ParamIArray steady = base;
      steady[i].BaseVal = end;
      PlayFrame(steady, 1500);
      TScene1ParamIArray swinging = base;
      swinging[i].OscForm = 5;
      swinging[i].Osc1 = 0.01f;
      swinging[i].Osc2 = end;
      PlayFrame(swinging, 2500);
    }
  }
  // Each frame counted once, drawn or abandoned; most are drawn.
  EXPECT_EQ(form.Clock.renderedFrames, uint32_t(frames));
  EXPECT_LT(form.Clock.AbandonedFrames, form.Clock.renderedFrames / 2);
}

TEST_F(HostileFrames, EveryParameterAtOnceAtEitherEnd) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high ? "all at the top" : "all at the bottom");
    TScene1ParamIArray all = base;
    for (int i = 0; i < kParamCount; ++i)
      all[i].BaseVal = high ? WidestRange(i).second : WidestRange(i).first;
    PlayFrame(all, 1000);
  }
  // Everything at the top stops evaluation at the first single parameter.
  EXPECT_GE(form.Clock.AbandonedFrames, 1u);
}

TEST_F(HostileFrames, RandomPresetsFromTheWidestBorders) {
  std::mt19937 random(20261216);
  for (int n = 0; n < 10; ++n) {
    SCOPED_TRACE("random preset " + std::to_string(n));
    FillRandomWorkingPreset(form.Show, random);
    PlayFrame(form.Show.ScenePreset, 700 + 900 * uint32_t(n));
  }
}

TEST_F(HostileFrames, ShapesAndPrimitiveTypesOutOfTheirRanges) {
  const int shapeKind = ParamOf("ShapeKind"), shapeBox = ParamOf("ShapeBoxMode"),
            objectPrimitive = ParamOf("ObjectPrimitiveType"), shellPrimitive = ParamOf("ShellPrimitiveType"),
            shellCount = ParamOf("ShellCount");
  for (float shape : {7.0f, 8.0f, 99.0f, 255.0f})
    for (float primitive : {0.0f, 7.0f, 200.0f}) {
      SCOPED_TRACE("shape " + std::to_string(shape) + ", primitive type " + std::to_string(primitive));
      TScene1ParamIArray p = base;
      p[shapeKind].BaseVal = shape;
      p[shapeBox].BaseVal = shape;
      p[objectPrimitive].BaseVal = primitive;
      p[shellPrimitive].BaseVal = primitive;
      p[shellCount].BaseVal = 3;
      PlayFrame(p, 1200);
    }
}

TEST_F(HostileFrames, TheLongestSequence) {
  PlayFrame(base, 4000, kMaxSeqEntries);
  EXPECT_EQ(form.Clock.renderedFrames, 1u);
  EXPECT_EQ(form.Clock.AbandonedFrames, 0u);
}

}  // namespace
}  // namespace rv3
