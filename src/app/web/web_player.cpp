// The browser's player: the functions the page calls (read the address, check
// the manifest, open the show once its files are in /show, start it on the
// viewer's click) and the frame callback that drives the show, one frame per
// frame of the browser, never a blocking loop.
#include <SDL.h>
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/program/command_line.h"
#include "app/web/show_manifest.h"
#include "app/web/web_host.h"
#include "app/web/web_options.h"
#include "core/errors.h"
#include "core/key_codes.h"
#include "engine/form1.h"
#include "launcher/launcher_actions.h"
#include "performance/recording_show.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "platform/sound/sdl_sound_library.h"
#include "scene/data_file_names.h"
#include "scene/sequence_file.h"

namespace rv3 {
namespace {

// Where the page writes the show's files, and the log's device (made by the page).
constexpr const char* kShowRoot = "/show";
constexpr const char* kLogDevice = "/dev/rv3log";

enum class Ended { No = 0, Normally = 1, Failed = 2 };

struct Player {
  WebOptions options;
  ShowManifest manifest;
  std::unique_ptr<sound::SoundLibrary> sound;
  std::unique_ptr<WebHost> host;
  std::unique_ptr<TForm1> form;
  std::string message;  // the last message shown: a fatal stop's, when it failed
  std::string title;
  std::string result;  // the text a function hands back to the page
  int frames = 0;
  Ended ended = Ended::No;
};

Player& ThePlayer() {
  static Player player;
  return player;
}

void ShowOnPage(const std::string& title, const std::string& text) {
  Player& p = ThePlayer();
  p.message = text;  // a fatal stop's message is the last one shown
  EM_ASM(
      {
        if (Module.rv3Message) Module.rv3Message(UTF8ToString($0), UTF8ToString($1));
      },
      title.c_str(), text.c_str());
}

const char* Hand(std::string text) {
  ThePlayer().result = std::move(text);
  return ThePlayer().result.c_str();
}

// The largest window size of the show's 4:3 that fits the canvas, from
// 320x240 up to 1600x1200, in steps of 4 by 3 pixels.
Size BackBufferSize(int canvasWidth, int canvasHeight) {
  int units = std::min(canvasWidth / 4, canvasHeight / 3);
  units = std::clamp(units, 80, 400);
  return {units * 4, units * 3};
}

// The windowed size for the canvas, offered in the launcher's list the way a
// size from the command line is.
void OfferWindowSize(TForm1& form, Size size) {
  LauncherControls& c = form.Controls;
  const std::string label = std::to_string(size.Width) + "x" + std::to_string(size.Height);
  auto& items = c.DisplayBoxWindowed.Items;
  if (std::find(items.begin(), items.end(), label) != items.end()) return;
  items.push_back(label);
  form.Controls.WindowedModes.push_back({size.Width, size.Height});
}

void Finish(Ended how) {
  Player& p = ThePlayer();
  p.ended = how;
  emscripten_cancel_main_loop();
  EM_ASM(
      {
        if (Module.rv3Ended) Module.rv3Ended($0);
      },
      static_cast<int>(how));
}

void Frame() {
  Player& p = ThePlayer();
  if (!p.form || p.ended != Ended::No) return;
  TForm1& form = *p.form;
  p.host->FollowCanvasSize();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_SPACE) form.FormKeyDown(kKeySpace);
  }
  try {
    if (form.IdleHandlerInstalled) {
      gfx::MakeDeviceCurrent(form.Device.D3DDevice.Get());
      form.MainLoopIdle();
      if (++p.frames == 1)
        EM_ASM({
          if (Module.rv3FirstFrame) Module.rv3FirstFrame();
        });
    }
  } catch (const FatalStopped&) {
    Finish(Ended::Failed);
    return;
  }
  if (form.TerminateRequested) Finish(Ended::Normally);  // a fatal stop has thrown above
}

}  // namespace
}  // namespace rv3

using namespace rv3;

