// The export: the headless show draws each frame at its time; its read-back
// goes through a bounded queue to the encoder thread, which writes the frame
// and the music up to the frame's end. The main thread stops early on an
// encoder error or Ctrl+C.
#include "app/export/run_export.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/export/encoder_thread.h"
#include "app/export/export_progress.h"
#include "app/export/frame_grabber.h"
#include "app/export/media_writer.h"
#include "app/export/music_track.h"
#include "app/headless/headless_show.h"
#include "app/web/show_manifest.h"
#include "core/errors.h"
#include "platform/system/interrupt.h"
#include "platform/system/process_info.h"

namespace rv3 {
namespace {

// Thrown out of the frame loop when Ctrl+C arrives.
struct StoppedByInterrupt {};

}  // namespace

uint32_t ExportFrameTime(uint32_t from, int fps, long long index) {
  return from + uint32_t((uint64_t(index) * 2000u + uint64_t(fps)) / (2u * uint64_t(fps)));
}

long long ExportFrameCount(uint32_t from, uint32_t to, int fps) {
  long long n = 0;
  // The smallest n with from + n * 1000 / fps (rounded) >= to.
  n = (long long)((uint64_t(to - from) * uint64_t(fps) + 999u) / 1000u);
  while (n > 0 && ExportFrameTime(from, fps, n - 1) >= to) --n;
  while (ExportFrameTime(from, fps, n) < to) ++n;
  return n;
}

int RunExport(const std::vector<std::string>& args, const ExportRequest& request) {
  std::string error;
  const std::optional<OutputKind> kind = OutputKindOf(request.File, error);
  if (!kind) {
    std::fprintf(stderr, "rv3: %s\n", error.c_str());
    return 1;
  }
  std::string recording;
  if (request.AudioFrom) {
    if (const std::string why = PlainShowFileName(*request.AudioFrom, recording); !why.empty()) {
      std::fprintf(stderr, "rv3: --audio-from %s is not a file inside the show's folder: %s\n",
                   request.AudioFrom->c_str(), why.c_str());
      return 1;
    }
  }
  // Ctrl+C is ours to handle: SDL would turn it into a quit event nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::unique_ptr<sound::SoundLibrary> sound = StartVideoAndSound();
  if (!sound) return 1;
  WatchInterrupt();
  int status = 0;
  {
    std::unique_ptr<FrameGrabber> grabber;
    HeadlessShow show(*sound, request.Bits, [&](gfx::IDirect3DDevice8& device) {
      if (grabber) grabber->Capture(device);
    });
    std::unique_ptr<MediaWriter> writer;
    ExportProgress progress(stderr, StandardErrorIsTerminal(), 0, request.Fps);
    if (request.AudioFrom) show.Form().AudioFrom = recording;
    try {
      show.Start(args, request.Seq, request.FrameSize, request.Live);
      const ShowData& data = show.Form().Show;
      const uint32_t to = request.To.value_or(data.DemoLength);
      if (request.From >= data.DemoLength || to > data.DemoLength)
        throw std::runtime_error("cannot export " + std::to_string(request.From) + " to " +
                                 std::to_string(to) + " ms: the show ends at " +
                                 std::to_string(data.DemoLength) + " ms");
      const long long frames = ExportFrameCount(request.From, to, request.Fps);

      // Pictures have no sound; a video says once why it has none.
      std::unique_ptr<MusicTrack> music;
      const std::string& musicFile = request.AudioFrom ? recording : data.MusicFileName;
      if (*kind != OutputKind::PngSequence) {
        if (!request.Music)
          std::fprintf(stderr, "rv3: music off: the video has no audio stream\n");
        else if (!(music = MusicTrack::Open(musicFile, request.From)))
          std::fprintf(stderr,
                       "rv3: the show's music (%s) cannot be decoded: the video has no audio stream\n",
                       musicFile.c_str());
      }
      MediaSettings settings;
      settings.width = request.FrameSize.Width;
      settings.height = request.FrameSize.Height;
      settings.fps = request.Fps;
      settings.quality = request.Quality;
      settings.audioRate = music ? music->Rate() : 0;
      writer = *kind == OutputKind::PngSequence ? OpenPngSequence(request.File, settings, error)
                                                : OpenVideoFile(request.File, *kind, settings, error);
      if (!writer) throw std::runtime_error(error);

      progress = ExportProgress(stderr, StandardErrorIsTerminal(), frames, request.Fps);
      const auto started = std::chrono::steady_clock::now();
      auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      };
      EncoderThread encoder(*writer, music.get(), request.Fps);
      grabber = std::make_unique<FrameGrabber>(&encoder.Queue());
      for (long long i = 0; i < frames; ++i) {
        if (Interrupted()) throw StoppedByInterrupt{};
        if (encoder.Failed()) break;
        if (!show.DrawAt(ExportFrameTime(request.From, request.Fps, i)))
          // An abandoned frame is not presented: the previous one stays on screen.
          grabber->Repeat(uint32_t(request.FrameSize.Width), uint32_t(request.FrameSize.Height),
                          request.Bits == 16 ? gfx::D3DFMT_R5G6B5 : gfx::D3DFMT_X8R8G8B8);
        progress.Update(i + 1, seconds());
      }
      if (!encoder.Failed()) grabber->Flush();
      encoder.Stop();
      if (Interrupted()) throw StoppedByInterrupt{};
      encoder.RethrowError();
      writer->Finish();
      progress.Finish(frames, seconds(), request.File, writer->Size());
    } catch (const StoppedByInterrupt&) {
      progress.Break();
      std::fprintf(stderr, "rv3: export stopped; %s is not written\n", request.File.c_str());
      status = kInterruptedStatus;
    } catch (const FatalStopped&) {
      progress.Break();
      status = 1;  // the message is on standard error already
    } catch (const std::runtime_error& e) {
      progress.Break();
      std::fprintf(stderr, "rv3: %s\n", e.what());
      status = 1;
    }
    grabber.reset();
    writer.reset();  // removes what an unfinished export wrote
    show.Shutdown();
  }
  SDL_Quit();
  return status;
}

}  // namespace rv3
