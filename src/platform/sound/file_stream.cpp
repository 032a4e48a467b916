// Decoding a music file into the output's format. Mono is played on both
// sides; of more than two channels the first two are played (no down-mix);
// another rate than the output's is converted by linear interpolation.
#include "platform/sound/file_stream.h"

#include <algorithm>
#include <cstdint>

#include "platform/sound/file_codec.h"

namespace rv3::sound {

struct FileStream::Decoder {
  FileCodec* file = nullptr;
  bool fileEnded = false;
  std::vector<float> scratch;
  // Rate conversion: stereo file frames not yet passed, and the position of
  // the next output frame among them in units of 1/outputRate file frames
  // (exact, so no drift however long the file).
  std::vector<float> input;
  uint64_t position = 0;
};

std::unique_ptr<FileStream> FileStream::Open(const std::string& path, int outputRate) {
  std::unique_ptr<FileStream> stream(new FileStream);
  stream->path_ = path;
  stream->outputRate_ = outputRate;
  if (outputRate <= 0 || !stream->OpenDecoder()) return nullptr;
  return stream;
}

FileStream::~FileStream() { CloseDecoder(); }

bool FileStream::OpenDecoder() {
  int rate = 0, channels = 0;
  FileCodec* file = OpenFileCodec(path_, rate, channels);
  if (!file) return false;
  auto decoder = std::make_unique<Decoder>();
  decoder->file = file;
  fileRate_ = rate;
  fileChannels_ = channels;
  decoder_ = std::move(decoder);
  return true;
}

void FileStream::CloseDecoder() {
  if (!decoder_) return;
  CloseFileCodec(decoder_->file);
  decoder_.reset();
}

bool FileStream::Rewind() {
  CloseDecoder();
  return OpenDecoder();
}

bool FileStream::Seek(uint64_t frame) {
  if (!Rewind()) return false;
  if (frame == 0) return true;
  if (!SeekFileCodec(decoder_->file, frame)) decoder_->fileEnded = true;
  return true;
}

size_t FileStream::ReadFileFrames(size_t frames, std::vector<float>& out) {
  Decoder& d = *decoder_;
  if (d.fileEnded || frames == 0) return 0;
  const size_t channels = static_cast<size_t>(fileChannels_);
  d.scratch.resize(frames * channels);
  const size_t n = ReadFileCodec(d.file, d.scratch.data(), frames);
  if (n == 0) {
    d.fileEnded = true;
    return 0;
  }
  const size_t base = out.size();
  out.resize(base + n * kOutputChannels);
  float* dst = out.data() + base;
  for (size_t i = 0; i < n; ++i) {
    const float* src = d.scratch.data() + i * channels;
    dst[2 * i] = src[0];
    dst[2 * i + 1] = channels == 1 ? src[0] : src[1];
  }
  if (n < frames) d.fileEnded = true;
  return n;
}

size_t FileStream::Read(size_t frames, std::vector<float>& out) {
  if (!decoder_ || frames == 0) return 0;
  if (fileRate_ == outputRate_) {
    size_t total = 0;
    while (total < frames) {
      const size_t got = ReadFileFrames(frames - total, out);
      if (got == 0) break;
      total += got;
    }
    return total;
  }
  return Resample(frames, out);
}

size_t FileStream::Resample(size_t frames, std::vector<float>& out) {
  Decoder& d = *decoder_;
  const uint64_t outRate = static_cast<uint64_t>(outputRate_);
  const uint64_t step = static_cast<uint64_t>(fileRate_);
  constexpr size_t kChunk = 4096;
  size_t made = 0;
  while (made < frames) {
    size_t index = static_cast<size_t>(d.position / outRate);
    const size_t have = d.input.size() / kOutputChannels;
    if (index + 1 >= have && !d.fileEnded) {
      // Keep only the frame the next output frame starts from, then read on.
      const size_t drop = std::min(index, have);
      d.input.erase(d.input.begin(), d.input.begin() + static_cast<ptrdiff_t>(drop * kOutputChannels));
      d.position -= drop * outRate;
      ReadFileFrames(kChunk, d.input);
      continue;
    }
    if (index >= have) break;  // past the last frame of the file
    const float frac = static_cast<float>(d.position % outRate) / static_cast<float>(outRate);
    const float* a = d.input.data() + index * kOutputChannels;
    const float* b = index + 1 < have ? a + kOutputChannels : a;
    for (int c = 0; c < kOutputChannels; ++c) out.push_back(a[c] + (b[c] - a[c]) * frac);
    d.position += step;
    ++made;
  }
  return made;
}

}  // namespace rv3::sound