extern "C" {

// Reads the address's search part; "" or what it does not understand.
EMSCRIPTEN_KEEPALIVE const char* rv3_web_read_options(const char* query) {
  Player& p = ThePlayer();
  p.options = ParseWebOptions(query ? query : "");
  return Hand(p.options.Error);
}

// The address's choices the page shows: the music switch (-1: no music at
// all, a held frame), the loop switch and the stats caption.
EMSCRIPTEN_KEEPALIVE int rv3_web_music_choice() {
  const WebOptions& o = ThePlayer().options;
  return MusicMayPlay(o) ? o.Start.Music.value_or(true) : -1;
}

EMSCRIPTEN_KEEPALIVE int rv3_web_loop_choice() { return ThePlayer().options.Start.Loop; }

EMSCRIPTEN_KEEPALIVE int rv3_web_stats_shown() { return ThePlayer().options.Start.Stats; }

EMSCRIPTEN_KEEPALIVE const char* rv3_web_show_folder() { return ThePlayer().options.ShowFolder.c_str(); }

// Checks the manifest's text (`file` names it in messages); "" or the problem.
EMSCRIPTEN_KEEPALIVE const char* rv3_web_read_manifest(const char* text, const char* file) {
  return Hand(ParseShowManifest(text ? text : "", file ? file : "manifest.json", ThePlayer().manifest));
}

EMSCRIPTEN_KEEPALIVE int rv3_web_file_count() { return static_cast<int>(ThePlayer().manifest.Files.size()); }

EMSCRIPTEN_KEEPALIVE const char* rv3_web_file_name(int i) {
  const auto& files = ThePlayer().manifest.Files;
  return i >= 0 && size_t(i) < files.size() ? files[size_t(i)].Name.c_str() : "";
}

EMSCRIPTEN_KEEPALIVE double rv3_web_file_size(int i) {
  const auto& files = ThePlayer().manifest.Files;
  return i >= 0 && size_t(i) < files.size() ? double(files[size_t(i)].Size) : 0.0;
}

// Reads the show from /show, where the page has put its files, as the native
// program reads its working folder; "" or the message shown.
EMSCRIPTEN_KEEPALIVE const char* rv3_web_open() {
  Player& p = ThePlayer();
  if (chdir(kShowRoot) != 0) return Hand("the show's folder " + std::string(kShowRoot) + " is missing");
  ProcessLogPlace() = {kLogDevice, {"data folder: " + p.options.ShowFolder + "/" + kDataFolder}, false};
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return Hand(std::string("rv3: cannot start the video system: ") + SDL_GetError());
  p.sound = sound::CreateSdlSoundLibrary();
  p.host = std::make_unique<WebHost>(*p.sound, ShowOnPage, p.options.Start.Bits.value_or(32));
  std::string error;
  if (!p.host->Open(error)) return Hand("rv3: " + error);
  p.form = std::make_unique<TForm1>(*p.host);
  TForm1& form = *p.form;
  try {
    form.FormCreate({});
    StartOptions& o = p.options.Start;
    if (!o.Seq) o.Seq = p.manifest.Sequence;
    const Size size = BackBufferSize(p.host->ClientWidth(), p.host->ClientHeight());
    OfferWindowSize(form, size);
    o.Windowed = size;
    if (std::string e = ApplyStartOptions(form, o); !e.empty()) {
      form.Shutdown();
      p.ended = Ended::Failed;
      return Hand("rv3: " + e);
    }
    p.title = SequenceTitle(SequenceFileName(*o.Seq));
  } catch (const FatalStopped&) {
    p.ended = Ended::Failed;
    return Hand(p.message);
  }
  return Hand("");
}

EMSCRIPTEN_KEEPALIVE const char* rv3_web_title() { return ThePlayer().title.c_str(); }

// The page's loop and music switches, before the start.
EMSCRIPTEN_KEEPALIVE void rv3_web_set_choice(int music, int loop) {
  Player& p = ThePlayer();
  if (!p.form || p.form->IdleHandlerInstalled) return;
  LauncherControls& c = p.form->Controls;
  if (music >= 0 && bool(music) != c.Sound.Checked && MusicMayPlay(p.options)) ClickCheck(*p.form, c.Sound);
  if (loop >= 0 && bool(loop) != c.Loop.Checked) ClickCheck(*p.form, c.Loop);
}

// What the click on the start screen does: the show starts (at t, when the
// address gives one) and the browser's frame callback drives it.
EMSCRIPTEN_KEEPALIVE const char* rv3_web_start() {
  Player& p = ThePlayer();
  if (!p.form || p.ended != Ended::No || p.form->IdleHandlerInstalled) return Hand("the show is not ready");
  TForm1& form = *p.form;
  try {
    // A held frame stops the clock before the start reads it, so that every
    // frame is drawn at exactly t, however long the start takes.
    if (p.options.Still) p.host->HoldClock();
    // The published recording plays over the show as a native show run plays
    // its take; one that does not read is said once in the log (the console).
    if (p.options.Start.Live.Play && !p.manifest.Recording.empty())
      PlayRecordingWhenShowStarts(form, p.manifest.Recording);
    sound::StartNextPlayAt(*p.sound, p.options.StartTime);
    form.startClick();
    p.host->AdvanceClock(p.options.StartTime);
  } catch (const FatalStopped&) {
    p.ended = Ended::Failed;
    return Hand(p.message);
  }
  if (form.TerminateRequested) {
    p.ended = Ended::Failed;
    return Hand(p.message.empty() ? "the show ended at its start" : p.message);
  }
  emscripten_set_main_loop(Frame, 0, 0);
  return Hand("");
}

EMSCRIPTEN_KEEPALIVE int rv3_web_frames() { return ThePlayer().frames; }

EMSCRIPTEN_KEEPALIVE double rv3_web_running_time() {
  Player& p = ThePlayer();
  return p.form ? double(p.form->Clock.runningTime) : 0.0;
}

EMSCRIPTEN_KEEPALIVE double rv3_web_music_position() {
  Player& p = ThePlayer();
  return p.sound ? double(sound::PlayedMilliseconds(*p.sound)) : 0.0;
}

EMSCRIPTEN_KEEPALIVE int rv3_web_ended() { return static_cast<int>(ThePlayer().ended); }

}  // extern "C"

int main() { return 0; }  // the page calls the functions above
