// The show's reactions on the recording device: the side files read with the
// show, the music analysed only when a reaction exists, the clear colour
// following the bass at a pulse and between pulses, broken side files and
// missing or silent music named once while the rest of the show draws.
#include <gmock/gmock.h>
#include <sndfile.h>

#include <cmath>

#include "support/bass_pulses.h"
#include "support/show_fixture.h"
#include "support/sound_files.h"

namespace rv3::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

constexpr int kRate = kBassPulseRate;
constexpr double kPulseMs = kBassPulseEveryMs;

// A reaction block of the side file, in the data files' style.
std::string ReactionBlock(const std::string& label, const std::string& source, const std::string& amount) {
  return Lines({label, source, amount, "0", "0", "-----"});
}

class ShowReactionsTest : public ShowTest {
 protected:
  ShowReactionsTest() {
    dir.Write("data/sceneseq0.txt",
              SequenceFile("test show", 5000, "8", "data/music.wav", {{0, 0, 5000}, {1, 0, 5000}}));
  }
  void WriteMusic(const std::vector<float>& mono) {
    ASSERT_TRUE(
        WriteSoundFile(dir.path() / "data/music.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRate, 1, mono));
  }
  void Run() {
    Create();
    Start();
    start = form.Clock.startTime;
  }
  // The clear colours of the two entries in the frame at running time `ms`.
  std::vector<uint32_t> ClearColoursAt(uint32_t ms) {
    recorder->ClearCalls();
    host.ticks = start + ms;
    form.MainLoopIdle();
    std::vector<uint32_t> colours;
    const auto clears = recorder->CallsNamed("Clear");
    for (size_t i = 1; i < clears.size(); ++i) colours.push_back(static_cast<uint32_t>(clears[i].args[2]));
    return colours;
  }
  static int Red(uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
  size_t LogLinesWith(const std::string& text) const {
    size_t n = 0;
    for (const std::string& l : Log()) n += l.find(text) != std::string::npos;
    return n;
  }
  uint32_t start = 0;
};

TEST_F(ShowReactionsTest, EachEntryFollowsItsOwnPresetsReactionToTheBass) {
  WriteMusic(BassPulses());
  dir.Write("data/scene0.react.txt",
            "// reactions of preset 0\r\n" + ReactionBlock("byte param 0", "bass", "10,0"));
  Run();
  for (int pulse = 1; pulse < 6; ++pulse) {
    const auto at = static_cast<uint32_t>(pulse * kPulseMs);
    const std::vector<uint32_t> onPulse = ClearColoursAt(at + 50);
    const std::vector<uint32_t> between = ClearColoursAt(at + 450);
    ASSERT_EQ(onPulse.size(), 2u);
    ASSERT_EQ(between.size(), 2u);
    EXPECT_GE(Red(onPulse[0]), 8) << "pulse " << pulse;  // near its loudest: near the upper border, 10
    EXPECT_LE(Red(between[0]), 1) << "pulse " << pulse;  // the bass has died away
    EXPECT_EQ(Red(onPulse[1]), 0) << "preset 1 has no reactions";
    EXPECT_EQ(Red(between[1]), 0);
  }
  EXPECT_EQ(LogLinesWith("music analysed for the reactions"), 1u);
}

TEST_F(ShowReactionsTest, WithoutSideFilesTheMusicIsNotEvenAnalysed) {
  // Not music at all: an analysis would say so in the log.
  dir.Write("data/music.wav", "not really music");
  Run();
  EXPECT_EQ(ClearColoursAt(50), ClearColoursAt(450));
  EXPECT_FALSE(form.Reactions.Any());
  EXPECT_EQ(LogLinesWith("reactions"), 0u);
  EXPECT_EQ(LogLinesWith("music"), LogLinesWith("mp3/Oggfilename"));
}

TEST_F(ShowReactionsTest, ABrokenSideFileIsNamedAndTheOtherPresetsStillFollow) {
  WriteMusic(BassPulses());
  dir.Write("data/scene0.react.txt", ReactionBlock("byte param 0", "bass", "10,0"));
  dir.Write("data/scene1.react.txt",
            "// reactions of preset 1\r\n" + ReactionBlock("byte param 0", "treble", "10,0"));
  Run();
  EXPECT_TRUE(form.IdleHandlerInstalled);
  EXPECT_THAT(Log(), Contains(AllOf(HasSubstr("reactions not used"), HasSubstr("data/scene1.react.txt"),
                                    HasSubstr("line 3"), HasSubstr("treble"))));
  const std::vector<uint32_t> onPulse = ClearColoursAt(1050);
  ASSERT_EQ(onPulse.size(), 2u);
  EXPECT_GE(Red(onPulse[0]), 8);
  EXPECT_EQ(Red(onPulse[1]), 0);
}

// In tweak mode the music comes from the tweak session's worker; here it is
// handed over by hand: the bass at its loudest from 1000 ms on.
TEST_F(ShowReactionsTest, InTweakModeTheWorkingPresetFollowsThePresetItWasLoadedFrom) {
  dir.Write("data/music.wav", "not really music");
  dir.Write("data/scene1.react.txt", ReactionBlock("byte param 0", "bass", "10,0"));
  form.FormCreate({"-d"});
  start = form.Clock.startTime;
  beats::MusicBands bands;
  bands.HopMs = 100.0;
  bands.Frames.resize(20);
  for (size_t k = 10; k < 20; ++k) bands.Frames[k].Level[0] = bands.Frames[k].Loudness = 1.0f;
  form.Reactions.SetMusic(bands, {});
  struct Case {
    int source;
    uint32_t ms;
    int red;
  };
  for (const Case c : {Case{0, 1500, 0}, Case{1, 500, 0}, Case{1, 1500, 10}}) {
    form.View.WorkingPresetSource = c.source;
    const std::vector<uint32_t> colours = ClearColoursAt(c.ms);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(Red(colours[0]), c.red) << "loaded from preset " << c.source << ", at " << c.ms << " ms";
  }
}

struct RestCase {
  const char* name;
  bool silent;  // a silent file; otherwise none at all
  const char* logged;
};

class ReactionsAtRest : public ShowReactionsTest, public ::testing::WithParamInterface<RestCase> {};

// The preset's value lies above its border: resting reactions leave it as
// evaluated, without holding it within the border.
TEST_P(ReactionsAtRest, ReactionsRestAtTheEvaluatedValueAndTheMusicIsNamedOnce) {
  if (GetParam().silent) WriteMusic(std::vector<float>(kRate * 6, 0.0f));
  dir.Write("data/scene0.txt", PresetWith(0, "20"));
  dir.Write("data/scene0.react.txt", ReactionBlock("byte param 0", "bass", "-10,0"));
  if (!GetParam().silent) {
    dir.Write("data/music.wav", "not really music");
  }
  Run();
  for (uint32_t ms : {50u, 450u, 1050u}) {
    const std::vector<uint32_t> colours = ClearColoursAt(ms);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(Red(colours[0]), 20) << ms << " ms";
  }
  EXPECT_EQ(LogLinesWith(std::string("reactions rest at their values: the music file data/music.wav ") +
                         GetParam().logged),
            1u);
}

INSTANTIATE_TEST_SUITE_P(Music, ReactionsAtRest,
                         ::testing::Values(RestCase{"Silent", true, "is silent"},
                                           RestCase{"Unreadable", false, "could not be read"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rv3::testing
