// The command line: global mode, start options, author commands, and the
// options applied to the launcher as clicks would be.
#include "app/program/command_line.h"

#include <gmock/gmock.h>

#include <optional>

#include "support/launcher_fixture.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Both an empty argument list and a lone -d parse as Command::Show with no error, and neither
// Start nor Seq is set, so tweak mode by itself picks no sequence at parse time.
TEST(CommandLine, NothingOrTweakModeShowsTheLauncher) {
  for (auto args : {std::vector<std::string>{}, {"-d"}}) {
    CommandLine c = ParseCommandLine(args);
    EXPECT_EQ(c.Kind, Command::Show);
    EXPECT_TRUE(c.Error.empty());
    EXPECT_FALSE(c.Options.Start);
    EXPECT_FALSE(c.Options.Seq);
  }
}

// Tweak mode opens the sequence --seq names (0 without it) and takes no
// launcher choice it would not honour.
TEST(CommandLine, TweakModeTakesTheSequence) {
  // Each case pairs an argument list with the sequence and batch flag the parse must give; an
  // empty seq means no sequence was set.
  struct Case {
    std::vector<std::string> args;
    std::optional<int> seq;
    bool batch;
  };
  // The cases show that upper-case -D works like -d, --batch is kept in tweak mode, --start after
  // -d is accepted but sets no sequence, and a repeated --seq keeps the last value, so "1" then
  // "3" gives 3.
  for (const Case& c :
       {Case{{"-d", "--seq", "2"}, 2, false}, Case{{"-D", "--seq", "0"}, 0, false},
        Case{{"-d", "--batch", "--seq", "254"}, 254, true}, Case{{"-d", "--start"}, {}, false},
        Case{{"-d", "--seq", "1", "--seq", "3"}, 3, false}}) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.Error, "") << ::testing::PrintToString(c.args);
    EXPECT_EQ(line.Kind, Command::Show);
    EXPECT_EQ(line.Options.Seq, c.seq) << ::testing::PrintToString(c.args);
    EXPECT_EQ(line.Options.Batch, c.batch);
  }
  // --help after -d still turns the whole line into a help request instead of a show.
  EXPECT_EQ(ParseCommandLine({"-d", "--help"}).Kind, Command::Help);
}

// --audio-in names its device only with a next word that is no option, in
// the show and in tweak mode.
TEST(CommandLine, AudioInTakesAnOptionalDevice) {
  // The device has three states: nullopt when --audio-in is absent, an empty string when it is
  // given without a device, and the device text otherwise.
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> device;
    bool start;
  };
  // "--audio-in --start" leaves the device empty and still sets Start, because the next word is an
  // option; "hw:1" and "Mic 2" are taken as devices, the second as one argument holding a space.
  for (const Case& c :
       {Case{{"--start"}, {}, true}, Case{{"--audio-in"}, "", false},
        Case{{"--audio-in", "--start"}, "", true}, Case{{"--audio-in", "hw:1", "--start"}, "hw:1", true},
        Case{{"-d", "--audio-in", "Mic 2"}, "Mic 2", false}}) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.Error, "") << ::testing::PrintToString(c.args);
    EXPECT_EQ(line.Options.AudioIn, c.device) << ::testing::PrintToString(c.args);
    EXPECT_EQ(line.Options.Start, c.start) << ::testing::PrintToString(c.args);
  }
}

// --midi takes its port when a word that is no option follows it, in tweak
// mode and in a show run.
TEST(CommandLine, TweakModeAndAShowRunTakeMidiWithOrWithoutAPort) {
  // Midi uses the same three states as the audio device: nullopt when absent, empty without a
  // port, the port text otherwise.
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> midi;
    std::optional<int> seq;
  };
  // "--midi --seq 2" takes no port and still reads --seq; a port may be digits such as "1" or a
  // name; after --start, --midi parses the same way as in tweak mode.
  for (const Case& c :
       {Case{{"-d"}, std::nullopt, std::nullopt}, Case{{"-d", "--midi"}, "", std::nullopt},
        Case{{"-d", "--midi", "--seq", "2"}, "", 2}, Case{{"-d", "--midi", "1"}, "1", std::nullopt},
        Case{{"-d", "--midi", "nanoKONTROL2", "--seq", "1"}, "nanoKONTROL2", 1},
        Case{{"--start", "--midi"}, "", std::nullopt},
        Case{{"--start", "--midi", "2", "--seq", "1"}, "2", 1}}) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.Error, "") << ::testing::PrintToString(c.args);
    EXPECT_EQ(line.Options.Midi, c.midi) << ::testing::PrintToString(c.args);
    EXPECT_EQ(line.Options.Seq, c.seq) << ::testing::PrintToString(c.args);
  }
}

