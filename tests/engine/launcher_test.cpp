// The launcher's lists as Form1's creation fills them, and its handlers.
#include <gmock/gmock.h>

#include "launcher/launcher_actions.h"
#include "support/launcher_fixture.h"

namespace rv3::testing {
namespace {

using ::testing::ElementsAre;

// With the fixture's single adapter the list holds its description, keeps it selected and is
// disabled, since there is nothing to choose; LogBetween keeps the log from its first marker up
// to, but not including, its second, so only the adapter search is compared.
TEST_F(LauncherTest, OneAdapterIsListedAndTheListDisabled) {
  config.adapters[0].description = "Test Card 3000";
  form.FormCreate({});
  EXPECT_THAT(form.Controls.AdapterBox.Items, ElementsAre("Test Card 3000"));
  EXPECT_EQ(form.Controls.AdapterBox.ItemIndex, 0);
  EXPECT_FALSE(form.Controls.AdapterBox.Enabled);
  EXPECT_THAT(LogBetween("looking for gfx adapters", "display mode reading for chosen gfx adapter"),
              ElementsAre("looking for gfx adapters", "adapter found: Test Card 3000",
                          "number of adapters found: 1"));
}

// The second adapter is a copy of the first and so has the same modes; the list follows the order
// of config.adapters, and two entries are enough to enable it.
TEST_F(LauncherTest, TwoAdaptersInOrdinalOrderFirstSelected) {
  config.adapters.push_back(config.adapters[0]);
  config.adapters[0].description = "first";
  config.adapters[1].description = "second";
  form.FormCreate({});
  EXPECT_THAT(form.Controls.AdapterBox.Items, ElementsAre("first", "second"));
  EXPECT_EQ(form.Controls.AdapterBox.ItemIndex, 0);
  EXPECT_TRUE(form.Controls.AdapterBox.Enabled);
}

// Refresh rates do not split entries: the two 640x480 16-bit modes give one entry, and so do the
// two 32-bit ones, leaving four entries in the order the modes come.
TEST_F(LauncherTest, SixFortyByFourEightyInBothDepthsGivesTwoEntriesLastSelected) {
  SetModes({{320, 240, 60, D3DFMT_X8R8G8B8},
            {640, 480, 60, D3DFMT_R5G6B5},
            {640, 480, 75, D3DFMT_R5G6B5},
            {640, 480, 60, D3DFMT_X8R8G8B8},
            {640, 480, 85, D3DFMT_X8R8G8B8},
            {800, 600, 60, D3DFMT_X8R8G8B8}});
  form.FormCreate({});
  EXPECT_THAT(form.Controls.DisplayBox.Items,
              ElementsAre("320x240, 32bit", "640x480, 16bit", "640x480, 32bit", "800x600, 32bit"));
  // Index 2 is "640x480, 32bit", the later of the two 640x480 entries.
  EXPECT_EQ(form.Controls.DisplayBox.ItemIndex, 2);
  // FullscreenModes runs parallel to the list, so index 1 is the 16-bit 640x480 mode and index 2
  // is the 32-bit one.
  ASSERT_EQ(form.Controls.FullscreenModes.size(), 4u);
  EXPECT_EQ(form.Controls.FullscreenModes[1].Format, D3DFMT_R5G6B5);
  EXPECT_EQ(form.Controls.FullscreenModes[2].Width, 640);
  EXPECT_THAT(
      LogBetween("display mode reading for chosen gfx adapter", "adding windowed modes"),
      ElementsAre("display mode reading for chosen gfx adapter", "added gfx adapter mode: 320x240, 32bit",
                  "added gfx adapter mode: 640x480, 16bit", "added gfx adapter mode: 640x480, 32bit",
                  "added gfx adapter mode: 800x600, 32bit", "number of display modes: 4"));
}

// 720x480 at 32 bits shares its height and format with the 640x480 mode already listed, so it is
// dropped and the first width is kept; at 16 bits it differs in format, so it is listed.
TEST_F(LauncherTest, SameHeightAndFormatIsListedOnceWhateverTheWidth) {
  SetModes({{640, 480, 60, D3DFMT_X8R8G8B8}, {720, 480, 60, D3DFMT_X8R8G8B8}, {720, 480, 60, D3DFMT_R5G6B5}});
  form.FormCreate({});
  EXPECT_THAT(form.Controls.DisplayBox.Items, ElementsAre("640x480, 32bit", "720x480, 16bit"));
}

// 1152 and 1280 are wider than the 1024 limit the fallback log line names, and the P8 and R8G8B8
// modes are neither of the two depths the list shows, so only 1024x768 at 32 bits survives.
TEST_F(LauncherTest, TooWideAndOtherDepthsAreNeverOffered) {
  SetModes({{1152, 864, 60, D3DFMT_X8R8G8B8},
            {1280, 1024, 60, D3DFMT_R5G6B5},
            {800, 600, 60, gfx::D3DFMT_P8},
            {800, 600, 60, gfx::D3DFMT_R8G8B8},
            {1024, 768, 60, D3DFMT_X8R8G8B8}});
  form.FormCreate({});
  EXPECT_THAT(form.Controls.DisplayBox.Items, ElementsAre("1024x768, 32bit"));
  // Without a 640x480 mode the first entry is selected; one entry disables the list.
  EXPECT_EQ(form.Controls.DisplayBox.ItemIndex, 0);
  EXPECT_FALSE(form.Controls.DisplayBox.Enabled);
}

// One display for the fallback test: the name becomes the test-name suffix, and modes is what the
// adapter reports.
struct NoModeCase {
  const char* name;
  std::vector<D3DDISPLAYMODE> modes;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const NoModeCase& c, std::ostream* os) { *os << c.name; }

class NoModeInRange : public LauncherTest, public ::testing::WithParamInterface<NoModeCase> {};

// A display that lists no mode from 320 to 1024 pixels wide (most large and
// every virtual one) gets the classic modes, so fullscreen always has a choice.
TEST_P(NoModeInRange, OffersTheClassicModesWithSixFortyByFourEightySelected) {
  SetModes(GetParam().modes);
  form.FormCreate({});
  const std::vector<std::string> classic = {"640x480, 16bit", "640x480, 32bit",  "800x600, 16bit",
                                            "800x600, 32bit", "1024x768, 16bit", "1024x768, 32bit"};
  EXPECT_EQ(form.Controls.DisplayBox.Items, classic);
  // Index 1 is "640x480, 32bit", which follows the same rule as with real modes: the later 640x480
  // entry is selected.
  EXPECT_EQ(form.Controls.DisplayBox.ItemIndex, 1);
  EXPECT_TRUE(form.Controls.DisplayBox.Enabled);
  ASSERT_EQ(form.Controls.FullscreenModes.size(), 6u);
  // The fallback list pairs each label with its mode: entry 4, "1024x768, 16bit", carries R5G6B5,
  // and entry 5, the 32-bit one, carries X8R8G8B8.
  EXPECT_EQ(form.Controls.FullscreenModes[4].Width, 1024);
  EXPECT_EQ(form.Controls.FullscreenModes[4].Height, 768);
  EXPECT_EQ(form.Controls.FullscreenModes[4].Format, D3DFMT_R5G6B5);
  EXPECT_EQ(form.Controls.FullscreenModes[5].Format, D3DFMT_X8R8G8B8);
  // The notice line comes straight after the reading line and before the six added-mode lines,
  // which follow the list order.
  std::vector<std::string> log = {
      "display mode reading for chosen gfx adapter",
      "no display mode from 320 to 1024 pixels wide: offering the classic modes, scaled to the display"};
  for (const std::string& label : classic) log.push_back("added gfx adapter mode: " + label);
  log.push_back("number of display modes: 6");
  EXPECT_EQ(LogBetween("display mode reading for chosen gfx adapter", "adding windowed modes"), log);
  // Rereading for another adapter does not list them twice.
  form.AdapterBoxChange();
  EXPECT_EQ(form.Controls.DisplayBox.Items, classic);
}

// Each case gives nothing usable: no modes at all, only modes wider than 1024 pixels, or only a
// small 8-bit mode; all four must end in the same six classic entries.
INSTANTIATE_TEST_SUITE_P(Displays, NoModeInRange,
                         ::testing::Values(NoModeCase{"NoModeAtAll", {}},
                                           NoModeCase{"Only1280x1024",
                                                      {{1280, 1024, 60, D3DFMT_X8R8G8B8},
                                                       {1280, 1024, 60, D3DFMT_R5G6B5}}},
                                           NoModeCase{"Only1920x1080", {{1920, 1080, 60, D3DFMT_X8R8G8B8}}},
                                           NoModeCase{"SmallButEightBit", {{640, 480, 60, gfx::D3DFMT_P8}}}),
                         [](const ::testing::TestParamInfo<NoModeCase>& info) { return info.param.name; });

// A desktop width and the window sizes the windowed list is expected to hold for it, smallest
// first.
struct WindowSizesCase {
  int screenWidth;
  std::vector<std::string> sizes;
};

void PrintTo(const WindowSizesCase& c, std::ostream* os) {
  *os << "desktop " << c.screenWidth << " wide: " << ::testing::PrintToString(c.sizes);
}

class WindowSizes : public LauncherTest, public ::testing::WithParamInterface<WindowSizesCase> {};

TEST_P(WindowSizes, DependOnTheDesktopWidthLargestSelected) {
  host.screenWidth = GetParam().screenWidth;
  form.FormCreate({});
  EXPECT_EQ(form.Controls.DisplayBoxWindowed.Items, GetParam().sizes);
  // The largest size offered, the last entry, is selected, and the list stays disabled because
  // fullscreen is the starting choice.
  EXPECT_EQ(form.Controls.DisplayBoxWindowed.ItemIndex, int(GetParam().sizes.size()) - 1);
  EXPECT_FALSE(form.Controls.DisplayBoxWindowed.Enabled);
  ASSERT_EQ(form.Controls.WindowedModes.size(), GetParam().sizes.size());
  // The expected width is read from the last label, e.g. "640x480" cut at 'x' gives 640, and must
  // match the stored mode.
  EXPECT_EQ(form.Controls.WindowedModes.back().Width,
            std::stoi(GetParam().sizes.back().substr(0, GetParam().sizes.back().find('x'))));
  std::vector<std::string> expected{"adding windowed modes"};
  for (const std::string& s : GetParam().sizes) expected.push_back("added windowed mode: " + s);
  expected.push_back("Number of added windowed modes: " + std::to_string(GetParam().sizes.size()));
  EXPECT_EQ(LogBetween("adding windowed modes", "looking for sceneseq files"), expected);
}

// The boundaries shown: 640x480 appears at a width of 800 but not at 799; 512x384 appears at 640
// but not at 600; 320x240 appears at every width listed.
INSTANTIATE_TEST_SUITE_P(Desktops, WindowSizes,
                         ::testing::Values(WindowSizesCase{1024, {"320x240", "512x384", "640x480"}},
                                           WindowSizesCase{800, {"320x240", "512x384", "640x480"}},
                                           WindowSizesCase{799, {"320x240", "512x384"}},
                                           WindowSizesCase{700, {"320x240", "512x384"}},
                                           WindowSizesCase{640, {"320x240", "512x384"}},
                                           WindowSizesCase{600, {"320x240"}}),
                         [](const ::testing::TestParamInfo<WindowSizesCase>& info) {
                           return "Width" + std::to_string(info.param.screenWidth);
                         });

// Adapter 1 offers only 800x600 at 16 bits, while adapter 0 keeps the fixture's modes; switching
// there and back must rebuild the fullscreen list from scratch, keep the list and FullscreenModes
// the same length, and leave the windowed list untouched.
TEST_F(LauncherTest, ChangingTheAdapterTwiceKeepsEachEntryOnceAndTheWindowSize) {
  config.adapters.push_back(config.adapters[0]);
  config.adapters[1].modes = {{800, 600, 60, D3DFMT_R5G6B5}};
  form.FormCreate({});
  // A window size other than the default largest one, so the test can see that the adapter changes
  // do not reset it.
  form.Controls.DisplayBoxWindowed.ItemIndex = 1;
  ChooseAdapter(form, 1);
  EXPECT_THAT(form.Controls.DisplayBox.Items, ElementsAre("800x600, 16bit"));
  ChooseAdapter(form, 0);
  EXPECT_EQ(form.Controls.DisplayBox.Items.size(), 6u);  // 480, 600 and 768 lines in 16 and 32 bits
  EXPECT_EQ(form.Controls.FullscreenModes.size(), form.Controls.DisplayBox.Items.size());
  EXPECT_THAT(form.Controls.DisplayBoxWindowed.Items, ElementsAre("320x240", "512x384", "640x480"));
  EXPECT_EQ(form.Controls.DisplayBoxWindowed.ItemIndex, 1);
  EXPECT_EQ(form.Controls.WindowedModes.size(), 3u);
  std::vector<std::string> log = Log();
  // Each ChooseAdapter logs the reread once, giving exactly 2.
  EXPECT_EQ(std::count(log.begin(), log.end(), "display adapter change; rereading display modes"), 2);
}

// With no sceneseq2 the search stops after file 1, so sceneseq3 is never listed; the title is the
// first line that does not start with "//", so both comment lines, including the bare "//", are
// skipped, and later comments are ignored.
TEST_F(LauncherTest, SequenceFilesAreListedUpToTheFirstGap) {
  dir.Write("data/sceneseq1.txt", "// a comment\r\n//\r\nshow one\r\n// not the title\r\n");
  dir.Write("data/sceneseq3.txt", "show three\r\n");
  form.FormCreate({});
  EXPECT_THAT(form.Controls.SceneSeqBox.Items, ElementsAre("0: show zero", "1: show one"));
  EXPECT_EQ(form.Controls.SceneSeqBox.ItemIndex, 0);
  EXPECT_TRUE(form.Controls.SceneSeqBox.Enabled);
  // Finding the files adds no log line after the search line, which stays the last line creation
  // writes.
  EXPECT_EQ(Log().back(), "looking for sceneseq files");
}

// A file with nothing but comment lines gives an entry with an empty title after "0: ", and a
// single entry disables the list as with adapters.
TEST_F(LauncherTest, OneSequenceFileDisablesTheListAndAFileOfCommentsHasAnEmptyTitle) {
  dir.Write("data/sceneseq0.txt", "// only\r\n// comments\r\n");
  form.FormCreate({});
  EXPECT_THAT(form.Controls.SceneSeqBox.Items, ElementsAre("0: "));
  EXPECT_FALSE(form.Controls.SceneSeqBox.Enabled);
}

// Removing the fixture's sceneseq0 leaves nothing to list; creation throws FatalStopped after
// showing one warning box, logging the text with a "FATAL ERROR: " prefix and requesting
// termination.
TEST_F(LauncherTest, NoSequenceFileIsAFatalStop) {
  std::filesystem::remove(dir.path() / "data/sceneseq0.txt");
  EXPECT_THROW(form.FormCreate({}), FatalStopped);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Loading Error: no sceneseq files found!");
  EXPECT_EQ(host.messages[0].title, "Demo fuckup message...");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(Log().back(), "FATAL ERROR: Loading Error: no sceneseq files found!");
  EXPECT_TRUE(form.TerminateRequested);
}

TEST_F(LauncherTest, InitialStateOfTheOptions) {
  form.FormCreate({});
  const LauncherControls& c = form.Controls;
  EXPECT_TRUE(c.FullScreen.Checked);
  EXPECT_FALSE(c.Windowed.Checked);
  EXPECT_TRUE(c.DisplayBox.Enabled);
  EXPECT_FALSE(c.DisplayBoxWindowed.Enabled);
  EXPECT_FALSE(c.stats.Checked);
  EXPECT_FALSE(c.stats.Enabled);
  EXPECT_TRUE(c.Sound.Checked);
  EXPECT_TRUE(c.leavevol.Enabled);
  // bbfx and the caps check start ticked but disabled, so their ticked state is fixed.
  EXPECT_TRUE(c.bbfx.Checked);
  EXPECT_FALSE(c.bbfx.Enabled);
  EXPECT_TRUE(c.CheckCaps.Checked);
  EXPECT_FALSE(c.CheckCaps.Enabled);
  // The caption is compared exactly, including its trailing space.
  EXPECT_EQ(c.bbfx.Caption, "Enable bbfx ");
  EXPECT_TRUE(c.PlayRecording.Checked);  // a show run plays its recording unless told not to
  EXPECT_TRUE(c.Visible);
}

// Windowed enables the window sizes and the statistics box; going back to fullscreen disables that
// box again and also clears its tick, so statistics never stay on in fullscreen.
TEST_F(LauncherTest, RadioButtonsSwitchTheListsAndTheStatistics) {
  form.FormCreate({});
  ChooseWindowed(form);
  EXPECT_FALSE(form.Controls.DisplayBox.Enabled);
  EXPECT_TRUE(form.Controls.DisplayBoxWindowed.Enabled);
  EXPECT_TRUE(form.Controls.stats.Enabled);
  ClickCheck(form, form.Controls.stats);
  EXPECT_TRUE(form.Controls.stats.Checked);
  ChooseFullScreen(form);
  EXPECT_TRUE(form.Controls.DisplayBox.Enabled);
  EXPECT_FALSE(form.Controls.DisplayBoxWindowed.Enabled);
  EXPECT_FALSE(form.Controls.stats.Enabled);
  EXPECT_FALSE(form.Controls.stats.Checked);
  std::vector<std::string> log = Log();
  EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()),
              ElementsAre("windowed mode selected", "fullscreen mode selected"));
}

