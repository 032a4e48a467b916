// The six back-buffer effects on raw pixel memory, as a pure function on a
// block of memory (no device needed); BackBufferFx locks the
// letterbox area of the back buffer and calls it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/render_context.h"

namespace rv3 {

// Rows of width pixels follow one another without gaps.
struct BbfxArea {
  uint8_t* Bits;
  uint32_t Width;
  uint32_t Height;
  uint32_t PixelBytes;  // 2 (R5G6B5) or 4
  size_t Bytes() const { return size_t{Width} * Height * PixelBytes; }
};

// Span and value after truncation toward zero; a range error (RangeError)
// when either lies outside 0..65535.
uint16_t BbfxWord(float v, const char* what);

// Applies effect mode (1..6; others change nothing). Never touches memory
// outside the area, whatever the inputs.
void ApplyBackBufferFx(const BbfxArea& area, uint8_t mode, uint16_t interval, uint16_t span, uint16_t value);

void BackBufferFx(const RenderContext& ctx, uint8_t BbfxMode, uint16_t BbfxInterval, float BbfxSpan,
                  float BbfxValue);

}  // namespace rv3
