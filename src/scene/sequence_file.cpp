// Reading data/sceneseqN.txt.
#include "scene/sequence_file.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "scene/data_file_names.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"

namespace rv3 {

// Reads in binary, dropping a CR before each LF, and returns the first line not starting with
// "//"; an empty line counts as the title, and a file that does not open gives "".
std::string SequenceTitle(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 2, "//") != 0) return line;
  }
  return "";
}

void ParseSceneSeq(std::string_view text, const std::string& fileName,
                   const std::function<void(const std::string&)>& log,
                   const std::function<bool(const std::string&)>& fileExists, SceneSeqFile& out) {
  constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
  LineReader in(text, fileName);
  in.SkipCommentHeader();  // the title

  // Each setting's value sits below a line that is skipped unread; a line before the entries is
  // skipped the same way.
  in.ReadLine();
  std::string_view line = in.ReadLine();
  // Read over the whole int32 range and then tested, so a zero or negative length becomes a
  // SeqSettingError, not a range error.
  const int32_t length = in.ToInt(line, kIntMin, kIntMax);
  if (length <= 0) throw SeqSettingError("seq file error: no correct demo length setting");
  out.DemoLength = static_cast<uint32_t>(length);
  log("reading totaldemorunningtime: " + std::string(line));

  in.ReadLine();
  line = in.ReadLine();
  out.ScreenCinemaWidthRatio = in.ToFloat(line);
  // The negated test refuses NaN too; a ratio of exactly 2 fails, 10 passes.
  if (!(out.ScreenCinemaWidthRatio > 2 && out.ScreenCinemaWidthRatio <= 10)) {
    throw SeqSettingError("seq file error: ScreenCinemaWidthRatio is not between 2 and 10");
  }
  log("reading screencinemawidthratio: " + std::string(line));

  in.ReadLine();
  out.MusicFileName.assign(TrimRight(in.ReadLine()));
  out.MusicLine = in.LineNumber();
  // The existence test is passed in, so a caller can accept any name; current_path's error_code
  // form gives an empty folder in the message rather than throwing.
  if (!fileExists(out.MusicFileName)) {
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    throw SeqSettingError("seq file error: No correct MP3/OGG file",
                          fileName + ", line " + std::to_string(in.LineNumber()) + ": no music file '" +
                              out.MusicFileName + "' in " + folder +
                              " (music names start from the folder that holds data/)");
  }
  log("reading mp3/Oggfilename: " + out.MusicFileName);

  in.ReadLine();
  out.Entries.clear();
  // The model holds 255 entries: whatever follows the 255th is not read.
  while (!in.Eof() && out.Entries.size() < kMaxSeqEntries) {
    TScene1SeqEntry& e = out.Entries.emplace_back();
    // Eight numbered lines per entry, then a separator read unchecked; the 0 to 255 ranges fit the
    // byte fields, and 0 to int32 max fits the uint32 windows.
    e.PresetIndex = static_cast<uint8_t>(in.ReadInt(0, 255));
    e.WindowStart = static_cast<uint32_t>(in.ReadInt(0, kIntMax));
    e.WindowEnd = static_cast<uint32_t>(in.ReadInt(0, kIntMax));
    e.TimeFactor = in.ReadFloat();
    e.TimeOffset = in.ReadInt(kIntMin, kIntMax);
    e.TimeMod = static_cast<uint8_t>(in.ReadInt(0, 255));
    e.ModFreq = in.ReadFloat();
    e.ModAmp = in.ReadFloat();
    in.ReadLine();  // separator
  }
}

uint8_t LoadSceneSeq(ShowData& Show, EngineSink& Sink, const std::string& prefix, const std::string& chosen) {
  // Cleared first, so a missing file returns 0 with no entries; the show's settings change only
  // after the parse returns.
  Show.SceneSeq.clear();
  Show.SceneSeq.reserve(kMaxSeqEntries);
  const std::string fileName = TextFileName(prefix);
  if (!FileExists(fileName)) return 0;
  Sink.LogLine("loading seq file: " + fileName + " [" + chosen + "]");
  std::string text;
  const int code = ReadTextFile(fileName, text);
  Sink.LogLine("reading comment header");
  if (code != 0) Sink.FatalStop("Load Error: Scene Seqence file fukked" + std::to_string(code));

  SceneSeqFile file;
  try {
    ParseSceneSeq(
        text, fileName, [&Sink](const std::string& line) { Sink.LogLine(line); },
        [](const std::string& name) { return FileExists(name); }, file);
  } catch (const SeqSettingError& e) {
    // A bad setting stops the show with its cause; a ConversionError from a number line is not
    // caught here.
    Sink.FatalStopFor(e.Cause, e.what());
  }
  Show.DemoLength = file.DemoLength;
  Show.ScreenCinemaWidthRatio = file.ScreenCinemaWidthRatio;
  Show.MusicFileName = std::move(file.MusicFileName);
  Show.SceneSeq = std::move(file.Entries);
  Sink.LogLine("number of seqs: " + std::to_string(Show.SceneSeq.size()));
  return static_cast<uint8_t>(Show.SceneSeq.size());
}

}  // namespace rv3
