// A show folder's manifest.json, written and read here only: its format
// number, the files a show on a web page consists of with their sizes, the
// sequence it plays by default, the recording of a performance played over
// it and, in a site rv3 --web wrote, the player's files beside the show. Also the one rule for a file name of
// a show. The JSON grammar is left to json_text; choosing the files to rv3 --web.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv3 {

inline constexpr int kManifestFormat = 1;
inline constexpr const char* kManifestName = "manifest.json";

struct ManifestFile {
  std::string Name;  // relative to the show's folder
  uint64_t Size = 0;
  bool operator==(const ManifestFile&) const = default;
};

struct ShowManifest {
  int Sequence = 0;
  std::vector<ManifestFile> Files;
  // The recording played over the show, one of Files; empty: none.
  std::string Recording;
  // The files rv3 --web copied from the player into the site, relative to
  // the site's folder (the show's folder's parent); empty in a manifest
  // written otherwise.
  std::vector<std::string> PlayerFiles;
  bool operator==(const ShowManifest&) const = default;
};

// Why `name` may not name a file of a show ("" when it may): empty, absolute,
// climbing out with "..", or with a part that is empty, "." or holds a
// backslash, a colon or a control character. Names are '/'-separated.
std::string ShowFileNameProblem(std::string_view name);

// `name` (read from a data file, relative to the show's folder) made plain
// ("data/./a.ogg" is "data/a.ogg"); "" in `plain` and the reason returned
// when the plain name breaks the rule above.
std::string PlainShowFileName(const std::string& name, std::string& plain);

// The manifest's text.
std::string ShowManifestText(const ShowManifest& manifest);

// Reads the manifest's text; `file` names it in the messages. Returns "" and
// fills `out`, or the first problem as "FILE:LINE: what was wrong".
std::string ParseShowManifest(std::string_view text, const std::string& file, ShowManifest& out);

}  // namespace rv3
