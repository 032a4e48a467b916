// Reading data/scenetimingN.txt.
#include "scene/timing_file.h"

#include <limits>

#include "scene/data_file_names.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"

namespace rv3 {

void ParseTimingEvents(std::string_view text, const std::string& fileName, TScene1TimingEvents& events) {
  events.clear();
  LineReader in(text, fileName);
  // The first line after the header is the first event's time. An empty text gives no events.
  std::string_view line = in.SkipCommentHeader();
  while (!in.Eof()) {
    if (events.size() == kMaxTimingEvents)
      in.Fail(line, "would be the time of event 101 (at most 100 events)");
    TScene1TimingEvent& event = events.emplace_back();
    event.Time = static_cast<uint32_t>(in.ToInt(line, 0, std::numeric_limits<int32_t>::max()));
    // Each item takes four lines: a name, two numbers, and a line that reads "end" after the
    // event's last item. For example, "1000", "speed", "2", "3", "end" and one more line give one
    // event at 1000 with item speed 2 and 3.
    for (;;) {
      TScene1TimingEventItem& item = event.Items.emplace_back();
      item.Name.assign(TrimRight(in.ReadLine()));
      item.Value1 = in.ReadFloat();
      item.Value2 = in.ReadFloat();
      const std::string_view terminator = in.ReadLine();
      if (terminator == "end") break;
      if (event.Items.size() == kMaxTimingItems) {
        in.Fail(terminator, "would start item 94 of an event (at most 93 items)");
      }
    }
    // One line after "end" is skipped, and then the next event's time is read. Past the end this
    // is an empty line, and Eof stops the loop.
    in.ReadLine();  // the line after "end"
    line = in.ReadLine();
  }
}

bool LoadTimingEvents(ShowData& Show, EngineSink& Sink, const std::string& prefix) {
  const std::string fileName = TextFileName(prefix);
  if (!FileExists(fileName)) return false;
  Sink.LogLine("loading timing events file: " + fileName);
  std::string text;
  const int code = ReadTextFile(fileName, text);
  Sink.LogLine("reading comment headers");
  if (code != 0) Sink.FatalStop("Load Error: Scene timing file fukked" + std::to_string(code));
  ParseTimingEvents(text, fileName, Show.TimingEvents);
  Sink.LogLine("finished loading scene timing file");
  return true;
}

}  // namespace rv3
