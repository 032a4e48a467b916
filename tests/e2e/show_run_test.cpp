// The real program end to end: the bundled show (shortened) runs from the
// command line to its end, loops until it is closed, and stops with the
// right message and log for each broken data folder.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "support/rv3_process.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The bundled data folder with a short first sequence: three overlapping
// entries of the bundled presets, `length` ms in all.
class E2eTest : public ::testing::Test {
 protected:
  // Each test gets its own copy of the bundled data in a fresh TempDir, so removing or rewriting
  // files never touches the source tree; sequence 0 is then replaced by the 300 ms version.
  E2eTest() {
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
    WriteSequence(300);
  }
  // Overwrites sequence 0 in the copy: title "short show", ratio "8", music data/music.ogg, and
  // three entries whose first two end at `length` while the third always ends at 250. InitLines
  // expects exactly these title, ratio and music values in the log.
  void WriteSequence(uint32_t length) {
    dir.Write("data/sceneseq0.txt",
              SequenceFile("short show", length, "8", "data/music.ogg",
                           {{0, 0, length}, {1, 50, length, "0,5"}, {2, 100, 250, "2", -50}}));
  }
  // Returns the log from the first line equal to `line` through the end; when no line matches,
  // find gives end() and the result is empty, so a later size or ElementsAreArray check fails
  // instead of reading past the log.
  std::vector<std::string> LogFrom(const Rv3Result& r, const std::string& line) {
    auto it = std::find(r.log.begin(), r.log.end(), line);
    return std::vector<std::string>(it, r.log.end());
  }
  // The log lines the bundled data give from "initing d3d8" to
  // "start timing", for the short sequence.
  std::vector<std::string> InitLines(bool music) const {
    // The texture lines are derived from the folder, not fixed: names are probed as texture0.bmp,
    // texture1.bmp and so on up to the first missing number. With texture0 to texture3 present and
    // texture4 absent, that gives four "init texture" lines and then "loaded textures: 4".
    std::vector<std::string> l = {"initing d3d8", "checking dev caps", "show loading message (if any)",
                                  "loading textures"};
    int textures = 0;
    while (fs::exists(dir.path() / ("data/texture" + std::to_string(textures) + ".bmp"))) {
      l.push_back("init texture: data/texture" + std::to_string(textures) + ".bmp");
      ++textures;
    }
    l.push_back("loaded textures: " + std::to_string(textures));
    for (const char* s : {"loading param border file",
                          "loading params border file: data/sceneparamborders.txt", "reading comment headers",
                          "finished loading params border file", "loading scene presets", "loading presets"})
      l.push_back(s);
    // Presets are counted the same way, stopping at the first missing sceneN.txt, and each one
    // found adds its own "reading comment headers" line.
    int presets = 0;
    while (fs::exists(dir.path() / ("data/scene" + std::to_string(presets) + ".txt"))) {
      l.push_back("loading preset: data/scene" + std::to_string(presets) + ".txt");
      l.push_back("reading comment headers");
      ++presets;
    }
    l.push_back("number of loaded presets: " + std::to_string(presets));
    // These lines are fixed to what WriteSequence(300) writes, so they match only the 300 ms
    // sequence; after WriteSequence(150), "reading totaldemorunningtime: 300" would no longer
    // match. "number of seqs: 3" counts the three entries.
    for (const char* s :
         {"loading seq file", "loading seq file: data/sceneseq0.txt [0: short show]",
          "reading comment header", "reading totaldemorunningtime: 300", "reading screencinemawidthratio: 8",
          "reading mp3/Oggfilename: data/music.ogg", "number of seqs: 3", "initing geometry",
          "creating sprite", "loading timing events file"})
      l.push_back(s);
    // A missing timing file is expected to log the error line and carry on, so both branches end
    // up at the same render-state lines.
    if (fs::exists(dir.path() / "data/scenetiming0.txt")) {
      l.push_back("loading timing events file: data/scenetiming0.txt");
      l.push_back("reading comment headers");
      l.push_back("finished loading scene timing file");
    } else {
      l.push_back(
          "Loading Error: Something's wrong with the scene1 timing events file! Ignoring script timing");
    }
    // The r2t size line is a fixed expectation here; the render-frame test checks the same line at
    // 400x300.
    for (const char* s :
         {"setting default renderstates", "setting material stuff",
          "calc cinema borders + fill global screen info", "set default viewport",
          "calc aproximation for r2t texture", "r2t texture width: 256, height: 128", "creating r2t texture"})
      l.push_back(s);
    // Only the full-log test leaves music on, so it is the only caller that passes true.
    l.push_back(music ? "sound initing" : "no sound initing");
    l.push_back("start timing");
    return l;
  }
  // A software renderer adds the fallback line right after "initing d3d8".
  static std::vector<std::string> WithoutFallback(std::vector<std::string> log) {
    // Every copy of the fallback line is removed, so the comparison holds whether or not the
    // machine has hardware vertex processing. The text must match the program's spelling character
    // for character.
    log.erase(
        std::remove(log.begin(), log.end(), "no hardware vertex processing possibe, trying it in software"),
        log.end());
    return log;
  }

