// Form1's creation: caption, log, global mode, the Direct3D object; tweak
// mode starting the demo at once.
#include <gmock/gmock.h>

#include <optional>

#include "launcher/launcher_actions.h"
#include "support/launcher_fixture.h"
#include "support/show_files.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;

// FormCreate sets the window caption to one of the seven phrases CaptionPhrase returns for 0 to 6.
TEST_F(LauncherTest, CaptionIsOneOfTheSevenPhrases) {
  form.FormCreate({});
  std::vector<std::string> phrases;
  for (int i = 0; i < 7; ++i) phrases.push_back(CaptionPhrase(i));
  EXPECT_THAT(phrases, ::testing::Contains(host.window.caption));
  EXPECT_EQ(CaptionPhrase(0), "1337 d3/|\\0 h4cX0Rz 0n Ya $cr33nZ...");
  // The size pins the phrase byte for byte, including the escaped backslash.
  EXPECT_EQ(CaptionPhrase(0).size(), 36u);
  EXPECT_EQ(CaptionPhrase(6), "\xC2\xB2\xC2\xB3");  // superscript two and three
  EXPECT_STREQ(kApplicationTitle, "plonix was here");
}

// An existing debug.txt is replaced, not appended to. The first four lines come from the new run,
// and adapters are counted with one GetAdapterCount call.
TEST_F(LauncherTest, LogStartsWithVersionAndModeAndReplacesAnOldLog) {
  dir.Write("debug.txt", "old line\r\nanother\r\n");
  form.FormCreate({});
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 4),
              ElementsAre("demo init start...", "rv-3 version: v1.00.5b", "global mode: p",
                          "looking for gfx adapters"));
  EXPECT_EQ(recorder->Count("GetAdapterCount"), 1u);
}

// name becomes the test name suffix, args is the command line, and tweak is the expected mode.
struct ModeCase {
  const char* name;
  std::vector<std::string> args;
  bool tweak;
};

// Lets gtest print a failing case as its arguments and expected mode.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.args) << (c.tweak ? ": tweak mode" : ": play mode");
}

class GlobalMode : public LauncherTest, public ::testing::WithParamInterface<ModeCase> {};

// Only an exact "-d" or "-D" as the first argument selects tweak mode. "-dx", "/d" and a "-d" in
// second place all leave play mode. The third log line records the choice.
TEST_P(GlobalMode, OnlyAFirstArgumentOfDashDInAnyCaseIsTweakMode) {
  // A show is written first because tweak mode starts the demo at once.
  WriteShow(dir);
  form.FormCreate(GetParam().args);
  EXPECT_EQ(form.Show.TweakMode, GetParam().tweak);
  EXPECT_EQ(Log()[2], GetParam().tweak ? "global mode: d" : "global mode: p");
}

