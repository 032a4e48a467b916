// The live audio input (--audio-in): opened as the show starts, its format
// and latency logged. A device that cannot be opened costs the show only its
// reactions to it. Capturing is the sound layer's business, analysing the
// beats layer's, drawing the reactions the renderer's.
#include "engine/form1.h"

namespace rv3 {

void TForm1::OpenAudioIn() {
  if (!AudioInDevice) return;
  const std::string name = AudioInDevice->empty() ? "the default input" : "\"" + *AudioInDevice + "\"";
  LogLine("opening the audio input " + name);
  std::string error;
  AudioIn = beats::LiveInput::Open(*AudioInDevice, error);
  if (!AudioIn) {
    LogNotice("the audio input " + name + " could not be opened: " + error +
              "; the show goes on without reactions to it");
    return;
  }
  LogLine(AudioInDescription());
}

std::string TForm1::AudioInDescription() const {
  return AudioIn ? beats::LiveInputDescription(AudioIn->Format(), AudioIn->Latency()) : std::string();
}

}  // namespace rv3
