// The take read as a show run would read it: with the show's parameter
// borders, which clamp its values and name its labels.
#include "app/publish/published_take.h"

#include <stdexcept>
#include <system_error>

#include "performance/recording_file.h"
#include "performance/recording_show.h"
#include "performance/recording_takes.h"
#include "scene/borders_file.h"
#include "scene/data_file_names.h"
#include "scene/text_lines.h"
#include "scene/texture_set.h"

namespace rv3 {
namespace fs = std::filesystem;

namespace {

// The show's borders, with the texture count its textures give them.
TScene1ParamBorders ShowBorders(const fs::path& root) {
  const std::string folder = (root / kDataFolder).string();
  const std::string file = BordersFileName(folder);
  std::string text;
  if (const int error = ReadTextFile(file, text); error != 0)
    throw std::runtime_error(file + ": cannot be read: " + std::generic_category().message(error));
  TScene1ParamBorders borders{};
  const int textures = CountTextureFiles(TexturePrefix(folder));
  ParseParamBorders(text, file, static_cast<uint8_t>(textures), borders);
  return borders;
}

}  // namespace

PublishedTake ChoosePublishedTake(const fs::path& root, int seq, const RecordingChoice& choice) {
  PublishedTake out;
  if (!choice.Play) return out;
  const std::string folder = (root / kDataFolder).string();
  const std::optional<int> take = choice.Take ? choice.Take : NewestTake(seq, folder);
  if (!take) return out;
  try {
    const std::optional<Recording> recording = ReadPlayedTake(seq, take, ShowBorders(root), folder);
    out.Events = recording ? recording->Events.size() : 0;
  } catch (const std::runtime_error& e) {  // ConversionError too: file, line and text
    out.Error = e.what();
    return out;
  }
  out.Take = *take;
  out.File = ShowFile{RecordingFileName(seq, *take, kDataFolder), RecordingFileName(kPublishedSequence)};
  return out;
}

}  // namespace rv3
