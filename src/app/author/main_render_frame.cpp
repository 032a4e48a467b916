// The single-frame renderer for authors: the show starts headless (window of
// the asked size, music off, the other options as the launcher starts), the
// main loop draws the frame at the asked time (after the frames an export
// from --from draws before it, when asked), and the frame it presents is
// written as a PNG picture.
#include "app/author/main_render_frame.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/author/dump_frame.h"
#include "app/export/run_export.h"
#include "app/headless/frame_pixels.h"
#include "app/headless/headless_show.h"
#include "app/headless/png_file.h"
#include "core/errors.h"
#include "platform/system/interrupt.h"

namespace rv3 {
namespace {

struct Stopped {};  // by Ctrl+C

}  // namespace

int RunRenderFrame(const std::vector<std::string>& args, const RenderFrameRequest& request) {
  std::unique_ptr<sound::SoundLibrary> sound = StartVideoAndSound();
  if (!sound) return 1;
  WatchInterrupt();
  int status = 0;
  {
    FramePixels frame;
    std::string error;
    HeadlessShow show(*sound, request.Bits, [&](gfx::IDirect3DDevice8& device) {
      if (!ReadBackBuffer(device, frame, error)) throw std::runtime_error(error);
    });
    try {
      show.Start(args, request.Seq, request.FrameSize, request.Live);
      if (request.Time > show.Form().Show.DemoLength)
        throw std::runtime_error(PastTheEndText(request.Seq, request.Time, show.Form().Show.DemoLength));
      // The frames an export from `From` draws before T, as it draws them;
      // Ctrl+C stops there, before any file is written.
      if (request.From)
        for (long long i = 0; ExportFrameTime(*request.From, request.Fps, i) < request.Time; ++i) {
          if (Interrupted()) break;
          show.DrawAt(ExportFrameTime(*request.From, request.Fps, i));
        }
      if (Interrupted()) throw Stopped{};
      if (!show.DrawAt(request.Time))
        throw std::runtime_error("the frame at " + std::to_string(request.Time) +
                                 " ms is abandoned: a value out of range (named above)");
      std::vector<uint8_t> rgb;
      ToRgb24(frame, rgb);
      if (!WritePng(request.File, rgb, frame.width, frame.height, error)) throw std::runtime_error(error);
    } catch (const Stopped&) {
      std::fprintf(stderr, "rv3: --render-frame stopped; %s is not written\n", request.File.c_str());
      status = kInterruptedStatus;
    } catch (const FatalStopped&) {
      status = 1;  // the message is on standard error already
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "rv3: %s\n", e.what());
      status = 1;
    }
    show.Shutdown();
  }
  SDL_Quit();
  return status;
}

}  // namespace rv3
