// The order in which a preset save reaches the disk, seen by wrapping the C
// library's fsync and rename (symbol interposition: Linux only).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tweak_files_fixture.h"

// The C library's fsync and rename, wrapped so that a test can see which
// files reach the disk, and in what order, while a save runs.
namespace {
std::vector<std::string>* g_diskEvents = nullptr;

std::string PathOfDescriptor(int fd) {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}
}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  if (g_diskEvents) g_diskEvents->push_back("fsync " + PathOfDescriptor(fd));
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
  if (g_diskEvents) g_diskEvents->push_back(std::string("rename ") + from + " -> " + to);
  return real(from, to);
}

namespace rv3::testing {
namespace {

// A power cut at any moment leaves the old file or the new one: the new text
// is on the disk before it replaces the old file, and the folder's entry is
// flushed after the rename.
TEST_F(FilesTest, ASaveReachesTheDiskBeforeItReplacesTheOldFileAndTheFolderAfter) {
  form2.UserToggleCheck(form2.Scene1PresetRefresh);
  Param(5).BaseVal = 3;
  std::vector<std::string> events;
  g_diskEvents = &events;
  form2.UserClick(form2.save);
  g_diskEvents = nullptr;
  const std::string folder = std::filesystem::canonical(DataFolder()).string();
  const std::string file = DataFolder() + "scene0.txt";
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "fsync " + folder + "/scene0.txt.saving");
  EXPECT_EQ(events[1], "rename " + file + ".saving -> " + file);
  EXPECT_EQ(events[2], "fsync " + folder);
  EXPECT_EQ(dir.Read("data/scene0.txt"), FormatScenePreset(form1.Show.ScenePreset));
}

}  // namespace
}  // namespace rv3::testing
