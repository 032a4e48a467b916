// The initialisation sequence: its log, the fixed states, the letterbox and
// render target, and every stop on the way.
#include <gmock/gmock.h>

#include <algorithm>

#include "support/show_fixture.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using namespace gfx;

// The fixture's show has two textures, two presets and two sequence entries, but no timing file
// for sequence 0. The timing step therefore logs a loading error and carries on. The 640-wide
// windowed screen gives a 512x256 render target.
TEST_F(ShowTest, ACompleteStartLogsEveryStepInOrder) {
  Create();
  Start();
  EXPECT_THAT(
      LogFrom("initing d3d8"),
      ElementsAre("initing d3d8", "checking dev caps", "show loading message (if any)", "loading textures",
                  "init texture: data/texture0.bmp", "init texture: data/texture1.bmp", "loaded textures: 2",
                  "loading param border file", "loading params border file: data/sceneparamborders.txt",
                  "reading comment headers", "finished loading params border file", "loading scene presets",
                  "loading presets", "loading preset: data/scene0.txt", "reading comment headers",
                  "loading preset: data/scene1.txt", "reading comment headers", "number of loaded presets: 2",
                  "loading seq file", "loading seq file: data/sceneseq0.txt [0: test show]",
                  "reading comment header", "reading totaldemorunningtime: 1000",
                  "reading screencinemawidthratio: 8", "reading mp3/Oggfilename: data/music.ogg",
                  "number of seqs: 2", "initing geometry", "creating sprite", "loading timing events file",
                  "Loading Error: Something's wrong with the scene1 timing events file! Ignoring script "
                  "timing",
                  "setting default renderstates", "setting material stuff",
                  "calc cinema borders + fill global screen info", "set default viewport",
                  "calc aproximation for r2t texture", "r2t texture width: 512, height: 256",
                  "creating r2t texture", "no sound initing", "start timing"));
  // The clock starts at the host's tick count, with no frames and no running time yet.
  EXPECT_TRUE(form.IdleHandlerInstalled);
  EXPECT_EQ(form.Clock.startTime, host.ticks);
  EXPECT_EQ(form.Clock.renderedFrames, 0u);
  EXPECT_EQ(form.Clock.runningTime, 0u);
  EXPECT_EQ(form.Show.TextureCount, 2);
  EXPECT_EQ(form.Show.PresetCount, 2);
  EXPECT_EQ(form.Show.SeqEntryCount, 2);
  EXPECT_TRUE(host.messages.empty());
  // Nothing is presented while starting.
  EXPECT_EQ(recorder->Count("Present"), 0u);
}

// One Clear of target and z-buffer to 0xFF000000 at depth 1 runs before loading. The fixed states
// are checked as the last 17 state calls, compared as recorded strings.
TEST_F(ShowTest, ClearsBeforeLoadingAndSetsTheFixedStatesInOrder) {
  Create();
  Start();
  const std::vector<recording::Call> clears = recorder->CallsNamed("Clear");
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_THAT(clears[0].args,
              ElementsAre(0, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, double(0xFF000000u), 1.0, 0));

  std::vector<std::string> states;
  for (const recording::Call& c : recorder->Calls())
    if (c.name == "SetRenderState" || c.name == "SetTextureStageState") states.push_back(c.ToString());
  // Only the last 17 are compared, so any state calls made earlier do not disturb the check.
  ASSERT_GE(states.size(), 17u);
  std::vector<std::string> last(states.end() - 17, states.end());
  // Each expected string carries the device's recorder id, so calls on another object do not
  // match.
  const uint64_t dev = recorder->IdOf(form.Device.D3DDevice.Get());
  auto rs = [&](int s, uint32_t v) {
    return "#" + std::to_string(dev) + " SetRenderState(" + std::to_string(s) + ", " + std::to_string(v) +
           ")";
  };
  auto ts = [&](int t, uint32_t v) {
    return "#" + std::to_string(dev) + " SetTextureStageState(0, " + std::to_string(t) + ", " +
           std::to_string(v) + ")";
  };
  // States and values are compared as raw numbers in the order the form sets them, so reordering
  // these calls fails the test.
  EXPECT_THAT(last, ElementsAre(rs(7, 0), rs(137, 0), ts(2, 1), ts(3, 2), ts(1, 12), ts(17, 0), ts(16, 1),
                                rs(145, 2), rs(146, 0), rs(147, 2), rs(148, 0), rs(139, 0x32968C82u),
                                rs(27, 1), rs(22, 1), rs(15, 0), rs(24, 128), rs(25, 8)));

  // The material is read from the recorded device state, not from the form.
  const D3DMATERIAL8& m = recorder->Device()->State().material;
  EXPECT_FLOAT_EQ(m.Ambient.g, 0.8f);
  EXPECT_FLOAT_EQ(m.Ambient.a, 0.6f);
  EXPECT_FLOAT_EQ(m.Specular.a, 0.3f);
  EXPECT_FLOAT_EQ(m.Emissive.r, 1.0f);
  EXPECT_FLOAT_EQ(m.Emissive.b, 0.4f);
  EXPECT_FLOAT_EQ(m.Diffuse.a, 1.0f);
  EXPECT_FLOAT_EQ(m.Power, 2.0f);
}