INSTANTIATE_TEST_SUITE_P(Arguments, GlobalMode,
                         ::testing::Values(ModeCase{"NoArguments", {}, false},
                                           ModeCase{"DashLowerD", {"-d"}, true},
                                           ModeCase{"DashUpperD", {"-D"}, true},
                                           ModeCase{"DashDx", {"-dx"}, false},
                                           ModeCase{"SlashD", {"/d"}, false},
                                           ModeCase{"DashDAfterStart", {"--start", "-d"}, false}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// Without a Direct3D factory, FormCreate throws after the three opening lines. It shows one
// message and logs the same text as FATAL ERROR, so the adapter search is never logged.
TEST_F(LauncherTest, NoDirect3DObjectIsAFatalStop) {
  host.d3dFactory = nullptr;
  EXPECT_THROW(form.FormCreate({}), FatalStopped);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Not possible to create D3D8 interface(install a recent DirectX version)!");
  EXPECT_THAT(Log(),
              ElementsAre("demo init start...", "rv-3 version: v1.00.5b", "global mode: p",
                          "FATAL ERROR: Not possible to create D3D8 interface(install a recent DirectX "
                          "version)!"));
}

// "-d" ticks windowed, stats and loop and unticks music. It hides the launcher, installs the idle
// handler and starts the demo at once, ending with "start timing".
TEST_F(LauncherTest, TweakModeChoosesAWindowLoopStatisticsNoMusicAndStarts) {
  WriteShow(dir);
  form.FormCreate({"-d"});
  const LauncherControls& c = form.Controls;
  EXPECT_TRUE(c.Windowed.Checked);
  EXPECT_FALSE(c.FullScreen.Checked);
  EXPECT_TRUE(c.stats.Checked);
  EXPECT_TRUE(c.Loop.Checked);
  EXPECT_FALSE(c.Sound.Checked);
  EXPECT_FALSE(c.leavevol.Enabled);
  EXPECT_FALSE(c.Visible);
  EXPECT_TRUE(form.IdleHandlerInstalled);
  EXPECT_THAT(LogBetween("looking for sceneseq files", "initing d3d8"),
              ElementsAre("looking for sceneseq files", "windowed mode selected", "form init",
                          "windowed mode: enlarge and re-center window", "loop mode: on", "show stats: on",
                          "init demo start"));
  // Windowed start: hide, give a tool window border, size the client area to 640x480, centre,
  // show, then hide the cursor.
  EXPECT_THAT(host.window.calls, ElementsAre("Hide", "SetToolWindowBorder", "SetClientSize 640x480",
                                             "CenterOnDesktop", "Show", "HideCursor"));
  EXPECT_EQ(Log().back(), "start timing");
}

// rv3 -d --seq N: tweak mode opens sequence N, its entries, length and
// timing events, and the sequence list (which the timeline's save, the beat
// file and the live reload follow) chooses N; sequence 0 stays the default.
TEST_F(LauncherTest, TweakModeOpensTheSequenceItIsGiven) {
  // Sequence 1 has length 2500 and two entries, and its timing file holds one event at 300.
  WriteShow(dir);
  dir.Write("data/sceneseq1.txt", SequenceFile("second show", 2500, "8", "data/music.ogg",
                                               {{1, 100, 900}, {0, 800, 2500, "0,5", -20}}));
  dir.Write("data/scenetiming1.txt", "// events of show 1\r\n300\r\nflash\r\n1\r\n2\r\nend\r\n~~~\r\n");
  struct Case {
    std::optional<int> seq;
    int opened;
    uint32_t length;
    size_t entries;
  };
  // Leaving TweakSeq unset and setting it to 0 both open sequence 0, which WriteShow makes 1000
  // long with two entries. TweakSeq 1 opens the file written above.
  for (const Case c : {Case{std::nullopt, 0, 1000, 2}, Case{1, 1, 2500, 2}, Case{0, 0, 1000, 2}}) {
    // Each case uses its own form on the shared host and directory, and shuts it down before the
    // next case.
    TForm1 tweak{host};
    if (c.seq) tweak.TweakSeq = *c.seq;
    tweak.FormCreate({"-d"});
    EXPECT_EQ(tweak.Controls.SceneSeqBox.ItemIndex, c.opened);
    EXPECT_EQ(tweak.Show.DemoLength, c.length);
    ASSERT_EQ(tweak.Show.SceneSeq.size(), c.entries);
    const std::string file = "data/sceneseq" + std::to_string(c.opened) + ".txt";
    // The loading line names both the file and the sequence index in brackets.
    EXPECT_THAT(Log(), ::testing::Contains(::testing::StartsWith("loading seq file: " + file + " [" +
                                                                 std::to_string(c.opened) + ": ")));
    EXPECT_EQ(Log().back(), "start timing");
    tweak.Shutdown();
  }
  TForm1 second{host};
  second.TweakSeq = 1;
  second.FormCreate({"-d"});
  EXPECT_EQ(second.Show.SceneSeq[0].PresetIndex, 1);
  // These come from the second written entry {0, 800, 2500, "0,5", -20}: window start 800 and time
  // offset -20.
  EXPECT_EQ(second.Show.SceneSeq[1].WindowStart, 800u);
  EXPECT_EQ(second.Show.SceneSeq[1].TimeOffset, -20);
  ASSERT_EQ(second.Show.TimingEvents.size(), 1u);
  EXPECT_EQ(second.Show.TimingEvents[0].Time, 300u);
  EXPECT_THAT(Log(), ::testing::Contains("loading timing events file: data/scenetiming1.txt"));
}

// TweakSeq 3 while the show only has sequence 0 stops. The message names the missing file and the
// range that exists.
TEST_F(LauncherTest, TweakModeStopsOnASequenceTheShowDoesNotHave) {
  WriteShow(dir);
  form.TweakSeq = 3;
  EXPECT_THROW(form.FormCreate({"-d"}), FatalStopped);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Loading Error: no sceneseq file data/sceneseq3.txt (the show has sequences 0 to 0)");
  EXPECT_EQ(Log().back(), "FATAL ERROR: " + host.messages[0].text);
}

TEST_F(LauncherTest, StartInFullscreenMakesTheWindowBorderless) {
  WriteShow(dir);
  form.FormCreate({});
  // Play Music starts ticked here, so the click unticks it and the start needs no sound.
  ClickCheck(form, form.Controls.Sound);
  form.startClick();
  EXPECT_THAT(LogBetween("clicked start button", "initing d3d8"),
              ElementsAre("clicked start button", "form init", "fullscreen mode", "loop mode: off",
                          "show stats: off", "init demo start"));
  // A fullscreen start only removes the border. Unlike windowed, there is no resize or centring.
  EXPECT_THAT(host.window.calls, ElementsAre("Hide", "SetNoBorder", "Show", "HideCursor"));
  EXPECT_FALSE(form.Controls.Visible);
}

// When the host reports no audio output, Play Music starts unticked but stays enabled, and the log
// gives the reason. Starting as is never calls the sound library.
TEST_F(LauncherTest, WithoutAudioOutputPlayMusicStartsUntickedAndTheLogSaysWhy) {
  WriteShow(dir);
  host.noAudioOutput = "no audio driver starts";
  form.FormCreate({});
  EXPECT_FALSE(form.Controls.Sound.Checked);
  EXPECT_TRUE(form.Controls.Sound.Enabled);
  EXPECT_FALSE(form.Controls.leavevol.Enabled);
  EXPECT_THAT(Log(), ::testing::Contains("no audio output (no audio driver starts): music off"));
  // Started as it is, the show runs without any call of the sound library.
  form.startClick();
  EXPECT_EQ(Log().back(), "start timing");
  EXPECT_THAT(Log(), ::testing::Contains("no sound initing"));
  EXPECT_THAT(host.sound.calls, ElementsAre());
}

// Ticking Play Music anyway enables leavevol, and the start then stops at sound init with the
// library's error text.
TEST_F(LauncherTest, WithoutAudioOutputTickingPlayMusicStillStopsAtTheMusic) {
  WriteShow(dir);
  host.noAudioOutput = "no audio driver starts";
  host.sound.initOk = false;  // as the library finds no output either
  form.FormCreate({});
  ClickCheck(form, form.Controls.Sound);
  EXPECT_TRUE(form.Controls.leavevol.Enabled);
  EXPECT_THROW(form.startClick(), FatalStopped);
  EXPECT_EQ(Log().back(),
            "FATAL ERROR: sound init failed! Error: bass init failed (No soundcard? Other sound applications "
            "running? Fucked up soundcard drivers?)");
}

// With audio output, Play Music starts ticked and no log line mentions missing output.
TEST_F(LauncherTest, WithAudioOutputPlayMusicStartsTicked) {
  form.FormCreate({});
  EXPECT_TRUE(form.Controls.Sound.Checked);
  for (const std::string& line : Log()) EXPECT_EQ(line.find("no audio output"), std::string::npos) << line;
}

}  // namespace
}  // namespace rv3::testing
