// The idle-time main loop: one frame per call (timing, statistics caption,
// clear, every sequence entry, present), the end or restart of the show, and
// the demo window's keys.
#include <cmath>

#include "core/errors.h"
#include "core/key_codes.h"
#include "core/tweak_transport.h"
#include "engine/form1.h"
#include "geometry/vertex_formats.h"
#include "render/entry_frames.h"

namespace rv3 {
namespace {

constexpr const char* kDegree = "\xC2\xB0";  // the caption is UTF-8

std::string Num(uint64_t v) { return std::to_string(v); }

}  // namespace

bool TForm1::MainLoopIdle() {
  sound::SoundLibrary& sound = host.Sound();
  // An update fails when the audio output has gone away: the show goes on
  // without sound, and the log says so once.
  if (Controls.Sound.Enabled && !sound.BASS_Update() && Controls.Sound.Checked && !MusicOutputLost) {
    MusicOutputLost = true;
    LogLine("music stopped: the audio output is gone; the show goes on without sound");
  }
  ++Clock.renderedFrames;

  if (int32_t(host.GetTickCount() - Clock.startTime) < 0)
    FatalStop(
        "Timing Fuckup. Congratulations. This is a REALLY rare error message (hopefully :-)). Just "
        "re-starting "
        "should help!");
  const uint32_t tick = host.GetTickCount();
  FollowTweakTransport(tick);
  Clock.runningTime = tick - Clock.startTime;
  if (FrameTimeRead) FrameTimeRead();
  Clock.FrameTimeStart = host.GetTickCount();
  Clock.afps =
      uint32_t(std::nearbyint(double(Clock.renderedFrames) * 1000.0 / (double(Clock.runningTime) + 1.0)));

  if (Controls.stats.Checked) {
    DemoWindow& window = host.Window();
    const double percent =
        Show.DemoLength ? std::nearbyint(double(Clock.runningTime) / double(Show.DemoLength) * 100.0) : 0.0;
    std::string caption = "F.c: " + std::to_string(window.ClientWidth()) + "/" +
                          std::to_string(window.ClientHeight()) + " A.s: " + Num(Screen.ScreenWidth) + "/" +
                          Num(Screen.ScreenHeight) + " f: " + Num(Clock.renderedFrames) + " " + kDegree +
                          " t: " + Num(Clock.runningTime) + " (" + Num(uint64_t(percent)) + "%) " + "ms " +
                          kDegree + " fps: " + Num(Clock.fps) + " " + kDegree + " afps: " + Num(Clock.afps);
    if (Controls.Sound.Checked)
      caption +=
          std::string(" ") + kDegree + " mcpu: " + Num(uint64_t(std::nearbyint(sound.BASS_GetCPU()))) + "%";
    window.SetCaption(caption);
  }

  Device.D3DDevice->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f, 0);
  try {
    DrawSequenceEntries();
    if (FramePresenting) FramePresenting();
    Device.D3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
  } catch (const RangeError& e) {
    // The frame is dropped unpresented, but it still counts towards the end
    // of the show and the frame figures: a show whose every frame is dropped
    // must still end or loop at its length. The first such frame of a run is
    // logged so that the author finds the value.
    if (Clock.AbandonedFrames++ == 0) LogNotice(std::string("frame abandoned: ") + e.what());
  }

  if (Clock.runningTime >= Show.DemoLength) {
    if (Controls.Loop.Checked) {
      RestartDemo();
    } else {
      LogLine("end of demo, normal exit");
      Shutdown();
    }
  }
  Clock.TimePerFrame = host.GetTickCount() - Clock.FrameTimeStart;
  // In 64 bits: a tick counter that stepped back one millisecond must not
  // divide by zero.
  Clock.fps = uint32_t(1000u / (uint64_t(Clock.TimePerFrame) + 1u));
  return false;
}

void TForm1::FollowTweakTransport(uint32_t tick) {
  if (View.Paused) Clock.startTime = HeldStartTime(Clock.startTime, RunningTimeTick, tick);
  RunningTimeTick = tick;
  const uint32_t running = tick - Clock.startTime;
  const uint32_t wrapped = WrapIntoLoop(running, View);
  if (wrapped == running) return;
  Clock.startTime += running - wrapped;
  MusicJumped(wrapped);
}

void TForm1::DrawSequenceEntries() {
  FollowAudioIn();
  if (Show.TweakMode) return DrawTweakView();
  if (PlayedRecording && PlayedRecording(Clock.runningTime, Show.ScenePreset, View)) return DrawTweakView();
  ForEachEntryFrame(Show, Clock, Reactions, Overrides,
                    [this](std::size_t, const TScene1Frame& frame) { RenderFrame(frame); });
}

void TForm1::DrawTweakView() {
  if (View.WholeShow) {
    ForEachEntryFrameBesideWorkingPreset(
        Show, Clock, View.EditedEntry, Reactions,
        [this](std::size_t, const TScene1Frame& frame) { RenderFrame(frame); });
    return;
  }
  // The working preset itself: a run of the show would build preset 0 here.
  Clock.EntryTime = Clock.runningTime >> 1;
  TScene1Frame frame{};
  BuildFrameFrom(Show.ScenePreset, Clock.EntryTime, 0, Show.DemoLength, int32_t(Clock.EntryTime), frame);
  Reactions.Apply(View.WorkingPresetSource, Clock.runningTime, Show.ParamBorders, frame);
  RenderFrame(frame);
}

void TForm1::RestartDemo() {
  LogLine("reiniting demo: reset time");
  Clock.startTime = host.GetTickCount();
  Clock.renderedFrames = 0;
  Clock.runningTime = 0;
  if (Controls.Sound.Checked) {
    LogLine("reiniting demo: restart sound");
    sound::SoundLibrary& sound = host.Sound();
    sound.BASS_Pause();
    sound.BASS_Stop();
    sound.BASS_Start();
    sound.BASS_StreamPlay(MusicStream, true, 0);
  }
  if (Show.TweakMode) TweakMusicJumped(Clock.runningTime);
}

void TForm1::FormKeyDown(int key) {
  if (key == kKeyEscape) {
    LogLine("[escape] runningTime (ms): " + Num(Clock.runningTime));
    Shutdown();
  } else if (key == kKeySpace) {
    LogLine("[space] runningTime (ms): " + Num(Clock.runningTime) + ", afps: " + Num(Clock.afps) +
            ", fps: " + Num(Clock.fps) + ", renderedFrames: " + Num(Clock.renderedFrames) +
            ", startTime: " + Num(Clock.startTime) + ", TimePerFrame: " + Num(Clock.TimePerFrame) +
            ", getTickCount: " + Num(host.GetTickCount()) + ", FrameTimeStart: " + Num(Clock.FrameTimeStart));
  }
}

}  // namespace rv3
