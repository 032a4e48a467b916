// InitMusic against a sound library that records its calls: the order of the
// calls, the device flags, the window handed over, and each failure's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/form1.h"
#include "support/fake_host.h"

namespace rv3 {
namespace {

using testing::FakeHost;
using testing::FakeSound;

// Also notes the arguments the plain fake leaves out.
class WatchingSound : public FakeSound {
 public:
  // Notes the window before delegating, so the fake's call log and return value stay exactly as
  // the base class produces them; InitGetsTheForegroundWindow compares this pointer with the
  // host's foreground window.
  bool BASS_Init(int device, uint32_t freq, uint32_t flags, void* window) override {
    initWindow = window;
    return FakeSound::BASS_Init(device, freq, flags, window);
  }
  sound::HSTREAM BASS_StreamCreateFile(bool fromMemory, const char* file, uint32_t offset, uint32_t length,
                                       uint32_t flags) override {
    // Packs the four numeric arguments into one vector, the bool as 1 or 0, so a single comparison
    // checks them all; each call overwrites the last, so only the most recent creation is kept.
    createArgs = {fromMemory ? 1u : 0u, offset, length, flags};
    return FakeSound::BASS_StreamCreateFile(fromMemory, file, offset, length, flags);
  }
  bool BASS_StreamPreBuf(sound::HSTREAM s) override {
    // Pre-buffering and playing push onto the same list, so a successful run expects the created
    // handle twice, pre-buffer first.
    streamArgs.push_back(s);
    return FakeSound::BASS_StreamPreBuf(s);
  }
  bool BASS_StreamPlay(sound::HSTREAM s, bool flush, uint32_t flags) override {
    streamArgs.push_back(s);
    playFlags = flags;
    return FakeSound::BASS_StreamPlay(s, flush, flags);
  }

