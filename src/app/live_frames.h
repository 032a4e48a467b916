// The show window's frames saved as pictures for the scripts that compare a
// live run with its renders: when RV3_LIVE_FRAMES names a folder, the first
// and then every Kth frame presented (K from RV3_LIVE_FRAMES_EVERY, default
// 1) is read from the back buffer just before it is presented and written
// there as a PNG named by its running time. Unset, nothing is set up and
// nothing costs. Reading the pixels and writing PNGs is app/headless'.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rv3 {

class TForm1;

class LiveFrames {
 public:
  // Null when RV3_LIVE_FRAMES is unset or empty, or when it cannot be used:
  // then `error` says why.
  static std::unique_ptr<LiveFrames> FromEnvironment(std::string& error);

  // `folder` exists (FromEnvironment makes it); `every` is at least 1.
  LiveFrames(std::filesystem::path folder, int every);

  // From now on `form`'s presented frames are saved; `form` outlives this.
  void Follow(TForm1& form);

  // The picture of the frame at running time `ms`: "00012345.png".
  static std::string FileName(uint32_t ms);

 private:
  void Save(TForm1& form);

  std::filesystem::path folder_;
  int every_ = 1;
  uint64_t presented_ = 0;
  bool failed_ = false;       // a failure is logged once
  std::vector<uint8_t> rgb_;  // reused from frame to frame
};

}  // namespace rv3
