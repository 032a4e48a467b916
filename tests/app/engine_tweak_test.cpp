// The live control EngineTweak hands the tweak window moves a morph under way
// in the engine's frame, once the frame's running time is read: every frame
// of the bundled show in tweak mode (the recording device, SDL's offscreen
// window) draws the morph at its own running time, as a recording of the
// performance plays it back.
#include "app/engine_tweak.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/form1.h"
#include "live/session_control.h"
#include "platform/gfx/recording/recording.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

TEST(EngineTweak, AMorphIsDrawnAtTheRunningTimeOfEachFrame) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  TempDir dir{true};
  std::filesystem::copy(std::filesystem::path(RV3_SOURCE_DIR) / "data", dir.path() / "data",
                        std::filesystem::copy_options::recursive);
  auto recorder = std::make_shared<gfx::recording::Recorder>();
  FakeHost host;
  host.d3dFactory = [&recorder] { return gfx::recording::CreateDirect3D8(recorder); };
  TForm1 form(host);
  form.FormCreate({"-d"});
  {
    EngineTweak tweak(form, DataFolderWatch("data", 0));
    ASSERT_TRUE(tweak.IsOpen()) << SDL_GetError();
    ASSERT_NE(tweak.Control(), nullptr);
    ASSERT_GE(form.Show.ScenePresets.size(), 2u);
    TimelineBeats beats;
    beats.Grid = {120, 0, true};  // a beat every 500 ms
    tweak.Control()->Session().Music().PublishBeats(beats);
    ASSERT_TRUE(tweak.Input()->Apply({ControlVerb::Morph, 1, 4}).Applied);
    ASSERT_TRUE(tweak.Control()->Morph());
    const PresetMorph morph = *tweak.Control()->Morph();
    int during = 0;
    // The application's turns at an uneven 23 ms: the window, then the frame.
    while (form.Clock.runningTime < morph.StartMs + morph.LengthMs + 100) {
      host.ticks += 23;
      tweak.Update();
      form.MainLoopIdle();
      const double ms = form.Clock.runningTime;
      if (ms < morph.StartMs) continue;
      const TScene1ParamIArray expected = MorphedPreset(morph, ms, form.Show.ParamBorders);
      for (int p = 0; p < kParamCount; ++p)
        ASSERT_EQ(form.Show.ScenePreset[size_t(p)].BaseVal, expected[size_t(p)].BaseVal)
            << "parameter " << p << " at " << ms << " ms";
      during += MorphProgress(morph, ms) < 1.0;
    }
    EXPECT_GT(during, 50);
  }
  EXPECT_FALSE(form.FrameTimeRead) << "the window left its hook on the engine";
  form.Shutdown();
  SDL_Quit();
}

}  // namespace
}  // namespace rv3::testing
