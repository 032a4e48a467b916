// The show's own data files in data/: they load without an error, the
// borders carry the tag of each index's evaluator, the presets are written
// exactly as the writer writes them, the sequences use what they should, and
// only the presets of the show that follows the music have reactions.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/errors.h"
#include "core/param_model.h"
#include "render/build_frame.h"
#include "render/entry_time.h"
#include "render/scene_frame_fields.h"
#include "scene/preset_file.h"
#include "scene/reactions_file.h"
#include "scene/texture_set.h"
#include "support/log_file.h"
#include "support/scene_data.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;

// The source tree's data folder, only read: each test works on copies in its own folder.
const fs::path kData = fs::path(RV3_SOURCE_DIR) / "data";

// A working folder holding a copy of data/*.txt, the texture files and a
// stand-in for the music file.
struct BundledData : testing::EngineInTempDir {
  BundledData() {
    // .txt and .bmp files are copied byte for byte; an .ogg is written with placeholder bytes, so
    // its name exists without its contents; any other file is left out.
    for (const auto& entry : fs::directory_iterator(kData)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".txt" || ext == ".bmp") {
        dir.Write("data/" + entry.path().filename().string(), testing::ReadWhole(entry.path()));
      } else if (ext == ".ogg") {
        dir.Write("data/" + entry.path().filename().string(), "stand-in");
      }
    }
    // Counted before the borders are read; the texture borders written with numberoftextures are
    // checked below to read a maximum of 5 with 6 texture files.
    form->Show.TextureCount = static_cast<uint8_t>(CountTextureFiles("data/texture"));
    EXPECT_TRUE(form->LoadParamBorders("data/sceneparamborders"));
    // The preset count is whatever LoadScenePresets returns, and it bounds the preset loops below.
    form->Show.PresetCount = form->LoadScenePresets("data/scene");
  }
};

// The tag a border's label should carry for each evaluator kind: Single pairs with Sing, and None
// with TypeTag::None.
TypeTag TagOf(EvalKind kind) {
  switch (kind) {
    case EvalKind::Bool:
      return TypeTag::Bool;
    case EvalKind::Byte:
      return TypeTag::Byte;
    case EvalKind::Word:
      return TypeTag::Word;
    case EvalKind::Single:
      return TypeTag::Sing;
    case EvalKind::None:
      break;
  }
  return TypeTag::None;
}

TEST(BundledData, BordersCarryTheTagOfEachIndexsEvaluator) {
  BundledData d;
  EXPECT_EQ(d.form->Show.TextureCount, 6);
  const TScene1ParamBorders& b = d.form->Show.ParamBorders;
  for (const FrameField& f : FrameFields()) {
    // A field with a negative Param has no border to check.
    if (f.Param < 0) continue;
    EXPECT_EQ(TypeTagOf(b[f.Param].Label), TagOf(f.Eval)) << f.Param << " " << b[f.Param].Label;
    EXPECT_LE(b[f.Param].MinVal, b[f.Param].MaxVal) << f.Param;
    ASSERT_FALSE(b[f.Param].Category.empty());
    EXPECT_NE(b[f.Param].Category[0], '0');
    EXPECT_NE(b[f.Param].Category[0], '1');
  }
  EXPECT_EQ(b[FieldParam("ScreenCopyMode")].MaxVal, 9);
  // Texture numbers: the keyword, so the border follows the texture set.
  const std::string text = testing::ReadWhole(kData / "sceneparamborders.txt");
  for (int i : {10, 25, 34, 44, 88}) {
    EXPECT_EQ(b[i].MaxVal, 5) << i;
    // In the file each texture border is its label, a minimum of 0 and the numberoftextures
    // keyword, on CRLF lines.
    EXPECT_NE(text.find(b[i].Label + "\r\n0\r\nnumberoftextures\r\n"), std::string::npos) << i;
  }
}

TEST(BundledData, PresetsAreComplete94BlockFilesInTheWritersFormat) {
  BundledData d;
  ASSERT_GE(d.form->Show.PresetCount, 6);
  for (int n = 0; n < d.form->Show.PresetCount; ++n) {
    const std::string file = "data/scene" + std::to_string(n) + ".txt";
    TScene1ParamIArray preset;
    ASSERT_EQ(ReadScenePresetFile(file, preset), 0);
    // Formatting what was read must give back the file's exact bytes.
    EXPECT_EQ(FormatScenePreset(preset), d.dir.Read(file)) << file;
    for (int i = 0; i < kParamCount; ++i) {
      EXPECT_EQ(preset[i].Label, d.form->Show.ParamBorders[i].Label) << file << " " << i;
      EXPECT_LE(preset[i].OscForm, 6);
    }
    for (int i : {10, 25, 34, 44, 88}) {
      // Texture numbers stay within 0 to 5 and have OscForm 0.
      EXPECT_GE(preset[i].BaseVal, 0) << file << " " << i;
      EXPECT_LE(preset[i].BaseVal, 5) << file << " " << i;
      EXPECT_EQ(preset[i].OscForm, 0) << file << " " << i;
    }
  }
}

