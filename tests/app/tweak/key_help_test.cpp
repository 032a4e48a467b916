// The key-help panel against the windows' own key tables: every key a window
// answers is listed under that window (with Ctrl where it needs Ctrl), and
// every listed key is one the window answers, so a key added to a table and
// left out of the help, or a help line for a key that does nothing, fails.
#include "app/tweak/key_help.h"

#include <gtest/gtest.h>

#include <string>

#include "tweak/timeline_keys.h"

namespace rv3 {
namespace {

bool Listed(KeyWindow where, KeyChord chord) {
  for (const KeyHelpLine& line : KeyHelpLines())
    if (line.Where == where)
      for (const KeyChord& listed : line.Keys)
        if (listed.Key == chord.Key && listed.Ctrl == chord.Ctrl) return true;
  return false;
}

// The timeline answers `chord`: the key is the timeline's and gives an action
// with Ctrl held or not, as the chord says.
bool TimelineAnswers(KeyChord chord) {
  const std::optional<TimelineKey> key = TimelineKeyOf(chord.Key);
  return key && TimelineKeyAction(*key, {false, chord.Ctrl, false}).Action != TimelineAction::None;
}

TEST(KeyHelpTest, EveryKeyOfEveryWindowIsListedUnderItsWindow) {
  for (const ShowWindowKey& k : kShowWindowKeys)
    EXPECT_TRUE(Listed(KeyWindow::Show, {k.Key})) << KeyChordName({k.Key}) << " on the show's window";
  for (const TweakWindowKey& k : kTweakWindowKeys)
    EXPECT_TRUE(Listed(KeyWindow::Tweak, k.Chord)) << KeyChordName(k.Chord) << " on the tweak window";
  for (const TimelineKeyBinding& k : kTimelineKeys) {
    // Listed as it works: alone if it works alone, otherwise with Ctrl.
    const KeyChord chord{k.Key, !TimelineAnswers({k.Key, false})};
    EXPECT_TRUE(TimelineAnswers(chord)) << KeyChordName({k.Key}) << " does nothing on the timeline";
    EXPECT_TRUE(Listed(KeyWindow::Timeline, chord)) << KeyChordName(chord) << " on the timeline";
  }
}

TEST(KeyHelpTest, EveryListedKeyIsAnsweredByItsWindow) {
  for (const KeyHelpLine& line : KeyHelpLines()) {
    EXPECT_FALSE(line.Keys.empty()) << line.Does;
    EXPECT_FALSE(line.Does.empty()) << KeysText(line);
    for (const KeyChord& chord : line.Keys) {
      const std::string name = std::string(KeyWindowName(line.Where)) + ": " + KeyChordName(chord);
      switch (line.Where) {
        case KeyWindow::Show:
          EXPECT_TRUE(!chord.Ctrl && ShowWindowKeyOf(chord.Key)) << name;
          break;
        case KeyWindow::Tweak:
          EXPECT_TRUE(TweakWindowKeyOf(chord.Key, chord.Ctrl)) << name;
          break;
        case KeyWindow::Timeline:
          EXPECT_TRUE(TimelineAnswers(chord)) << name;
          break;
      }
    }
  }
}

struct ChordNameCase {
  KeyChord chord;
  const char* name;
};

TEST(KeyHelpTest, KeysAreNamedAsOnTheKeyboard) {
  for (const ChordNameCase& c :
       {ChordNameCase{{SDLK_z, true}, "Ctrl+Z"}, ChordNameCase{{SDLK_F1}, "F1"},
        ChordNameCase{{SDLK_LEFTBRACKET}, "["}, ChordNameCase{{SDLK_INSERT}, "Insert"},
        ChordNameCase{{SDLK_ESCAPE}, "Escape"}, ChordNameCase{{SDLK_SPACE}, "Space"}})
    EXPECT_EQ(KeyChordName(c.chord), c.name);
  const KeyHelpLine undo{KeyWindow::Tweak, {{SDLK_z, true}, {SDLK_y, true}}, "undo, redo"};
  EXPECT_EQ(KeysText(undo), "Ctrl+Z, Ctrl+Y");
}

}  // namespace
}  // namespace rv3