  TempDir dir;
};

// No --music option is given, so music is on, which is why InitLines(true) is used below.
TEST_F(E2eTest, TheShowRunsToItsEndWithTheWholeLog) {
  const Rv3Result r = RunRv3(dir.path(), {"--start", "--windowed", "320x240"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_GE(r.log.size(), 6u);
  EXPECT_EQ(r.log[0], "demo init start...");
  EXPECT_EQ(r.log[1], "rv-3 version: v1.00.5b");
  EXPECT_EQ(r.log[2], "global mode: p");
  EXPECT_EQ(r.log[3], "data folder: " + (dir.path() / "data").string());
  EXPECT_EQ(r.log[4], "log file: " + (dir.path() / "debug.txt").string());
  EXPECT_EQ(r.log[5], "looking for gfx adapters");
  std::vector<std::string> expected = {"looking for sceneseq files",
                                       "windowed mode selected",
                                       "clicked start button",
                                       "form init",
                                       "windowed mode: enlarge and re-center window",
                                       "loop mode: off",
                                       "show stats: off",
                                       "init demo start"};
  // After the start-button and option lines come the init lines, and the run must end with the
  // normal-exit line and nothing after it.
  for (const std::string& l : InitLines(true)) expected.push_back(l);
  expected.push_back("end of demo, normal exit");
  EXPECT_THAT(WithoutFallback(LogFrom(r, "looking for sceneseq files")), ElementsAreArray(expected));
}

TEST_F(E2eTest, ALoopingShowStartsOverUntilItIsClosed) {
  // A 150 ms show restarts quickly, so two restarts come well before the 60 s limit in RunRv3.
  WriteSequence(150);
  auto restarts = [](const std::vector<std::string>& log) {
    return std::count(log.begin(), log.end(), "reiniting demo: reset time");
  };
  // Closed (SIGTERM, which SDL delivers as a quit request) after two restarts.
  const Rv3Result r =
      RunRv3(dir.path(), {"--start", "--windowed", "320x240", "--music", "off", "--loop", "--stats"},
             [&](const std::vector<std::string>& log) { return restarts(log) >= 2; });
  ASSERT_EQ(r.status, 0) << r.err;
  // The log is read again after the program exits, and restarts can still happen between the watch
  // firing and SIGTERM arriving, so only a lower bound is checked.
  EXPECT_GE(restarts(r.log), 2);
  const std::vector<std::string> after = LogFrom(r, "start timing");
  // The tail must hold "start timing" plus at least two restarts, and every line after "start
  // timing" must be a restart, so --stats may add nothing else to the log.
  ASSERT_GE(after.size(), 3u);
  for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], "reiniting demo: reset time");
  EXPECT_THAT(r.log, ::testing::Contains("loop mode: on"));
  EXPECT_THAT(r.log, ::testing::Contains("show stats: on"));
}

