// The command line: "-d" first starts the tweak mode; otherwise the options
// below choose what the launcher would (for demo parties and scripts), or run
// one of the author commands that render a single frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/tempo_source.h"
#include "engine/form1.h"

namespace rv3 {

struct Size {
  int Width = 0, Height = 0;
};

// Which recording of the sequence plays over the show: --live off plays none;
// --take K plays take K (1: data/sceneseqN.live.txt, K: sceneseqN.live.K.txt)
// in place of the newest.
struct RecordingChoice {
  bool Play = true;
  std::optional<int> Take;
};

// Launcher choices given on the command line; unset ones keep the launcher's.
struct StartOptions {
  bool Start = false;  // skip the launcher
  std::optional<int> Seq;
  std::optional<Size> Windowed;
  std::optional<Size> FullScreen;
  std::optional<int> Bits;  // 16 or 32
  std::optional<bool> Music;
  bool Loop = false;
  bool Stats = false;
  bool Batch = false;  // message boxes go to standard error
  // Playing live over OSC (tweak mode): the port to listen on, the address
  // it listens on, and where changes are echoed ("HOST:PORT", empty: nowhere).
  std::optional<int> OscPort;
  std::string OscBind = "127.0.0.1";
  std::string OscSend;
  // --audio-in [DEVICE]: the reactions follow a capture device (empty: the
  // default input) in place of the music file.
  std::optional<std::string> AudioIn;
  // --midi [PORT] (tweak mode): MIDI in from PORT; empty, the first port.
  std::optional<std::string> Midi;
  // --tempo-source grid|tap|clock (a show run): the tempo the beat and bar
  // steps, morphs and reactions follow; none, the music's grid until a tap.
  std::optional<TempoSource> ShowTempo;
  RecordingChoice Live;  // a show run's
};

enum class Command { Show, Help, Version, DumpFrame, RenderFrame, Export, Web };

// rv3 --render-frame N T FILE.png [...]: the frame of sequence N at running
// time T. With From set, the frames an export from From at Fps draws before T
// are drawn first, so that a picture carried from frame to frame is the
// export's.
struct RenderFrameRequest {
  int Seq = 0;
  uint32_t Time = 0;
  std::string File;
  Size FrameSize{640, 480};
  int Bits = 32;
  std::optional<uint32_t> From;
  int Fps = 60;
  RecordingChoice Live;
};

// rv3 --export N OUT [...]: frames of sequence N from From up to To (the
// show's length when unset) at Fps, written to OUT.
struct ExportRequest {
  int Seq = 0;
  std::string File;
  Size FrameSize{1280, 720};
  int Fps = 60;
  int Bits = 32;
  uint32_t From = 0;
  std::optional<uint32_t> To;
  std::optional<int> Quality;  // the encoder's constant rate factor
  bool Music = true;
  // --audio-from FILE: a recording that --audio-in saved, followed by the
  // reactions and written as the audio stream in place of the show's music.
  std::optional<std::string> AudioFrom;
  RecordingChoice Live;
};

// rv3 --web N OUT_DIR [--replace] [--live off] [--take K]: sequence N
// published as a web site in OUT_DIR with its recording's chosen take;
// --replace lets it replace a site holding files rv3 did not write.
struct WebRequest {
  int Seq = 0;
  std::string Folder;
  bool Replace = false;
  RecordingChoice Live;
};

struct CommandLine {
  Command Kind = Command::Show;
  StartOptions Options;
  RenderFrameRequest Render;
  ExportRequest Export;
  WebRequest Web;
  std::vector<std::string> CommandArgs;  // the author command's own arguments
  std::string Error;                     // not empty: the line is not understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

// Sets the choices in Form1's launcher as the viewer's clicks would, after it
// has been filled. Returns an error text when a choice is not on offer.
std::string ApplyStartOptions(TForm1& form, const StartOptions& options);

}  // namespace rv3
