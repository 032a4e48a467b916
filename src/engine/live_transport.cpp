// A show run's transport moved by a performer: the running time jumps, stands
// still or loops through the clock's start and the view's pause and loop,
// which the main loop follows as in tweak mode, and the music follows. What
// asks for a move (OSC, MIDI, a recording) is left to the live control.
#include <algorithm>
#include <cmath>

#include "core/tweak_transport.h"
#include "engine/form1.h"

namespace rv3 {

namespace {

uint32_t InsideShow(double ms, uint32_t length) {
  return static_cast<uint32_t>(std::lround(std::clamp(ms, 0.0, double(length))));
}

bool ShowMusicPlays(const TForm1& form) {
  return !form.Show.TweakMode && form.Controls.Sound.Checked && form.MusicStream != 0;
}

}  // namespace

void TForm1::MusicJumped(uint32_t runningTime) {
  if (Show.TweakMode) return TweakMusicJumped(runningTime);
  if (ShowMusicPlays(*this)) host.Sound().BASS_ChannelSetPosition(MusicStream, runningTime);
}

void TForm1::LiveJump(double ms) {
  const uint32_t to = InsideShow(ms, Show.DemoLength);
  // The next frame reads tick - startTime: `to` plus the ticks since this one.
  Clock.startTime -= to - Clock.runningTime;
  Clock.runningTime = to;
  MusicJumped(to);
}

void TForm1::LivePause(bool paused) {
  if (View.Paused == paused) return;
  View.Paused = paused;
  // Held at this moment's running time, not the last frame's: the main loop
  // holds it from the tick it last read.
  if (paused) {
    RunningTimeTick = host.GetTickCount();
    Clock.runningTime = RunningTimeTick - Clock.startTime;
  }
  if (!ShowMusicPlays(*this)) return;
  if (paused)
    host.Sound().BASS_Pause();
  else
    host.Sound().BASS_Start();
}

void TForm1::LiveLoop(double a, double b) {
  SetLoopBetween(View, InsideShow(a, Show.DemoLength), InsideShow(b, Show.DemoLength));
}

}  // namespace rv3