TEST_F(E2eTest, MissingPresetsAreShownAndTheShowGoesOn) {
  // Removes scene0.txt, scene1.txt and so on up to the first gap, which leaves no preset for the
  // program to find.
  for (int i = 0; fs::exists(dir.path() / ("data/scene" + std::to_string(i) + ".txt")); ++i)
    fs::remove(dir.path() / ("data/scene" + std::to_string(i) + ".txt"));
  const Rv3Result r = RunRv3(dir.path(), {"--start", "--windowed", "320x240", "--music", "off"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A missing preset is reported on standard error, yet the exit status stays 0 and the log ends
  // normally.
  EXPECT_THAT(r.err, HasSubstr("Loading Error: no scene1 presets found! Using default settings\n"));
  EXPECT_THAT(r.log, ::testing::Contains("No presets found: random param settings"));
  EXPECT_EQ(r.log.back(), "end of demo, normal exit");
}

// Describes one way of breaking a fresh data folder, together with the fatal message that breakage
// must produce.
struct StopCase {
  std::string name;
  std::function<void(TempDir&)> breakIt;
  std::string message;  // whole message; for conversion errors its start
  // When prefix is true, message only has to be the start of the logged text, as for the parse
  // errors that continue with a line number and details.
  bool prefix = false;
  // Music is off by default for these cases; MusicNotDecodable passes an empty list so music stays
  // on and its stream is actually opened.
  std::vector<std::string> extraArgs = {"--music", "off"};
  // The start of the cause the log has before the stop, which standard
  // error says first in batch mode; empty for a stop without one.
  std::string cause = "";
};

// Without this, gtest would print the struct as raw bytes; this shows the case name and the
// expected message instead.
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.message) << (c.prefix ? " and more" : "");
}

// Each parameter runs on its own fixture, so breakIt always starts from an intact copy with the
// 300 ms sequence.
class FatalStops : public E2eTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FatalStops, ShowTheMessageAndEndTheLogWithIt) {
  GetParam().breakIt(dir);
  std::vector<std::string> args = {"--start", "--windowed", "320x240"};
  args.insert(args.end(), GetParam().extraArgs.begin(), GetParam().extraArgs.end());
  const Rv3Result r = RunRv3(dir.path(), args);
  EXPECT_EQ(r.status, 1) << r.err;
  ASSERT_FALSE(r.log.empty());
  const std::string last = r.log.back();
  // The last log line must be the fatal one; substr(13) then drops exactly the 13 characters of
  // "FATAL ERROR: ".
  ASSERT_EQ(last.rfind("FATAL ERROR: ", 0), 0u) << last;
  const std::string message = last.substr(13);
  if (GetParam().prefix)
    EXPECT_EQ(message.rfind(GetParam().message, 0), 0u) << message;
  else
    EXPECT_EQ(message, GetParam().message);
  // One message box, on standard error in batch mode, after the cause.
  const std::string box = "Demo fuckup message...: " + message + "\n";
  // Without a cause, standard error holds only the message box line and nothing else.
  if (GetParam().cause.empty()) {
    EXPECT_EQ(r.err, box);
    return;
  }
  ASSERT_GE(r.log.size(), 2u);
  // The cause is the log line just before the fatal one. In batch mode, standard error must carry
  // it first, prefixed with "rv3: ", and then the box line.
  const std::string cause = r.log[r.log.size() - 2];
  EXPECT_EQ(cause.rfind(GetParam().cause, 0), 0u) << cause;
  EXPECT_EQ(r.err, "rv3: " + cause + "\n" + box);
}

