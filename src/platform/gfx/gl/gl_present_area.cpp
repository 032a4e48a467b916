#include "platform/gfx/gl/gl_present_area.h"

#include <cstdint>

namespace rv3::gfx::gl {

PresentArea FitKeepingAspect(int width, int height, int drawableWidth, int drawableHeight) {
  if (width <= 0 || height <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return {};
  const int64_t w = width, h = height, dw = drawableWidth, dh = drawableHeight;
  PresentArea a;
  if (dw * h > dh * w) {  // the drawable is wider: bars at the sides
    a.height = drawableHeight;
    a.width = int((dh * w * 2 + h) / (h * 2));
  } else {  // narrower or the same shape: bars at top and bottom
    a.width = drawableWidth;
    a.height = int((dw * h * 2 + w) / (w * 2));
  }
  a.x = (drawableWidth - a.width) / 2;
  a.y = (drawableHeight - a.height) / 2;
  return a;
}

}  // namespace rv3::gfx::gl
