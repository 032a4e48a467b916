// The band table (data/sceneseqN.bands): the music's measured bands and beat
// grid as the desktop's analysis found them, published for the browser,
// which does not measure music, so that its reactions follow the same values
// at the same running time. Writing and reading the bytes only; measuring is
// the beats layer's, choosing when to publish the table rv3 --web's.
//
// The format, every number little-endian:
//   offset  size  what
//   0       8     "RV3BANDS"
//   8       4     format version (kBandTableVersion)
//   12      4     bands per frame (beats::kBandCount)
//   16      8     the music file's length in bytes
//   24      8     the music file's FNV-1a 64-bit hash
//   32      8     the frames' hop in ms (double)
//   40      8     the grid's tempo in bpm (double)
//   48      8     the grid's first beat in ms (double)
//   56      1     1 when the grid was found, else 0
//   57      1     beats per bar (1 to 16)
//   58      1     the beat that starts a bar (0 to beats per bar - 1)
//   59      1     0
//   60      4     frame count
//   64      21 a frame: the bands' levels and the loudness (5 floats, 0 to 1),
//                 then a byte of onset flags (bit b: band b)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/beats/beat_grid.h"
#include "platform/beats/music_bands.h"

namespace rv3 {

inline constexpr uint32_t kBandTableVersion = 1;

// Which music a table was measured on.
struct MusicFileStamp {
  uint64_t Length = 0;
  uint64_t Hash = 0;  // FNV-1a, 64 bits
  bool operator==(const MusicFileStamp&) const = default;
};

MusicFileStamp StampOfMusic(std::string_view bytes);

struct BandTable {
  beats::MusicBands Bands;
  beats::BarGrid Bars;
};

// The table's bytes for `table`, measured on the music `music`.
std::string FormatBandTable(const BandTable& table, const MusicFileStamp& music);

// Reads the bytes of `fileName` as a table measured on the music `music`
// into `out`. Returns "" or, for a table that is cut short or too long, of
// another format or version, measured on other music or holding a value out
// of its range, "FILE: what was wrong" (with the byte offset where it lies),
// and `out` is left empty.
std::string ParseBandTable(std::string_view bytes, const std::string& fileName, const MusicFileStamp& music,
                           BandTable& out);

}  // namespace rv3