  void* initWindow = nullptr;
  std::vector<uint32_t> createArgs;
  std::vector<sound::HSTREAM> streamArgs;
  // Starts at 99 rather than 0, so a test expecting 0 can tell a play call with no flags from no
  // play call at all.
  uint32_t playFlags = 99;
};

class WatchingHost : public FakeHost {
 public:
  // Hands out the watching fake in place of the base host's library, so a TForm1 built on this
  // host makes its sound calls on it.
  sound::SoundLibrary& Sound() override { return watching; }
  WatchingSound watching;
};

class InitMusicTest : public ::testing::Test {
 protected:
  InitMusicTest() { form.Show.MusicFileName = "data/music.ogg"; }
  WatchingHost host;
  // Declared after host, so host is constructed first; members initialise in declaration order and
  // the form is given host.
  TForm1 form{host};
  WatchingSound& sound = host.watching;
};

TEST_F(InitMusicTest, SuccessCallsTheLibraryInOrderAndKeepsTheStream) {
  // A nonzero handle, so the test can see that the form keeps exactly the handle the library
  // returned.
  sound.stream = 0x2A;
  EXPECT_EQ(form.InitMusic(), "");
  const std::vector<std::string> expected = {
      "BASS_GetVersion",        "BASS_SetBufferLength " + std::to_string(3.0f),
      "BASS_Init -1 44100 128", "BASS_StreamCreateFile data/music.ogg",
      "BASS_StreamPreBuf",      "BASS_Start",
      "BASS_StreamPlay flush"};
  EXPECT_EQ(sound.calls, expected);
  EXPECT_EQ(sound.updates, 0);
  EXPECT_EQ(form.MusicStream, 0x2Au);
  // A whole file from its start, no flags; the same handle is pre-buffered and played.
  EXPECT_EQ(sound.createArgs, (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(sound.streamArgs, (std::vector<sound::HSTREAM>{0x2A, 0x2A}));
  EXPECT_EQ(sound.playFlags, 0u);
}

TEST_F(InitMusicTest, InitGetsTheForegroundWindow) {
  ASSERT_EQ(form.InitMusic(), "");
  EXPECT_EQ(sound.initWindow, host.ForegroundWindow());
  EXPECT_NE(sound.initWindow, nullptr);
}

TEST_F(InitMusicTest, LeaveVolumeAddsItsFlag) {
  struct Case {
    bool leavevol;
    const char* init;
  };
  // Unchecked gives flags 128 and checked gives 160, so the leave-volume box adds 32; index 2 is
  // the Init call, after the version query and the buffer length.
  for (const Case& c : {Case{false, "BASS_Init -1 44100 128"}, Case{true, "BASS_Init -1 44100 160"}}) {
    // A fresh host and form for each case, so calls and form state never carry over from the
    // previous case.
    WatchingHost h;
    TForm1 f{h};
    f.Show.MusicFileName = "m.ogg";
    f.Controls.leavevol.Checked = c.leavevol;
    ASSERT_EQ(f.InitMusic(), "");
    ASSERT_GE(h.watching.calls.size(), 3u);
    EXPECT_EQ(h.watching.calls[2], c.init) << "leavevol " << c.leavevol;
  }
}

TEST_F(InitMusicTest, VersionsBelowOnePointEightAreRefused) {
  struct Case {
    uint32_t version;
    bool accepted;
  };
  // The cases pack the minor number in the high 16 bits and the major in the low 16 bits, so
  // 0x00080001 reads as 1.8; the 0.9 and 2.0 cases fail if the check compares the packed values
  // directly.
  const Case cases[] = {
      {0x00070001, false},  // 1.7
      {0x00000001, false},  // 1.0
      {0x00080000, false},  // 0.8
      {0x00090000, false},  // 0.9: above 1.8 as a plain number, still older
      {0x00080001, true},   // 1.8
      {0x000A0001, true},   // 1.10
      {0x00000002, true},   // 2.0: below 1.8 as a plain number, still newer
      {0x00070002, true},   // 2.7
  };
  for (const Case& c : cases) {
    WatchingHost h;
    TForm1 f{h};
    // Only the version differs from the fake's defaults, so each accepted version has to get
    // through the whole sequence with an empty result.
    h.watching.version = c.version;
    const std::string result = f.InitMusic();
    if (c.accepted) {
      EXPECT_EQ(result, "") << std::hex << c.version;
    } else {
      EXPECT_EQ(result, "wrong version of bass.dll found (v1.8 or better required)") << std::hex << c.version;
      // Nothing after the version query.
      EXPECT_EQ(h.watching.calls, std::vector<std::string>{"BASS_GetVersion"});
      EXPECT_EQ(f.MusicStream, 0u);
    }
  }
}

TEST_F(InitMusicTest, EachFailureHasItsTextAndStopsTheSequence) {
  struct Case {
    const char* name;
    void (*breakIt)(WatchingSound&);
    std::string text;
    std::string lastCall;
  };
  // Each case breaks one step and expects that step to be the last call logged, so no later step
  // runs; only the stream failure's text names the music file.
  const Case cases[] = {
      {"init", [](WatchingSound& s) { s.initOk = false; },
       "bass init failed (No soundcard? Other sound applications running? Fucked up soundcard drivers?)",
       "BASS_Init -1 44100 128"},
      {"stream", [](WatchingSound& s) { s.stream = 0; },
       "Stream creation failed (in other words: where is my mp3 file (data/music.ogg), eh?!)",
       "BASS_StreamCreateFile data/music.ogg"},
      {"start", [](WatchingSound& s) { s.startOk = false; }, "not possible to start digital output",
       "BASS_Start"},
      {"play", [](WatchingSound& s) { s.playOk = false; }, "Could not play audio stream",
       "BASS_StreamPlay flush"},
  };
  for (const Case& c : cases) {
    WatchingHost h;
    TForm1 f{h};
    f.Show.MusicFileName = "data/music.ogg";
    c.breakIt(h.watching);
    EXPECT_EQ(f.InitMusic(), c.text) << c.name;
    // Asserted first, because back() on an empty vector is undefined.
    ASSERT_FALSE(h.watching.calls.empty());
    EXPECT_EQ(h.watching.calls.back(), c.lastCall) << c.name;
  }
}

TEST_F(InitMusicTest, StreamFailureNamesTheFileAsGiven) {
  // Spaces and a different extension come back in the text exactly as given, with nothing added
  // around the name.
  form.Show.MusicFileName = "data/some song.mp3";
  sound.stream = 0;
  EXPECT_EQ(form.InitMusic(),
            "Stream creation failed (in other words: where is my mp3 file (data/some song.mp3), eh?!)");
}

}  // namespace
}  // namespace rv3
