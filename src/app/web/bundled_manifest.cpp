// rv3_web_manifest SHOW_FOLDER: writes SHOW_FOLDER/manifest.json for the show
// bundled with the web player, listing every file under SHOW_FOLDER/data, so
// that scripts/build_web.sh writes it with the manifest's own code (run under
// node). rv3 --web writes a published site's manifest itself.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/web/show_manifest.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rv3_web_manifest SHOW_FOLDER\n");
    return 2;
  }
  const fs::path show = argv[1];
  rv3::ShowManifest manifest;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(show / "data", ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().lexically_relative(show).generic_string();
    if (const std::string why = rv3::ShowFileNameProblem(name); !why.empty()) {
      std::fprintf(stderr, "rv3_web_manifest: %s is refused: %s\n", name.c_str(), why.c_str());
      return 1;
    }
    manifest.Files.push_back({name, it->file_size(ec)});
  }
  if (ec || manifest.Files.empty()) {
    std::fprintf(stderr, "rv3_web_manifest: cannot read %s/data: %s\n", show.string().c_str(),
                 ec ? ec.message().c_str() : "no files");
    return 1;
  }
  std::sort(manifest.Files.begin(), manifest.Files.end(),
            [](const rv3::ManifestFile& a, const rv3::ManifestFile& b) { return a.Name < b.Name; });
  std::ofstream out(show / rv3::kManifestName, std::ios::binary);
  out << rv3::ShowManifestText(manifest);
  out.close();
  if (!out) {
    std::fprintf(stderr, "rv3_web_manifest: cannot write %s\n", (show / rv3::kManifestName).string().c_str());
    return 1;
  }
  return 0;
}
