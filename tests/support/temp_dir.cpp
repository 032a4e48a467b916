/*
 * Creates a uniquely named folder under the system temp folder, optionally switching the working
 * folder into it, and removes it again on destruction; Write and Read work on paths below it.
 */
#include "support/temp_dir.h"

#include <random>

#include "support/log_file.h"

namespace rv3::testing {

TempDir::TempDir(bool enter) : entered_(enter) {
  std::random_device rd;
  // Two random_device draws in the name keep parallel test runs from sharing a folder.
  path_ =
      std::filesystem::temp_directory_path() / ("rv3-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
  if (enter) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overloads keep the destructor from throwing; the old working folder is restored
  // before the folder is removed.
  if (entered_) std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  // Binary mode keeps the CR LF line ends exactly as given.
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

std::string TempDir::Read(const std::string& relative) const { return ReadWhole(path_ / relative); }

}  // namespace rv3::testing