// --tempo-source names a show run's tempo source; the MIDI clock needs
// --midi, and tweak mode chooses its source in the beat box.
TEST(CommandLine, AShowRunTakesItsTempoSource) {
  // An empty error means the line must parse and give this source; otherwise only the refusal
  // message is checked.
  struct Case {
    std::vector<std::string> args;
    std::optional<TempoSource> source;
    std::string error;
  };
  // "grid" maps to BeatGrid, "tap" to Tap and "clock" to MidiClock, and clock is accepted only
  // when --midi is on the line; "grid" is taken even without --start, while an unknown word such
  // as "link" and any --tempo-source after -d are refused.
  for (const Case& c :
       {Case{{"--start"}, std::nullopt, ""}, Case{{"--start", "--tempo-source", "tap"}, TempoSource::Tap, ""},
        Case{{"--tempo-source", "grid"}, TempoSource::BeatGrid, ""},
        Case{{"--start", "--midi", "--tempo-source", "clock"}, TempoSource::MidiClock, ""},
        Case{{"--start", "--tempo-source", "clock"}, std::nullopt, "--tempo-source clock needs --midi"},
        Case{{"--start", "--tempo-source", "link"}, std::nullopt, "--tempo-source is grid, tap or clock"},
        Case{{"-d", "--tempo-source", "tap"}, std::nullopt, "--tempo-source is not taken in tweak mode"}}) {
    const CommandLine line = ParseCommandLine(c.args);
    if (c.error.empty()) {
      EXPECT_EQ(line.Error, "") << ::testing::PrintToString(c.args);
      EXPECT_EQ(line.Options.ShowTempo, c.source) << ::testing::PrintToString(c.args);
    } else {
      // HasSubstr lets the message carry more text than the phrase the case names.
      EXPECT_THAT(line.Error, HasSubstr(c.error)) << ::testing::PrintToString(c.args);
    }
  }
}

// A single line carries every start option, and each must land in its own field: --music off
// becomes Music == false, and --windowed leaves FullScreen unset.
TEST(CommandLine, StartOptions) {
  CommandLine c = ParseCommandLine(
      {"--start", "--seq", "2", "--windowed", "512x384", "--music", "off", "--loop", "--stats", "--batch"});
  ASSERT_EQ(c.Error, "");
  EXPECT_TRUE(c.Options.Start);
  EXPECT_EQ(c.Options.Seq, 2);
  ASSERT_TRUE(c.Options.Windowed);
  EXPECT_EQ(c.Options.Windowed->Width, 512);
  EXPECT_EQ(c.Options.Windowed->Height, 384);
  EXPECT_FALSE(c.Options.FullScreen);
  EXPECT_EQ(c.Options.Music, false);
  EXPECT_TRUE(c.Options.Loop);
  EXPECT_TRUE(c.Options.Stats);
  EXPECT_TRUE(c.Options.Batch);
}

// --windowed and then --fullscreen on one line: the later choice wins and clears Windowed, while
// --bits is kept apart from the choice of mode.
TEST(CommandLine, TheLastDisplayChoiceCounts) {
  CommandLine c = ParseCommandLine({"--windowed", "320x240", "--fullscreen", "800x600", "--bits", "16"});
  ASSERT_EQ(c.Error, "");
  EXPECT_FALSE(c.Options.Windowed);
  ASSERT_TRUE(c.Options.FullScreen);
  EXPECT_EQ(c.Options.FullScreen->Width, 800);
  EXPECT_EQ(c.Options.Bits, 16);
}

// name becomes the test's parameter name through the lambda that ends the instantiation, so each
// one must be unique and use only letters, digits and underscores, as gtest requires.
struct BadLine {
  const char* name;
  std::vector<std::string> args;
  std::string error;
};

// gtest finds this PrintTo overload through argument-dependent lookup, so a failing case prints
// its arguments and the expected error.
void PrintTo(const BadLine& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.args) << " refused with " << ::testing::PrintToString(c.error);
}

// Each BadLine parameter is one line that must be refused.
class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

