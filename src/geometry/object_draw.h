// Small shared pieces of the object draws: the nine arguments of a world
// transform, and how many primitives of a type the object's 211 vertices hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/vertex_formats.h"
#include "platform/gfx/device.h"

namespace rv3 {

struct WorldArgs {
  float ScaleX, ScaleY, ScaleZ;
  float MoveX, MoveY, MoveZ;
  float TurnX, TurnY, TurnZ;
};

// A line list or triangle list of the wanted count would read past the
// object's 211 vertices; such draws are cut to the primitives the buffer
// holds. Other types pass unchanged (the device rejects unknown ones).
constexpr gfx::UINT PrimitivesThatFit(uint8_t type, gfx::UINT wanted) {
  switch (type) {
    case gfx::D3DPT_LINELIST:
      return std::min<gfx::UINT>(wanted, kObjectVertexCount / 2);
    case gfx::D3DPT_TRIANGLELIST:
      return std::min<gfx::UINT>(wanted, kObjectVertexCount / 3);
    default:
      return wanted;
  }
}

// The loaded texture at index, or none past the end of the set (the index is
// corrected against TextureCount first; this only guards an empty set).
inline gfx::IDirect3DTexture8* LoadedTexture(const std::vector<gfx::ComPtr<gfx::IDirect3DTexture8>>& textures,
                                             unsigned index) {
  return index < textures.size() ? textures[index].Get() : nullptr;
}

}  // namespace rv3
