// The recording on libsndfile: a WAV of 32-bit floats, so that a recording
// decodes to exactly the samples that were analysed live.
#include "platform/sound/wav_recording.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace rv3::sound {
namespace {

// Owns the open SNDFILE writing to part_; only Finish renames it to file_, and Finish sets sound_
// to null, which marks the recording as finished.
class SndfileRecording final : public WavRecording {
 public:
  SndfileRecording(std::string file, std::string part, SNDFILE* sound)
      : file_(std::move(file)), part_(std::move(part)), sound_(sound) {}
  // A recording dropped before Finish still has sound_ set, so it is closed and its temporary file
  // deleted.
  ~SndfileRecording() override {
    if (!sound_) return;
    sf_close(sound_);
    std::remove(part_.c_str());
  }

  bool Write(const float* samples, std::size_t count) override {
    // After the first failed write, every later one is refused without touching the file, so
    // error_ keeps the first reason.
    if (!error_.empty()) return false;
    // A short count is a failure too; with one channel, the count is both samples and frames.
    if (sf_write_float(sound_, samples, static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count))
      error_ = part_ + " could not be written: " + sf_strerror(sound_);
    return error_.empty();
  }

  std::string Finish() override {
    const bool closed = sf_close(sound_) == 0;
    // Null so that the destructor does not close it a second time.
    sound_ = nullptr;
    if (error_.empty() && !closed) error_ = part_ + " could not be closed";
    if (error_.empty() && std::rename(part_.c_str(), file_.c_str()) != 0)
      error_ = part_ + " could not be renamed to " + file_ + ": " + std::generic_category().message(errno);
    // Any failure, the rename's included, deletes the temporary file, so neither name is left
    // holding a partial recording.
    if (!error_.empty()) std::remove(part_.c_str());
    return error_;
  }

 private:
  std::string file_, part_;
  SNDFILE* sound_;
  std::string error_;
};

}  // namespace

std::unique_ptr<WavRecording> WavRecording::Open(const std::string& file, int rate, std::string& error) {
  const std::string part = file + ".part";
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* sound = sf_open(part.c_str(), SFM_WRITE, &info);
  if (!sound) {
    error = part + " could not be opened for writing: " + sf_strerror(nullptr);
    return nullptr;
  }
  return std::make_unique<SndfileRecording>(file, part, sound);
}

}  // namespace rv3::sound