// Whether OSC options are taken depends on the build: with RV3_OSC defined they are stored as
// given, and without it the same line is refused.
TEST(CommandLine, TweakModeTakesTheOscOptions) {
  const CommandLine line =
      ParseCommandLine({"-d", "--osc", "9000", "--osc-bind", "0.0.0.0", "--osc-send", "127.0.0.1:9001"});
#ifdef RV3_OSC
  EXPECT_EQ(line.Error, "");
  EXPECT_EQ(line.Options.OscPort, 9000);
  EXPECT_EQ(line.Options.OscBind, "0.0.0.0");
  EXPECT_EQ(line.Options.OscSend, "127.0.0.1:9001");
  // Without --osc-bind, the bind address defaults to 127.0.0.1.
  EXPECT_EQ(ParseCommandLine({"-d"}).Options.OscBind, "127.0.0.1");
  // Port 0, port 65536, a non-number and a negative number all fall outside 1 to 65535 and get the
  // same message.
  for (const char* port : {"0", "65536", "x", "-5"})
    EXPECT_THAT(ParseCommandLine({"-d", "--osc", port}).Error, HasSubstr("--osc needs a port, 1 to 65535"))
        << port;
  // A bare --osc at the end gets the missing-value message, not the range message.
  EXPECT_THAT(ParseCommandLine({"-d", "--osc"}).Error, HasSubstr("--osc needs a value"));
#else
  EXPECT_THAT(line.Error, HasSubstr("OSC is not in this build"));
#endif
}

// Only part of the error is checked, so a message may add detail without breaking these cases.
TEST_P(BadCommandLine, IsRefusedWithAReason) {
  EXPECT_THAT(ParseCommandLine(GetParam().args).Error, HasSubstr(GetParam().error));
}

// Among the rules these cases pin down: -d, --render-frame and --export must each come first;
// --from after T is refused while --from equal to T is accepted, as the render test below shows;
// --to equal to --from is refused, so --to must be greater; --quality 64 is out of range; --take
// conflicts with --live off.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadLine{"SeqWithoutValue", {"--seq"}, "--seq needs a value"},
        BadLine{"SeqNotANumber", {"--seq", "x"}, "sequence number"},
        BadLine{"SeqNegative", {"--seq", "-1"}, "sequence number"},
        BadLine{"WindowedWithoutHeight", {"--windowed", "640"}, "WxH"},
        BadLine{"WindowedZeroWidth", {"--windowed", "0x480"}, "WxH"},
        BadLine{"Bits24", {"--bits", "24"}, "16 or 32"},
        BadLine{"MusicLoud", {"--music", "loud"}, "on or off"},
        BadLine{"UnknownOption", {"--fast"}, "unknown option: --fast"},
        BadLine{"TweakModeNotFirst", {"--start", "-d"}, "-d (tweak mode) must be the first argument"},
        BadLine{"TweakModeSeqWithoutValue", {"-d", "--seq"}, "--seq needs a value"},
        BadLine{"TweakModeSeqNotANumber", {"-d", "--seq", "two"}, "sequence number"},
        BadLine{"TweakModeLoop", {"-d", "--loop"}, "--loop is not taken in tweak mode (-d takes --seq N"},
        BadLine{"TweakModeWindowed",
                {"-d", "--seq", "1", "--windowed", "640x480"},
                "--windowed is not taken in tweak mode"},
        BadLine{"TweakModeMusic", {"-d", "--music", "on"}, "--music is not taken in tweak mode"},
        BadLine{"TweakModeExport", {"-d", "--export", "0", "a.mp4"}, "--export is not taken in tweak mode"},
        BadLine{"TweakModeStray", {"-d", "2"}, "unknown option: 2"},
        BadLine{"TweakModeUpperCaseNotFirst", {"--loop", "-D"}, "-D (tweak mode) must be the first argument"},
        BadLine{"RenderFrameNotFirst", {"--start", "--render-frame", "0", "0", "a.png"}, "first argument"},
        BadLine{"RenderFrameWithoutFile", {"--render-frame", "0", "100"}, "N T FILE.png"},
        BadLine{"RenderFrameNegativeTime", {"--render-frame", "0", "-5", "a.png"}, "T must be"},
        BadLine{"RenderFrameBadSize", {"--render-frame", "0", "5", "a.png", "--size", "big"}, "WxH"},
        BadLine{"RenderFrameBits8", {"--render-frame", "0", "5", "a.png", "--bits", "8"}, "16 or 32"},
        BadLine{"RenderFrameFromAfterTime", {"--render-frame", "0", "5", "a.png", "--from", "6"}, "0 to T"},
        BadLine{"RenderFrameFpsWithoutFrom", {"--render-frame", "0", "5", "a.png", "--fps", "25"}, "--from"},
        BadLine{"RenderFrameFps0",
                {"--render-frame", "0", "5", "a.png", "--from", "0", "--fps", "0"},
                "1 to 240"},
        BadLine{"ExportNotFirst", {"--start", "--export", "0", "a.mp4"}, "first argument"},
        BadLine{"ExportWithoutFile", {"--export", "0"}, "--export needs N OUT"},
        BadLine{"ExportBadSequence", {"--export", "x", "a.mp4"}, "sequence number"},
        BadLine{"ExportFpsZero", {"--export", "0", "a.mp4", "--fps", "0"}, "--fps needs"},
        BadLine{
            "ExportFromNegative", {"--export", "0", "a.mp4", "--from", "-1"}, "--from needs milliseconds"},
        BadLine{"ExportToBeforeFrom",
                {"--export", "0", "a.mp4", "--from", "500", "--to", "500"},
                "--to must be after"},
        BadLine{"ExportQualityTooHigh", {"--export", "0", "a.mp4", "--quality", "64"}, "--quality needs"},
        BadLine{"ExportMusicLoud", {"--export", "0", "a.mp4", "--music", "loud"}, "on or off"},
        BadLine{"ExportSizeWithoutValue", {"--export", "0", "a.mp4", "--size"}, "--size needs a value"},
        BadLine{"ExportAudioFromWithoutFile",
                {"--export", "0", "a.mp4", "--audio-from"},
                "--audio-from needs a value"},
        BadLine{"LiveMaybe", {"--start", "--live", "maybe"}, "--live is on or off"},
        BadLine{"TakeZero", {"--start", "--take", "0"}, "--take needs a take's number"},
        BadLine{"TakeWithoutValue", {"--export", "0", "a.mp4", "--take"}, "--take needs a value"},
        BadLine{"TakeWithLiveOff",
                {"--render-frame", "0", "5", "a.png", "--take", "2", "--live", "off"},
                "--take picks a recording, but --live is off"},
        BadLine{"TweakModeLive", {"-d", "--live", "off"}, "--live is not taken in tweak mode"},
        BadLine{"ExportUnknownOption",
                {"--export", "0", "a.mp4", "--loop"},
                "unknown option for --export: --loop"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return info.param.name; });

