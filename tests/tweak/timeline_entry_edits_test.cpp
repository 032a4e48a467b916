// Adding, duplicating and deleting entries from the timeline: where a new
// entry goes and how long it is, where a copy goes, what is refused; one
// undo step each; and the sequence file after a save, which reads back as
// the edited show with every untouched block byte for byte.
#include "tweak/timeline_entry_edits.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "scene/sequence_file.h"
#include "scene/sequence_save.h"
#include "support/log_file.h"
#include "support/temp_dir.h"
#include "support/tweak_fixture.h"

namespace rv3::testing {
namespace {

// 120 beats a minute from 0: a beat is 500 ms, a bar 2000 ms.
TimelineBeats EntryGrid120() {
  TimelineBeats b;
  b.Grid.bpm = 120;
  b.Grid.firstBeatMs = 0;
  b.Grid.found = true;
  return b;
}

// The timing fields are all set away from their defaults. A copy must keep them, while an added
// entry must come back with TimeFactor 1, TimeOffset 0 and TimeMod 0.
TScene1SeqEntry EntryOf(uint8_t preset, uint32_t start, uint32_t end) {
  TScene1SeqEntry e;
  e.PresetIndex = preset;
  e.WindowStart = start;
  e.WindowEnd = end;
  e.TimeFactor = 0.5f;
  e.TimeOffset = -30;
  e.TimeMod = 3;
  e.ModFreq = 100;
  e.ModAmp = 20;
  return e;
}

// Compares field by field, including TimeFactor exactly, as the edits copy these values rather
// than compute them.
bool SameEntry(const TScene1SeqEntry& a, const TScene1SeqEntry& b) {
  return a.PresetIndex == b.PresetIndex && a.WindowStart == b.WindowStart && a.WindowEnd == b.WindowEnd &&
         a.TimeFactor == b.TimeFactor && a.TimeOffset == b.TimeOffset && a.TimeMod == b.TimeMod &&
         a.ModFreq == b.ModFreq && a.ModAmp == b.ModAmp;
}

// Three entries, not ordered by start; entry 2 spans most of the show. The order in the vector is
// the drawing order, so an added entry drawn last is the final element.
const std::vector<TScene1SeqEntry> kShow = {EntryOf(0, 0, 1000), EntryOf(1, 2000, 3000),
                                            EntryOf(2, 500, 9800)};

// at is the clicked time in ms, length the show's length, and start and end the window the added
// entry must get.
struct AddCase {
  const char* name;
  double at;
  SnapMode mode;
  bool tempo;
  uint32_t length;
  uint32_t start, end;
};

TEST(TimelineEntryEdits, AnAddedEntryIsABarFromTheSnappedTimeDrawnLast) {
  // The snap goes to the nearest line. For example, 4900 goes to bar 4000 (900 away, not 1100),
  // and 4900 goes to beat 5000. The entry is then a bar of 2000 ms long. At 8100 the bar is 8000,
  // and the end is cut to the show's 9000. At 9990 the nearest bar, 10000, is held at 9999 so one
  // ms remains. At -700 the nearest beat, -500, is held at 0.
  const AddCase cases[] = {
      {"ToTheBar", 4900, SnapMode::Bar, true, 10000, 4000, 6000},
      {"ToTheBeat", 4900, SnapMode::Beat, true, 10000, 5000, 7000},  // four beats, on the beat line
      {"Free", 4901.4, SnapMode::Free, true, 10000, 4901, 6901},
      {"WithoutTempo", 1234.4, SnapMode::Bar, false, 10000, 1234, 1234 + kNewEntryWithoutTempoMs},
      {"CutAtTheShowsEnd", 8100, SnapMode::Bar, true, 9000, 8000, 9000},
      {"AtTheShowsEnd", 9990, SnapMode::Bar, true, 10000, 9999, 10000},
      {"BeforeTheStart", -700, SnapMode::Beat, true, 10000, 0, 2000},
  };
  for (const AddCase& c : cases) {
    const EntryEdit edit =
        AddEntry(kShow, 7, c.at, c.tempo ? EntryGrid120() : TimelineBeats{}, c.mode, c.length);
    SCOPED_TRACE(c.name);
    ASSERT_EQ(edit.Refused, "");
    ASSERT_EQ(edit.Entries.size(), kShow.size() + 1);
    // Every existing entry stays unchanged and in place; the new one is only appended.
    for (size_t i = 0; i < kShow.size(); ++i) EXPECT_TRUE(SameEntry(edit.Entries[i], kShow[i])) << i;
    const TScene1SeqEntry& added = edit.Entries.back();
    EXPECT_EQ(added.PresetIndex, 7);
    EXPECT_EQ(added.WindowStart, c.start);
    EXPECT_EQ(added.WindowEnd, c.end);
    // On the show's clock: the entry time is the running time.
    EXPECT_EQ(added.TimeFactor, 1.0f);
    EXPECT_EQ(added.TimeOffset, 0);
    EXPECT_EQ(added.TimeMod, 0);
    // The new entry is selected and reported as inserted at index 3, one past the old last.
    EXPECT_EQ(edit.Selected, 3);
    EXPECT_EQ(edit.Inserted, 3);
  }
}

// The copy is inserted right after its original and starts at the original's end, as long as the
// original. Entry 1 (2000 to 3000) in a 3500 ms show would end at 4000, so it moves back to 2500
// to 3500. Entry 2, at 9300 ms long, cannot fit in 5000 after its end, so it keeps its original's
// window.
TEST(TimelineEntryEdits, ACopyFollowsItsOriginalInTimeAndAmongTheLayers) {
  struct Case {
    int entry;
    uint32_t length;
    uint32_t start, end;
  } cases[] = {
      {0, 10000, 1000, 2000},  // from the original's end, as long
      {1, 10000, 3000, 4000},
      {1, 3500, 2500, 3500},  // moved back to end with the show
      {2, 5000, 500, 9800},   // longer than the show: over its original
  };
  for (const Case& c : cases) {
    const EntryEdit edit = DuplicateEntry(kShow, c.entry, c.length);
    SCOPED_TRACE(c.entry);
    ASSERT_EQ(edit.Refused, "");
    ASSERT_EQ(edit.Entries.size(), kShow.size() + 1);
    // The copy sits at entry + 1; every later entry shifts up by one.
    const TScene1SeqEntry& copy = edit.Entries[size_t(c.entry) + 1];
    TScene1SeqEntry expected = kShow[size_t(c.entry)];
    expected.WindowStart = c.start;
    expected.WindowEnd = c.end;
    EXPECT_TRUE(SameEntry(copy, expected)) << copy.WindowStart << " to " << copy.WindowEnd;
    EXPECT_TRUE(SameEntry(edit.Entries[size_t(c.entry)], kShow[size_t(c.entry)]));
    EXPECT_EQ(edit.Selected, c.entry + 1);
  }
}

TEST(TimelineEntryEdits, ADeletedEntryLeavesTheOthersInOrder) {
  EntryEdit edit = DeleteEntry(kShow, 1);
  ASSERT_EQ(edit.Refused, "");
  ASSERT_EQ(edit.Entries.size(), 2u);
  EXPECT_TRUE(SameEntry(edit.Entries[0], kShow[0]));
  EXPECT_TRUE(SameEntry(edit.Entries[1], kShow[2]));
  EXPECT_EQ(edit.Selected, 1);  // the one in its place
  edit = DeleteEntry(kShow, 2);
  EXPECT_EQ(edit.Selected, 1);  // the last: the one before
  EXPECT_EQ(edit.Entries.size(), 2u);
}

// A refused edit returns the entries unchanged, selects nothing (-1) and gives its reason. The
// reason is matched as a substring of Refused.
TEST(TimelineEntryEdits, EditsThatCannotBeMadeChangeNothingAndSayWhy) {
  // A show already holding kMaxSeqEntries entries cannot take another, by add or by copy.
  const std::vector<TScene1SeqEntry> full(size_t(kMaxSeqEntries), EntryOf(0, 0, 10));
  const std::vector<TScene1SeqEntry> one = {EntryOf(0, 0, 10)};
  struct Case {
    const char* name;
    EntryEdit edit;
    // before refers to the vectors declared above, which outlive the case array.
    const std::vector<TScene1SeqEntry>& before;
    const char* why;
  } cases[] = {
      {"AddToAFullShow", AddEntry(full, 0, 0, EntryGrid120(), SnapMode::Beat, 100), full,
       "at most 255 entries"},
      {"DuplicateInAFullShow", DuplicateEntry(full, 0, 100), full, "at most 255 entries"},
      {"DuplicateNothing", DuplicateEntry(kShow, -1, 100), kShow, "no entry is selected"},
      {"DuplicatePastTheEnd", DuplicateEntry(kShow, 3, 100), kShow, "no entry is selected"},
      {"DeleteNothing", DeleteEntry(kShow, -1), kShow, "no entry is selected"},
      {"DeleteTheOnlyEntry", DeleteEntry(one, 0), one, "at least one entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(c.edit.Refused, ::testing::HasSubstr(c.why));
    ASSERT_EQ(c.edit.Entries.size(), c.before.size());
    for (size_t i = 0; i < c.before.size(); ++i) EXPECT_TRUE(SameEntry(c.edit.Entries[i], c.before[i]));
    EXPECT_EQ(c.edit.Selected, -1);
  }
}

// IndexAfter maps an index from before an edit to the same entry after it. With the copy of entry
// 0 inserted at 1, the old 1 and 2 become 2 and 3. With entry 1 deleted it maps to -1, and 2
// becomes 1. The appended entry moves nothing.
TEST(TimelineEntryEdits, OtherEntriesKeepTheirPlaceInTheSelection) {
  const EntryEdit copy = DuplicateEntry(kShow, 0, 10000), cut = DeleteEntry(kShow, 1);
  const EntryEdit added = AddEntry(kShow, 0, 0, EntryGrid120(), SnapMode::Beat, 10000);
  const int none = -1;
  const std::pair<const EntryEdit*, std::vector<int>> cases[] = {
      {&copy, {none, 0, 2, 3}},  // indices -1, 0, 1, 2 before
      {&cut, {none, 0, none, 1}},
      {&added, {none, 0, 1, 2}},
  };
  for (const auto& [edit, after] : cases)
    for (int before = -1; before < 3; ++before)
      EXPECT_EQ(IndexAfter(*edit, before), after[size_t(before + 1)]);
}

// Each edit is one step of the tweak window's undo history, as a drag is.
TEST_F(TweakTest, AnEntryEditIsOneUndoStep) {
  Create();
  form1.Show.SceneSeq = kShow;
  // The history is given the sequence from before the change, after the show already holds the new
  // one.
  const auto apply = [&](const EntryEdit& edit) {
    const std::vector<TScene1SeqEntry> before = form1.Show.SceneSeq;
    form1.Show.SceneSeq = edit.Entries;
    form2.RecordSequenceChange(before);
  };
  // 4900 snaps to bar 4000, and the show grows to four entries; the copy makes five and the delete
  // four again.
  apply(AddEntry(form1.Show.SceneSeq, 2, 4900, EntryGrid120(), SnapMode::Bar, 10000));
  apply(DuplicateEntry(form1.Show.SceneSeq, 0, 10000));
  apply(DeleteEntry(form1.Show.SceneSeq, 2));
  ASSERT_EQ(form1.Show.SceneSeq.size(), 4u);
  form2.Undo();
  EXPECT_EQ(form1.Show.SceneSeq.size(), 5u);
  // After two undos the added entry is last again with its snapped start 4000, so each undo
  // restored exactly one edit.
  form2.Undo();
  EXPECT_EQ(form1.Show.SceneSeq.size(), 4u);
  EXPECT_EQ(form1.Show.SceneSeq.back().WindowStart, 4000u);
  form2.Undo();
  ASSERT_EQ(form1.Show.SceneSeq.size(), kShow.size());
  for (size_t i = 0; i < kShow.size(); ++i) EXPECT_TRUE(SameEntry(form1.Show.SceneSeq[i], kShow[i]));
  form2.Redo();
  EXPECT_EQ(form1.Show.SceneSeq.size(), 4u);
}

// Splits the text into lines that keep their own endings. A last line without a newline is kept
// whole, because end is held at the final character; for example, "a\r\nb" gives "a\r\n" and "b".
// Empty text gives no lines.
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = std::min(text.find('\n', pos), text.size() - 1);
    lines.push_back(text.substr(pos, end + 1 - pos));
    pos = end + 1;
  }
  return lines;
}

// The bundled show's sequence file, edited as an author would: a copy, a
// deletion and a new entry, saved and read back.
TEST(TimelineEntryEdits, SavedEditsReadBackAndLeaveTheOtherBlocksAsTheyWere) {
  TempDir dir;
  const std::string original = ReadWhole(std::filesystem::path(RV3_SOURCE_DIR) / "data/sceneseq0.txt");
  const std::string file = dir.Write("data/sceneseq0.txt", original).string();
  SceneSeqFile loaded;
  // The two callbacks ignore every message and answer true to every check made while parsing.
  ParseSceneSeq(
      original, file, [](const std::string&) {}, [](const std::string&) { return true; }, loaded);
  // The edits below reach index 6, so the file must hold at least eight entries.
  ASSERT_GE(loaded.Entries.size(), 8u);
  const uint32_t length = loaded.DemoLength;

  // After the copy at index 3, the file's entry 5 sits at index 6. The added entry at 45470 snaps
  // to the nearest bar, 46000 (22.7 bars rounds to 23), and is appended last.
  EntryEdit edit = DuplicateEntry(loaded.Entries, 2, length);  // a copy after entry 2
  edit = DeleteEntry(edit.Entries, 6);                         // entry 5 of the file
  edit = AddEntry(edit.Entries, 4, 45470, EntryGrid120(), SnapMode::Bar, length);
  ASSERT_EQ(edit.Refused, "");
  SaveSequenceEntries(file, edit.Entries);

  const std::string saved = dir.Read("data/sceneseq0.txt");
  SceneSeqFile back;
  ParseSceneSeq(
      saved, file, [](const std::string&) {}, [](const std::string&) { return true; }, back);
  ASSERT_EQ(back.Entries.size(), edit.Entries.size());
  for (size_t i = 0; i < back.Entries.size(); ++i)
    EXPECT_TRUE(SameEntry(back.Entries[i], edit.Entries[i])) << i;
  EXPECT_EQ(back.Entries.back().WindowStart, 46000u);

  // Line by line: the header and blocks 0 to 2, the copy, blocks 3 and 4,
  // blocks 6 to the end, the new entry.
  const std::vector<std::string> before = FileLines(original), after = FileLines(saved);
  // Each entry takes 9 lines, so whatever precedes the entries is the line count minus 9 per
  // entry.
  const size_t head = before.size() - 9 * loaded.Entries.size();
  auto block = [&](const std::vector<std::string>& lines, size_t at) {
    return std::vector<std::string>(lines.begin() + long(at), lines.begin() + long(at + 9));
  };
  std::vector<std::string> expected(before.begin(), before.begin() + long(head + 9 * 3));
  std::vector<std::string> copy = block(before, head + 9 * 2);
  copy[1] = std::to_string(edit.Entries[3].WindowStart) + "\r\n";
  copy[2] = std::to_string(edit.Entries[3].WindowEnd) + "\r\n";
  expected.insert(expected.end(), copy.begin(), copy.end());
  // The file's blocks 3 and 4 follow the copy; block 5 is skipped as deleted, and block 6 onward
  // is kept through the end.
  expected.insert(expected.end(), before.begin() + long(head + 9 * 3), before.begin() + long(head + 9 * 5));
  expected.insert(expected.end(), before.begin() + long(head + 9 * 6), before.end());
  // The added entry is a new 9-line block after everything kept.
  ASSERT_EQ(after.size(), expected.size() + 9);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(after[i], expected[i]) << "line " << i + 1;
  for (size_t i = expected.size(); i < after.size(); ++i)
    EXPECT_EQ(after[i].substr(after[i].size() - 2), "\r\n") << "line " << i + 1 << " ends as the file's";
  EXPECT_EQ(after.back(), "~~~~\r\n");
}

}  // namespace
}  // namespace rv3::testing
