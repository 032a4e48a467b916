// Program entry: the author commands, or the show (launcher, demo window,
// tweak window and the application loop). Exit status 0 after a normal end,
// 1 after a fatal stop, 2 for a command line that is not understood, 130
// after Ctrl+C.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_loop.h"
#include "app/author/dump_frame.h"
#include "app/author/main_render_frame.h"
#include "app/engine_tweak.h"
#include "app/export/media_library_versions.h"
#include "app/export/run_export.h"
#include "app/host/sdl_host.h"
#include "app/launcher/launcher_view.h"
#include "app/live_frames.h"
#include "app/live_midi.h"
#include "app/live_show.h"
#include "app/program/command_line.h"
#include "app/program/data_folders.h"
#include "app/program/log_claim.h"
#include "app/program/version_text.h"
#include "app/publish/publish_command.h"
#include "app/tweak/midi_panel.h"
#include "core/errors.h"
#include "engine/form1.h"
#include "launcher/launcher_actions.h"
#include "live/session_control.h"
#include "performance/recording_show.h"
#include "performance/recording_takes.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "platform/midi/midi_input.h"
#include "platform/system/environment.h"
#include "platform/system/headless_video.h"
#include "platform/system/interrupt.h"
#include "platform/system/program_arguments.h"
#include "scene/data_file_names.h"