// A show run, --render-frame and --export each choose the recording that
// plays over the show; by default the newest take plays.
TEST(CommandLine, EveryRunChoosesItsRecording) {
  // One line each for a show run, a render and an export.
  const std::vector<std::vector<std::string>> lines = {
      {"--start"}, {"--render-frame", "0", "5", "a.png"}, {"--export", "0", "a.mp4"}};
  // Each command kind keeps its recording choice in a different field: Render.Live, Export.Live,
  // or Options.Live for a show run.
  const auto choice = [](const CommandLine& c) {
    return c.Kind == Command::RenderFrame ? c.Render.Live
           : c.Kind == Command::Export    ? c.Export.Live
                                          : c.Options.Live;
  };
  for (const std::vector<std::string>& line : lines) {
    SCOPED_TRACE(line.front());
    const CommandLine plain = ParseCommandLine(line);
    ASSERT_EQ(plain.Error, "");
    // By default a recording plays and no take is named, which leaves the newest take to be
    // chosen.
    EXPECT_TRUE(choice(plain).Play);
    EXPECT_FALSE(choice(plain).Take);
    // Both variants add options to the end of the base line, so they also check that these options
    // are taken after each command's required words.
    std::vector<std::string> off = line, take = line;
    off.insert(off.end(), {"--live", "off"});
    // --take 3 together with --live on is accepted, unlike --take with --live off.
    take.insert(take.end(), {"--take", "3", "--live", "on"});
    const CommandLine offLine = ParseCommandLine(off), takeLine = ParseCommandLine(take);
    ASSERT_EQ(offLine.Error, "");
    ASSERT_EQ(takeLine.Error, "");
    EXPECT_FALSE(choice(offLine).Play);
    EXPECT_TRUE(choice(takeLine).Play);
    EXPECT_EQ(choice(takeLine).Take, 3);
  }
}

