// Program entry: the author commands, or the show (launcher, demo window,
// tweak window and the application loop). Exit status 0 after a normal end,
// 1 after a fatal stop, 2 for a command line that is not understood, 130
// after Ctrl+C.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_loop.h"
#include "app/command_line.h"
#include "app/dump_frame.h"
#include "app/export/run_export.h"
#include "app/interrupt.h"
#include "app/launcher_view.h"
#include "app/main_render_frame.h"
#include "app/sdl_host.h"
#include "app/tweak_window.h"
#include "core/errors.h"
#include "engine/form1.h"
#include "launcher/launcher_actions.h"
#include "platform/gfx/gl/gl_direct3d.h"

namespace rv3 {
namespace {

bool BatchFromEnvironment() {
  const char* v = std::getenv("RV3_BATCH");
  return v && std::string(v) == "1";
}

int RunShow(const std::vector<std::string>& args, const StartOptions& options) {
  SDL_SetHint(SDL_HINT_APP_NAME, kApplicationTitle);
  std::unique_ptr<sound::SoundLibrary> sound = StartVideoAndSound();
  if (!sound) return 1;
  WatchInterrupt();
  SdlHostSettings settings;
  settings.batch = options.Batch || BatchFromEnvironment();
  settings.direct3DCreate8 = [] { return gfx::CreateOpenGLDirect3D8(); };
  settings.sound = sound.get();
  int status = 0;
  {
    SdlHost host(settings);
    std::string error;
    if (!host.Open(error)) {
      std::fprintf(stderr, "rv3: %s\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    TForm1 form(host);
    std::unique_ptr<LauncherView> launcher;
    std::unique_ptr<TweakWindow> tweak;
    try {
      form.FormCreate(args);
      if (form.Controls.Visible) {
        if (std::string e = ApplyStartOptions(form, options); !e.empty()) {
          std::fprintf(stderr, "rv3: %s\n", e.c_str());
          form.Shutdown();
          status = 2;
        }
      }
      if (!form.TerminateRequested) {
        tweak = CreateTweakWindow(form);
        if (form.Controls.Visible && options.Start) {
          form.startClick();
        } else if (form.Controls.Visible) {
          launcher = std::make_unique<LauncherView>(host.window(), form);
          host.Show();
        }
        AppLoop loop{form,
                     host,
                     launcher.get(),
                     tweak.get(),
                     [&form] { gfx::MakeDeviceCurrent(form.Device.D3DDevice.Get()); },
                     [&launcher] { launcher.reset(); }};
        loop.Run();
      }
    } catch (const FatalStopped&) {
      status = 1;
    }
    tweak.reset();
    launcher.reset();
  }
  SDL_Quit();
  return Interrupted() ? kInterruptedStatus : status;
}

}  // namespace
}  // namespace rv3

int main(int argc, char** argv) {
  using namespace rv3;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CommandLine line = ParseCommandLine(args);
  if (!line.Error.empty()) {
    std::fprintf(stderr, "rv3: %s (see rv3 --help)\n", line.Error.c_str());
    return 2;
  }
  switch (line.Kind) {
    case Command::Help:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case Command::DumpFrame:
      return RunDumpFrame(line.CommandArgs);
    case Command::RenderFrame:
      return RunRenderFrame(args, line.Render);
    case Command::Export:
      return RunExport(args, line.Export);
    case Command::Show:
      break;
  }
  return RunShow(args, line.Options);
}
