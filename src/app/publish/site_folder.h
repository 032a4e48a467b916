// Writing a web site folder: the prebuilt player, the show's files under
// show/ and show/manifest.json (which names every file written). The folder
// appears whole or not at all: it is written beside its place under a
// temporary name and renamed into place. The manifest's text is show_manifest's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/publish/show_files.h"

namespace rv3 {

// The files every player folder holds; more beside them are kept.
inline constexpr const char* kPlayerFiles[] = {"index.html", "rv3.js", "rv3.wasm"};
// The show's folder inside a site; its manifest.json lists the site's files.
inline constexpr const char* kSiteShowFolder = "show";

// A file of the show made by rv3 --web rather than copied: its name in the
// site's show, relative and '/'-separated, and its bytes.
struct MadeFile {
  std::string Published;
  std::string Bytes;
};

struct SiteRequest {
  std::filesystem::path Player;    // a folder holding kPlayerFiles; its own show/ is left out
  std::filesystem::path ShowRoot;  // the folder the ShowFile sources are relative to
  std::vector<ShowFile> Files;
  std::filesystem::path Out;
  bool Replace = false;        // a site written before goes even with files rv3 did not write
  std::vector<MadeFile> Made;  // written after Files
  std::string Recording;       // the published name of the recording among Files; empty: none
};

struct SiteWritten {
  std::string Error;  // not empty: nothing was written, and why
  int FileCount = 0;  // every file of the site
  uintmax_t Bytes = 0;
};

// True when `folder` holds every player file.
bool IsPlayerFolder(const std::filesystem::path& folder);

// Writes the site. An existing Out is replaced when it is empty, or is a
// site written before (its show/manifest.json reads) that holds only the
// files its manifest says rv3 wrote, or any site written before with
// Replace. Any other existing Out is refused, naming the files that would be
// lost, and left as it was.
SiteWritten WriteSite(const SiteRequest& request);

}  // namespace rv3
