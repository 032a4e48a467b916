// Writing an 8-bit RGB picture as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rv3 {

// `rgb` holds `height` rows of `width` R, G, B bytes, top row first. False
// with "cannot write FILE" in `error` when the file cannot be written.
bool WritePng(const std::string& file, const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
              std::string& error);

}  // namespace rv3
