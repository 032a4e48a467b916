// The scene sequence file: title, demo length, letterbox ratio, music file
// and the sequence entries, parsed from text and loaded into the show (LoadSceneSeq).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_sink.h"
#include "core/scene_types.h"
#include "core/show_data.h"

namespace rv3 {

struct SceneSeqFile {
  uint32_t DemoLength = 0;
  float ScreenCinemaWidthRatio = 0;
  std::string MusicFileName;
  int MusicLine = 0;  // the line of the music file name, counted from 1
  std::vector<TScene1SeqEntry> Entries;
};

// A setting the show cannot run with; its what() is the fatal message, and
// Cause, when there is one, the line to log before it (file, line and what
// was wrong there).
struct SeqSettingError : std::runtime_error {
  explicit SeqSettingError(const std::string& message, std::string cause = "")
      : std::runtime_error(message), Cause(std::move(cause)) {}
  std::string Cause;
};

// Reads the text after the comment header: the three settings (each checked,
// then logged through `log`) and the entries until the end of the text; at
// most 255 entries, later ones are not read. `fileExists` checks the music
// file name. Throws SeqSettingError for a bad setting and ConversionError for
// a line that is not a number or out of its range.
void ParseSceneSeq(std::string_view text, const std::string& fileName,
                   const std::function<void(const std::string&)>& log,
                   const std::function<bool(const std::string&)>& fileExists, SceneSeqFile& out);

// The title of a sequence file: its first line that is not a comment ("" when
// the file does not read). The launcher lists it; the web page shows it.
std::string SequenceTitle(const std::string& file);

// Reads prefix + ".txt" into Show (length, letterbox ratio, music file and
// the entries); returns the number of entries, 0 when the file is missing.
// `chosen` is the launcher's label of the sequence, for the log.
uint8_t LoadSceneSeq(ShowData& Show, EngineSink& Sink, const std::string& prefix, const std::string& chosen);

}  // namespace rv3
