// Writing and reading manifest.json: the checks of its names, sizes and
// sequence on top of the JSON reader.
#include "app/web/show_manifest.h"

#include <filesystem>
#include <limits>
#include <set>

#include "app/web/json_text.h"
#include "core/sequence_number.h"

namespace rv3 {

// Walks the '/'-separated parts one at a time, and the last part runs to npos. A trailing slash or
// "//" gives an empty part, so "data/" and "data//a.ogg" are refused while "data/a.ogg" passes.
std::string ShowFileNameProblem(std::string_view name) {
  if (name.empty()) return "an empty file name";
  if (name.front() == '/') return "an absolute file name";
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    const std::string_view part =
        name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part == "..") return "a file name that climbs out of the show's folder";
    if (part.empty() || part == ".") return "a file name with an empty or \".\" part";
    for (char c : part) {
      if (c == '\\' || c == ':') return "a file name with a backslash or a colon";
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a file name with a control character";
    }
    if (slash == std::string_view::npos) return "";
    start = slash + 1;
  }
}

// Normalising turns "data/x/../a.ogg" into "data/a.ogg". A name that still climbs, such as
// "a/../../b" (normalised to "../b"), is then refused by the check.
std::string PlainShowFileName(const std::string& name, std::string& plain) {
  // A root ("/x", "C:\x") is refused before the parts are tidied away.
  const std::filesystem::path path(name);
  // Prefixing "/" makes the check report a rooted name as absolute.
  std::string tidy = path.has_root_path() ? "/" + name : path.lexically_normal().generic_string();
  if (std::string why = ShowFileNameProblem(tidy); !why.empty()) {
    plain.clear();
    return why;
  }
  plain = std::move(tidy);
  return "";
}

// Writes format, sequence and the files one entry per line, then recording and player only when
// set. One file gives {"format": 1, "sequence": 0, "files": [\n  {"name": "data/a.ogg", "size":
// 12}\n]}\n. Names and sizes are written as given, unchecked.
std::string ShowManifestText(const ShowManifest& m) {
  std::string text = "{\"format\": " + std::to_string(kManifestFormat) +
                     ", \"sequence\": " + std::to_string(m.Sequence) + ", \"files\": [";
  for (size_t i = 0; i < m.Files.size(); ++i)
    text += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + JsonQuoted(m.Files[i].Name) +
            ", \"size\": " + std::to_string(m.Files[i].Size) + "}";
  text += "\n]";
  if (!m.Recording.empty()) text += ", \"recording\": " + JsonQuoted(m.Recording);
  if (!m.PlayerFiles.empty()) {
    text += ", \"player\": [";
    for (size_t i = 0; i < m.PlayerFiles.size(); ++i)
      text += std::string(i ? ",\n  " : "\n  ") + JsonQuoted(m.PlayerFiles[i]);
    text += "\n]";
  }
  return text + "}\n";
}

// Checks run in a fixed order and the first failure is returned, so `out` changes only when every
// check passes. Members not named here are ignored, and for a repeated member name the first one
// is read.
std::string ParseShowManifest(std::string_view text, const std::string& file, ShowManifest& out) {
  auto at = [&file](int line, const std::string& what) {
    return file + ":" + std::to_string(line) + ": " + what;
  };
  using Type = JsonValue::Type;
  JsonValue doc;
  if (const JsonProblem problem = ReadJson(text, doc); !problem.What.empty())
    return at(problem.Line, problem.What);
  if (doc.Kind != Type::Object) return at(doc.Line, "the manifest is not a JSON object");
  const JsonValue* format = doc.Find("format");
  uint64_t number = 0;
  if (!format) return at(doc.Line, "no \"format\"");
  // "1.0" and "01" are refused along with any other number, since WholeNumber takes only plain
  // digits.
  if (!format->WholeNumber(std::numeric_limits<int>::max(), number) || number != kManifestFormat)
    return at(format->Line, "format " + format->Text + " is not " + std::to_string(kManifestFormat));
  ShowManifest m;
  // Without a sequence the manifest keeps 0.
  if (const JsonValue* seq = doc.Find("sequence")) {
    if (!seq->WholeNumber(kLastSequenceNumber, number))
      return at(seq->Line, "\"sequence\" must be " + SequenceNumberRange());
    m.Sequence = static_cast<int>(number);
  }
  auto refused = [&](const JsonValue& name) -> std::string {
    if (std::string why = ShowFileNameProblem(name.Text); !why.empty())
      return at(name.Line, "\"" + name.Text + "\" is refused: " + why);
    return "";
  };
  const JsonValue* files = doc.Find("files");
  if (!files || files->Kind != Type::Array) return at(files ? files->Line : doc.Line, "no \"files\" list");
  std::set<std::string> seen;
  for (const JsonValue& entry : files->Items) {
    if (entry.Kind != Type::Object) return at(entry.Line, "a file entry is not an object");
    const JsonValue* name = entry.Find("name");
    const JsonValue* size = entry.Find("size");
    if (!name || name->Kind != Type::String) return at(entry.Line, "a file entry without a \"name\"");
    if (std::string why = refused(*name); !why.empty()) return why;
    // A size must be a whole number of at most 2^40 bytes.
    if (!size || !size->WholeNumber(uint64_t{1} << 40, number))
      return at(size ? size->Line : entry.Line, "\"" + name->Text + "\" has no size in bytes");
    // `seen` also serves the recording check below, which therefore has to come after the files.
    if (!seen.insert(name->Text).second) return at(name->Line, "\"" + name->Text + "\" is listed twice");
    m.Files.push_back({name->Text, number});
  }
  if (const JsonValue* recording = doc.Find("recording")) {
    if (recording->Kind != Type::String) return at(recording->Line, "\"recording\" is not a file name");
    if (!seen.count(recording->Text))
      return at(recording->Line, "the recording \"" + recording->Text + "\" is not among the \"files\"");
    m.Recording = recording->Text;
  }
  // Player names must pass the same name rule, but they need not be among the files, and repeats
  // are not refused.
  if (const JsonValue* player = doc.Find("player")) {
    if (player->Kind != Type::Array) return at(player->Line, "\"player\" is not a list of file names");
    for (const JsonValue& name : player->Items) {
      if (name.Kind != Type::String) return at(name.Line, "\"player\" is not a list of file names");
      if (std::string why = refused(name); !why.empty()) return why;
      m.PlayerFiles.push_back(name.Text);
    }
  }
  out = std::move(m);
  return "";
}

}  // namespace rv3
