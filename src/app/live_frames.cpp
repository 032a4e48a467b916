// A frame is read and written on the main thread before it is presented: the
// run slows by that much on the frames saved, which is why K exists; the
// running time each picture is named by is the one the frame was drawn at.
#include "app/live_frames.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "app/headless/frame_pixels.h"
#include "app/headless/png_file.h"
#include "engine/form1.h"
#include "platform/system/environment.h"

namespace rv3 {

std::unique_ptr<LiveFrames> LiveFrames::FromEnvironment(std::string& error) {
  const std::string folder = EnvironmentVariable("RV3_LIVE_FRAMES");
  if (folder.empty()) return nullptr;
  int every = 1;
  if (const std::string text = EnvironmentVariable("RV3_LIVE_FRAMES_EVERY"); !text.empty()) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), every);
    if (ec != std::errc() || end != text.data() + text.size() || every < 1) {
      error = "RV3_LIVE_FRAMES_EVERY is '" + text + "', not a whole number from 1 on";
      return nullptr;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "RV3_LIVE_FRAMES: cannot make the folder " + folder + " (" + ec.message() + ")";
    return nullptr;
  }
  return std::make_unique<LiveFrames>(folder, every);
}

LiveFrames::LiveFrames(std::filesystem::path folder, int every)
    : folder_(std::move(folder)), every_(every < 1 ? 1 : every) {}

void LiveFrames::Follow(TForm1& form) {
  form.FramePresenting = [this, &form] { Save(form); };
}

std::string LiveFrames::FileName(uint32_t ms) {
  char name[24];
  std::snprintf(name, sizeof name, "%08u.png", unsigned(ms));
  return name;
}

void LiveFrames::Save(TForm1& form) {
  if (presented_++ % uint64_t(every_) != 0 || failed_) return;
  FramePixels frame;
  std::string error;
  if (ReadBackBuffer(*form.Device.D3DDevice.Get(), frame, error)) {
    ToRgb24(frame, rgb_);
    const std::string file = (folder_ / FileName(form.Clock.runningTime)).string();
    if (WritePng(file, rgb_, frame.width, frame.height, error)) return;
  }
  failed_ = true;
  form.LogLine("live frames: " + error + "; no more frames are saved");
}

}  // namespace rv3
