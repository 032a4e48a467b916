// Writing a web site folder: the prebuilt player, the show's files under
// show/ and show/manifest.json. The folder appears whole or not at all: it is
// written beside its place under a temporary name and renamed into place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/publish/show_files.h"

namespace rv3 {

// The files every player folder holds; more beside them are kept.
inline constexpr const char* kPlayerFiles[] = {"index.html", "rv3.js", "rv3.wasm"};
// The show's folder inside a site, and its list of files.
inline constexpr const char* kSiteShowFolder = "show";
inline constexpr const char* kManifestName = "manifest.json";

struct SiteRequest {
  std::filesystem::path Player;    // a folder holding kPlayerFiles; its own show/ is left out
  std::filesystem::path ShowRoot;  // the folder the ShowFile sources are relative to
  std::vector<ShowFile> Files;
  std::filesystem::path Out;
};

struct SiteWritten {
  std::string Error;  // not empty: nothing was written, and why
  int FileCount = 0;  // every file of the site
  uintmax_t Bytes = 0;
};

// True when `folder` holds every player file.
bool IsPlayerFolder(const std::filesystem::path& folder);

// The manifest of the show's files (names as published, sizes in bytes).
std::string ManifestText(int sequence, const std::vector<std::pair<std::string, uintmax_t>>& files);

// Writes the site. An existing Out is replaced when it is empty or is a
// site written before (it holds index.html and show/manifest.json); any
// other existing Out is refused and left as it was.
SiteWritten WriteSite(const SiteRequest& request);

}  // namespace rv3