// Test names come from StopCase::name, so every name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    BrokenData, FatalStops,
    ::testing::Values(
        StopCase{"NoSequenceFiles",
                 [](TempDir& d) {
                   // Deletes every numbered sequence file up to the first gap.
                   for (int i = 0; fs::exists(d.path() / ("data/sceneseq" + std::to_string(i) + ".txt")); ++i)
                     fs::remove(d.path() / ("data/sceneseq" + std::to_string(i) + ".txt"));
                 },
                 "Loading Error: no sceneseq files found!"},
        StopCase{"NoTextures", [](TempDir& d) { fs::remove(d.path() / "data/texture0.bmp"); },
                 "Loading Error: no textures found!"},
        StopCase{"BadTexture", [](TempDir& d) { d.Write("data/texture2.bmp", "BM but not a picture"); },
                 "Texture(2) Init Error: cannot load texture (data/texture2.bmp)"},
        StopCase{"NoBorders", [](TempDir& d) { fs::remove(d.path() / "data/sceneparamborders.txt"); },
                 "Loading Error: Something's wrong with the scene1 param border file!"},
        StopCase{"ShortBorders", [](TempDir& d) { d.Write("data/sceneparamborders.txt", BordersFile(93)); },
                 "data/sceneparamborders.txt, line ", true},
        StopCase{"PresetNotANumber", [](TempDir& d) { d.Write("data/scene1.txt", PresetWith(2, "0.5")); },
                 "data/scene1.txt, line ", true},
        StopCase{"NoSequenceEntry",
                 [](TempDir& d) {
                   // A sequence file with a valid header but no entries.
                   d.Write("data/sceneseq0.txt", SequenceFile("short show", 300, "8", "data/music.ogg", {}));
                 },
                 "Loading Error: no scene1 presets sequence found!"},
        StopCase{"NegativeDemoLength",
                 [](TempDir& d) {
                   // Written by hand rather than with SequenceFile: the usual CR LF header, but
                   // with -5 where the demo length goes.
                   d.Write("data/sceneseq0.txt",
                           "short show\r\n//\r\n-5\r\n//\r\n8\r\n//\r\ndata/music.ogg\r\n");
                 },
                 "seq file error: no correct demo length setting"},
        StopCase{
            "RatioAboveTen",
            [](TempDir& d) {
              // Ratio "10,5" is used for a ratio that must be rejected as outside 2 to 10.
              d.Write("data/sceneseq0.txt", SequenceFile("s", 300, "10,5", "data/music.ogg", {{0, 0, 300}}));
            },
            "seq file error: ScreenCinemaWidthRatio is not between 2 and 10"},
        StopCase{"NoMusicFile",
                 [](TempDir& d) {
                   d.Write("data/sceneseq0.txt", SequenceFile("s", 300, "8", "data/gone.ogg", {{0, 0, 300}}));
                 },
                 "seq file error: No correct MP3/OGG file",
                 false,
                 {"--music", "off"},
                 "data/sceneseq0.txt, line 8: no music file 'data/gone.ogg' in "},
        StopCase{"SequenceNotANumber",
                 [](TempDir& d) {
                   // An entry whose fifth field is "x" is used for an entry number that does not
                   // convert.
                   d.Write("data/sceneseq0.txt",
                           SequenceFile("s", 300, "8", "data/music.ogg", {{0, 0, 300, "x"}}));
                 },
                 "data/sceneseq0.txt, line ", true},
        StopCase{"TimingNotANumber",
                 [](TempDir& d) {
                   // "soon" stands where the timing file expects a number.
                   d.Write("data/scenetiming0.txt", "// t\r\nsoon\r\na\r\n1\r\n2\r\nend\r\n~\r\n");
                 },
                 "data/scenetiming0.txt, line ", true},
        StopCase{
            "MusicNotDecodable",
            [](TempDir& d) {
              // The file exists but does not decode, so with music on, the sound start fails
              // instead of the file check.
              d.Write("data/noise.ogg", "this is not an ogg file");
              d.Write("data/sceneseq0.txt", SequenceFile("s", 300, "8", "data/noise.ogg", {{0, 0, 300}}));
            },
            "sound init failed! Error: Stream creation failed (in other words: where is my mp3 file "
            "(data/noise.ogg), eh?!)",
            false,
            {}}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(E2eTest, RenderFrameWritesTheWholeBackBufferAsPng) {
  const Rv3Result r = RunRv3(dir.path(), {"--render-frame", "0", "120", "frame.png", "--size", "400x300"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = ReadWhole(dir.path() / "frame.png");
  // 33 bytes is the minimum for a signature plus a whole IHDR chunk: 8 + 4 length + 4 type + 13
  // data + 4 CRC.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // Reads a big-endian 32-bit value; for example, the bytes 00 00 01 90 give 400. Width sits at
  // offset 16 and height at 20, right after the signature, the chunk length and "IHDR".
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), 400u);
  EXPECT_EQ(be32(20), 300u);
  // Its log is its own: debug.txt is left to the sessions.
  EXPECT_FALSE(fs::exists(dir.path() / "debug.txt"));
  // The frame renderer logs to debug-render-frame.txt, and that log stops at "start timing"
  // because only one frame is drawn.
  const std::vector<std::string> log = LogLines(dir.path() / "debug-render-frame.txt");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "start timing");
  EXPECT_THAT(log, ::testing::Contains("no sound initing"));
  EXPECT_THAT(log, ::testing::Contains("r2t texture width: 256, height: 128"));
}

