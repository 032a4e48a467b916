// The frame dump: the initialisation's data steps without a device (textures
// are only counted), then one frame's evaluation of every sequence entry.
#include "app/author/dump_frame.h"

#include <iostream>

#include "app/host/console_host.h"
#include "core/errors.h"
#include "engine/form1.h"
#include "render/entry_frames.h"
#include "render/scene_frame_fields.h"
#include "scene/data_file_names.h"
#include "scene/number_text.h"
#include "scene/show_warnings.h"
#include "scene/texture_set.h"

namespace rv3 {

namespace {

void PrintFrame(std::ostream& out, const TScene1Frame& frame) {
  // One line per frame field, in FrameFields order, with the value formatted by FieldText.
  for (const FrameField& field : FrameFields()) out << field.Name << ' ' << FieldText(frame, field) << '\n';
}

}  // namespace

// For example seq 3, time 5000, length 4000 gives "running time 5000 ms is past the end of show 3
// (...), which lasts 4000 ms", with the sequence file's name in the brackets.
std::string PastTheEndText(int seq, uint32_t time, uint32_t length) {
  return "running time " + std::to_string(time) + " ms is past the end of show " + std::to_string(seq) +
         " (" + SequenceFileName(seq) + "), which lasts " + std::to_string(length) + " ms";
}

int RunDumpFrame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The flag itself is optional: {"--dump-frame","2","100"} and {"2","100"} both read N=2, T=100.
  std::size_t first = !args.empty() && args[0] == "--dump-frame" ? 1 : 0;
  int32_t seq = 0, time = 0;
  // Exactly two values must follow the optional flag, both non-negative integers; anything else is
  // a usage error with status 2.
  if (args.size() != first + 2 || !TryReadInt(args[first], seq) || seq < 0 ||
      !TryReadInt(args[first + 1], time) || time < 0) {
    err << "usage: rv3 --dump-frame N T  (sequence number N, running time T in ms)" << std::endl;
    return 2;
  }

  ConsoleHost host(err);
  TForm1 form(host);
  try {
    // No device exists here: textures are only counted, and the count is narrowed to a byte.
    form.Show.TextureCount = static_cast<uint8_t>(CountTextureFiles(TexturePrefix()));
    if (std::string failed = form.LoadSceneData(seq); !failed.empty()) {
      err << failed << std::endl;
      return 1;
    }
  } catch (const ConversionError& e) {
    err << e.what() << std::endl;
    return 1;
  } catch (const FatalStopped&) {
    return 1;  // its message box has been written to err
  }

  for (const std::string& warning : ShowWarnings(form.Show, kDataFolder, seq, TextureNumberParams()))
    err << "rv3: warning: " << warning << '\n';
  // A time equal to DemoLength passes, since the show's last frame falls exactly there.
  if (uint32_t(time) > form.Show.DemoLength) {
    err << "rv3: " << PastTheEndText(seq, uint32_t(time), form.Show.DemoLength) << std::endl;
    return 1;
  }
  form.Clock.runningTime = static_cast<uint32_t>(time);
  std::size_t listed = 0;  // entries are built in order: the next one is the one that failed
  try {
    // The callback runs once per entry in sequence order; a RangeError while building entry i ends
    // the loop with `listed` equal to i.
    ForEachEntryFrame(
        form.Show, form.Clock, form.Reactions, form.Overrides, [&](std::size_t i, const TScene1Frame& frame) {
          const TScene1SeqEntry& e = form.Show.SceneSeq[i];
          out << "entry " << i;
          // Entries outside their window are still evaluated and printed, only marked as not
          // drawn.
          if (DrawnAt(e, form.Clock.runningTime))
            out << " drawn\n";
          else
            out << " not drawn (its window is " << e.WindowStart << " to " << e.WindowEnd << " ms)\n";
          PrintFrame(out, frame);
          listed = i + 1;
        });
  } catch (const RangeError&) {
    // The status stays 0: a range error ends the listing but does not fail the dump.
    out << "entry " << listed << " range error\n";
  }
  out.flush();
  return 0;
}

// The command-line form, writing to standard output and standard error.
int RunDumpFrame(const std::vector<std::string>& args) { return RunDumpFrame(args, std::cout, std::cerr); }

}  // namespace rv3
