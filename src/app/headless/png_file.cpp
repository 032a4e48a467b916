// PNG writing through libpng.
#include "app/headless/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace rv3 {

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
              std::string& error) {
  // fclose closes the file when `out` goes out of scope, on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out) {
    error = "cannot write " + file;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp back to this setjmp, and that path frees the structs like a
  // failed allocation does. A null `png` gives a null `info`, so png_jmpbuf is never reached with
  // null.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + file;
    return false;
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are taken `width * 3` bytes apart, which is how ToRgb24 packs them.
  for (uint32_t y = 0; y < height; ++y) png_write_row(png, rgb.data() + size_t(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes are flushed here and the stream's error flag is checked, because a failed write
  // may show up only at this point.
  if (std::fflush(out.get()) != 0 || std::ferror(out.get())) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace rv3
