// The numbered PNG sequence: frames go into a hidden folder beside the first
// frame's place and are moved to their names when the export is complete.

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/export/media_writer.h"
#include "app/headless/png_file.h"
#include "core/utf8_path.h"
#include "platform/system/process_info.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;

// Each frame is written at once as a PNG under its target's file name inside the staging folder;
// Finish moves every one to its target, and the destructor removes the staging folder with
// whatever is still in it.
class PngSequenceWriter final : public MediaWriter {
 public:
  PngSequenceWriter(std::string pattern, fs::path staging)
      : pattern_(std::move(pattern)), staging_(std::move(staging)) {}
  ~PngSequenceWriter() override {
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
  }

  void WriteFrame(const FramePixels& frame) override {
    // A frame without pixels keeps rgb_, width_ and height_, so the previous picture is written
    // again under the next number.
    if (!frame.bytes.empty()) {  // else the previous picture again
      ToRgb24(frame, rgb_);
      width_ = frame.width;
      height_ = frame.height;
    }
    // index_ starts at 0, so with frames/%05d.png the first file is frames/00000.png.
    const fs::path target = PathFromUtf8(FrameFileName(pattern_, index_++));
    const fs::path staged = staging_ / target.filename();
    std::string error;
    if (!WritePng(Utf8Of(staged), rgb_, width_, height_, error))
      throw std::runtime_error("cannot write " + Utf8Of(target));
    std::error_code ec;
    // size_ sums the staged PNGs' sizes for Size().
    size_ += fs::file_size(staged, ec);
    written_.push_back({staged, target});
  }

  void WriteAudio(const float*, size_t) override {}

  void Finish() override {
    for (const auto& [staged, target] : written_) {
      std::error_code ec;
      // On a failed rename the loop stops and throws; the frames not yet moved go with the staging
      // folder in the destructor.
      fs::rename(staged, target, ec);
      if (ec) throw std::runtime_error("cannot write " + Utf8Of(target) + ": " + ec.message());
    }
  }

  unsigned long long Size() const override { return size_; }

 private:
  std::string pattern_;
  fs::path staging_;
  long long index_ = 0;
  unsigned long long size_ = 0;
  std::vector<uint8_t> rgb_;
  uint32_t width_ = 0, height_ = 0;
  std::vector<std::pair<fs::path, fs::path>> written_;
};

}  // namespace

std::unique_ptr<MediaWriter> OpenPngSequence(const std::string& pattern, const MediaSettings&,
                                             std::string& error) {
  // The staging folder sits beside frame 0's file; a pattern without a folder gives an empty
  // parent, hence ".".
  fs::path folder = PathFromUtf8(FrameFileName(pattern, 0)).parent_path();
  if (folder.empty()) folder = ".";
  // The process id keeps two exports into one folder from sharing a staging folder.
  const fs::path staging = folder / (".rv3-export-" + std::to_string(ProcessId()) + ".partial");
  std::error_code ec;
  // create_directory returns false without an error code when the folder already exists, which is
  // why an empty ec gets the "exists" message.
  if (!fs::create_directory(staging, ec)) {
    error =
        "cannot write " + pattern + ": " + (ec ? ec.message() : "the folder " + Utf8Of(staging) + " exists");
    return nullptr;
  }
  return std::make_unique<PngSequenceWriter>(pattern, staging);
}

}  // namespace rv3
