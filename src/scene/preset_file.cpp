// Preset files: the block reader in its two forms (start-up: up to 94 blocks
// until the end of the file; tweak window: exactly 94), the writer, and the
// start-up loader of data/scene0.txt, data/scene1.txt, ...
#include "scene/preset_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "core/param_model.h"
#include "platform/system/disk_sync.h"
#include "scene/data_file_names.h"
#include "scene/number_text.h"
#include "scene/text_lines.h"

namespace rv3 {

namespace {

// One six-line block; the label line has been read already.
void ReadBlock(LineReader& in, std::string_view label, TScene1ParamInterface& param) {
  // ReadInt checks the range 0..255 before the cast, so the form cannot wrap in the uint8_t.
  param.Label.assign(label);
  param.BaseVal = in.ReadFloat();
  param.OscForm = static_cast<uint8_t>(in.ReadInt(0, 255));
  param.Osc1 = in.ReadFloat();
  param.Osc2 = in.ReadFloat();
  in.ReadLine();  // separator
}

}  // namespace

void ParseScenePresetBlocks(std::string_view text, const std::string& fileName,
                            const TScene1ParamBorders& borders, TScene1ParamIArray& preset) {
  LineReader in(text, fileName);
  // The line that ends the comment header is block 0's label, which is why only blocks after the
  // first read their label line.
  std::string_view line = in.SkipCommentHeader();
  int i = 0;
  // The model holds 94 parameters: whatever follows the 94th block is not read.
  while (!in.Eof() && i < kParamCount) {
    if (i > 0) line = in.ReadLine();
    ReadBlock(in, line, preset[i]);
    ++i;
  }
  // The defaults come from `borders`, so these borders must already be loaded. For the missing
  // parameters the base value is the lower border and there is no oscillation.
  for (int k = i; k < kParamCount; ++k) {
    preset[k].Label = borders[k].Label;
    preset[k].BaseVal = borders[k].MinVal;
    preset[k].OscForm = 0;
    preset[k].Osc1 = 0;
    preset[k].Osc2 = 0;
  }
}

// There is no Eof test: all 94 blocks are always read, whatever the length of the text.
void ParseScenePresetExact(std::string_view text, const std::string& fileName, TScene1ParamIArray& preset) {
  LineReader in(text, fileName);
  std::string_view line = in.SkipCommentHeader();
  for (int i = 0; i < kParamCount; ++i) {
    if (i > 0) line = in.ReadLine();
    ReadBlock(in, line, preset[i]);
  }
}

std::string FormatScenePreset(const TScene1ParamIArray& preset) {
  std::string out;
  out.reserve(8192);
  const auto line = [&out](std::string_view s) {
    out += s;
    out += "\r\n";
  };
  line(kPresetHeader1);
  line(kPresetHeader2);
  for (const TScene1ParamInterface& p : preset) {
    // The base value's precision and decimals depend on the type tag in the label, while both
    // oscillator values share kOscillatorFormat.
    const TextFormat base = PresetFileFormat(TypeTagOf(p.Label));
    line(p.Label);
    line(FixedText(p.BaseVal, base.precision, base.decimals));
    // The form is written as a plain decimal integer, which ReadInt(0, 255) reads back.
    line(std::to_string(p.OscForm));
    line(FixedText(p.Osc1, kOscillatorFormat.precision, kOscillatorFormat.decimals));
    line(FixedText(p.Osc2, kOscillatorFormat.precision, kOscillatorFormat.decimals));
    line(kPresetSeparator);
  }
  return out;
}

int ReadScenePresetFile(const std::string& file, TScene1ParamIArray& preset) {
  std::string text;
  if (int code = ReadTextFile(file, text); code != 0) return code;
  ParseScenePresetExact(text, file, preset);
  return 0;
}

int WriteScenePresetFile(const std::string& file, const TScene1ParamIArray& preset) {
  const std::string text = FormatScenePreset(preset);
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out) return errno != 0 ? errno : EIO;
  if (std::fwrite(text.data(), 1, text.size(), out.get()) != text.size()) return errno != 0 ? errno : EIO;
  // The bytes are flushed to the disk before the stream is closed. release() then keeps the
  // deleter from closing it twice.
  if (const int code = FlushFileToDisk(out.get()); code != 0) return code;
  if (std::fclose(out.release()) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

uint8_t LoadScenePresets(ShowData& Show, EngineSink& Sink, const std::string& prefix) {
  Show.ScenePresets.clear();
  Show.ScenePresets.reserve(kMaxPresets);
  Sink.LogLine("loading presets");
  std::string text;
  // Preset numbers stop at 254: a data/scene255.txt is not read.
  for (int n = 0;; ++n) {
    // With scene0.txt, scene1.txt and scene3.txt present, scene2.txt is missing at n = 2, so 2 is
    // returned and scene3.txt is never read.
    const std::string fileName = NumberedTextFileName(prefix, n);
    if (n == kMaxPresets || !FileExists(fileName)) {
      Sink.LogLine("number of loaded presets: " + std::to_string(n));
      return static_cast<uint8_t>(n);
    }
    Sink.LogLine("loading preset: " + fileName);
    const int code = ReadTextFile(fileName, text);
    Sink.LogLine("reading comment headers");
    if (code != 0)
      Sink.FatalStop("Load Error: Scene(" + std::to_string(n) +
                     ") fukked; Error Code:" + std::to_string(code));
    // The entry is appended before it is parsed, so a ConversionError leaves a partly filled
    // preset as the last element.
    Show.ScenePresets.emplace_back();
    ParseScenePresetBlocks(text, fileName, Show.ParamBorders, Show.ScenePresets.back());
  }
}

}  // namespace rv3
