// Reading the command line and applying its launcher choices.
#include "app/program/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/sequence_number.h"
#include "launcher/launcher_actions.h"
#include "scene/data_file_names.h"

namespace rv3 {
namespace {

// from_chars must use the whole string. "12x" and the empty string are refused, and so is "+5",
// because from_chars takes no plus sign. "-3" is accepted as -3, so callers check ranges. A value
// beyond long long gives an error code and nullopt.
std::optional<long long> Integer(const std::string& s) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// The split is at the first 'x': "640x480" gives 640 and 480. "640x480x2" fails, because "480x2"
// is not a whole integer. Each side must be 1 to 8192.
std::optional<Size> ParseSize(const std::string& s) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = Integer(s.substr(0, x)), h = Integer(s.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192) return std::nullopt;
  return Size{int(*w), int(*h)};
}

constexpr const char* kFpsError = "--fps needs frames per second, 1 to 240";

// A whole number from 1 to 240, shared by --render-frame's and --export's --fps.
std::optional<int> Frequency(const std::string& s) {
  auto f = Integer(s);
  if (!f || *f < 1 || *f > 240) return std::nullopt;
  return int(*f);
}

// Tweak mode's window, music and loop are its own; a launcher choice it
// would not honour is refused rather than ignored.
bool TakenInTweakMode(const std::string& option) {
  // These are the only "--" options accepted after -d. Any other option starting with "--" is
  // refused by the check in ParseCommandLine.
  for (const char* taken :
       {"--seq", "--batch", "--start", "--help", "--osc", "--osc-bind", "--osc-send", "--audio-in", "--midi"})
    if (option == taken) return true;
  return false;
}

std::string SizeText(Size s) { return std::to_string(s.Width) + "x" + std::to_string(s.Height); }

// Reads the value of an option; sets the error when it is missing.
struct Reader {
  const std::vector<std::string>& args;
  size_t i = 0;
  std::string& error;

