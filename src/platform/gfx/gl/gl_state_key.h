// The fixed-function state key: which shader variant the current Direct3D
// state needs. Building it is a pure function of the device state (no GL),
// so that it can be tested alone; values that do not change the shader's
// code (colours, fog distances, point scale, alpha reference) stay outside.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/gfx/d3d8types.h"

namespace rv3::gfx::gl {

// Where the vertex colour that lighting uses comes from.
enum class ColorSource : uint32_t { kMaterial = 0, kDiffuse = 1, kSpecular = 2 };

// Where the fog factor comes from.
enum class FogSource : uint32_t { kNone = 0, kTable = 1, kVertex = 2, kSpecularAlpha = 3 };

// Light 0 as the shader sees it: off, or its Direct3D type.
enum class LightKind : uint32_t { kOff = 0, kPoint = 1, kSpot = 2, kDirectional = 3 };

// Every bit is a named field with a zero default, so that two keys for the
// same state are equal bit for bit and can be hashed as words.
// The FFP_* defines in ffp.vert.glsl / ffp.frag.glsl are generated from these
// fields (gl_shader_cache.cpp); keep both sides in step.
struct FfpKey {
  // Word 0: vertex stage.
  uint32_t pretransformed : 1 = 0;  // XYZRHW positions
  uint32_t hasPointSize : 1 = 0;    // per-vertex point size in the stream
  uint32_t lighting : 1 = 0;
  uint32_t light0 : 2 = 0;  // LightKind
  uint32_t normalizeNormals : 1 = 0;
  uint32_t localViewer : 1 = 0;
  uint32_t specularLighting : 1 = 0;  // specular term of the lighting
  uint32_t diffuseSource : 2 = 0;     // ColorSource
  uint32_t ambientSource : 2 = 0;
  uint32_t specularSource : 2 = 0;
  uint32_t emissiveSource : 2 = 0;
  uint32_t fogSource : 2 = 0;  // FogSource
  uint32_t fogMode : 2 = 0;    // D3DFOGMODE of the chosen source
  uint32_t rangeFog : 1 = 0;
  uint32_t flatShading : 1 = 0;
  uint32_t pointList : 1 = 0;
  uint32_t pointScale : 1 = 0;
  uint32_t pointSprite : 1 = 0;
  uint32_t texCoordGen : 2 = 0;  // D3DTSS_TCI_* >> 16
  uint32_t spare0 : 5 = 0;
  // Word 1: texture stage 0, colour.
  uint32_t colorOp : 5 = 0;  // D3DTEXTUREOP
  uint32_t colorArg0 : 6 = 0;
  uint32_t colorArg1 : 6 = 0;
  uint32_t colorArg2 : 6 = 0;
  uint32_t textureSampled : 1 = 0;  // a texture is bound and read
  uint32_t alphaFunc : 3 = 0;       // D3DCMPFUNC - 1; ALWAYS when alpha test is off
  uint32_t specularAdd : 1 = 0;     // SPECULARENABLE after texturing
  uint32_t spare1 : 4 = 0;
  // Word 2: texture stage 0, alpha.
  uint32_t alphaOp : 5 = 0;
  uint32_t alphaArg0 : 6 = 0;
  uint32_t alphaArg1 : 6 = 0;
  uint32_t alphaArg2 : 6 = 0;
  uint32_t spare2 : 9 = 0;

  bool operator==(const FfpKey&) const = default;
  std::array<uint32_t, 3> Words() const { return std::bit_cast<std::array<uint32_t, 3>>(*this); }
};
static_assert(sizeof(FfpKey) == 12, "FfpKey must pack into three words");

struct FfpKeyHash {
  size_t operator()(const FfpKey& k) const {
    auto w = k.Words();
    uint64_t h = 1469598103934665603ull;
    for (uint32_t x : w) h = (h ^ x) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

// What the key is built from: the device's render states and stage-0 states
// (indexed by their Direct3D numbers), the stream's vertex format, the
// primitive being drawn, whether stage 0 has a texture, and light 0.
struct FfpInputs {
  const DWORD* renderStates = nullptr;  // D3DRS_COUNT entries
  const DWORD* stage0 = nullptr;        // D3DTSS_COUNT entries
  DWORD fvf = 0;
  D3DPRIMITIVETYPE primitive = D3DPT_TRIANGLELIST;
  bool textureBound = false;
  bool light0Enabled = false;
  D3DLIGHTTYPE light0Type = D3DLIGHT_DIRECTIONAL;
};

FfpKey BuildFfpKey(const FfpInputs& in);

// The arguments a texture operation reads: bit 0 arg0, bit 1 arg1, bit 2
// arg2; DISABLE and unknown operations read none.
unsigned TextureOpArgMask(DWORD op);

}  // namespace rv3::gfx::gl
