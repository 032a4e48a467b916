// Choosing the files of one show from its data folder.
#include "app/publish/show_files.h"

#include <system_error>

#include "app/web/show_manifest.h"
#include "core/errors.h"
#include "core/scene_types.h"
#include "scene/data_file_names.h"
#include "scene/reactions_file.h"
#include "scene/sequence_file.h"
#include "scene/text_lines.h"

namespace rv3 {
namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Adds numbered files from 0 up to the first missing number, as the loaders
// read them; a name that is there but not a file would stop the show.
std::string AddNumberedSet(const fs::path& root, int limit, std::string (*name)(int, std::string_view),
                           std::vector<ShowFile>& files) {
  for (int n = 0; n < limit; ++n) {
    const std::string file = name(n, kDataFolder);
    if (!Exists(root / file)) break;
    if (!IsFile(root / file)) return (root / file).string() + " is not a file";
    files.push_back({file, file});
  }
  return "";
}

// Adds the reactions side file of each preset in `files` that has one; a
// preset outside the set draws nowhere, so its reactions stay behind.
void AddReactionsFiles(const fs::path& root, std::vector<ShowFile>& files) {
  std::vector<ShowFile> with;
  for (const ShowFile& f : files) {
    with.push_back(f);
    for (int n = 0; n < kMaxPresets; ++n)
      if (f.Source == PresetFileName(n, kDataFolder)) {
        if (const std::string side = ReactionsFileName(n, kDataFolder); IsFile(root / side))
          with.push_back({side, side});
        break;
      }
  }
  files.swap(with);
}

// One of `entries` draws a preset whose side file is among `files`; an entry
// naming a preset past the set draws preset 0, as evaluation does.
bool DrawsReactingPreset(const std::vector<TScene1SeqEntry>& entries, const std::vector<ShowFile>& files) {
  auto carried = [&files](const std::string& name) {
    for (const ShowFile& f : files)
      if (f.Source == name) return true;
    return false;
  };
  int presets = 0;
  while (presets < kMaxPresets && carried(PresetFileName(presets, kDataFolder))) ++presets;
  for (const TScene1SeqEntry& entry : entries) {
    const int preset = entry.PresetIndex < presets ? entry.PresetIndex : 0;
    if (carried(ReactionsFileName(preset, kDataFolder))) return true;
  }
  return false;
}

}  // namespace

ShowFiles ChooseShowFiles(const fs::path& root, int seq) {
  ShowFiles out;
  std::vector<ShowFile>& files = out.Files;
  const std::string sequence = SequenceFileName(seq);
  if (!IsFile(root / sequence)) {
    out.Error = "no sequence file " + std::to_string(seq) + " (" + (root / sequence).string() + ")";
    return out;
  }
  const std::string borders = BordersFileName();
  if (!IsFile(root / borders)) {
    out.Error = "no parameter borders file (" + (root / borders).string() + "), which every show reads";
    return out;
  }
  files.push_back({borders, borders});
  out.Error = AddNumberedSet(root, kMaxPresets, &PresetFileName, files);
  AddReactionsFiles(root, files);
  if (out.Error.empty()) out.Error = AddNumberedSet(root, kMaxTextures, &TextureFileName, files);
  if (!out.Error.empty()) return out;
  files.push_back({sequence, SequenceFileName(kPublishedSequence)});
  if (const std::string timing = TimingFileName(seq); Exists(root / timing))
    files.push_back({timing, TimingFileName(kPublishedSequence)});

  const std::string sequencePath = (root / sequence).string();
  std::string text;
  if (const int code = ReadTextFile(sequencePath, text); code != 0) {
    out.Error = sequencePath + ": cannot be read: " + std::generic_category().message(code);
    return out;
  }
  SceneSeqFile parsed;
  try {
    ParseSceneSeq(
        text, sequencePath, [](const std::string&) {}, [](const std::string&) { return true; }, parsed);
  } catch (const SeqSettingError& e) {
    out.Error = sequencePath + ": " + e.what();
    return out;
  } catch (const ConversionError& e) {
    out.Error = e.what();
    return out;
  }
  out.Reacts = DrawsReactingPreset(parsed.Entries, files);
  const std::string where = sequencePath + ", line " + std::to_string(parsed.MusicLine) + ": ";
  std::string music;
  if (const std::string why = PlainShowFileName(parsed.MusicFileName, music); !why.empty()) {
    out.Error = where + "the music file name '" + parsed.MusicFileName + "' is refused: " + why +
                "; a published show carries only files inside its folder";
    return out;
  }
  if (!IsFile(root / music)) {
    out.Error = where + "no music file '" + parsed.MusicFileName + "' in " + root.string();
    return out;
  }
  out.Music = music;
  for (const ShowFile& f : files)
    if (f.Published == music) return out;  // already carried under that name
  files.push_back({music, music});
  return out;
}

}  // namespace rv3