  // On success `i` moves to the value's index, so the caller's ++i steps past it. When the option
  // is the last argument, `i` is unchanged, the error is set and nullptr is returned. For example,
  // args {"x", "--seq"} with i = 1 fails because 2 >= 2.
  const std::string* Value(const std::string& option) {
    if (i + 1 >= args.size()) {
      error = option + " needs a value";
      return nullptr;
    }
    return &args[++i];
  }
};

// --live on|off and --take K; false when `option` is neither.
bool ReadRecordingChoice(Reader& r, const std::string& option, RecordingChoice& choice) {
  // It returns true even when the value is missing or wrong, so the caller does not also report an
  // unknown option; the error is already set.
  if (option != "--live" && option != "--take") return false;
  const std::string* v = r.Value(option);
  if (!v) return true;
  if (option == "--live") {
    // Only the exact lowercase words are taken.
    if (*v == "on" || *v == "off")
      choice.Play = *v == "on";
    else
      r.error = "--live is on or off";
  } else if (auto k = Integer(*v); k && *k >= 1 && *k <= 9999) {
    // Takes are numbered 1 to 9999.
    choice.Take = int(*k);
  } else {
    r.error = "--take needs a take's number, 1 to 9999";
  }
  return true;
}

// After the options: a take picked for a recording turned off.
void CheckRecordingChoice(const RecordingChoice& choice, std::string& error) {
  // This runs only when nothing failed before, so the first error is the one reported. It checks
  // after every option has been read, so the order of --live and --take does not matter.
  if (error.empty() && !choice.Play && choice.Take) error = "--take picks a recording, but --live is off";
}

void ParseRenderFrame(const std::vector<std::string>& args, CommandLine& c) {
  // args[0] is --render-frame itself, and N, T and FILE must follow at positions 1 to 3.
  if (args.size() < 4) {
    c.Error = "--render-frame needs N T FILE.png";
    return;
  }
  auto n = Integer(args[1]), t = Integer(args[2]);
  if (!n || !IsSequenceNumber(*n))
    return void(c.Error = "--render-frame: N must be " + SequenceNumberRange());
  // T must fit a uint32_t in milliseconds: 0 to 4294967295.
  if (!t || *t < 0 || *t > 0xFFFFFFFFll)
    return void(c.Error = "--render-frame: T must be milliseconds, 0 or more");
  c.Render.Seq = int(*n);
  c.Render.Time = uint32_t(*t);
  c.Render.File = args[3];
  // The Reader shares c.Error, so an option missing its value stops the loop through the
  // c.Error.empty() test.
  Reader r{args, 3, c.Error};
  bool fpsGiven = false;
  for (r.i = 4; r.i < args.size() && c.Error.empty(); ++r.i) {
    const std::string& a = args[r.i];
    if (a == "--size") {
      if (const std::string* v = r.Value(a)) {
        if (auto s = ParseSize(*v))
          c.Render.FrameSize = *s;
        else
          c.Error = "--size needs WxH, for example 640x480";
      }
    } else if (a == "--bits") {
      if (const std::string* v = r.Value(a)) {
        if (*v == "16" || *v == "32")
          c.Render.Bits = std::stoi(*v);
        else
          c.Error = "--bits is 16 or 32";
      }
    } else if (a == "--from") {
      if (const std::string* v = r.Value(a)) {
        auto from = Integer(*v);
        // --from is checked against T, already parsed. With T = 5000, --from 6000 is refused and
        // --from 5000 is accepted.
        if (from && *from >= 0 && *from <= *t)
          c.Render.From = uint32_t(*from);
        else
          c.Error = "--render-frame: --from needs milliseconds, 0 to T";
      }
    } else if (a == "--fps") {
      if (const std::string* v = r.Value(a)) {
        if (auto f = Frequency(*v))
          c.Render.Fps = *f;
        else
          c.Error = kFpsError;
      }
      // This is set even when the value was missing; the error is already set in that case and is
      // the one reported.
      fpsGiven = true;
    } else if (!ReadRecordingChoice(r, a, c.Render.Live)) {
      c.Error = "unknown option for --render-frame: " + a;
    }
  }
  CheckRecordingChoice(c.Render.Live, c.Error);
  // This check comes after the loop, so --fps without --from is refused whichever order the
  // options came in.
  if (c.Error.empty() && fpsGiven && !c.Render.From)
    c.Error = "--render-frame: --fps counts the frames drawn from --from, which is missing";
}

void ParseExport(const std::vector<std::string>& args, CommandLine& c) {
  // --export N OUT are positions 0 to 2.
  if (args.size() < 3) {
    c.Error = "--export needs N OUT";
    return;
  }
  auto n = Integer(args[1]);
  if (!n || !IsSequenceNumber(*n)) return void(c.Error = "--export: N must be " + SequenceNumberRange());
  ExportRequest& e = c.Export;
  e.Seq = int(*n);
  e.File = args[2];
  // This is shared by --from and --to. It sets the error with the option's name and returns
  // nullopt, so the caller's assignment is skipped.
  auto milliseconds = [&](const std::string& option, const std::string& v) -> std::optional<uint32_t> {
    auto t = Integer(v);
    if (!t || *t < 0 || *t > 0xFFFFFFFFll) {
      c.Error = option + " needs milliseconds, 0 or more";
      return std::nullopt;
    }
    return uint32_t(*t);
  };
  Reader r{args, 2, c.Error};
  for (r.i = 3; r.i < args.size() && c.Error.empty(); ++r.i) {
    const std::string& a = args[r.i];
    // --live and --take are handled before the list check, since neither appears in kOptions.
    if (ReadRecordingChoice(r, a, e.Live)) continue;
    // Every option in this list takes a value. An unlisted word is refused before any value is
    // read, so the loop ends at it.
    static const char* const kOptions[] = {"--size", "--fps",     "--bits",  "--from",
                                           "--to",   "--quality", "--music", "--audio-from"};
    if (std::find(std::begin(kOptions), std::end(kOptions), a) == std::end(kOptions)) {
      c.Error = "unknown option for --export: " + a;
      break;
    }
    const std::string* v = r.Value(a);
    // The error is already set by Value.
    if (!v) break;
    if (a == "--size") {
      if (auto s = ParseSize(*v))
        e.FrameSize = *s;
      else
        c.Error = "--size needs WxH, for example 1280x720";
    } else if (a == "--fps") {
      if (auto f = Frequency(*v))
        e.Fps = *f;
      else
        c.Error = kFpsError;
    } else if (a == "--bits") {
      if (*v == "16" || *v == "32")
        e.Bits = std::stoi(*v);
      else
        c.Error = "--bits is 16 or 32";
    } else if (a == "--from") {
      if (auto t = milliseconds(a, *v)) e.From = *t;
    } else if (a == "--to") {
      if (auto t = milliseconds(a, *v)) e.To = *t;
    } else if (a == "--quality") {
      auto q = Integer(*v);
      // 0 to 63 is accepted here whatever the output format.
      if (q && *q >= 0 && *q <= 63)
        e.Quality = int(*q);
      else
        c.Error = "--quality needs a rate factor 0 (best) to 63";
    } else if (a == "--music") {
      if (*v == "on" || *v == "off")
        e.Music = *v == "on";
      else
        c.Error = "--music is on or off";
    } else if (a == "--audio-from") {
      // The file name is stored as given; nothing here checks that it exists.
      e.AudioFrom = *v;
    }
  }
  // Checked only when --to was given. --from 5000 --to 5000 is refused, and --to 5001 is accepted.
  if (c.Error.empty() && e.To && *e.To <= e.From) c.Error = "--export: --to must be after --from";
  CheckRecordingChoice(e.Live, c.Error);
}

void ParseWeb(const std::vector<std::string>& args, CommandLine& c) {
  if (args.size() < 3) return void(c.Error = "--web needs N OUT_DIR");
  auto n = Integer(args[1]);
  if (!n || !IsSequenceNumber(*n)) return void(c.Error = "--web: N must be " + SequenceNumberRange());
  // An empty string given as OUT_DIR is refused, even though the argument is present.
  if (args[2].empty()) return void(c.Error = "--web needs an OUT_DIR");
  c.Web.Seq = int(*n);
  c.Web.Folder = args[2];
  Reader r{args, 2, c.Error};
  for (r.i = 3; r.i < args.size() && c.Error.empty(); ++r.i) {
    // --replace takes no value, so the loop moves on by one.
    if (args[r.i] == "--replace")
      c.Web.Replace = true;
    else if (!ReadRecordingChoice(r, args[r.i], c.Web.Live))
      c.Error = "--web takes N OUT_DIR [--replace] [--live off] [--take K] and nothing more";
  }
  CheckRecordingChoice(c.Web.Live, c.Error);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  // With no arguments, the CommandLine is returned with its defaults untouched.
  if (args.empty()) return c;
  std::string first = args.front();
  // Only the tweak test uses the lowercased word, so both "-d" and "-D" start tweak mode. The
  // command words below are compared as typed.
  std::transform(first.begin(), first.end(), first.begin(),
                 [](unsigned char ch) { return char(std::tolower(ch)); });
  // Tweak mode fills the launcher by itself and starts at once: of the
  // launcher's choices it takes only the sequence.
  const bool tweak = first == "-d";
  if (args.front() == "--help" || args.front() == "-h") {
    c.Kind = Command::Help;
    return c;
  }
  if (args.front() == "--version") {
    c.Kind = Command::Version;
    return c;
  }
  if (args.front() == "--dump-frame") {
    c.Kind = Command::DumpFrame;
    c.CommandArgs.assign(args.begin() + 1, args.end());
    return c;
  }
  if (args.front() == "--render-frame") {
    c.Kind = Command::RenderFrame;
    ParseRenderFrame(args, c);
    return c;
  }
  if (args.front() == "--export") {
    c.Kind = Command::Export;
    ParseExport(args, c);
    return c;
  }
  if (args.front() == "--web") {
    c.Kind = Command::Web;
    ParseWeb(args, c);
    return c;
  }
  StartOptions& o = c.Options;
  // In tweak mode the loop starts at index 1, past -d.
  Reader r{args, tweak ? size_t{1} : size_t{0}, c.Error};
  for (; r.i < args.size() && c.Error.empty(); ++r.i) {
    const std::string& a = args[r.i];
    // The tweak check comes first. For example, "-d --loop" is refused here before --loop's own
    // branch. Words not starting with "--" fall through to the normal branches.
    if (tweak && a.rfind("--", 0) == 0 && !TakenInTweakMode(a)) {
      c.Error = a + " is not taken in tweak mode (-d takes --seq N, --batch and --midi [PORT])";
    } else if (a == "--start") {
      o.Start = true;
    } else if (a == "--loop") {
      o.Loop = true;
    } else if (a == "--stats") {
      o.Stats = true;
    } else if (a == "--batch") {
      o.Batch = true;
    } else if (a == "--audio-in") {
      // The device's name is optional: a next word that is no option names it.
      const bool named = r.i + 1 < args.size() && args[r.i + 1].rfind("-", 0) != 0;
      // The next word names the device only if it exists and does not start with "-". "--audio-in
      // --start" leaves the name empty, so the default device is used, and "--audio-in hw:1" gives
      // "hw:1". A device name beginning with "-" cannot be given.
      o.AudioIn = named ? args[++r.i] : std::string();
    } else if (a == "--help") {
      // The kind becomes Help, but parsing goes on, so a later error is still reported.
      c.Kind = Command::Help;
    } else if (a == "--seq") {
      if (const std::string* v = r.Value(a)) {
        auto n = Integer(*v);
        if (n && IsSequenceNumber(*n))
          o.Seq = int(*n);
        else
          c.Error = "--seq needs " + SequenceNumberRange();
      }
    } else if (a == "--windowed" || a == "--fullscreen") {
      if (const std::string* v = r.Value(a)) {
        // --windowed and --fullscreen exclude each other, and the later one wins. "--windowed
        // 640x480 --fullscreen 800x600" keeps only the fullscreen size.
        auto s = ParseSize(*v);
        if (!s)
          c.Error = a + " needs WxH, for example 640x480";
        else if (a == "--windowed")
          o.Windowed = s, o.FullScreen.reset();
        else
          o.FullScreen = s, o.Windowed.reset();
      }
    } else if (a == "--bits") {
      if (const std::string* v = r.Value(a)) {
        // std::stoi cannot fail here, because the value is exactly "16" or "32".
        if (*v == "16" || *v == "32")
          o.Bits = std::stoi(*v);
        else
          c.Error = "--bits is 16 or 32";
      }
    } else if (a == "--music") {
      if (const std::string* v = r.Value(a)) {
        if (*v == "on" || *v == "off")
          o.Music = *v == "on";
        else
          c.Error = "--music is on or off";
      }
    } else if (a == "--osc" || a == "--osc-bind" || a == "--osc-send") {
#ifdef RV3_OSC
      if (const std::string* v = r.Value(a)) {
        if (a == "--osc-bind") {
          o.OscBind = *v;
        } else if (a == "--osc-send") {
          o.OscSend = *v;
        } else {
          auto n = Integer(*v);
          // Ports 1 to 65535.
          if (n && *n >= 1 && *n <= 65535)
            o.OscPort = int(*n);
          else
            c.Error = "--osc needs a port, 1 to 65535";
        }
      }
#else
      // The option is refused before any value is read; the loop stops at this error, so the value
      // is never read as an option.
      c.Error = a + ": OSC is not in this build";
#endif
    } else if (a == "--midi") {
      // The port is optional: a next word that is no option names it.
      const bool named = r.i + 1 < args.size() && args[r.i + 1].rfind("-", 0) != 0;
      // The port is found by the same rule as --audio-in's device. An empty string means no port
      // was named; the help text says that means the first port.
      o.Midi = named ? args[++r.i] : std::string();
    } else if (a == "--tempo-source") {
      if (const std::string* v = r.Value(a)) {
        if (*v == "grid")
          o.ShowTempo = TempoSource::BeatGrid;
        else if (*v == "tap")
          o.ShowTempo = TempoSource::Tap;
        else if (*v == "clock")
          o.ShowTempo = TempoSource::MidiClock;
        else
          c.Error = "--tempo-source is grid, tap or clock";
      }
    } else if (ReadRecordingChoice(r, a, o.Live)) {
      // The continue only skips the remaining branches; the loop's ++r.i still runs.
      continue;  // read, or its error set
    } else if (a == "--dump-frame" || a == "--render-frame" || a == "--export" || a == "--web") {
      c.Error = a + " must be the first argument";
    } else if (a == "-d" || a == "-D") {
      c.Error = a + " (tweak mode) must be the first argument";
    } else {
      c.Error = "unknown option: " + a;
    }
  }
  // This check comes after the loop, so --midi may come before or after --tempo-source clock.
  if (c.Error.empty() && o.ShowTempo == TempoSource::MidiClock && !o.Midi)
    c.Error = "--tempo-source clock needs --midi";
  CheckRecordingChoice(o.Live, c.Error);
  return c;
}

std::string HelpText() {
  return "usage: rv3 [options]\n"
         "       rv3 -d [--seq N] [--audio-in [DEVICE]] [--midi [PORT]]\n"
         "              [--osc PORT [--osc-bind ADDR] [--osc-send HOST:PORT]]\n"
         "       rv3 --dump-frame N T\n"
         "       rv3 --render-frame N T FILE.png [--size WxH] [--bits 16|32]\n"
         "                          [--from MS [--fps F]] [--live off] [--take K]\n"
         "       rv3 --export N OUT [--size WxH] [--fps F] [--bits 16|32] [--from MS]\n"
         "                          [--to MS] [--quality Q] [--music on|off]\n"
         "                          [--audio-from FILE] [--live off] [--take K]\n"
         "       rv3 --web N OUT_DIR [--replace] [--live off] [--take K]\n"
         "       rv3 --version\n"
         "\n"
         "Runs the show of the data/ folder in the working folder (or in the folder\n"
         "given with --data), else the show installed with rv3. Without options the\n"
         "launcher asks for the display, the sequence and the options.\n"
         "\n"
         "  -d                 tweak mode (first argument only): starts at once in a\n"
         "                     window and opens the parameter tweak window, with\n"
         "                     sequence 0 or the one --seq N names on its timeline\n"
         "  --midi [PORT]      play it live from a MIDI controller: MIDI\n"
         "                     in from PORT (a port's number, name or part of its\n"
         "                     name; without PORT the first port), on JACK where a\n"
         "                     JACK server runs, else the ALSA sequencer; mapped\n"
         "                     by data/controls.txt (learned in the tweak window).\n"
         "                     In tweak mode every control of the tweak window; in\n"
         "                     a show run (--start, the launcher's Start) the\n"
         "                     running time, pause, loop, tempo and live overrides\n"
         "                     of parameters; F5 taps the tempo in both windows,\n"
         "                     F9 records the performance (stops it again)\n"
         "  --tempo-source grid|tap|clock\n"
         "                     a show run's tempo, which steps, morphs and the\n"
         "                     reactions follow: the music's beat grid, taps, or\n"
         "                     the MIDI clock of --midi (default: the grid until\n"
         "                     a tap chooses the taps)\n"
         "  --start            skip the launcher: start with its choices\n"
         "  --seq N            play data/sceneseqN.txt\n"
         "  --windowed WxH     in a window of one of the offered sizes (320x240,\n"
         "                     512x384, 640x480)\n"
         "  --fullscreen WxH   fullscreen in one of the adapter's offered modes\n"
         "  --bits 16|32       colour depth of the fullscreen mode\n"
         "  --music on|off     play the music (default on)\n"
         "  --loop             start over at the end of the show\n"
         "  --live off         do not play the sequence's recording of a performance\n"
         "                     (data/sceneseqN.live.txt, recorded in tweak mode\n"
         "                     or a show run): the show draws as it is; also\n"
         "                     for --render-frame, --export and --web\n"
         "  --take K           play take K of the recording (1: sceneseqN.live.txt,\n"
         "                     K: sceneseqN.live.K.txt) in place of the newest; also\n"
         "                     for --render-frame, --export and --web\n"
         "  --stats            statistics in the window caption (windowed only)\n"
         "  --audio-in [DEV]   the reactions follow the capture device DEV (default:\n"
         "                     the system's input) in place of the music file;\n"
         "                     what it captured from the show's start is saved\n"
         "                     as data/audio-in-YYYYMMDD-HHMMSS.wav (the log\n"
         "                     names it), for --export's --audio-from\n"
         "  --batch            write message boxes to standard error instead of\n"
         "                     waiting for a click (also when RV3_BATCH=1)\n"
         "  --osc PORT         play it live over OSC: listen on\n"
         "                     127.0.0.1:PORT for the /rv3/... messages (README,\n"
         "                     \"Play it live\")\n"
         "  --osc-bind ADDR    listen on ADDR in place of 127.0.0.1 (0.0.0.0: every\n"
         "                     network the machine is on can drive the show)\n"
         "  --osc-send H:P     echo every change to the control surface at H:P\n"
         "  --data DIR         use DIR in place of the working folder: its data/\n"
         "                     and its logs (any position, every command)\n"
         "  --help             this text\n"
         "  --version          the version of rv3 and of the libraries it uses\n"
         "\n"
         "Author commands (first argument):\n"
         "  --dump-frame N T   print the frame records that sequence N evaluates\n"
         "                     at running time T (milliseconds), every entry headed\n"
         "                     \"entry E drawn\" or \"entry E not drawn\" (outside its\n"
         "                     window at T)\n"
         "  --render-frame N T FILE.png [--size WxH] [--bits 16|32]\n"
         "                     render the frame of sequence N at running time T\n"
         "                     without showing a window and write the whole back\n"
         "                     buffer to FILE.png (default 640x480, 32 bits)\n"
         "      --from MS        first draw the frames that an export from MS\n"
         "      --fps F          at F frames per second (default 60) draws before\n"
         "                       T, so that a picture built on the frames before\n"
         "                       it is the one that export writes at T\n"
         "  --export N OUT     render sequence N without a window, frame by frame\n"
         "                     at a steady clock, into the video file OUT with\n"
         "                     the show's music. OUT's ending chooses the format:\n"
         "                     .mp4, .mkv, .mov (H.264 and AAC), .webm (VP9 and\n"
         "                     Opus), or a frame-number pattern ending in .png\n"
         "                     (for example frames/%05d.png) for numbered pictures\n"
         "      --size WxH       frame size (default 1280x720)\n"
         "      --fps F          frames per second (default 60)\n"
         "      --bits 16|32     colour depth of the back buffer (default 32)\n"
         "      --from MS        first frame's running time (default 0)\n"
         "      --to MS          end of the export (default the show's length)\n"
         "      --quality Q      constant rate factor, lower is better: H.264 0 to\n"
         "                       51 (default 20), VP9 0 to 63 (default 32)\n"
         "      --music on|off   the music as the audio stream (default on)\n"
         "      --audio-from FILE  a recording that --audio-in saved (a file\n"
         "                       inside the show's folder, such as\n"
         "                       data/audio-in-20261217-210000.wav): the\n"
         "                       reactions follow it as the live run followed its\n"
         "                       input, and it is the audio stream in place of\n"
         "                       the music\n"
         "                     Every piece starts on a key frame, so pieces made\n"
         "                     with --from/--to join without re-encoding. The\n"
         "                     file appears only when complete; Ctrl+C stops\n"
         "                     and removes it (exit status 130)\n"
         "  --web N OUT_DIR    publish sequence N as a web site in the folder\n"
         "                     OUT_DIR, for any static web host: the prebuilt\n"
         "                     web player (share/rv3/web, or build-web/ in a\n"
         "                     source checkout), index.html, the files sequence\n"
         "                     N reads (its sequence and timing files, the\n"
         "                     parameter borders, every preset and texture, its\n"
         "                     music) and show/manifest.json. The sequence\n"
         "                     becomes the site's sequence 0. A music name that\n"
         "                     is absolute or climbs out with \"..\" is refused.\n"
         "                     The sequence's recording goes with it: its newest\n"
         "                     take, or --take K (a take that does not read\n"
         "                     stops the publish); --live off publishes none\n"
         "                     OUT_DIR must be new, empty or a site written\n"
         "                     before (then replaced); it appears only when\n"
         "                     complete. A site that holds files rv3 did not\n"
         "                     write (its manifest names those it wrote) is\n"
         "                     refused with their names, unless --replace is\n"
         "                     given. Try it with\n"
         "                     python3 -m http.server -d OUT_DIR\n"
         "\n"
         "A show or tweak session writes its log, debug.txt, beside data/; when the\n"
         "installed show plays, under $XDG_STATE_HOME/rv3 (else ~/.local/state/rv3).\n"
         "The log's first lines name the folders used. The author commands never\n"
         "touch debug.txt, so a session playing on the same folder keeps its log:\n"
         "--render-frame and --export write theirs beside it, to debug-render-frame.txt\n"
         "and debug-export.txt (a second run at the same time takes\n"
         "debug-export-2.txt, and so on); --dump-frame writes none. What an author\n"
         "must see goes to standard error as well: the warnings (\"warning: \" and a\n"
         "number in the data files that points at nothing, with its file and line),\n"
         "the cause of a stop and its message.\n"
         "\n"
         "In tweak mode Escape hides the tweak window and F2 on the show's window\n"
         "shows it again; F10 in the tweak window or Escape on the show's window\n"
         "ends the program.\n"
         "\n"
         "Exit status:\n"
         "  0    the show ended, or was ended with Escape, \"exit\" or closing its window;\n"
         "       an author command did its work\n"
         "  1    a fatal error (its message names what was wrong), or an author command\n"
         "       failed (for example a running time past the show's end)\n"
         "  2    the command line is not understood, or asks for a choice the launcher\n"
         "       does not offer\n"
         "  130  interrupted (Ctrl+C)\n";
}

// Returns the first refused choice as text, or "" when all were applied. Choices applied before a
// refusal stay applied.
std::string ApplyStartOptions(TForm1& form, const StartOptions& o) {
  LauncherControls& c = form.Controls;
  if (o.Seq) {
    // Negative numbers become huge through the size_t cast and are refused too.
    if (size_t(*o.Seq) >= c.SceneSeqBox.Items.size())
      return "no sequence file " + std::to_string(*o.Seq) + " (" + SequenceFileName(*o.Seq) + ")";
    c.SceneSeqBox.ItemIndex = *o.Seq;
  }
  if (o.Windowed) {
    ChooseWindowed(form);
    const auto& items = c.DisplayBoxWindowed.Items;
    // Unlike the render-frame request, a size the launcher does not offer is refused here rather
    // than added. "800x600" fails if the list lacks it.
    auto it = std::find(items.begin(), items.end(), SizeText(*o.Windowed));
    if (it == items.end()) return "window size " + SizeText(*o.Windowed) + " is not offered";
    c.DisplayBoxWindowed.ItemIndex = int(it - items.begin());
  }
  // This block runs for --fullscreen, or for --bits when the launcher already has fullscreen
  // checked. --bits with a windowed launcher changes nothing.
  if (o.FullScreen || (o.Bits && c.FullScreen.Checked)) {
    if (o.FullScreen) ChooseFullScreen(form);
    Size size = o.FullScreen.value_or(Size{});
    // Without --fullscreen, the size is taken from the selected fullscreen mode and only the depth
    // changes. With 800x600 at 32 bits selected, --bits 16 looks for "800x600, 16bit".
    if (!o.FullScreen && c.DisplayBox.ItemIndex >= 0) {
      const TDisplayModeEntry& m = form.Controls.FullscreenModes[size_t(c.DisplayBox.ItemIndex)];
      size = {m.Width, m.Height};
    }
    // Without --bits the depth is 32, so --fullscreen 640x480 looks for "640x480, 32bit".
    const int bits = o.Bits.value_or(32);
    const std::string label = SizeText(size) + (bits == 16 ? ", 16bit" : ", 32bit");
    const auto& items = c.DisplayBox.Items;
    auto it = std::find(items.begin(), items.end(), label);
    if (it == items.end()) return "fullscreen mode " + label + " is not offered";
    c.DisplayBox.ItemIndex = int(it - items.begin());
  }
  // The music box is clicked only when it differs from --music, since a click toggles it.
  if (o.Music && *o.Music != c.Sound.Checked) ClickCheck(form, c.Sound);
  // Loop and stats are only ever turned on; leaving the option out never unchecks a box the
  // launcher had checked.
  if (o.Loop && !c.Loop.Checked) ClickCheck(form, c.Loop);
  if (o.Stats && !c.stats.Checked) {
    // A disabled stats box is refused rather than clicked.
    if (!c.stats.Enabled) return "--stats is only offered in a window (--windowed)";
    ClickCheck(form, c.stats);
  }
  return "";
}

}  // namespace rv3