TEST(CommandLine, AuthorCommandsAndHelp) {
  // --dump-frame keeps its words as strings in CommandArgs and does not parse them into fields.
  CommandLine dump = ParseCommandLine({"--dump-frame", "1", "2500"});
  EXPECT_EQ(dump.Kind, Command::DumpFrame);
  EXPECT_THAT(dump.CommandArgs, ElementsAre("1", "2500"));

  // Without --size or --bits, a render is 640x480 at 32 bits.
  CommandLine render = ParseCommandLine({"--render-frame", "1", "2500", "out.png"});
  ASSERT_EQ(render.Error, "");
  EXPECT_EQ(render.Kind, Command::RenderFrame);
  EXPECT_EQ(render.Render.Seq, 1);
  EXPECT_EQ(render.Render.Time, 2500u);
  EXPECT_EQ(render.Render.File, "out.png");
  EXPECT_EQ(render.Render.FrameSize.Width, 640);
  EXPECT_EQ(render.Render.FrameSize.Height, 480);
  EXPECT_EQ(render.Render.Bits, 32);

  render = ParseCommandLine({"--render-frame", "0", "0", "o.png", "--size", "800x450", "--bits", "16"});
  ASSERT_EQ(render.Error, "");
  EXPECT_EQ(render.Render.FrameSize.Width, 800);
  EXPECT_EQ(render.Render.FrameSize.Height, 450);
  EXPECT_EQ(render.Render.Bits, 16);
  EXPECT_FALSE(render.Render.From);

  // --from equal to T (400 and 400) is accepted, so the 0 to T range includes T; --fps is accepted
  // here because --from is present.
  render = ParseCommandLine({"--render-frame", "0", "400", "o.png", "--from", "400", "--fps", "25"});
  ASSERT_EQ(render.Error, "");
  EXPECT_EQ(render.Render.From, 400u);
  EXPECT_EQ(render.Render.Fps, 25);

  // Export defaults: 1280x720, 60 fps, 32 bits, from 0 with no end, no quality, music on and no
  // outside audio file.
  CommandLine exported = ParseCommandLine({"--export", "2", "show.mp4"});
  ASSERT_EQ(exported.Error, "");
  EXPECT_EQ(exported.Kind, Command::Export);
  EXPECT_EQ(exported.Export.Seq, 2);
  EXPECT_EQ(exported.Export.File, "show.mp4");
  EXPECT_EQ(exported.Export.FrameSize.Width, 1280);
  EXPECT_EQ(exported.Export.FrameSize.Height, 720);
  EXPECT_EQ(exported.Export.Fps, 60);
  EXPECT_EQ(exported.Export.Bits, 32);
  EXPECT_EQ(exported.Export.From, 0u);
  EXPECT_FALSE(exported.Export.To);
  EXPECT_FALSE(exported.Export.Quality);
  EXPECT_TRUE(exported.Export.Music);
  EXPECT_FALSE(exported.Export.AudioFrom);
  // OUT can be a numbered image pattern such as f/%05d.png as well as a video file.
  exported = ParseCommandLine({"--export", "0", "f/%05d.png", "--size", "160x120", "--fps", "25", "--bits",
                               "16", "--from", "1000", "--to", "2000", "--quality", "30", "--music", "off",
                               "--audio-from", "data/take.wav"});
  ASSERT_EQ(exported.Error, "");
  EXPECT_EQ(exported.Export.FrameSize.Width, 160);
  EXPECT_EQ(exported.Export.Fps, 25);
  EXPECT_EQ(exported.Export.Bits, 16);
  EXPECT_EQ(exported.Export.From, 1000u);
  EXPECT_EQ(exported.Export.To, 2000u);
  EXPECT_EQ(exported.Export.Quality, 30);
  EXPECT_FALSE(exported.Export.Music);
  EXPECT_EQ(exported.Export.AudioFrom, "data/take.wav");

  EXPECT_EQ(ParseCommandLine({"--help"}).Kind, Command::Help);
  EXPECT_EQ(ParseCommandLine({"--version"}).Kind, Command::Version);
  // The help text must contain each of these strings, including option syntax, example paths and
  // file extensions.
  const std::string help = HelpText();
  for (const char* option : {"-d",
                             "--start",
                             "--seq N",
                             "--windowed WxH",
                             "--fullscreen WxH",
                             "--bits 16|32",
                             "--music on|off",
                             "--loop",
                             "--stats",
                             "--batch",
                             "RV3_BATCH=1",
                             "--help",
                             "--version",
                             "--data DIR",
                             "~/.local/state/rv3",
                             "--dump-frame N T",
                             "--render-frame N T FILE.png [--size WxH] [--bits 16|32]",
                             "[--from MS [--fps F]]",
                             "--export N OUT [--size WxH] [--fps F] [--bits 16|32] [--from MS]",
                             "[--to MS] [--quality Q] [--music on|off]",
                             "[--audio-from FILE]",
                             "[--live off] [--take K]",
                             "--live off",
                             "--take K",
                             "data/audio-in-YYYYMMDD-HHMMSS.wav",
                             ".mp4",
                             ".mkv",
                             ".mov",
                             ".webm",
                             "%05d.png",
                             "F5 taps the tempo"})
    EXPECT_THAT(help, HasSubstr(option));
}

