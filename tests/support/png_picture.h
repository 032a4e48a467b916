// A picture as 8-bit RGB rows, and a PNG file read into one through libpng,
// as a viewer would read what rv3 wrote.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rv3::testing {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top first, no padding
};

inline RgbPicture ReadPng(const std::string& file) {
  RgbPicture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.width = int(image.width);
  p.height = int(image.height);
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) p = {};
  return p;
}

}  // namespace rv3::testing
