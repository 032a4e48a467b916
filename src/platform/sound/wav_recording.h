// A sound file written as it is recorded, block by block, under a temporary
// name beside its own, and renamed to it only once it is whole: a run that
// stops half-way leaves no half file under the name. What is recorded, and
// when, is the caller's business.
#pragma once

#include <memory>
#include <string>

namespace rv3::sound {

class WavRecording {
 public:
  // Opens `file`'s temporary file (`file` with ".part" added) for mono float
  // samples at `rate`. Null with the reason in `error` when it cannot.
  static std::unique_ptr<WavRecording> Open(const std::string& file, int rate, std::string& error);
  // A recording never finished removes its temporary file.
  virtual ~WavRecording() = default;
  // False once a write has failed; the reason is Finish's.
  virtual bool Write(const float* samples, std::size_t count) = 0;
  // Closes the file and renames it to its name: an empty text, or why not
  // (then nothing is left under either name).
  virtual std::string Finish() = 0;
};

}  // namespace rv3::sound
