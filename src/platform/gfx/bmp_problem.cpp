// BMP header checks: the 14-byte file header (BM, size, pixel offset), then
// the info header (12 bytes in the old core form, 40 or more otherwise) with
// the width, height and bits per pixel.
#include "platform/gfx/bmp_problem.h"

#include <cstdint>
#include <cstdlib>

namespace rv3::gfx {
namespace {

// Little-endian reads. The caller must first check that the bytes up to at + 3 (or at + 1 for U16)
// exist.
uint32_t U32(std::string_view b, std::size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, std::size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

std::string Truncated(std::size_t has, uint64_t needs) {
  return "truncated: the file has " + std::to_string(has) + " bytes, its header needs " +
         std::to_string(needs);
}

constexpr std::size_t kFileHeader = 14;
constexpr uint32_t kCoreHeader = 12, kInfoHeader = 40;
constexpr uint32_t kUncompressed = 0, kBitFields = 3;

}  // namespace

std::string BmpProblem(std::string_view b) {
  if (b.empty()) return "the file is empty";
  if (b.size() < 2 || b.substr(0, 2) != "BM") return "not a BMP file: it does not begin with BM";
  // The 4-byte info size must be present before it is read. The reported need is the smallest
  // whole header, 14 + 12 = 26 bytes.
  if (b.size() < kFileHeader + 4) return Truncated(b.size(), kFileHeader + kCoreHeader);
  const uint32_t infoSize = U32(b, kFileHeader);
  // 12 is the core header. Other sizes below 40 are refused, while larger ones are read with the
  // 40-byte layout.
  if (infoSize != kCoreHeader && infoSize < kInfoHeader)
    return "not a BMP file that can be read: its info header has " + std::to_string(infoSize) + " bytes";
  if (b.size() < kFileHeader + infoSize) return Truncated(b.size(), kFileHeader + uint64_t{infoSize});
  const bool core = infoSize == kCoreHeader;
  // Core fields are unsigned 16-bit at 18, 20 and 24. The info header has a signed 32-bit width at
  // 18, height at 22, bits at 28 and compression at 30. A negative height passes, so only 0 is
  // refused.
  const int64_t width = core ? U16(b, 18) : int32_t(U32(b, 18));
  const int64_t height = core ? U16(b, 20) : int32_t(U32(b, 22));
  const unsigned bits = core ? U16(b, 24) : U16(b, 28);
  const uint32_t compression = core ? kUncompressed : U32(b, 30);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return "unsupported depth: " + std::to_string(bits) + " bits per pixel (BMP has 1, 4, 8, 16, 24 or 32)";
  if (width <= 0 || height == 0)
    return "no picture: " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  // Other compressions give no row size to check here, so the empty text leaves the reason to the
  // decoder.
  if (compression != kUncompressed && compression != kBitFields) return "";
  // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, and (240 + 31) / 32 * 4 = 32
  // bytes.
  const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
  // Offset 10 holds where the pixels start. The sum is taken in 64 bits so a large width times
  // height does not wrap.
  const uint64_t needs = uint64_t{U32(b, 10)} + rowBytes * uint64_t(std::llabs(height));
  if (b.size() < needs) return Truncated(b.size(), needs);
  return "";
}

}  // namespace rv3::gfx
