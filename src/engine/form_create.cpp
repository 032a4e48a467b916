// Creation of Form1: random caption, log, global mode, the Direct3D object and
// the launcher's lists; in tweak mode the demo starts right here. Also the two
// ways out of the launcher (closing the window, "exit").
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>

#include "engine/form1.h"
#include "scene/data_file_names.h"

namespace rv3 {
namespace {

// The phrases are stored as UTF-8; the last one is superscript two and three.
constexpr std::array<const char*, 7> kCaptions = {
    "1337 d3/|\\0 h4cX0Rz 0n Ya $cr33nZ...",
    "mother, mother, tap hurts...",
    "komisch, aber nicht lustig",
    "multimedia for everyone(tm)",
    "I'm the first mammal to make plans.",
    "Der Pursche ist ein Widerporst",
    "\xC2\xB2\xC2\xB3",
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

}  // namespace

const char* const kApplicationTitle = "plonix was here";

LogPlace& ProcessLogPlace() {
  static LogPlace place;
  return place;
}

std::string CaptionPhrase(int index) { return kCaptions.at(size_t(index)); }

void TForm1::FormCreate(const std::vector<std::string>& args) {
  // A1
  Random.seed(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> pick(0, int(kCaptions.size()) - 1);
  host.Window().SetCaption(CaptionPhrase(pick(Random)));
  // A2: every number conversion of the data files uses the decimal comma
  // (the scene readers and writers are written for it).
  // A3
  LogFile.open(Log.File, std::ios::out | std::ios::trunc | std::ios::binary);
  // A4
  LogLine("demo init start...");
  LogLine("rv-3 version: v1.00.5b");
  // A5
  const std::string first = args.empty() ? std::string() : Lower(args.front());
  Show.TweakMode = first == "-d";
  LogLine(Show.TweakMode ? "global mode: d" : "global mode: p");
  for (const std::string& line : Log.FolderLines) LogLine(line);
  // A6
  Device.D3D = gfx::ComPtr<gfx::IDirect3D8>::Attach(host.Direct3DCreate8(120));
  if (!Device.D3D) FatalStop("Not possible to create D3D8 interface(install a recent DirectX version)!");
  // A7 to A9
  FillAdapterList();
  ReadDisplayModes();
  Controls.DisplayBoxWindowed.ItemIndex = int(Controls.DisplayBoxWindowed.Items.size()) - 1;
  LogLine("Number of added windowed modes: " + std::to_string(Controls.DisplayBoxWindowed.Items.size()));
  FillSceneSeqList();
  // Without an audio output the show would stop at its music: the launcher
  // offers it silent. Ticking "Play Music" still tries, and stops as usual.
  if (!Show.TweakMode) {
    if (const std::string why = host.NoAudioOutput(); !why.empty()) {
      LogLine("no audio output (" + why + "): music off");
      Controls.Sound.Checked = false;
      SoundClick();
    }
  }
  // A10
  if (Show.TweakMode) {
    Controls.stats.Checked = true;
    Controls.FullScreen.Checked = false;
    Controls.Windowed.Checked = true;
    WindowedClick();
    Controls.Loop.Checked = true;
    Controls.Sound.Checked = false;
    SoundClick();
    ChooseTweakSequence();
    ApplyLauncherChoices();
  }
}

void TForm1::ChooseTweakSequence() {
  ListControl& box = Controls.SceneSeqBox;
  if (TweakSeq < 0 || size_t(TweakSeq) >= box.Items.size())
    FatalStop("Loading Error: no sceneseq file " + SequenceFileName(TweakSeq) +
              " (the show has sequences 0 to " + std::to_string(box.Items.size() - 1) + ")");
  box.ItemIndex = TweakSeq;
}

void TForm1::FormClose() { Shutdown(); }

void TForm1::DemoExitClick() {
  LogLine("exit at selection screen");
  Shutdown();
}

}  // namespace rv3
