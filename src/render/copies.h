// The moving copies of the object as pure functions of the copy number and
// the scene time; DrawCopies (copies.cpp) applies them to the device.
#pragma once

#include <cstdint>
#include <optional>

#include "core/render_context.h"
#include "geometry/object_draw.h"

namespace rv3 {

// The world transform of copy k; none for a motion that keeps the current one.
std::optional<WorldArgs> CopyWorld(uint8_t copyMotion, uint32_t k, uint32_t sceneTime, float copyScale);

// The blend factors copy k sets; a factor left unset keeps its value.
struct CopyBlend {
  std::optional<uint8_t> Src, Dest;
};
CopyBlend CopyBlendFactors(uint8_t copyBlendMode, uint32_t k, uint32_t sceneTime, uint8_t srcBlend,
                           uint8_t destBlend);

// What DrawCopies reads of the frame record, under the record's names.
struct ObjectCopies {
  uint16_t CopyCount;
  uint32_t SceneTime;  // never negative where the render pass draws copies
  float CopyScale;
  uint8_t CopyMotion;
  uint8_t ObjectPrimitiveType;
  uint8_t SrcBlend, DestBlend;  // the frame's clamped factors
  uint8_t CopyBlendMode;
};

void DrawCopies(const RenderContext& ctx, const ObjectCopies& Copies);

}  // namespace rv3
