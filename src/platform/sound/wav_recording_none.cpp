// The browser's build records nothing: it has no live input to record.
#include "platform/sound/wav_recording.h"

namespace rv3::sound {

std::unique_ptr<WavRecording> WavRecording::Open(const std::string&, int, std::string& error) {
  error = "there is no recording in the browser";
  return nullptr;
}

}  // namespace rv3::sound