namespace rv3 {
namespace {

bool BatchFromEnvironment() { return EnvironmentVariable("RV3_BATCH") == "1"; }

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
    // RV3_LIVE_FRAMES: the show window's frames saved for the figure scripts.
    std::string framesError;
    std::unique_ptr<LiveFrames> liveFrames = LiveFrames::FromEnvironment(framesError);
    if (!framesError.empty()) std::fprintf(stderr, "rv3: %s\n", framesError.c_str());
    TForm1 form(host);
    if (liveFrames) liveFrames->Follow(form);
    // Started before the show's files are read: tweak mode reads them again
    // when they change, also during the start.
    DataFolderWatch watch(kDataFolder, host.GetTickCount());
    std::unique_ptr<LauncherView> launcher;
    std::unique_ptr<TweakWindow> tweak;
    try {
      form.TweakSeq = options.Seq.value_or(0);
      form.AudioInDevice = options.AudioIn;
      form.FormCreate(args);
      if (form.Controls.Visible) {
        if (std::string e = ApplyStartOptions(form, options); !e.empty()) {
          std::fprintf(stderr, "rv3: %s\n", e.c_str());
          form.Shutdown();
          status = 2;
        }
      }
      if (!form.TerminateRequested) {
        auto engineTweak = CreateTweakWindow(form, std::move(watch));
        if (std::string e = engineTweak->PlayLive(options); !e.empty()) {
          std::fprintf(stderr, "rv3: %s\n", e.c_str());
          form.Shutdown();
          status = 2;
        }
        tweak = std::move(engineTweak);
        // A show run played live: its own control, over the running show.
        std::unique_ptr<LiveShow> liveShow;
        if (!form.Show.TweakMode && !form.TerminateRequested) {
          liveShow = std::make_unique<LiveShow>(form);
          if (std::string e = liveShow->Listen(options); !e.empty()) {
            std::fprintf(stderr, "rv3: %s\n", e.c_str());
            form.Shutdown();
            status = 2;
          }
        }
        // The sequence's recording of a performance plays over the show run,
        // unless --live off or the launcher's box says not to.
        form.Controls.PlayRecording.Checked = options.Live.Play;
        if (!form.Show.TweakMode) PlayTakeWhenShowStarts(form, options.Live.Take);
        if (form.Controls.Visible && options.Start) {
          form.startClick();
        } else if (form.Controls.Visible) {
          launcher = std::make_unique<LauncherView>(
              host.window(), form, [](int sequence) { return NewestTake(sequence).has_value(); });
          host.Show();
        }
        // --midi: the controller drives the tweak session as its window does.
        std::unique_ptr<LiveMidi> midi;
        if (auto* session = dynamic_cast<EngineTweak*>(tweak.get());
            session && session->Input() && options.Midi) {
          midi = std::make_unique<LiveMidi>(
              *session->Input(), form.Show.ParamBorders, *options.Midi,
              [&form] { return double(form.Clock.runningTime); }, form);
          session->Backend().SetExtraBox([&midi, &form, choices = MidiPanelChoices{}]() mutable {
            DrawMidiPanel({midi->Input().StateLine(), midi->Controls(), form.Show.ParamBorders}, choices);
          });
          session->Backend().SetTempoSources(&midi->Tempo());
        }
        AppLoop loop{form,
                     host,
                     launcher.get(),
                     tweak.get(),
                     [&form, &midi, &liveShow] {
                       gfx::MakeDeviceCurrent(form.Device.D3DDevice.Get());
                       if (midi) midi->Turn();  // the controller's actions; the morphs move in the frame
                       if (liveShow) liveShow->Turn();
                     },
                     [&liveShow] {
                       if (liveShow) liveShow->Presented();
                     },
                     [&liveShow, &tweak] {
                       if (liveShow) {
                         liveShow->Input().Apply({ControlVerb::Tap});
                       } else if (auto* session = dynamic_cast<EngineTweak*>(tweak.get());
                                  session && session->Input()) {
                         session->Input()->Apply({ControlVerb::Tap});
                       }
                     },
                     [&launcher] { launcher.reset(); },
                     [&liveShow] {
                       if (liveShow) liveShow->ToggleRecording();
                     }};
        loop.Run();
        if (auto* session = dynamic_cast<EngineTweak*>(tweak.get()); session && midi) {
          session->Backend().SetExtraBox({});  // the box draws what goes next
          session->Backend().SetTempoSources(nullptr);
        }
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

// Makes the chosen data folder the working folder and points the log at its
// place; false (after saying why) when that cannot be done. A session claims
// debug.txt, or debug-2.txt ... while another session on the folder holds
// it; an author command (`author` names it) leaves those to the sessions and
// keeps a log of its own (none for --dump-frame, which writes no log); its
// notices go to standard error.
bool EnterFolders(DataFolders folders, const char* author = nullptr) {
  if (std::string e = EnterDataFolders(folders); !e.empty()) {
    std::fprintf(stderr, "rv3: %s\n", e.c_str());
    return false;
  }
  if (author && std::string(author) == "dump-frame")
    folders.LogFile.clear();
  else
    folders.LogFile = ClaimLogFile(folders.LogFile, author ? author : "");
  ProcessLogPlace() = {folders.LogFile.string(), FolderLogLines(folders), author != nullptr};
  return true;
}

}  // namespace
}  // namespace rv3

int main(int argc, char** argv) {
  using namespace rv3;
  std::vector<std::string> args = ProgramArguments(argc, argv);
  std::string dataError;
  std::optional<std::string> dataOption = TakeDataOption(args, dataError);
  CommandLine line = ParseCommandLine(args);
  if (!dataError.empty() || !line.Error.empty()) {
    std::fprintf(stderr, "rv3: %s (see rv3 --help)\n", (dataError.empty() ? line.Error : dataError).c_str());
    return 2;
  }
  if (line.Options.Midi && !midi::MidiBuilt()) {
    std::fprintf(stderr, "rv3: %s\n", midi::kMidiNotBuilt);
    return 2;
  }
  const FolderSearch search = ProcessFolderSearch(std::move(dataOption));
  const DataFolders folders = ChooseDataFolders(search);
  // A file named on the command line belongs to the folder rv3 started in,
  // also when the show's folder becomes the working folder.
  if (search.Working != folders.Root) {
    if (line.Kind == Command::RenderFrame)
      line.Render.File = std::filesystem::absolute(line.Render.File).string();
    if (line.Kind == Command::Export) line.Export.File = std::filesystem::absolute(line.Export.File).string();
  }
  switch (line.Kind) {
    case Command::Help:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case Command::Version:
      std::fputs((VersionText() + MediaLibraryVersions()).c_str(), stdout);
      return 0;
    case Command::DumpFrame:
      return EnterFolders(folders, "dump-frame") ? RunDumpFrame(line.CommandArgs) : 2;
    case Command::RenderFrame:
      ChooseHeadlessVideo();
      return EnterFolders(folders, "render-frame") ? RunRenderFrame(args, line.Render) : 2;
    case Command::Export:
      ChooseHeadlessVideo();
      return EnterFolders(folders, "export") ? RunExport(args, line.Export) : 2;
    case Command::Web: {
      // No log and no change of folder: the site is named from where rv3 started.
      const PublishOutcome done = Publish(line.Web, folders.Root, WebPlayerCandidates());
      std::fputs(done.Error.empty() ? done.Report.c_str() : ("rv3: " + done.Error + "\n").c_str(),
                 done.Error.empty() ? stdout : stderr);
      return done.Error.empty() ? 0 : 1;
    }
    case Command::Show:
      break;
  }
  return EnterFolders(folders) ? RunShow(args, line.Options) : 2;
}
