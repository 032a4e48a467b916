// FileCodec on libsndfile, which reads MP3, OGG, WAV and the rest of its formats.
#include <sndfile.h>

#include "platform/sound/file_codec.h"
#include "platform/sound/file_stream.h"

namespace rv3::sound {

struct FileCodec {
  SNDFILE* file = nullptr;
};

std::string DecoderLibraryVersion() { return sf_version_string(); }

FileCodec* OpenFileCodec(const std::string& path, int& rate, int& channels) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return nullptr;
  // A file reporting no channels or a non-positive rate is refused, so callers may divide by both.
  if (info.channels < 1 || info.samplerate <= 0) {
    sf_close(file);
    return nullptr;
  }
  rate = info.samplerate;
  channels = info.channels;
  // The codec owns the SNDFILE; CloseFileCodec closes it and frees the codec.
  return new FileCodec{file};
}

void CloseFileCodec(FileCodec* codec) {
  if (!codec) return;
  sf_close(codec->file);
  delete codec;
}

size_t ReadFileCodec(FileCodec* codec, float* out, size_t frames) {
  const sf_count_t got = sf_readf_float(codec->file, out, static_cast<sf_count_t>(frames));
  // A negative count from libsndfile becomes 0, which callers read as the end of the file.
  return got > 0 ? static_cast<size_t>(got) : 0;
}

bool SeekFileCodec(FileCodec* codec, uint64_t frame) {
  // sf_seek gives -1 when the frame cannot be reached, hence the test against zero.
  return sf_seek(codec->file, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

}  // namespace rv3::sound