// The exit status section must list 0, 1, 2 and 130, each at the start of an indented line.
TEST(CommandLine, HelpListsEveryExitStatus) {
  const std::string help = HelpText();
  const size_t section = help.find("Exit status:\n");
  ASSERT_NE(section, std::string::npos);
  // The search starts at the section heading, so a matching line earlier in the help does not
  // count.
  for (const char* status : {"\n  0    ", "\n  1    ", "\n  2    ", "\n  130  interrupted (Ctrl+C)"})
    EXPECT_NE(help.find(status, section), std::string::npos) << status;
}

// The sequence file is written before FormCreate, so sequence 1 is offered when the options are
// applied; an empty string from ApplyStartOptions means every option was taken.
TEST_F(LauncherTest, StartOptionsRunTheClickHandlers) {
  dir.Write("data/sceneseq1.txt", "show one\r\n");
  form.FormCreate({});
  StartOptions o;
  o.Seq = 1;
  o.Windowed = Size{512, 384};
  o.Music = false;
  o.Loop = true;
  o.Stats = true;
  ASSERT_EQ(ApplyStartOptions(form, o), "");
  const LauncherControls& c = form.Controls;
  EXPECT_EQ(c.SceneSeqBox.ItemIndex, 1);
  EXPECT_TRUE(c.Windowed.Checked);
  EXPECT_FALSE(c.FullScreen.Checked);
  EXPECT_EQ(c.DisplayBoxWindowed.ItemIndex, 1);
  EXPECT_FALSE(c.Sound.Checked);
  // Turning the sound off also disables leavevol, just as clicking the Sound box would.
  EXPECT_FALSE(c.leavevol.Enabled);
  EXPECT_TRUE(c.Loop.Checked);
  EXPECT_TRUE(c.stats.Checked);
  EXPECT_EQ(Log().back(), "windowed mode selected");
}

// The fullscreen mode is found by its list text, which joins the size and the depth, for example
// "800x600, 16bit".
TEST_F(LauncherTest, StartOptionsChooseAFullscreenModeByDepth) {
  form.FormCreate({});
  StartOptions o;
  o.FullScreen = Size{800, 600};
  o.Bits = 16;
  ASSERT_EQ(ApplyStartOptions(form, o), "");
  EXPECT_EQ(form.Controls.DisplayBox.Items[size_t(form.Controls.DisplayBox.ItemIndex)], "800x600, 16bit");
  // Bits alone keep the size of the selected mode.
  StartOptions bits;
  bits.Bits = 32;
  // With only Bits given, the size comes from the mode already selected, so 800x600 stays and only
  // the depth changes to 32.
  ASSERT_EQ(ApplyStartOptions(form, bits), "");
  EXPECT_EQ(form.Controls.DisplayBox.Items[size_t(form.Controls.DisplayBox.ItemIndex)], "800x600, 32bit");
}

// The screen width is set to 600 before FormCreate, and with it a 640x480 window is not offered.
TEST_F(LauncherTest, StartOptionsThatAreNotOffered) {
  host.screenWidth = 600;
  form.FormCreate({});
  StartOptions seq;
  seq.Seq = 3;
  // Only sequences with a data file are offered, and none was written for 3.
  EXPECT_THAT(ApplyStartOptions(form, seq), HasSubstr("no sequence file 3"));
  StartOptions size;
  size.Windowed = Size{640, 480};
  EXPECT_THAT(ApplyStartOptions(form, size), HasSubstr("window size 640x480 is not offered"));
  StartOptions mode;
  mode.FullScreen = Size{1600, 1200};
  EXPECT_THAT(ApplyStartOptions(form, mode), HasSubstr("1600x1200, 32bit is not offered"));
  StartOptions stats;
  stats.Stats = true;
  // --stats is refused here and its box stays unchecked, so a refused option changes nothing.
  EXPECT_THAT(ApplyStartOptions(form, stats), HasSubstr("--stats"));
  EXPECT_FALSE(form.Controls.stats.Checked);
}

}  // namespace
}  // namespace rv3::testing