// Unticking music disables the leave-volume box, and a click on it then changes nothing; bbfx,
// ticked and disabled from the start, shows the same for a box that was already ticked.
TEST_F(LauncherTest, MusicOffDisablesLeaveVolumeAndDisabledBoxesIgnoreClicks) {
  form.FormCreate({});
  ClickCheck(form, form.Controls.Sound);
  EXPECT_FALSE(form.Controls.Sound.Checked);
  EXPECT_FALSE(form.Controls.leavevol.Enabled);
  ClickCheck(form, form.Controls.leavevol);
  EXPECT_FALSE(form.Controls.leavevol.Checked);
  ClickCheck(form, form.Controls.Sound);
  EXPECT_TRUE(form.Controls.leavevol.Enabled);
  ClickCheck(form, form.Controls.bbfx);
  EXPECT_TRUE(form.Controls.bbfx.Checked);
}

// Exit and then close: the exit line stays last, so FormClose logs nothing more, and the sound
// library is stopped and freed only once although both handlers ran; the device is gone and no
// recorded object is left alive.
TEST_F(LauncherTest, ExitAtTheLauncherShutsDownOnce) {
  form.FormCreate({});
  form.DemoExitClick();
  form.FormClose();
  EXPECT_EQ(Log().back(), "exit at selection screen");
  EXPECT_TRUE(form.TerminateRequested);
  EXPECT_FALSE(form.Device.D3D);
  // Music was ticked: the sound library is stopped and freed, once.
  EXPECT_THAT(host.sound.calls, ElementsAre("BASS_Stop", "BASS_Free"));
  EXPECT_THAT(host.window.calls, ElementsAre("SetToolWindowBorder"));
  EXPECT_EQ(recorder->LiveObjectCount(), 0);
}

// Closing without Exit still requests termination but writes no log line.
TEST_F(LauncherTest, ClosingTheLauncherAddsNoLogLine) {
  form.FormCreate({});
  const size_t before = Log().size();
  form.FormClose();
  EXPECT_EQ(Log().size(), before);
  EXPECT_TRUE(form.TerminateRequested);
}

}  // namespace
}  // namespace rv3::testing