// width and height form the windowed size. ratio is the text written to the sequence file, with a
// comma as decimal mark. bar is the expected border height and picture the height left between the
// two bars.
struct LetterboxCase {
  int width, height;
  std::string ratio;
  int bar, picture;
};

void PrintTo(const LetterboxCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " at ratio " << c.ratio << ": bars " << c.bar << ", picture "
      << c.picture;
}

class Letterbox : public ShowTest, public ::testing::WithParamInterface<LetterboxCase> {};

// bar = height / ratio, rounded half to even, and picture = height - 2 * bar. For example, 480 / 8
// = 60 gives 360, and 600 / 2,5 = 240 gives 120. The viewport starts at Y = bar and spans the full
// width and the picture height.
TEST_P(Letterbox, BarsAreTheHeightDividedByTheRatioRounded) {
  const LetterboxCase& p = GetParam();
  dir.Write("data/sceneseq0.txt", SequenceFile("test show", 1000, p.ratio, "data/music.ogg", {{0, 0, 1000}}));
  Create();
  // Replacing the last windowed size sets the screen size for this case.
  form.Controls.WindowedModes.back() = {p.width, p.height};
  Start();
  EXPECT_EQ(form.Screen.CinemaBorderHeight, p.bar);
  EXPECT_EQ(form.Screen.ScreenHeight, p.picture);
  const D3DVIEWPORT8& v = recorder->Device()->State().viewport;
  EXPECT_EQ(v.X, 0u);
  EXPECT_EQ(v.Y, DWORD(p.bar));
  EXPECT_EQ(v.Width, DWORD(p.width));
  EXPECT_EQ(v.Height, DWORD(p.picture));
  EXPECT_EQ(v.MinZ, 0.0f);
  EXPECT_EQ(v.MaxZ, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Letterbox,
                         ::testing::Values(LetterboxCase{640, 480, "8", 60, 360},
                                           LetterboxCase{800, 600, "2,5", 240, 120},
                                           LetterboxCase{640, 480, "10", 48, 384},
                                           // 300 / 8 = 37,5 rounds to the even 38; 340 / 8 = 42,5 to 42
                                           LetterboxCase{400, 300, "8", 38, 224},
                                           LetterboxCase{400, 340, "8", 42, 256}),
                         [](const ::testing::TestParamInfo<LetterboxCase>& info) {
                           // gtest names allow only letters, digits and underscores, so the comma
                           // in "2,5" becomes "_".
                           std::string ratio = info.param.ratio;
                           std::replace(ratio.begin(), ratio.end(), ',', '_');
                           return "Screen" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "_Ratio" + ratio;
                         });

// width is the windowed screen width; r2tWidth and r2tHeight are the expected render target size.
struct TargetCase {
  int width;
  int r2tWidth, r2tHeight;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << "screen " << c.width << " wide: target " << c.r2tWidth << "x" << c.r2tHeight;
}

class RenderTarget : public ShowTest, public ::testing::WithParamInterface<TargetCase> {};

// The cases show a width of 256, 512 or 1024 with the height half of it. 320 and 400 give 256x128,
// 512 and 640 give 512x256, and 800 and 1024 give 1024x512.
TEST_P(RenderTarget, SizeFollowsTheScreenWidth) {
  Create();
  form.Controls.WindowedModes.back() = {GetParam().width, 240};
  Start();
  EXPECT_EQ(form.Screen.R2TWidth, GetParam().r2tWidth);
  EXPECT_EQ(form.Screen.R2THeight, GetParam().r2tHeight);
  // The render target is the last CreateTexture call. Its arguments are width, height, 0 levels,
  // render target usage, the back buffer format, the default pool, and the id of the created
  // texture.
  const recording::Call target = recorder->CallsNamed("CreateTexture").back();
  EXPECT_THAT(target.args, ElementsAre(GetParam().r2tWidth, GetParam().r2tHeight, 0, D3DUSAGE_RENDERTARGET,
                                       form.Screen.BackBufferFormat, D3DPOOL_DEFAULT, ::testing::_));
  // The recorded id must be the texture the form keeps as R2TTexture.
  EXPECT_EQ(recorder->IdOf(form.Device.R2TTexture.Get()), uint64_t(target.args.back()));
}

INSTANTIATE_TEST_SUITE_P(Widths, RenderTarget,
                         ::testing::Values(TargetCase{320, 256, 128}, TargetCase{400, 256, 128},
                                           TargetCase{512, 512, 256}, TargetCase{640, 512, 256},
                                           TargetCase{800, 1024, 512}, TargetCase{1024, 1024, 512}),
                         [](const ::testing::TestParamInfo<TargetCase>& info) {
                           return "Width" + std::to_string(info.param.width);
                         });

// With scenetiming0.txt present, the events load and the timing loading error no longer appears.
TEST_F(ShowTest, TimingEventsAreLoadedWhenTheFileIsThere) {
  dir.Write("data/scenetiming0.txt", "// events\r\n100\r\nflash\r\n1\r\n2\r\nend\r\n~\r\n");
  Create();
  Start();
  const std::vector<std::string> log = Log();
  EXPECT_THAT(log, ::testing::Contains("finished loading scene timing file"));
  EXPECT_THAT(log, ::testing::Not(::testing::Contains(HasSubstr("Ignoring script timing"))));
  ASSERT_EQ(form.Show.TimingEvents.size(), 1u);
}

// With data/scene0.txt gone, no preset is loaded, not even scene1.txt. The start shows one message
// and carries on with random values. Each of the 94 parameters must lie within its border, with
// oscillation form 0.
TEST_F(ShowTest, WithoutPresetsARandomWorkingPresetInsideTheBorders) {
  std::filesystem::remove(dir.path() / "data/scene0.txt");
  Create();
  Start();
  EXPECT_EQ(form.Show.PresetCount, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Loading Error: no scene1 presets found! Using default settings");
  EXPECT_THAT(Log(), ::testing::Contains("No presets found: random param settings"));
  for (int i = 0; i < 94; ++i) {
    EXPECT_GE(form.Show.ScenePreset[i].BaseVal, form.Show.ParamBorders[i].MinVal) << i;
    EXPECT_LE(form.Show.ScenePreset[i].BaseVal, form.Show.ParamBorders[i].MaxVal) << i;
    EXPECT_EQ(form.Show.ScenePreset[i].OscForm, 0) << i;
  }
  EXPECT_EQ(Log().back(), "start timing");
}

// With Play Music ticked, sound init is the last step before "start timing", and the sequence's
// music file is streamed.
TEST_F(ShowTest, MusicIsStartedJustBeforeTheClock) {
  form.FormCreate({});
  ChooseWindowed(form);
  Start();
  const std::vector<std::string> log = Log();
  EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()),
              ElementsAre("sound initing", "start timing"));
  EXPECT_THAT(host.sound.calls, ::testing::Contains("BASS_StreamCreateFile data/music.ogg"));
}

