// The author commands beside a running session and on their own: a session's
// log survives every author command run on its folder, numbers that point at
// nothing and the causes of a stop are named, and on a machine without a
// display the commands print nothing but their own output and messages.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "scene/data_file_names.h"
#include "support/rv3_process.h"
#include "support/show_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Linear search for an exact, whole-line match, so a line that only contains the text does not
// count.
bool Has(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// The bundled data with a short first sequence.
class AuthorCommandsTest : public ::testing::Test {
 protected:
  // Each test works on its own temporary copy of the bundled data, so rewriting sceneseq0.txt here
  // never touches the source tree.
  AuthorCommandsTest() {
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
    WriteSequence({{0, 0, 300}, {1, 50, 300, "0,5"}});
  }
  // Overwrites only the first sequence file. The music name defaults to the bundled
  // data/music.ogg, so a test that passes another name controls what the sequence's music line
  // points to.
  void WriteSequence(const std::vector<SeqLine>& entries, const std::string& music = "data/music.ogg") {
    dir.Write("data/sceneseq0.txt", SequenceFile("short show", 300, "8", music, entries));
  }
  // The folder that every run in these tests uses as its working or data folder.
  TempDir dir;
};

TEST_F(AuthorCommandsTest, ASessionsLogKeepsEveryLineWhileAuthorCommandsRunOnItsFolder) {
  // Read by the session's callback on another thread, so it must be atomic; it turns true only
  // once every author command has returned.
  std::atomic<bool> authorsDone = false;
  Rv3Result session;
  // The session runs on its own thread because RunRv3 returns only when the program ends, and the
  // author commands must run while it is still playing.
  std::thread play([&] {
    session = RunRv3(dir.path(), {"--start", "--loop", "--windowed", "320x240", "--music", "off"},
                     [&](const std::vector<std::string>&) { return authorsDone.load(); });
  });
  // Polls every 20 ms, up to 1500 times (30 s), until the session's log shows 'start timing'. On a
  // timeout the loop just falls through, and the ASSERT after the join reports it.
  for (int i = 0; i < 1500 && !Has(LogLines(dir.path() / "debug.txt"), "start timing"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The log as it stood before any author command ran, compared later with the session's full log
  // to show that no line was lost or overwritten.
  const std::vector<std::string> before = LogLines(dir.path() / "debug.txt");

  // The commands run from a different working folder and reach the show only through --data.
  TempDir elsewhere;
  const std::string data = dir.path().string();
  const std::vector<std::vector<std::string>> commands = {
      {"--dump-frame", "0", "100", "--data", data},
      {"--render-frame", "0", "100", "frame.png", "--size", "64x48", "--data", data},
      {"--export", "0", "show.mp4", "--size", "64x48", "--fps", "10", "--to", "300", "--data", data}};
  // Each command must succeed on its own, and the failure message names the failing command by its
  // first argument.
  for (const std::vector<std::string>& args : commands) {
    const Rv3Result r = RunRv3(elsewhere.path(), args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
  }
  // Set only after all three commands have returned, so the session keeps playing for the whole
  // time they run.
  authorsDone = true;
  // Joined before any ASSERT: a failing ASSERT returns from the test, and destroying a
  // still-joinable std::thread calls std::terminate.
  play.join();

  // Checked after the join; 'before' holds 'start timing' only if the polling loop saw it.
  ASSERT_TRUE(Has(before, "start timing")) << "the session did not start: " << session.err;
  const std::string whole = ReadWhole(dir.path() / "debug.txt");
  // The raw file is read whole, so a NUL byte anywhere is found however the lines are split.
  EXPECT_EQ(whole.find('\0'), std::string::npos) << "NUL bytes in the session's log";
  // Every line the session had written before is still there, in order, and
  // it went on writing after the author commands.
  ASSERT_GE(session.log.size(), before.size());
  // before must be a prefix of session.log, with the same lines in the same order from the first
  // one. The size is asserted first, so this never reads past the end of session.log.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), session.log.begin()));
  // The first line must still be the session's opening line, so no author command wrote at the
  // start of debug.txt.
  EXPECT_EQ(session.log.front(), "demo init start...");
  EXPECT_THAT(session.log, Contains("global mode: p"));
  EXPECT_THAT(session.log, Contains("reiniting demo: reset time"));
  // The commands kept their own logs beside it.
  EXPECT_THAT(LogLines(dir.path() / "debug-render-frame.txt"), Contains("start timing"));
  EXPECT_THAT(LogLines(dir.path() / "debug-export.txt"), Contains("start timing"));
}

TEST_F(AuthorCommandsTest, WithoutADisplayTheyPrintOnlyTheirOwnOutputAndMessages) {
  // As on a server: no display, no runtime folder, no video driver asked for.
  const std::vector<std::pair<std::string, std::string>> headless = {
      {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  // No callback is passed, and the headless list goes in as the child's environment.
  const Rv3Result dump = RunRv3(dir.path(), {"--dump-frame", "0", "100"}, {}, headless);
  EXPECT_EQ(dump.status, 0) << dump.err;
  // Standard error must be empty, so any message from a display or audio library would fail here.
  EXPECT_EQ(dump.err, "");
  // --dump-frame writes its report to standard output, starting with the entry it describes.
  EXPECT_THAT(dump.out, StartsWith("entry 0"));
  const Rv3Result render =
      RunRv3(dir.path(), {"--render-frame", "0", "100", "f.png", "--size", "64x48"}, {}, headless);
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_EQ(render.err, "");
  // The picture lands in dir because that is the working folder and no --data is given.
  EXPECT_TRUE(fs::exists(dir.path() / "f.png"));
  const Rv3Result exported = RunRv3(
      dir.path(), {"--export", "0", "s.mp4", "--size", "64x48", "--fps", "10", "--to", "200"}, {}, headless);
  EXPECT_EQ(exported.status, 0) << exported.err;
  // Export reports progress and a summary on standard error. Instead of requiring it to be empty,
  // each line is checked to come from rv3 itself.
  std::istringstream lines(exported.err);
  for (std::string line; std::getline(lines, line);) EXPECT_THAT(line, StartsWith("rv3: ")) << exported.err;
  // At --fps 10 and --to 200, frames fall at 0 and 100 ms, because the range end is not a frame;
  // that makes two frames.
  EXPECT_THAT(exported.err, HasSubstr("rv3: exported 2 frames"));
}

TEST_F(AuthorCommandsTest, ANumberThatPointsAtNothingIsNamedOnceInTheLogAndOnStandardError) {
  // Entry 99 names a preset past the bundled ones, while the first entry keeps the show drawable.
  WriteSequence({{0, 0, 300}, {99, 0, 300}});
  int last = 0;  // the bundled show's last preset
  while (fs::exists(dir.path() / PresetFileName(last + 1))) ++last;
  // The expected text pins the file, the line, the valid range and the preset drawn instead.
  const std::string warning =
      "warning: data/sceneseq0.txt, line 19: preset 99 does not exist (presets 0 to " + std::to_string(last) +
      "); preset 0 is drawn";
  const Rv3Result dump = RunRv3(dir.path(), {"--dump-frame", "0", "100"});
  EXPECT_EQ(dump.status, 0);
  // Exactly one line on standard error, prefixed with 'rv3: '.
  EXPECT_EQ(dump.err, "rv3: " + warning + "\n");
  const Rv3Result render = RunRv3(dir.path(), {"--render-frame", "0", "100", "f.png", "--size", "64x48"});
  EXPECT_EQ(render.status, 0);
  EXPECT_EQ(render.err, "rv3: " + warning + "\n");
  const Rv3Result show = RunRv3(dir.path(), {"--start", "--windowed", "320x240", "--music", "off"});
  EXPECT_EQ(show.status, 0) << show.err;
  // Counted as a whole log line: the warning appears exactly once in the session.
  EXPECT_EQ(std::count(show.log.begin(), show.log.end(), warning), 1);
  EXPECT_EQ(show.err, "");  // a session's notices are in its log
}

TEST_F(AuthorCommandsTest, TheLogLineBeforeAStopNamesItsCause) {
  // The expected message quotes the folder's canonical path, so the temporary path is resolved the
  // same way here.
  const std::string folder = fs::canonical(dir.path()).string();
  // A music name with no file behind it must stop the session while it loads.
  WriteSequence({{0, 0, 300}}, "data/gone.ogg");
  const Rv3Result music = RunRv3(dir.path(), {"--start", "--windowed", "320x240", "--music", "off"});
  EXPECT_EQ(music.status, 1);
  ASSERT_GE(music.log.size(), 2u);
  // The fatal line comes last. The line just before it names the sequence line, the missing music
  // and the folder that music names are resolved from.
  EXPECT_EQ(music.log.back(), "FATAL ERROR: seq file error: No correct MP3/OGG file");
  EXPECT_EQ(music.log[music.log.size() - 2], "data/sceneseq0.txt, line 8: no music file 'data/gone.ogg' in " +
                                                 folder +
                                                 " (music names start from the folder that holds data/)");

  // The music is restored so that the texture is the only fault in the second run.
  WriteSequence({{0, 0, 300}});
  // Five bytes that are not a bitmap, in place of a bundled texture.
  dir.Write("data/texture2.bmp", "hello");
  const Rv3Result texture = RunRv3(dir.path(), {"--start", "--windowed", "320x240", "--music", "off"});
  EXPECT_EQ(texture.status, 1);
  ASSERT_GE(texture.log.size(), 2u);
  EXPECT_EQ(texture.log.back(),
            "FATAL ERROR: Texture(2) Init Error: cannot load texture (data/texture2.bmp)");
  EXPECT_EQ(texture.log[texture.log.size() - 2],
            "data/texture2.bmp: not a BMP file: it does not begin with BM");
  // An author command says both on standard error.
  const Rv3Result render = RunRv3(dir.path(), {"--render-frame", "0", "100", "f.png"});
  // The stop makes the command exit with status 1, and both the detail and the fatal message reach
  // standard error, in that order.
  EXPECT_EQ(render.status, 1);
  EXPECT_EQ(render.err,
            "rv3: data/texture2.bmp: not a BMP file: it does not begin with BM\n"
            "Demo fuckup message...: Texture(2) Init Error: cannot load texture (data/texture2.bmp)\n");
}

}  // namespace
}  // namespace rv3::testing
