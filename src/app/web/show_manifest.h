// The show folder's manifest.json: the files a show on a web page consists
// of, with their sizes, and the sequence it plays by default. Names are
// relative, '/'-separated and stay inside the show's folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv3 {

inline constexpr int kManifestFormat = 1;

struct ManifestFile {
  std::string Name;
  uint64_t Size = 0;
};

struct ShowManifest {
  int Sequence = 0;
  std::vector<ManifestFile> Files;
};

// Why `name` may not name a file of a show ("" when it may): empty, absolute,
// climbing out with "..", or with a part that is empty, "." or holds a
// backslash, a colon or a control character.
std::string ManifestNameProblem(std::string_view name);

// Reads the manifest's text; `file` names it in the messages. Returns "" and
// fills `out`, or the first problem as "FILE:LINE: what was wrong".
std::string ParseShowManifest(std::string_view text, const std::string& file, ShowManifest& out);

}  // namespace rv3