TEST_F(E2eTest, RenderFrameReportsADataErrorOnStandardError) {
  fs::remove(dir.path() / "data/texture0.bmp");
  const Rv3Result r = RunRv3(dir.path(), {"--render-frame", "0", "120", "frame.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("Loading Error: no textures found!"));
  EXPECT_FALSE(fs::exists(dir.path() / "frame.png"));
  // Asking for a sequence number that has no file fails with status 1 too, naming the missing
  // number.
  const Rv3Result missing = RunRv3(dir.path(), {"--render-frame", "7", "120", "frame.png"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.err, HasSubstr("no sequence file 7"));
}

TEST_F(E2eTest, WithoutVideoTheShowAndTheFrameRendererStopAlike) {
  const std::string line = "rv3: cannot start the video system: ";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--start", "--windowed", "320x240"}, {"--render-frame", "0", "120", "frame.png"}}) {
    // The env pair replaces the offscreen driver RunRv3 sets, so SDL's video start fails for both
    // commands.
    const Rv3Result r = RunRv3(dir.path(), args, {}, {{"SDL_VIDEODRIVER", "no-such-driver"}});
    EXPECT_EQ(r.status, 1) << args[0];
    // One line: the text and SDL's reason.
    EXPECT_EQ(r.err.substr(0, line.size()), line) << args[0];
    // Requiring more than the prefix plus a newline ensures SDL's reason is not empty.
    EXPECT_GT(r.err.size(), line.size() + 1) << args[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The video check comes before any log is written, so neither command leaves log lines.
    EXPECT_TRUE(r.log.empty()) << args[0];
  }
  EXPECT_FALSE(fs::exists(dir.path() / "frame.png"));
}

TEST_F(E2eTest, VersionNamesTheProgramAndItsLibraries) {
  const Rv3Result r = RunRv3(dir.path(), {"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, ::testing::StartsWith("rv3 1.00.5b\n"));
  for (const char* library : {"SDL 2.", "Dear ImGui 1.", "libsndfile-1.", "libpng 1.", "fontconfig 2.",
                              "libepoxy 1.", "libavformat ", "libavcodec ", "libswscale ", "libswresample "})
    EXPECT_THAT(r.out, HasSubstr(library));
  // --version writes no log.
  EXPECT_FALSE(fs::exists(dir.path() / "debug.txt"));
}

TEST_F(E2eTest, DataFolderTakesThePlaceOfTheWorkingFolder) {
  TempDir elsewhere;
  const Rv3Result r =
      RunRv3(elsewhere.path(), {"--render-frame", "0", "120", "frame.png", "--data", dir.path().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(elsewhere.path() / "frame.png"));  // named from where rv3 started
  EXPECT_FALSE(fs::exists(elsewhere.path() / "debug-render-frame.txt"));
  const std::vector<std::string> log = LogLines(dir.path() / "debug-render-frame.txt");
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[3], "data folder: " + (dir.path() / "data").string());
  EXPECT_EQ(log[4], "log file: " + (dir.path() / "debug-render-frame.txt").string());
  EXPECT_EQ(log.back(), "start timing");

  const Rv3Result missing = RunRv3(elsewhere.path(), {"--data", "no-such-folder", "--start"});
  // A --data folder that does not exist is an argument error, status 2, unlike the data errors,
  // which return 1.
  EXPECT_EQ(missing.status, 2);
  EXPECT_THAT(missing.err, HasSubstr("no-such-folder"));
}

TEST_F(E2eTest, HelpAndBadOptions) {
  const Rv3Result help = RunRv3(dir.path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("--render-frame N T FILE.png [--size WxH] [--bits 16|32]"));
  EXPECT_THAT(help.out, HasSubstr("--dump-frame N T"));
  // Unknown options and unoffered window sizes are also argument errors, with status 2.
  const Rv3Result bad = RunRv3(dir.path(), {"--fast"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_THAT(bad.err, HasSubstr("unknown option: --fast"));
  const Rv3Result notOffered = RunRv3(dir.path(), {"--start", "--windowed", "333x222"});
  EXPECT_EQ(notOffered.status, 2);
  EXPECT_THAT(notOffered.err, HasSubstr("window size 333x222 is not offered"));
}

TEST_F(E2eTest, ARunningTimePastTheShowsEndIsAnErrorAndWritesNothing) {
  // The show lasts 300 ms; its last frame is drawn at 300.
  const Rv3Result last = RunRv3(dir.path(), {"--render-frame", "0", "300", "last.png", "--size", "64x48"});
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_TRUE(fs::exists(dir.path() / "last.png"));

  const std::string message =
      "rv3: running time 301 ms is past the end of show 0 (data/sceneseq0.txt), which lasts 300 ms\n";
  const Rv3Result past = RunRv3(dir.path(), {"--render-frame", "0", "301", "past.png", "--size", "64x48"});
  EXPECT_EQ(past.status, 1);
  EXPECT_EQ(past.err, message);
  EXPECT_FALSE(fs::exists(dir.path() / "past.png"));

  // --dump-frame uses the same bound and message, and prints nothing to standard output when it
  // refuses.
  const Rv3Result dump = RunRv3(dir.path(), {"--dump-frame", "0", "301"});
  EXPECT_EQ(dump.status, 1);
  EXPECT_EQ(dump.err, message);
  EXPECT_EQ(dump.out, "");
  EXPECT_EQ(RunRv3(dir.path(), {"--dump-frame", "0", "300"}).status, 0);
}

TEST_F(E2eTest, CtrlCEndsTheShowInOrderWithStatus130) {
  // A 60 s show is still running when the watch sees "start timing" and sends the signal.
  WriteSequence(60000);
  auto started = [](const std::vector<std::string>& log) {
    return std::find(log.begin(), log.end(), "start timing") != log.end();
  };
  const std::vector<std::string> args = {"--start", "--windowed", "320x240", "--music", "off"};
  const Rv3Result interrupted = RunRv3(dir.path(), args, started, {}, SIGINT);
  // SIGINT must end the run with 130, which is 128 plus signal number 2, with no fatal line and
  // nothing on standard error.
  EXPECT_EQ(interrupted.status, 130) << interrupted.err;
  EXPECT_EQ(interrupted.err, "");
  EXPECT_EQ(interrupted.log.back().rfind("FATAL", 0), std::string::npos);
  // Closing the window (SIGTERM, as a window manager's close) is a normal end.
  fs::remove(dir.path() / "debug.txt");  // the watch must not read the last run's log
  EXPECT_EQ(RunRv3(dir.path(), args, started).status, 0);
}

TEST_F(E2eTest, TwoShowsOnOneFolderEachWriteAWholeLogOfTheirOwn) {
  WriteSequence(60000);
  auto started = [](const std::vector<std::string>& log) {
    return std::find(log.begin(), log.end(), "start timing") != log.end();
  };
  const std::vector<std::string> args = {"--start", "--windowed", "320x240", "--music", "off"};
  std::atomic<bool> secondEnded{false};
  Rv3Result first;
  // The first show runs on its own thread. Its watch stops it only after the second run has ended
  // and its own log shows it started, so the two runs overlap.
  std::thread firstRun([&] {
    first = RunRv3(dir.path(), args,
                   [&](const std::vector<std::string>& log) { return secondEnded && started(log); });
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits up to 30 s for the first show to reach "start timing" before starting the second.
  while (!started(LogLines(dir.path() / "debug.txt")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The second show plays the same folder from a folder of its own, which
  // keeps the two runs' standard output apart.
  fs::create_directory(dir.path() / "second");
  // The second run starts in dir/second and uses --data .. to point at the same folder; its log is
  // expected as debug-2.txt because debug.txt is in use.
  std::vector<std::string> secondArgs = {"--data", ".."};
  secondArgs.insert(secondArgs.end(), args.begin(), args.end());
  const auto secondStart = std::chrono::steady_clock::now();
  // The second run is closed once its own log shows "start timing", or after 10 s so a run that
  // never starts cannot hang the test.
  const Rv3Result second = RunRv3(dir.path() / "second", secondArgs, [&](const std::vector<std::string>&) {
    return started(LogLines(dir.path() / "debug-2.txt")) ||
           std::chrono::steady_clock::now() - secondStart > std::chrono::seconds(10);
  });
  // The atomic flag is read by the first run's watch on the other thread.
  secondEnded = true;
  firstRun.join();
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(second.status, 0) << second.err;
  const std::vector<std::pair<fs::path, std::vector<std::string>>> logs = {
      {dir.path() / "debug.txt", first.log},
      {dir.path() / "debug-2.txt", LogLines(dir.path() / "debug-2.txt")}};
  for (const auto& [file, log] : logs) {
    SCOPED_TRACE(file.string());
    // A NUL byte would show the two runs had written over the same file. Each log must begin once,
    // start timing once and name its own file.
    EXPECT_EQ(ReadWhole(file).find('\0'), std::string::npos);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "demo init start...");
    EXPECT_EQ(std::count(log.begin(), log.end(), "demo init start..."), 1);
    EXPECT_THAT(log, ::testing::Contains("log file: " + file.string()));
    EXPECT_EQ(std::count(log.begin(), log.end(), "start timing"), 1);
  }
}

TEST_F(E2eTest, WithoutADataFolderTheMessageSaysWhereRv3Looked) {
  fs::remove_all(dir.path() / "data");
  // With no arguments and no data folder, the message must name the canonical folder rv3 looked
  // in.
  const Rv3Result r = RunRv3(dir.path(), {});
  EXPECT_EQ(r.status, 1);
  const std::string message = "Loading Error: no sceneseq files found! There is no data folder in " +
                              fs::canonical(dir.path()).string() +
                              ". Start rv3 in the folder that holds the show's data folder (with "
                              "data/sceneseq0.txt), or name that folder with --data DIR.";
  EXPECT_EQ(r.err, "Demo fuckup message...: " + message + "\n");
  EXPECT_EQ(r.log.back(), "FATAL ERROR: " + message);
}

TEST_F(E2eTest, TweakModeAfterOtherOptionsIsRefused) {
  // -d given after another option is refused with status 2 before any log is written.
  const Rv3Result r = RunRv3(dir.path(), {"--start", "-d"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "rv3: -d (tweak mode) must be the first argument (see rv3 --help)\n");
  EXPECT_TRUE(r.log.empty());
}

TEST_F(E2eTest, WithoutAudioOutputTheShowPlaysSilentUnlessMusicIsAskedFor) {
  const std::vector<std::pair<std::string, std::string>> noAudio = {{"SDL_AUDIODRIVER", "no-such-driver"}};
  const Rv3Result r = RunRv3(dir.path(), {"--start", "--windowed", "320x240"}, {}, noAudio);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto why = std::find_if(r.log.begin(), r.log.end(), [](const std::string& l) {
    return l.rfind("no audio output (no audio driver starts: ", 0) == 0;
  });
  ASSERT_NE(why, r.log.end());
  // The reason line has to end with "): music off", which is exactly its last 12 characters, and
  // the show still ends normally.
  EXPECT_EQ(why->substr(why->size() - 12), "): music off");
  EXPECT_THAT(r.log, ::testing::Contains("no sound initing"));
  EXPECT_EQ(r.log.back(), "end of demo, normal exit");

  const Rv3Result asked =
      RunRv3(dir.path(), {"--start", "--windowed", "320x240", "--music", "on"}, {}, noAudio);
  EXPECT_EQ(asked.status, 1);
  const std::string stop =
      "sound init failed! Error: bass init failed (No soundcard? Other sound applications running? Fucked up "
      "soundcard drivers?)";
  EXPECT_EQ(asked.log.back(), "FATAL ERROR: " + stop);
  EXPECT_EQ(asked.err, "Demo fuckup message...: " + stop + "\n");
}

}  // namespace
}  // namespace rv3::testing
