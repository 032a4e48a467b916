// FileCodec on stb_vorbis (Ogg Vorbis only), for the browser build where
// libsndfile is not at hand.
#include <stb_vorbis.h>

#include "platform/sound/file_codec.h"
#include "platform/sound/file_stream.h"

namespace rv3::sound {

struct FileCodec {
  stb_vorbis* file = nullptr;
  // Kept because every interleaved read must name the channel count.
  int channels = 0;
};

std::string DecoderLibraryVersion() { return "stb_vorbis 1.22"; }

FileCodec* OpenFileCodec(const std::string& path, int& rate, int& channels) {
  int error = 0;
  stb_vorbis* file = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
  if (!file) return nullptr;
  const stb_vorbis_info info = stb_vorbis_get_info(file);
  // A file with no channels or a zero rate is refused, so callers may divide by both.
  if (info.channels < 1 || info.sample_rate == 0) {
    stb_vorbis_close(file);
    return nullptr;
  }
  rate = static_cast<int>(info.sample_rate);
  channels = info.channels;
  return new FileCodec{file, info.channels};
}

void CloseFileCodec(FileCodec* codec) {
  if (!codec) return;
  stb_vorbis_close(codec->file);
  delete codec;
}

size_t ReadFileCodec(FileCodec* codec, float* out, size_t frames) {
  size_t total = 0;
  // stb_vorbis may return fewer frames than asked before the end, so reading goes on until it
  // returns none. Its count is in frames, while the space it is given is in floats: 100 frames of
  // stereo leave room for 200.
  while (total < frames) {
    const int got = stb_vorbis_get_samples_float_interleaved(
        codec->file, codec->channels, out + total * static_cast<size_t>(codec->channels),
        static_cast<int>((frames - total) * static_cast<size_t>(codec->channels)));
    if (got <= 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}

bool SeekFileCodec(FileCodec* codec, uint64_t frame) {
  // stb_vorbis_seek returns nonzero on success and zero when the frame cannot be reached.
  return stb_vorbis_seek(codec->file, static_cast<unsigned int>(frame)) != 0;
}

}  // namespace rv3::sound
