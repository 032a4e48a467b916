// The data files of a show as tests write them: lines with CR LF, a small
// texture, the borders of all 94 parameters (type tags as the frame record
// wants them), presets and sequence files; and a small but complete show in
// a test folder, whose single files tests change to break one step at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/scene_frame_fields.h"
#include "support/bmp_writer.h"
#include "support/temp_dir.h"

namespace rv3::testing {

// Lines joined, each ended by CR LF (or `end`), as the data files are written.
inline std::string Lines(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

// A 2x2 24-bit BMP: one black (transparent) pixel, three coloured ones.
inline std::string TinyBmp() { return Bmp24(2, 2, {0xFF0000, 0xFFFF00, 0x000000, 0x0000FF}); }

// The type tag that suits parameter i: the kind of the frame field it fills.
inline std::string TagOf(int param) {
  for (const FrameField& f : FrameFields())
    if (f.Param == param)
      return f.Kind == FieldKind::F32 ? "sing" : f.Kind == FieldKind::U8 ? "byte" : "word";
  return "sing";
}

inline std::string BordersFile(int blocks = 94) {
  std::string s = "// borders of the test show\r\n";
  for (int i = 0; i < blocks; ++i) {
    const std::string tag = TagOf(i);
    s += tag + " param " + std::to_string(i) + "\r\n0\r\n" + (tag == "sing" ? "1" : "10") + "\r\ncat" +
         std::to_string(i / 20) + "\r\n~~~~\r\n";
  }
  return s;
}

// Entries: preset, window start, window end, factor, offset, mod, freq, amp.
struct SeqLine {
  int preset;
  uint32_t start, end;
  std::string factor = "1";
  int offset = 0;
};

inline std::string SequenceFile(const std::string& title, uint32_t demoLength, const std::string& ratio,
                                const std::string& music, const std::vector<SeqLine>& entries) {
  std::string s = "// test sequence\r\n" + title + "\r\n// length\r\n" + std::to_string(demoLength) +
                  "\r\n// ratio\r\n" + ratio + "\r\n// music\r\n" + music + "\r\n// entries\r\n";
  for (const SeqLine& e : entries)
    s += std::to_string(e.preset) + "\r\n" + std::to_string(e.start) + "\r\n" + std::to_string(e.end) +
         "\r\n" + e.factor + "\r\n" + std::to_string(e.offset) + "\r\n0\r\n0\r\n0\r\n~~~~\r\n";
  return s;
}

// A preset file of only the header: every parameter comes from the borders.
inline std::string EmptyPreset() { return "// plonix' tiny engine [scene preset v1.5]\r\n// baseval\r\n"; }

// A preset whose parameter `param` has the given base value, the others 0.
inline std::string PresetWith(int param, const std::string& base) {
  std::string s = EmptyPreset();
  for (int i = 0; i <= param; ++i)
    s += TagOf(i) + " param " + std::to_string(i) + "\r\n" + (i == param ? base : "0") +
         "\r\n0\r\n0,0000\r\n0,0000\r\n~~~~\r\n";
  return s;
}

// The whole show in `dir`/data: textures 0 and 1, borders, two presets, one
// sequence of 1000 ms with two entries, a music file.
inline void WriteShow(const TempDir& dir, uint32_t demoLength = 1000) {
  dir.Write("data/texture0.bmp", TinyBmp());
  dir.Write("data/texture1.bmp", TinyBmp());
  dir.Write("data/sceneparamborders.txt", BordersFile());
  dir.Write("data/scene0.txt", EmptyPreset());
  dir.Write("data/scene1.txt", EmptyPreset());
  dir.Write("data/music.ogg", "not really music");
  dir.Write("data/sceneseq0.txt", SequenceFile("test show", demoLength, "8", "data/music.ogg",
                                               {{0, 0, demoLength}, {1, 0, demoLength}}));
}

}  // namespace rv3::testing
