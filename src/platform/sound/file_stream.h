// One music file decoded into the output's format by the build's decoder
// (file_codec.h); the frames come out as interleaved 32-bit float stereo at
// the output's rate. Queueing them is the library's business.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rv3::sound {

// The decoding library's own name and version, as it reports them at run time.
std::string DecoderLibraryVersion();

class FileStream {
 public:
  // Null when the file cannot be opened or decoded or its format not converted.
  static std::unique_ptr<FileStream> Open(const std::string& path, int outputRate);
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Appends up to `frames` stereo frames to `out`; returns how many it
  // appended, fewer only at the end of the file.
  size_t Read(size_t frames, std::vector<float>& out);
  // Back to the first frame. The file is opened afresh, so the frames that
  // follow are exactly those of the first pass.
  bool Rewind();

  int FileRate() const { return fileRate_; }
  int FileChannels() const { return fileChannels_; }

  static constexpr int kOutputChannels = 2;

 private:
  FileStream() = default;
  bool OpenDecoder();
  void CloseDecoder();
  // Up to `frames` file frames, turned into stereo, appended to `out`.
  size_t ReadFileFrames(size_t frames, std::vector<float>& out);
  // Up to `frames` output frames from a file at another rate.
  size_t Resample(size_t frames, std::vector<float>& out);

  struct Decoder;
  std::string path_;
  int outputRate_ = 0;
  int fileRate_ = 0;
  int fileChannels_ = 0;
  std::unique_ptr<Decoder> decoder_;
};

}  // namespace rv3::sound
