// The music track: the file decoder opened at the file's rate (so that it does
// no resampling of its own), the frames before the start skipped.
#include "app/export/music_track.h"

namespace rv3 {

std::unique_ptr<MusicTrack> MusicTrack::Open(const std::string& path, uint32_t fromMs) {
  // A first opening tells the file's rate; the second decodes at that rate.
  std::unique_ptr<sound::FileStream> probe = sound::FileStream::Open(path, 44100);
  if (!probe) return nullptr;
  std::unique_ptr<MusicTrack> track(new MusicTrack);
  track->rate_ = probe->FileRate();
  probe.reset();
  track->stream_ = sound::FileStream::Open(path, track->rate_);
  if (!track->stream_) return nullptr;
  size_t skip = size_t(uint64_t(fromMs) * uint64_t(track->rate_) / 1000u);
  std::vector<float> discard;
  while (skip > 0 && !track->ended_) {
    discard.clear();
    const size_t want = std::min<size_t>(skip, 65536);
    const size_t got = track->stream_->Read(want, discard);
    if (got < want) track->ended_ = true;
    skip -= got;
  }
  return track;
}

void MusicTrack::Read(size_t frames, std::vector<float>& out) {
  out.clear();
  size_t got = ended_ ? 0 : stream_->Read(frames, out);
  if (got < frames) ended_ = true;
  out.resize(frames * sound::FileStream::kOutputChannels, 0.0f);
}

}  // namespace rv3
