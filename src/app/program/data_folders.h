// Where the show's files come from and where its log goes. The working folder
// (or the folder given with --data) is used when it holds data/; otherwise the
// show installed with the program (share/rv3) plays and the log goes to the
// user's state folder, as a program installed for everyone may not write
// beside its data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rv3 {

struct DataFolders {
  std::filesystem::path Root;     // holds data/; the program works in it
  std::filesystem::path LogFile;  // debug.txt
  bool Bundled = false;           // Root is the installed show
};

struct FolderSearch {
  std::filesystem::path Working;                   // the folder rv3 was started in
  std::optional<std::string> DataOption;           // --data DIR
  std::vector<std::filesystem::path> BundledShow;  // candidates for the installed show, in order
  std::string StateHome;                           // $XDG_STATE_HOME (%LOCALAPPDATA%), may be empty
  std::string Home;                                // $HOME (%USERPROFILE%)
};

// Takes "--data DIR" out of `args`, wherever it stands, so that the rest of
// the line reads as without it. Sets `error` when DIR is missing or given twice.
std::optional<std::string> TakeDataOption(std::vector<std::string>& args, std::string& error);

// Chooses the folders; pure, for tests.
DataFolders ChooseDataFolders(const FolderSearch& search);

// The search of this process: its working folder, the user's folders, and
// the installed show beside the program or at the install prefix
// (platform/system/program_places.h).
FolderSearch ProcessFolderSearch(std::optional<std::string> dataOption);

// Creates the log's folder and makes Root the working folder; returns what
// went wrong, or an empty text.
std::string EnterDataFolders(const DataFolders& folders);

// The log lines that say which folders the run uses.
std::vector<std::string> FolderLogLines(const DataFolders& folders);

}  // namespace rv3
