// The decoder under FileStream, one per build: libsndfile on the desktop,
// stb_vorbis in the browser. A music file opened, its rate and channels, and
// its frames read as interleaved floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rv3::sound {

struct FileCodec;

// Null when the file cannot be opened or decoded; else its rate and channels
// (both above zero) are in `rate` and `channels`.
FileCodec* OpenFileCodec(const std::string& path, int& rate, int& channels);
void CloseFileCodec(FileCodec* codec);
// Up to `frames` frames of every channel, interleaved, into `out`; returns how
// many it read, 0 at the end of the file.
size_t ReadFileCodec(FileCodec* codec, float* out, size_t frames);
// Moves to `frame` of the file; false when the file cannot go there (past
// its end, for one).
bool SeekFileCodec(FileCodec* codec, uint64_t frame);

}  // namespace rv3::sound