// One broken thing per case: the message of the stop that follows.
struct StopCase {
  // Becomes the test name suffix.
  std::string name;
  // Receives the fixture's parts and breaks one of them before Create.
  std::function<void(ShowTest&, TempDir&, recording::Direct3DConfig&, FakeHost&, recording::Recorder&)>
      breakIt;
  std::string message;  // the whole message, or its start when `prefix`
  bool prefix = false;
  bool music = false;  // "Play Music" stays ticked
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.message) << (c.prefix ? " and more" : "");
}

class InitStops : public ShowTest, public ::testing::WithParamInterface<StopCase> {};

// Each case breaks one thing, creates the form, optionally ticks music, and Start must throw. The
// checks: exactly one message with the fixed title, the same text as the last log line after
// "FATAL ERROR: ", no idle handler, terminate requested, and every backend object released.
TEST_P(InitStops, EndTheStartWithOneMessageAndTheLogLine) {
  GetParam().breakIt(*this, dir, config, host, *recorder);
  Create();
  // Create leaves Play Music unticked, as the full-start log's "no sound initing" shows, so this
  // click ticks it.
  if (GetParam().music) ClickCheck(form, form.Controls.Sound);
  EXPECT_THROW(Start(), FatalStopped);
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& text = host.messages[0].text;
  if (GetParam().prefix)
    EXPECT_THAT(text, ::testing::StartsWith(GetParam().message));
  else
    EXPECT_EQ(text, GetParam().message);
  EXPECT_EQ(host.messages[0].title, "Demo fuckup message...");
  EXPECT_EQ(Log().back(), "FATAL ERROR: " + text);
  EXPECT_FALSE(form.IdleHandlerInstalled);
  EXPECT_TRUE(form.TerminateRequested);
  EXPECT_EQ(recorder->LiveObjectCount(), 0);
}

