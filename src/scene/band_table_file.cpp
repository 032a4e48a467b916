// The bytes are written and read one field at a time, so that the file is
// the same on every machine whatever its byte order or padding; floats keep
// their exact bits, so the browser looks up the very values the desktop does.
#include "scene/band_table_file.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace rv3 {

namespace {

// The file starts with these 8 bytes, and ParseBandTable rejects anything that does not.
constexpr char kMagic[8] = {'R', 'V', '3', 'B', 'A', 'N', 'D', 'S'};
// The header fields come to 8+4+4+8+8+8+8+8+1+1+1+1+4 = 64 bytes.
constexpr std::size_t kHeaderBytes = 64;
// Each band level and the loudness take 4 bytes, plus one byte of onset flags. With four bands
// that is 5 × 4 + 1 = 21 bytes.
constexpr std::size_t kFrameBytes = (beats::kBandCount + 1) * 4 + 1;

template <typename T>
void Put(std::string& out, T value) {
  // Only integers go through the shift loop; floats and doubles reach it as their bit patterns
  // through PutFloat and PutDouble.
  static_assert(std::is_integral_v<T>);
  for (std::size_t i = 0; i < sizeof value; ++i)
    out += static_cast<char>(static_cast<uint64_t>(value) >> (8 * i) & 0xff);
}

void PutFloat(std::string& out, float value) {
  uint32_t bits;
  // memcpy copies the float's bits without aliasing it, so NaN payloads and signed zeros survive
  // the round trip.
  std::memcpy(&bits, &value, sizeof bits);
  Put(out, bits);
}

void PutDouble(std::string& out, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Put(out, bits);
}

// Reads fields in order from the table's bytes; the caller has checked the
// length first.
class Fields {
 public:
  explicit Fields(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Offset() const { return at_; }
  template <typename T>
  T Get() {
    uint64_t value = 0;
    // The bytes are assembled low byte first, the inverse of Put. Nothing is bounds-checked here,
    // so the caller must have checked the length.
    for (std::size_t i = 0; i < sizeof(T); ++i)
      value |= uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += sizeof(T);
    // Converting the assembled value to T keeps only its low sizeof(T) bytes.
    return static_cast<T>(value);
  }
  float GetFloat() {
    const uint32_t bits = Get<uint32_t>();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double GetDouble() {
    const uint64_t bits = Get<uint64_t>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::string At(const std::string& fileName, std::size_t offset, const std::string& problem) {
  // For example, "show.bands: byte 56: the grid's found flag is neither 0 nor 1".
  return fileName + ": byte " + std::to_string(offset) + ": " + problem;
}

std::string GridProblem(const beats::BarGrid& bars) {
  // A grid that was not found carries no values that need checking.
  if (!bars.Grid.found) return "";
  // isfinite runs first so a NaN or infinite tempo is reported before TempoAllowed sees it.
  if (!std::isfinite(bars.Grid.bpm) || !beats::TempoAllowed(bars.Grid.bpm))
    return "the tempo is not one a grid may have";
  // The first beat must lie in [0, one beat's length). Otherwise the phase would start later than
  // one beat into the music.
  if (!std::isfinite(bars.Grid.firstBeatMs) || bars.Grid.firstBeatMs < 0.0 ||
      bars.Grid.firstBeatMs >= bars.Grid.BeatMs())
    return "the first beat does not lie within the first beat's length";
  if (bars.BeatsPerBar < 1 || bars.BeatsPerBar > beats::kMostBeatsPerBar)
    return "the beats per bar are out of range";
  if (bars.BarStartBeat < 0 || bars.BarStartBeat >= bars.BeatsPerBar)
    return "the bar's first beat lies past the bar";
  return "";
}

bool Level(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

}  // namespace

MusicFileStamp StampOfMusic(std::string_view bytes) {
  // This is the FNV-1a 64-bit offset basis. Each byte is XORed in and then multiplied by the FNV
  // prime, and the length is stored beside the hash.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return {bytes.size(), hash};
}

std::string FormatBandTable(const BandTable& table, const MusicFileStamp& music) {
  std::string out(kMagic, sizeof kMagic);
  Put(out, kBandTableVersion);
  Put(out, static_cast<uint32_t>(beats::kBandCount));
  Put(out, music.Length);
  Put(out, music.Hash);
  PutDouble(out, table.Bands.HopMs);
  PutDouble(out, table.Bars.Grid.bpm);
  PutDouble(out, table.Bars.Grid.firstBeatMs);
  // The four single bytes found, beats per bar, bar start and 0 fill offsets 56 to 59. The frame
  // count then ends the 64-byte header.
  Put(out, static_cast<uint8_t>(table.Bars.Grid.found));
  Put(out, static_cast<uint8_t>(table.Bars.BeatsPerBar));
  Put(out, static_cast<uint8_t>(table.Bars.BarStartBeat));
  Put(out, uint8_t{0});
  Put(out, static_cast<uint32_t>(table.Bands.Frames.size()));
  for (const beats::BandsFrame& f : table.Bands.Frames) {
    for (const float level : f.Level) PutFloat(out, level);
    PutFloat(out, f.Loudness);
    uint8_t onsets = 0;
    for (int b = 0; b < beats::kBandCount; ++b)
      if (f.Onset[static_cast<std::size_t>(b)]) onsets |= static_cast<uint8_t>(1u << b);
    Put(out, onsets);
  }
  return out;
}

std::string ParseBandTable(std::string_view bytes, const std::string& fileName, const MusicFileStamp& music,
                           BandTable& out) {
  // `out` is emptied first and is assigned only at the very end, so every early return leaves it
  // empty.
  out = {};
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return At(fileName, 0, "not a band table (it does not start with RV3BANDS)");
  if (bytes.size() < kHeaderBytes)
    return At(fileName, bytes.size(),
              "cut short: " + std::to_string(bytes.size()) + " bytes, shorter than the " +
                  std::to_string(kHeaderBytes) + "-byte header");
  // Fields reads the bytes after the magic, so its offsets are relative to them. `base` adds the 8
  // bytes back for reported offsets.
  Fields in(bytes.substr(sizeof kMagic));
  const std::size_t base = sizeof kMagic;
  if (const uint32_t version = in.Get<uint32_t>(); version != kBandTableVersion)
    return At(fileName, base,
              "version " + std::to_string(version) + ", this player reads version " +
                  std::to_string(kBandTableVersion) + "; publish the show again with rv3 --web");
  if (const uint32_t bands = in.Get<uint32_t>(); bands != beats::kBandCount)
    return At(fileName, base + 4,
              std::to_string(bands) + " bands a frame, this player has " + std::to_string(beats::kBandCount));
  MusicFileStamp measured;
  measured.Length = in.Get<uint64_t>();
  measured.Hash = in.Get<uint64_t>();
  // The stamp compares both length and hash, so a table measured on a different music file of the
  // same size is still refused.
  if (measured != music)
    return At(fileName, base + 8,
              "measured on another music file (" + std::to_string(measured.Length) + " bytes, not the " +
                  std::to_string(music.Length) +
                  " bytes of the show's music, or another hash); publish the show again with rv3 --web");
  BandTable table;
  table.Bands.HopMs = in.GetDouble();
  // The test is written as !(HopMs > 0.0) so that NaN also fails it.
  if (!std::isfinite(table.Bands.HopMs) || !(table.Bands.HopMs > 0.0))
    return At(fileName, base + 24, "the frames' hop is not a positive number of ms");
  table.Bars.Grid.bpm = in.GetDouble();
  table.Bars.Grid.firstBeatMs = in.GetDouble();
  const uint8_t found = in.Get<uint8_t>();
  table.Bars.Grid.found = found != 0;
  table.Bars.BeatsPerBar = in.Get<uint8_t>();
  table.Bars.BarStartBeat = in.Get<uint8_t>();
  in.Get<uint8_t>();
  // This flag is checked after all four bytes are read, so the reader stays at offset 60 for the
  // frame count.
  if (found > 1) return At(fileName, base + 48, "the grid's found flag is neither 0 nor 1");
  if (const std::string problem = GridProblem(table.Bars); !problem.empty())
    return At(fileName, base + 32, "the beat grid does not read: " + problem);
  const uint32_t frames = in.Get<uint32_t>();
  // The frame count is widened to 64 bits before multiplying, so a huge count cannot wrap. For
  // example, 100 frames need 64 + 100 × 21 = 2164 bytes.
  const uint64_t expected = kHeaderBytes + uint64_t{frames} * kFrameBytes;
  if (bytes.size() != expected)
    return At(fileName, bytes.size() < expected ? bytes.size() : expected,
              std::string(bytes.size() < expected ? "cut short" : "too long") + ": " +
                  std::to_string(frames) + " frames take " + std::to_string(expected) +
                  " bytes, the file has " + std::to_string(bytes.size()));
  table.Bands.Frames.resize(frames);
  for (beats::BandsFrame& f : table.Bands.Frames) {
    // `offset` is taken before the frame is read, so an error points at the frame's first byte.
    const std::size_t offset = base + in.Offset();
    for (float& level : f.Level) level = in.GetFloat();
    f.Loudness = in.GetFloat();
    const uint8_t onsets = in.Get<uint8_t>();
    // Every level must lie in 0 to 1. With four bands the onset byte must be below 16, so a set
    // higher bit is refused.
    bool fine = Level(f.Loudness) && onsets < (1u << beats::kBandCount);
    for (int b = 0; b < beats::kBandCount; ++b) {
      fine = fine && Level(f.Level[static_cast<std::size_t>(b)]);
      f.Onset[static_cast<std::size_t>(b)] = (onsets >> b & 1u) != 0;
    }
    // One bad frame refuses the whole table, and `out` stays empty.
    if (!fine) return At(fileName, offset, "a frame holds a level outside 0 to 1 or an unknown onset flag");
  }
  out = std::move(table);
  return "";
}

}  // namespace rv3