TEST(BundledData, SequencesLoadAndUseEveryTimeModulation) {
  BundledData d;
  std::set<int> modulations;
  uint32_t lengths[2] = {};
  for (int n = 0; n < 2; ++n) {
    const uint8_t count = d.form->LoadSceneSeq("data/sceneseq" + std::to_string(n));
    ASSERT_GT(count, 1) << n;
    // Each load replaces DemoLength, so it is kept per sequence for the comparisons after the
    // loop.
    lengths[n] = d.form->Show.DemoLength;
    EXPECT_EQ(d.form->Show.ScreenCinemaWidthRatio, 8);
    // The short show loops on its own 30-second excerpt of the music.
    EXPECT_EQ(d.form->Show.MusicFileName, n == 0 ? "data/music.ogg" : "data/music_loop.ogg");
    bool overlap = false;
    for (std::size_t i = 0; i < d.form->Show.SceneSeq.size(); ++i) {
      const TScene1SeqEntry& e = d.form->Show.SceneSeq[i];
      modulations.insert(e.TimeMod);
      EXPECT_LT(e.PresetIndex, d.form->Show.PresetCount);
      EXPECT_LT(e.WindowStart, e.WindowEnd);
      EXPECT_LE(e.WindowEnd, d.form->Show.DemoLength);
      for (std::size_t j = 0; j < i; ++j) {
        const TScene1SeqEntry& o = d.form->Show.SceneSeq[j];
        // Windows that only touch count as overlapping, since the ends are compared with <=.
        overlap = overlap || (e.WindowStart <= o.WindowEnd && o.WindowStart <= e.WindowEnd);
      }
    }
    EXPECT_TRUE(overlap) << n;
  }
  // Across both sequences time modulations 0 to 3 all appear, and no other value.
  EXPECT_EQ(modulations, (std::set<int>{0, 1, 2, 3}));
  // Sequence 0 runs 60 to 90 seconds, in ms, and sequence 1 is shorter.
  EXPECT_GE(lengths[0], 60000u);
  EXPECT_LE(lengths[0], 90000u);
  EXPECT_LT(lengths[1], lengths[0]);
  EXPECT_TRUE(d.form->LoadTimingEvents("data/scenetiming0"));
  EXPECT_FALSE(d.form->Show.TimingEvents.empty());
}

// Reactions in a preset that sequence 0 or 1 draws would change their frames;
// every side file reads and is written as the tweak window writes it.
TEST(BundledData, OnlyTheReactingShowsPresetsFollowTheMusic) {
  BundledData d;
  std::set<int> reacting;
  for (int n = 0; n < d.form->Show.PresetCount; ++n) {
    std::vector<Reaction> reactions;
    const std::string file = ReactionsFileName(n);
    // A preset whose reaction list is empty is skipped; each non-empty side file must equal what
    // FormatReactionsFile writes for it.
    ASSERT_EQ(ReadReactionsFile(file, d.form->Show.ParamBorders, reactions), 0) << file;
    if (reactions.empty()) continue;
    reacting.insert(n);
    EXPECT_EQ(testing::ReadWhole(file), FormatReactionsFile(reactions, d.form->Show.ParamBorders)) << file;
  }
  std::set<int> drawn[3];
  for (int seq = 0; seq < 3; ++seq) {
    ASSERT_GT(d.form->LoadSceneSeq("data/sceneseq" + std::to_string(seq)), 0) << seq;
    for (const TScene1SeqEntry& e : d.form->Show.SceneSeq) drawn[seq].insert(e.PresetIndex);
  }
  // The reacting presets are exactly those sequence 2 draws, and sequences 0 and 1 draw none of
  // them.
  EXPECT_EQ(reacting, drawn[2]);
  for (int seq : {0, 1})
    for (int n : drawn[seq]) EXPECT_EQ(reacting.count(n), 0u) << "preset " << n << " of sequence " << seq;
}

TEST(BundledData, EveryEntryEvaluatesWithoutARangeErrorThroughTheShow) {
  BundledData d;
  for (int n = 0; n < 2; ++n) {
    d.form->Show.SeqEntryCount = d.form->LoadSceneSeq("data/sceneseq" + std::to_string(n));
    // Every 250 ms from 0 through DemoLength inclusive, each entry is timed by ComputeEntryTimes
    // and its frame built.
    for (uint32_t running = 0; running <= d.form->Show.DemoLength; running += 250) {
      for (const TScene1SeqEntry& e : d.form->Show.SceneSeq) {
        const EntryTimes times = ComputeEntryTimes(e, running);
        TScene1Frame frame;
        ASSERT_NO_THROW(BuildFrame(d.form->Show, times.EntryTime, e.PresetIndex, e.WindowStart, e.WindowEnd,
                                   times.SceneTime, frame))
            << "sequence " << n << " at " << running;
        // The built frame stays inside the borders checked above: texture up to 5, copy mode up to
        // 9.
        EXPECT_LE(frame.ObjectTexture, 5);
        EXPECT_LE(frame.ScreenCopyMode, 9);
      }
    }
  }
}

}  // namespace
}  // namespace rv3