using R = recording::Recorder;
using C = recording::Direct3DConfig;

INSTANTIATE_TEST_SUITE_P(Cases, InitStops,
                         ::
                             testing::Values(StopCase{"NoDevice",
                                                      [](ShowTest&, TempDir&, C& c, FakeHost&, R&) {
                                                        // With both vertex processing kinds failing,
                                                        // CreateDemoDevice returns its text and InitDemo
                                                        // turns it into the stop.
                                                        c.hardwareVertexProcessingFails =
                                                            c.softwareVertexProcessingFails = true;
                                                      },
                                                      "d3d8 init failed! Error: Not possible to init adapter "
                                                      "with d3dpp settings!"},
                                             StopCase{"MissingCaps",
                                                      [](ShowTest&, TempDir&, C& c, FakeHost&, R&) {
                                                        // D3DBLEND(13) is the value the device tests name
                                                        // BOTHINVSRCALPHA, so the message matches
                                                        // InitialisationComposesTheCapsMessage.
                                                        c.caps.DestBlendCaps &=
                                                            ~D3DPBLENDCAPS_BIT(D3DBLEND(13));
                                                        c.caps.RasterCaps &= ~D3DPRASTERCAPS_FOGTABLE;
                                                      },
                                                      "d3d8 caps check: [no destblend_13][no fogtable] "
                                                      "supported!\r\rThis basically means that not all "
                                                      "needed features are supported by the chosen graphics "
                                                      "card. 1.) Make sure you haven't messed up "
                                                      "your driver settings. 2.) UPDATING (or downgrading) "
                                                      "your drivers might help. :-)"},
                                             StopCase{"NoTextures",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // Without texture0.bmp the stop reports no textures
                                                        // at all, even though texture1.bmp is still there.
                                                        std::filesystem::remove(d.path() /
                                                                                "data/texture0.bmp");
                                                      },
                                                      "Loading Error: no textures found!"},
                                             StopCase{"BadTexture",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // A file that is not a picture stops with the
                                                        // texture's index and path.
                                                        d.Write("data/texture1.bmp", "no picture");
                                                      },
                                                      "Texture(1) Init Error: cannot load texture "
                                                      "(data/texture1.bmp)"},
                                             StopCase{"NoBorders",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        std::filesystem::remove(d.path() /
                                                                                "data/sceneparamborders.txt");
                                                      },
                                                      "Loading Error: Something's wrong with the scene1 "
                                                      "param border file!"},
                                             StopCase{"ShortBorders",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // One border fewer than the 94 parameters. Only the
                                                        // start of the message, the file name, is checked.
                                                        d.Write("data/sceneparamborders.txt",
                                                                BordersFile(93));
                                                      },
                                                      "data/sceneparamborders.txt", true},
                                             StopCase{"PresetNotANumber",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // "0.5" where the preset expects a number gives a
                                                        // stop whose message starts with the file name.
                                                        d.Write("data/scene1.txt", PresetWith(3, "0.5"));
                                                      },
                                                      "data/scene1.txt", true},
                                             StopCase{"NoSequenceEntry",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // A sequence file without entries stops even though
                                                        // the header is valid.
                                                        d.Write("data/sceneseq0.txt",
                                                                SequenceFile("test show", 1000, "8",
                                                                             "data/music.ogg", {}));
                                                      },
                                                      "Loading Error: no scene1 presets sequence found!"},
                                             StopCase{"DemoLengthZero",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // A length of 0 stops even though one entry is
                                                        // present.
                                                        d.Write("data/sceneseq0.txt",
                                                                SequenceFile("test show", 0, "8",
                                                                             "data/music.ogg", {{0, 0, 9}}));
                                                      },
                                                      "seq file error: no correct demo length setting"},
                                             StopCase{"RatioTwo",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // A ratio of exactly 2 stops, while the Letterbox
                                                        // cases accept 2,5, 8 and 10.
                                                        d.Write("data/sceneseq0.txt",
                                                                SequenceFile("test show", 900, "2",
                                                                             "data/music.ogg", {{0, 0, 9}}));
                                                      },
                                                      "seq file error: ScreenCinemaWidthRatio is not between "
                                                      "2 and 10"},
                                             StopCase{"NoMusicFile",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // The music file named in the sequence must exist,
                                                        // even though music is off in this case.
                                                        std::filesystem::remove(d.path() / "data/music.ogg");
                                                      },
                                                      "seq file error: No correct MP3/OGG file"},
                                             StopCase{"SequenceNotANumber",
                                                      [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                        // "fast" where the entry expects a number gives a
                                                        // stop naming the sequence file.
                                                        d.Write("data/sceneseq0.txt",
                                                                SequenceFile("test show", 900, "8",
                                                                             "data/music.ogg",
                                                                             {{0, 0, 9, "fast"}}));
                                                      },
                                                      "data/sceneseq0.txt", true},
                                             StopCase{"NoSprite",
                                                      [](ShowTest&, TempDir&, C&, FakeHost&, R& r) {
                                                        // The sprite is created after the presets and
                                                        // sequence load, so every file-based step has
                                                        // already passed.
                                                        r.FailCall("CreateSprite");
                                                      },
                                                      "Sprite Init Error: could not create sprite!"},
                                             StopCase{"NoRenderTarget",
                                                      // the two textures first, then the render target
                                                      [](ShowTest&, TempDir&, C&, FakeHost&, R& r) {
                                                        // The count 3 depends on the show's two textures.
                                                        // Adding a texture to the fixture would move the
                                                        // render target to the fourth call.
                                                        r.FailCall("CreateTexture", 3);
                                                      },
                                                      "texture init error: cannot create r2t texture"},
                                             StopCase{
                                                 "BadTimingFile",
                                                 [](ShowTest&, TempDir& d, C&, FakeHost&, R&) {
                                                   // "soon" where the event time is expected is a stop,
                                                   // unlike a missing timing file, which is only
                                                   // logged.
                                                   d.Write(
                                                       "data/scenetiming0.txt",
                                                       "// "
                                                       "events\r\nsoon\r\nflash\r\n1\r\n2\r\nend\r\n~\r\n");
                                                 },
                                                 "data/scenetiming0.txt", true},
                                             StopCase{"NoSound",
                                                      [](ShowTest&, TempDir&, C&, FakeHost& h, R&) {
                                                        // The sound library's init fails; music = true ticks
                                                        // Play Music so the start reaches it.
                                                        h.sound.initOk = false;
                                                      },
                                                      "sound init failed! Error: bass init failed (No "
                                                      "soundcard? Other sound applications running? "
                                                      "Fucked up soundcard drivers?)",
                                                      false, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rv3::testing
