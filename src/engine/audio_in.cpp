// The live audio input (--audio-in) and its recording: opened as the show
// starts, its frames handed to the reactions before each frame, what it
// captured saved when the show ends; or a recording (--audio-from) followed
// at the running time. Capturing, analysing and drawing are other layers'.
#include <ctime>

#include "engine/form1.h"
#include "scene/data_file_names.h"
#include "scene/text_lines.h"

namespace rv3 {
namespace {

// data/audio-in-YYYYMMDD-HHMMSS.wav at the local time `now`; a second
// recording within the same second gets "-2", "-3"... added.
std::string AudioInRecordingName(std::time_t now) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::string stem = DataPrefix(kDataFolder, "audio-in-") + stamp;
  std::string name = stem + ".wav";
  for (int n = 2; FileExists(name) || FileExists(name + ".part"); ++n)
    name = stem + "-" + std::to_string(n) + ".wav";
  return name;
}

}  // namespace

void TForm1::OpenAudioIn() {
  if (AudioFrom) {
    std::string error;
    AudioFromFrames = beats::AnalyseRecordedInput(*AudioFrom, error);
    if (!AudioFromFrames) FatalStop("the recorded audio input cannot be followed: " + error);
    LogLine("the reactions follow the recorded audio input " + *AudioFrom);
    return;
  }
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

void TForm1::StartAudioIn() {
  if (AudioFromFrames) {
    Reactions.FollowLive(AudioFromFrames->HopMs);
    AudioFromFollowed = 0;
  }
  if (!AudioIn) return;
  AudioIn->StartFromHere();
  Reactions.FollowLive(AudioIn->HopMs());
  AudioInRecordingFile = AudioInRecordingName(std::time(nullptr));
  std::string error;
  AudioInRecording = sound::WavRecording::Open(AudioInRecordingFile, AudioIn->Format().Rate, error);
  if (!AudioInRecording) LogNotice("the audio input is not recorded: " + error);
}

void TForm1::FollowAudioIn() {
  if (AudioIn) {
    for (const beats::TimedBandsFrame& f : AudioIn->TakeFrames()) Reactions.AdvanceLive(f.Frame.Values);
    const std::vector<float> samples = AudioIn->TakeSamples();
    if (AudioInRecording && !AudioInRecording->Write(samples.data(), samples.size())) {
      LogNotice("the audio input's recording stopped: " + AudioInRecording->Finish());
      AudioInRecording.reset();
    }
  }
  if (AudioFromFrames) {
    const std::vector<beats::LiveBandsFrame>& frames = AudioFromFrames->Frames;
    // The recording's samples heard by the running time; it starts again
    // with the show.
    const uint64_t heard = uint64_t(Clock.runningTime) * uint64_t(AudioFromFrames->Rate) / 1000u;
    if (AudioFromFollowed > 0 && frames[AudioFromFollowed - 1].EndSample > heard) StartAudioIn();
    for (; AudioFromFollowed < frames.size() && frames[AudioFromFollowed].EndSample <= heard;
         ++AudioFromFollowed)
      Reactions.AdvanceLive(frames[AudioFromFollowed].Values);
  }
}

void TForm1::FinishAudioIn() {
  if (!AudioInRecording) return;
  const std::vector<float> samples = AudioIn->TakeSamples();
  AudioInRecording->Write(samples.data(), samples.size());
  if (const std::string error = AudioInRecording->Finish(); !error.empty())
    LogNotice("the audio input is not saved: " + error);
  else
    LogLine("the audio input is saved in " + AudioInRecordingFile);
  AudioInRecording.reset();
}

}  // namespace rv3
