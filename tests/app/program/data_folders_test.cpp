// Choosing the data and log folders: the working folder or --data when it
// holds data/, else the installed show with the log in the state folder.
#include "app/program/data_folders.h"

#include <gmock/gmock.h>

#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The --data option and its value are removed wherever they stand, the value is returned, and the
// other words keep their order.
TEST(DataOption, IsTakenOutWhereverItStands) {
  for (auto [args, rest] : std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
           {{"--data", "show", "-d"}, {"-d"}},
           {{"-d", "--data", "show"}, {"-d"}},
           {{"--render-frame", "0", "10", "a.png", "--data", "show", "--size", "320x240"},
            {"--render-frame", "0", "10", "a.png", "--size", "320x240"}}}) {
    std::string error;
    EXPECT_EQ(TakeDataOption(args, error), "show");
    EXPECT_EQ(error, "");
    EXPECT_EQ(args, rest);
  }
  // Without --data the result is nullopt with no error, and the arguments are left alone.
  std::vector<std::string> none = {"--start"};
  std::string error;
  EXPECT_EQ(TakeDataOption(none, error), std::nullopt);
  EXPECT_EQ(error, "");
}

// A missing value, an empty value and a second --data each give an error that names --data.
TEST(DataOption, WithoutAFolderOrTwiceIsAnError) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--data"}, {"--start", "--data", ""}, {"--data", "a", "--data", "b"}}) {
    std::string error;
    TakeDataOption(args, error);
    EXPECT_THAT(error, ::testing::HasSubstr("--data")) << args.size();
  }
}

// A working folder, a --data folder and an installed show, each with or
// without data/.
class ChooseFolders : public ::testing::Test {
 protected:
  // With withData the folder gets a data/ subfolder; without it only the folder is made, and its
  // own path is returned.
  fs::path Folder(const std::string& name, bool withData) {
    fs::create_directories(dir.path() / name / (withData ? "data" : ""));
    return dir.path() / name;
  }
  FolderSearch Search(bool workingHasData, bool installedHasData) {
    FolderSearch s;
    s.Working = Folder("work", workingHasData);
    // The first installed candidate is never created, so the search must skip it and go on to
    // share/rv3.
    s.BundledShow = {dir.path() / "missing", Folder("share/rv3", installedHasData)};
    s.Home = (dir.path() / "home").string();
    return s;
  }
  TempDir dir;
};

TEST_F(ChooseFolders, TheWorkingFolderWithDataKeepsShowAndLog) {
  const DataFolders f = ChooseDataFolders(Search(true, true));
  EXPECT_EQ(f.Root, dir.path() / "work");
  EXPECT_EQ(f.LogFile, dir.path() / "work" / "debug.txt");
  EXPECT_FALSE(f.Bundled);
}

TEST_F(ChooseFolders, DataOptionTakesThePlaceOfTheWorkingFolder) {
  FolderSearch s = Search(true, true);
  Folder("shows/mine", true);
  // A relative --data is resolved against the working folder, so work/../shows/mine is
  // dir/shows/mine.
  s.DataOption = "../shows/mine";  // relative to the working folder
  const DataFolders f = ChooseDataFolders(s);
  EXPECT_EQ(f.Root, dir.path() / "shows" / "mine");
  EXPECT_EQ(f.LogFile, dir.path() / "shows" / "mine" / "debug.txt");
  EXPECT_THAT(FolderLogLines(f),
              ElementsAre("data folder: " + (dir.path() / "shows" / "mine" / "data").string(),
                          "log file: " + (dir.path() / "shows" / "mine" / "debug.txt").string()));
}

// With no data in the working folder, the log goes under Home's .local/state/rv3 unless StateHome
// is an absolute path.
TEST_F(ChooseFolders, WithoutDataTheInstalledShowPlaysAndLogsInTheStateFolder) {
  FolderSearch s = Search(false, true);
  DataFolders f = ChooseDataFolders(s);
  EXPECT_TRUE(f.Bundled);
  EXPECT_EQ(f.Root, dir.path() / "share" / "rv3");
  EXPECT_EQ(f.LogFile, dir.path() / "home" / ".local" / "state" / "rv3" / "debug.txt");
  EXPECT_EQ(FolderLogLines(f).front(),
            "data folder: " + (dir.path() / "share" / "rv3" / "data").string() + " (the installed show)");

  s.StateHome = (dir.path() / "state").string();
  EXPECT_EQ(ChooseDataFolders(s).LogFile, dir.path() / "state" / "rv3" / "debug.txt");
  s.StateHome = "relative/state";  // not absolute: ignored, as the XDG rule says
  EXPECT_EQ(ChooseDataFolders(s).LogFile, dir.path() / "home" / ".local" / "state" / "rv3" / "debug.txt");

  // A --data folder without data/ falls back to the installed show, but one that does not exist is
  // kept, so entering it fails with its name.
  s.DataOption = (dir.path() / "empty").string();  // --data without data/ inside
  Folder("empty", false);
  EXPECT_TRUE(ChooseDataFolders(s).Bundled);
  s.DataOption = (dir.path() / "typo").string();  // not there at all: entering it fails
  EXPECT_FALSE(ChooseDataFolders(s).Bundled);
  EXPECT_THAT(EnterDataFolders(ChooseDataFolders(s)), ::testing::HasSubstr("typo"));
}

TEST_F(ChooseFolders, NoShowAnywhereStaysInTheWorkingFolder) {
  const DataFolders f = ChooseDataFolders(Search(false, false));
  EXPECT_FALSE(f.Bundled);
  EXPECT_EQ(f.Root, dir.path() / "work");
}

// EnterDataFolders creates the log's folder and changes the process's working folder to Root; the
// working folder is put back before the failing call, because that change lasts beyond this test.
TEST_F(ChooseFolders, EnteringCreatesTheLogFolderAndMovesIntoTheShow) {
  const fs::path before = fs::current_path();
  DataFolders f = ChooseDataFolders(Search(false, true));
  f.LogFile = dir.path() / "state" / "rv3" / "debug.txt";
  EXPECT_EQ(EnterDataFolders(f), "");
  EXPECT_TRUE(fs::is_directory(dir.path() / "state" / "rv3"));
  EXPECT_EQ(fs::current_path(), dir.path() / "share" / "rv3");
  fs::current_path(before);
  f.Root = dir.path() / "nowhere";
  EXPECT_THAT(EnterDataFolders(f), ::testing::HasSubstr("nowhere"));
}

}  // namespace
}  // namespace rv3::testing
