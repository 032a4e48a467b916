// The names of the show's data files, said once. Each kind of file has a
// prefix (folder, stem and, for a sequence's own files, the sequence number);
// the loaders take a prefix and add the file's number and ending as composed
// here. The launcher, the live reload, the tweak window and the frame dump
// name the files through the same functions.
#pragma once

#include <string>
#include <string_view>

namespace rv3 {

// The show's folder, relative to the working folder.
inline constexpr const char* kDataFolder = "data";
inline constexpr std::string_view kTextFileEnding = ".txt";
inline constexpr std::string_view kTextureFileEnding = ".bmp";

// `folder` + "/" + `stem`; an empty folder gives the stem alone.
inline std::string DataPrefix(std::string_view folder, std::string_view stem) {
  std::string prefix(folder);
  if (!prefix.empty()) prefix += '/';
  prefix += stem;
  return prefix;
}

// ---- The prefixes the loaders take ----
inline std::string PresetPrefix(std::string_view folder = kDataFolder) { return DataPrefix(folder, "scene"); }
inline std::string TexturePrefix(std::string_view folder = kDataFolder) {
  return DataPrefix(folder, "texture");
}
inline std::string BordersPrefix(std::string_view folder = kDataFolder) {
  return DataPrefix(folder, "sceneparamborders");
}
inline std::string SequencePrefix(int n, std::string_view folder = kDataFolder) {
  return DataPrefix(folder, "sceneseq") + std::to_string(n);
}
inline std::string TimingPrefix(int n, std::string_view folder = kDataFolder) {
  return DataPrefix(folder, "scenetiming") + std::to_string(n);
}

// ---- A file's name from its prefix ----
// The borders, sequence and timing files: prefix + ".txt".
inline std::string TextFileName(const std::string& prefix) { return prefix + std::string(kTextFileEnding); }
// Preset n: prefix + n + ".txt".
inline std::string NumberedTextFileName(const std::string& prefix, int n) {
  return prefix + std::to_string(n) + std::string(kTextFileEnding);
}
// Texture n: prefix + n + ".bmp".
inline std::string NumberedTextureFileName(const std::string& prefix, int n) {
  return prefix + std::to_string(n) + std::string(kTextureFileEnding);
}

// ---- Whole names inside `folder` (data/scene2.txt, data/sceneseq0.txt, ...) ----
inline std::string PresetFileName(int n, std::string_view folder = kDataFolder) {
  return NumberedTextFileName(PresetPrefix(folder), n);
}
inline std::string TextureFileName(int n, std::string_view folder = kDataFolder) {
  return NumberedTextureFileName(TexturePrefix(folder), n);
}
inline std::string BordersFileName(std::string_view folder = kDataFolder) {
  return TextFileName(BordersPrefix(folder));
}
inline std::string SequenceFileName(int n, std::string_view folder = kDataFolder) {
  return TextFileName(SequencePrefix(n, folder));
}
// The author's correction of the beat grid of sequence n's music, beside the
// sequence file (data/sceneseq0.beats.txt).
inline std::string BeatsFileName(int n, std::string_view folder = kDataFolder) {
  return SequencePrefix(n, folder) + ".beats" + std::string(kTextFileEnding);
}
// The measured bands and beat grid of sequence n's music, which rv3 --web
// publishes beside the sequence file for the browser (data/sceneseq0.bands).
inline std::string BandTableFileName(int n, std::string_view folder = kDataFolder) {
  return SequencePrefix(n, folder) + ".bands";
}
inline std::string TimingFileName(int n, std::string_view folder = kDataFolder) {
  return TextFileName(TimingPrefix(n, folder));
}

}  // namespace rv3
