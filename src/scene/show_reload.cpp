// Live reload of presets, borders, sequence, timing events and textures.
#include "scene/show_reload.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/errors.h"
#include "platform/gfx/d3dx.h"
#include "scene/borders_file.h"
#include "scene/data_file_names.h"
#include "scene/preset_file.h"
#include "scene/sequence_file.h"
#include "scene/text_lines.h"
#include "scene/texture_set.h"
#include "scene/timing_file.h"

namespace rv3 {
namespace {

// The number N of a name prefix + N + suffix, when it is one.
std::optional<int> NumberedName(const std::string& name, const std::string& prefix, std::string_view suffix) {
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size() - suffix.size();
  int n = 0;
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last || (*first == '0' && last - first > 1)) return std::nullopt;
  return n;
}

std::string ReadError(const std::string& file, int code) {
  return file + ": cannot be read (error code " + std::to_string(code) + "); the show keeps what it had";
}

// Reads the whole file into `text`; an error message, or an empty one.
std::string ReadWhole(const std::string& file, std::string& text) {
  if (!FileExists(file)) return file + " is gone; the show keeps what it had";
  const int code = ReadTextFile(file, text);
  return code == 0 ? "" : ReadError(file, code);
}

class Reloader {
 public:
  Reloader(ShowData& show, DeviceObjects& device, const std::string& folder, ReloadReport& report)
      : Show(show), Device(device), folder_(folder), report_(report) {}

  // Changed texture slots are made again; new files right after the last
  // texture join the set.
  void Textures(const std::vector<int>& numbers) {
    for (int n : numbers) {
      if (n > int(Device.Textures.size())) continue;  // not consecutive: not part of the set
      const std::string file = TextureFileName(n, folder_);
      if (!FileExists(file)) {
        report_.Errors.push_back({file, file + " is gone; the show keeps the texture it has"});
        continue;
      }
      gfx::ComPtr<gfx::IDirect3DTexture8> texture;
      if (std::string error = CreateTextureFromFile(Device, file, texture); !error.empty()) {
        const std::string why = gfx::LastTextureFileProblem();
        report_.Errors.push_back({file, "Texture(" + std::to_string(n) + ") Init Error: " + error +
                                            (why.empty() ? "" : ": " + why)});
        continue;
      }
      if (n == int(Device.Textures.size())) {
        if (n >= kMaxTextures) continue;
        Device.Textures.push_back(std::move(texture));
        Show.TextureCount = static_cast<uint8_t>(Device.Textures.size());
      } else {
        Device.Textures[size_t(n)] = std::move(texture);
      }
      report_.Reloaded.push_back(file);
      report_.Textures = true;
    }
  }

  bool Borders() {
    const std::string file = BordersFileName(folder_);
    std::string text;
    if (std::string error = ReadWhole(file, text); !error.empty()) return Fail(file, error);
    TScene1ParamBorders borders = Show.ParamBorders;
    try {
      ParseParamBorders(text, file, Show.TextureCount, borders);
    } catch (const ConversionError& e) {
      return Fail(file, e.what());
    }
    Show.ParamBorders = borders;
    report_.Reloaded.push_back(file);
    report_.Borders = true;
    return true;
  }

  // The whole set again, as at start-up: up to the first missing number.
  void Presets(const std::vector<std::string>& files) {
    std::vector<TScene1ParamIArray> presets;
    std::vector<std::string> read;
    // The files before a broken one read whole: none of them is in error,
    // though the show keeps the set it has.
    auto failAt = [&](const std::string& file, const std::string& message) {
      report_.Settled.insert(report_.Settled.end(), read.begin(), read.end());
      Fail(file, message);
    };
    std::string text;
    for (int n = 0; n < kMaxPresets; ++n) {
      const std::string file = PresetFileName(n, folder_);
      if (!FileExists(file)) break;
      if (const int code = ReadTextFile(file, text); code != 0) return failAt(file, ReadError(file, code));
      try {
        ParseScenePresetBlocks(text, file, Show.ParamBorders, presets.emplace_back());
      } catch (const ConversionError& e) {
        return failAt(file, e.what());
      }
      read.push_back(file);
    }
    Show.ScenePresets = std::move(presets);
    Show.PresetCount = static_cast<uint8_t>(Show.ScenePresets.size());
    // Every file of the set was read whole, so none of them is in error now;
    // the author is told of the ones that changed.
    for (const std::string& file : files)
      if (std::find(read.begin(), read.end(), file) == read.end()) read.push_back(file);
    report_.Reloaded.insert(report_.Reloaded.end(), files.begin(), files.end());
    report_.Settled.insert(report_.Settled.end(), read.begin(), read.end());
    report_.Presets = true;
  }

