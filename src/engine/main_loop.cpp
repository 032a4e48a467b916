// The idle-time main loop: one frame per call (timing, statistics caption,
// clear, every sequence entry, present), the end or restart of the show, and
// the demo window's keys.
#include <cmath>

#include "engine/errors.h"
#include "engine/form1.h"
#include "engine/key_codes.h"
#include "render/entry_time.h"

namespace rv3 {
namespace {

constexpr const char* kDegree = "\xC2\xB0";  // the caption is UTF-8
constexpr gfx::D3DCOLOR kOpaqueBlack = 0xFF000000u;

std::string Num(uint64_t v) { return std::to_string(v); }

}  // namespace

bool TForm1::MainLoopIdle() {
  sound::SoundLibrary& sound = host.Sound();
  if (Controls.Sound.Enabled) sound.BASS_Update();
  ++renderedFrames;

  if (int32_t(host.GetTickCount() - startTime) < 0)
    FatalStop(
        "Timing Fuckup. Congratulations. This is a REALLY rare error message (hopefully :-)). Just "
        "re-starting "
        "should help!");
  runningTime = host.GetTickCount() - startTime;
  FrameTimeStart = host.GetTickCount();
  afps = uint32_t(std::nearbyint(double(renderedFrames) * 1000.0 / (double(runningTime) + 1.0)));

  if (Controls.stats.Checked) {
    DemoWindow& window = host.Window();
    const double percent =
        DemoLength ? std::nearbyint(double(runningTime) / double(DemoLength) * 100.0) : 0.0;
    std::string caption = "F.c: " + std::to_string(window.ClientWidth()) + "/" +
                          std::to_string(window.ClientHeight()) + " A.s: " + Num(ScreenWidth) + "/" +
                          Num(ScreenHeight) + " f: " + Num(renderedFrames) + " " + kDegree +
                          " t: " + Num(runningTime) + " (" + Num(uint64_t(percent)) + "%) " + "ms " +
                          kDegree + " fps: " + Num(fps) + " " + kDegree + " afps: " + Num(afps);
    if (Controls.Sound.Checked)
      caption +=
          std::string(" ") + kDegree + " mcpu: " + Num(uint64_t(std::nearbyint(sound.BASS_GetCPU()))) + "%";
    window.SetCaption(caption);
  }

  D3DDevice->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f, 0);
  try {
    DrawSequenceEntries();
  } catch (const RangeError& e) {
    // The frame is dropped unpresented; the next call starts a new one. The
    // first such frame of a run is logged so that the author finds the value.
    if (AbandonedFrames++ == 0) LogLine(std::string("frame abandoned: ") + e.what());
    return false;
  }
  D3DDevice->Present(nullptr, nullptr, nullptr, nullptr);

  if (runningTime >= DemoLength) {
    if (Controls.Loop.Checked) {
      RestartDemo();
    } else {
      LogLine("end of demo, normal exit");
      Shutdown();
    }
  }
  TimePerFrame = host.GetTickCount() - FrameTimeStart;
  // In 64 bits: a tick counter that stepped back one millisecond must not
  // divide by zero.
  fps = uint32_t(1000u / (uint64_t(TimePerFrame) + 1u));
  return false;
}

void TForm1::DrawSequenceEntries() {
  if (TweakMode) {
    EntryTime = runningTime >> 1;
    TScene1Frame frame{};
    BuildFrame(0, 0, DemoLength, int32_t(EntryTime), frame);
    RenderFrame(frame);
    return;
  }
  for (size_t i = 0; i < SeqEntryCount && i < SceneSeq.size(); ++i) {
    const TScene1SeqEntry& e = SceneSeq[i];
    const EntryTimes times = ComputeEntryTimes(e, runningTime);
    EntryTime = times.EntryTime;
    TScene1Frame frame{};
    BuildFrame(e.PresetIndex, e.WindowStart, e.WindowEnd, times.SceneTime, frame);
    RenderFrame(frame);
  }
}

void TForm1::RestartDemo() {
  LogLine("reiniting demo: reset time");
  startTime = host.GetTickCount();
  renderedFrames = 0;
  runningTime = 0;
  if (Controls.Sound.Checked) {
    LogLine("reiniting demo: restart sound");
    sound::SoundLibrary& sound = host.Sound();
    sound.BASS_Pause();
    sound.BASS_Stop();
    sound.BASS_Start();
    sound.BASS_StreamPlay(MusicStream, true, 0);
  }
}

void TForm1::FormKeyDown(int key) {
  if (key == kKeyEscape) {
    LogLine("[escape] runningTime (ms): " + Num(runningTime));
    Shutdown();
  } else if (key == kKeySpace) {
    LogLine("[space] runningTime (ms): " + Num(runningTime) + ", afps: " + Num(afps) + ", fps: " + Num(fps) +
            ", renderedFrames: " + Num(renderedFrames) + ", startTime: " + Num(startTime) +
            ", TimePerFrame: " + Num(TimePerFrame) + ", getTickCount: " + Num(host.GetTickCount()) +
            ", FrameTimeStart: " + Num(FrameTimeStart));
  }
}

}  // namespace rv3
