// A fresh folder for a test, removed afterwards; optionally made the working
// folder for the test's lifetime (the engine reads data/ relative to it).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace rv3::testing {

class TempDir {
 public:
  explicit TempDir(bool enter = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder (parents created); returns its full path.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool entered_;
};

}  // namespace rv3::testing