  void Sequence(int seq) {
    const std::string file = SequenceFileName(seq, folder_);
    std::string text;
    if (std::string error = ReadWhole(file, text); !error.empty()) return void(Fail(file, error));
    SceneSeqFile parsed;
    try {
      ParseSceneSeq(
          text, file, [](const std::string&) {}, [](const std::string& name) { return FileExists(name); },
          parsed);
    } catch (const ConversionError& e) {
      return void(Fail(file, e.what()));
    } catch (const SeqSettingError& e) {
      return void(Fail(file, e.Cause.empty() ? file + ": " + e.what() : e.Cause + "; " + e.what()));
    }
    if (parsed.Entries.empty())
      return void(Fail(file, file + ": no entry; the show keeps the sequence it has"));
    Show.DemoLength = parsed.DemoLength;
    Show.ScreenCinemaWidthRatio = parsed.ScreenCinemaWidthRatio;
    Show.MusicFileName = std::move(parsed.MusicFileName);
    Show.SceneSeq = std::move(parsed.Entries);
    Show.SeqEntryCount = static_cast<uint8_t>(Show.SceneSeq.size());
    report_.Reloaded.push_back(file);
    report_.Sequence = true;
  }

  void Timing(int seq) {
    const std::string file = TimingFileName(seq, folder_);
    TScene1TimingEvents events;
    if (FileExists(file)) {  // a removed file leaves the show without events, as a start without it would
      std::string text;
      if (const int code = ReadTextFile(file, text); code != 0)
        return void(Fail(file, ReadError(file, code)));
      try {
        ParseTimingEvents(text, file, events);
      } catch (const ConversionError& e) {
        return void(Fail(file, e.what()));
      }
    }
    Show.TimingEvents = std::move(events);
    report_.Reloaded.push_back(file);
    report_.Timing = true;
  }

 private:
  bool Fail(const std::string& file, const std::string& message) {
    report_.Errors.push_back({file, message});
    return false;
  }

  ShowData& Show;
  DeviceObjects& Device;
  const std::string& folder_;
  ReloadReport& report_;
};

}  // namespace

ReloadReport ReloadShowFiles(ShowData& Show, DeviceObjects& Device, const std::string& folder, int seq,
                             const std::vector<std::string>& changed) {
  const std::string seqName = SequenceFileName(seq, folder);
  const std::string timingName = TimingFileName(seq, folder);
  const std::string texturePrefix = TexturePrefix(folder), presetPrefix = PresetPrefix(folder);
  const std::string bordersName = BordersFileName(folder);
  std::vector<int> textures;
  std::vector<std::string> presetFiles;
  bool borders = false, sequence = false, timing = false;
  for (const std::string& name : changed) {
    if (auto n = NumberedName(name, texturePrefix, kTextureFileEnding))
      textures.push_back(*n);
    else if (NumberedName(name, presetPrefix, kTextFileEnding))
      presetFiles.push_back(name);
    else if (name == bordersName)
      borders = true;
    else if (name == seqName)
      sequence = true;
    else if (name == timingName)
      timing = true;
  }
  std::sort(textures.begin(), textures.end());

  ReloadReport report;
  report.Folder = folder;
  Reloader reload(Show, Device, folder, report);
  const uint8_t textureCount = Show.TextureCount;
  if (!textures.empty()) reload.Textures(textures);
  // The borders may name the highest texture number; the presets take the
  // labels and lower borders of parameters they leave out from the borders.
  if (borders || Show.TextureCount != textureCount) borders = reload.Borders() && borders;
  if (!presetFiles.empty() || borders) reload.Presets(presetFiles);
  if (sequence) reload.Sequence(seq);
  if (timing) reload.Timing(seq);
  return report;
}

}  // namespace rv3
