// The files one show (sequence) reads, as a web site must carry them: the
// sequence file and its timing file, the parameter borders, the music the
// sequence names, and the whole preset and texture sets (read by number from
// 0 up to the first missing one, so their count is part of the picture) with
// the presets' reactions side files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rv3 {

// One file: its name in the show's folder and its name in the site's show,
// both relative and '/'-separated. A published show is sequence 0 of its
// site, so the sequence's own files are renamed to that number.
struct ShowFile {
  std::string Source;
  std::string Published;
};

struct ShowFiles {
  std::vector<ShowFile> Files;
  std::string Music;    // the music's name in the show's folder, one of Files
  bool Reacts = false;  // a preset the sequence draws carries a reactions side file
  std::string Error;    // not empty: the show cannot be published, and why
};

// The published sequence number: a site carries one show.
inline constexpr int kPublishedSequence = 0;

// The files sequence `seq` of the show in `root` (the folder that holds
// data/) uses, in the order the engine reads them.
ShowFiles ChooseShowFiles(const std::filesystem::path& root, int seq);

}  // namespace rv3
