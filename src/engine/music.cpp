// Starting the music: checks the sound library's version, opens the output
// without a library thread and starts the stream named by the sequence file.
// Feeding, restarting and stopping belong to the main loop and to Shutdown.
#include "engine/form1.h"

namespace rv3 {

namespace {
// The library packs its version with the major part in the low 16 bits (1.8 is
// 0x00080001), so the parts are compared, not the packed number: compared as
// one number, 2.0 (0x00000002) would count as older than 1.8.
bool VersionIsAtLeastOnePointEight(uint32_t version) {
  const uint32_t major = version & 0xFFFF, minor = version >> 16;
  return major > 1 || (major == 1 && minor >= 8);
}
}  // namespace

std::string TForm1::InitMusic() {
  sound::SoundLibrary& bass = host.Sound();
  if (!VersionIsAtLeastOnePointEight(bass.BASS_GetVersion()))
    return "wrong version of bass.dll found (v1.8 or better required)";

  uint32_t flags = sound::BASS_DEVICE_NOTHREAD;
  if (Controls.leavevol.Checked) flags += sound::BASS_DEVICE_LEAVEVOL;

  bass.BASS_SetBufferLength(3.0f);
  if (!bass.BASS_Init(-1, 44100, flags, host.ForegroundWindow()))
    return "bass init failed (No soundcard? Other sound applications running? Fucked up soundcard drivers?)";

  MusicStream = bass.BASS_StreamCreateFile(false, Show.MusicFileName.c_str(), 0, 0, 0);
  if (MusicStream == 0)
    return "Stream creation failed (in other words: where is my mp3 file (" + Show.MusicFileName + "), eh?!)";

  bass.BASS_StreamPreBuf(MusicStream);
  if (!bass.BASS_Start()) return "not possible to start digital output";
  if (!bass.BASS_StreamPlay(MusicStream, true, 0)) return "Could not play audio stream";
  return "";
}

}  // namespace rv3
