// The music of tweak mode's whole-show view. Tweak mode starts silent; the
// first time the view asks for music the sound library is opened and the
// stream created, then it is positioned at the running time, played, paused
// and stopped as the view, its pause and every jump of the running time say.
#include "engine/form1.h"

namespace rv3 {

namespace {

// What the library needs before the view's music can play; an empty text
// when it is ready.
std::string OpenViewMusic(TForm1& form) {
  sound::SoundLibrary& bass = form.host.Sound();
  if (std::string why = form.host.NoAudioOutput(); !why.empty()) return why;
  uint32_t flags = sound::BASS_DEVICE_NOTHREAD;
  if (form.Controls.leavevol.Checked) flags += sound::BASS_DEVICE_LEAVEVOL;
  bass.BASS_SetBufferLength(3.0f);
  if (!bass.BASS_Init(-1, 44100, flags, form.host.ForegroundWindow())) return "the audio output did not open";
  form.MusicStream = bass.BASS_StreamCreateFile(false, form.Show.MusicFileName.c_str(), 0, 0, 0);
  if (form.MusicStream == 0) {
    bass.BASS_Free();
    return "the music file " + form.Show.MusicFileName + " could not be read";
  }
  return "";
}

}  // namespace

void TForm1::FollowTweakView() {
  using enum ViewMusic;
  const ViewMusic wanted = !View.WholeShow ? Silent : View.Paused ? Paused : Playing;
  if (TweakMusic == Failed || wanted == TweakMusic || (TweakMusic == Closed && wanted == Silent)) return;
  sound::SoundLibrary& bass = host.Sound();
  if (TweakMusic == Closed) {
    if (std::string why = OpenViewMusic(*this); !why.empty()) {
      TweakMusic = Failed;
      LogNotice("whole-show view without music: " + why);
      return;
    }
    TweakMusic = Silent;
  }
  if (wanted == Silent) {
    bass.BASS_Stop();
  } else if (TweakMusic == Silent) {
    bass.BASS_ChannelSetPosition(MusicStream, Clock.runningTime);
    bass.BASS_StreamPlay(MusicStream, false, 0);
    if (wanted == Playing) bass.BASS_Start();
  } else if (wanted == Playing) {
    bass.BASS_Start();
  } else {
    bass.BASS_Pause();
  }
  TweakMusic = wanted;
}

void TForm1::TweakMusicJumped(uint32_t runningTime) {
  if (TweakMusic == ViewMusic::Playing || TweakMusic == ViewMusic::Paused)
    host.Sound().BASS_ChannelSetPosition(MusicStream, runningTime);
}

}  // namespace rv3
