// The frame dump: the initialisation's data steps without a device, then one
// frame's evaluation of every sequence entry.
#include "app/dump_frame.h"

#include <iostream>

#include "app/console_host.h"
#include "core/errors.h"
#include "core/scene_types.h"
#include "engine/form1.h"
#include "render/entry_time.h"
#include "render/scene_frame_fields.h"
#include "scene/number_text.h"
#include "scene/show_warnings.h"
#include "scene/text_lines.h"
#include "scene/texture_set.h"

namespace rv3 {

namespace {

// Prints one "Name value" line per field, in the order FrameFields lists them.
void PrintFrame(std::ostream& out, const TScene1Frame& frame) {
  for (const FrameField& field : FrameFields()) out << field.Name << ' ' << FieldText(frame, field) << '\n';
}

}  // namespace

// Here the file name is spelled out: seq 2 puts data/sceneseq2.txt in the message.
std::string PastTheEndText(int seq, uint32_t time, uint32_t length) {
  return "running time " + std::to_string(time) + " ms is past the end of show " + std::to_string(seq) +
         " (data/sceneseq" + std::to_string(seq) + ".txt), which lasts " + std::to_string(length) + " ms";
}

int RunDumpFrame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::size_t first = !args.empty() && args[0] == "--dump-frame" ? 1 : 0;
  int32_t seq = 0, time = 0;
  // The same argument rules apply: an optional flag, then exactly two non-negative integers, else
  // status 2.
  if (args.size() != first + 2 || !TryReadInt(args[first], seq) || seq < 0 ||
      !TryReadInt(args[first + 1], time) || time < 0) {
    err << "usage: rv3 --dump-frame N T  (sequence number N, running time T in ms)" << std::endl;
    return 2;
  }

  ConsoleHost host(err);
  TForm1 form(host);
  try {
    // Textures under data/texture are only counted, not loaded, and the count is cast to a byte.
    form.Show.TextureCount = static_cast<uint8_t>(CountTextureFiles("data/texture"));
    // Load order matters: borders first, then presets, then the sequence; a borders file that
    // fails to load stops with status 1.
    if (!form.LoadParamBorders("data/sceneparamborders")) {
      err << "Loading Error: Something's wrong with the scene1 param border file!" << std::endl;
      return 1;
    }
    form.Show.PresetCount = form.LoadScenePresets("data/scene");
    // With zero presets loaded, a default working preset is built instead of failing.
    if (form.Show.PresetCount == 0) form.BuildDefaultWorkingPreset();
    form.Show.SeqEntryCount = form.LoadSceneSeq("data/sceneseq" + std::to_string(seq));
    // Zero sequence entries is fatal, unlike zero presets.
    if (form.Show.SeqEntryCount == 0) {
      err << "Loading Error: no scene1 presets sequence found!" << std::endl;
      return 1;
    }
  } catch (const ConversionError& e) {
    err << e.what() << std::endl;
    return 1;
  } catch (const FatalStopped&) {
    return 1;  // its message box has been written to err
  }

  for (const std::string& warning : ShowWarnings(form.Show, "data", seq, TextureNumberParams()))
    err << "rv3: warning: " << warning << '\n';
  if (uint32_t(time) > form.Show.DemoLength) {
    err << "rv3: " << PastTheEndText(seq, uint32_t(time), form.Show.DemoLength) << std::endl;
    return 1;
  }
  form.Clock.runningTime = static_cast<uint32_t>(time);
  // Each entry sets the clock's EntryTime from its own computed times before BuildFrame runs for
  // it.
  for (std::size_t i = 0; i < form.Show.SceneSeq.size(); ++i) {
    const TScene1SeqEntry& e = form.Show.SceneSeq[i];
    const EntryTimes times = ComputeEntryTimes(e, form.Clock.runningTime);
    form.Clock.EntryTime = times.EntryTime;
    TScene1Frame frame;
    try {
      // A RangeError prints this entry's index and ends the listing; later entries are skipped,
      // but the status stays 0.
      form.BuildFrame(e.PresetIndex, e.WindowStart, e.WindowEnd, times.SceneTime, frame);
    } catch (const RangeError&) {
      out << "entry " << i << " range error\n";
      break;
    }
    out << "entry " << i;
    // Every built entry is listed, with its window shown when the running time falls outside it.
    if (DrawnAt(e, form.Clock.runningTime))
      out << " drawn\n";
    else
      out << " not drawn (its window is " << e.WindowStart << " to " << e.WindowEnd << " ms)\n";
    PrintFrame(out, frame);
  }
  out.flush();
  return 0;
}

int RunDumpFrame(const std::vector<std::string>& args) { return RunDumpFrame(args, std::cout, std::cerr); }

}  // namespace rv3
