// The two vertex layouts of the procedural object and the colour packer they
// share. The layouts follow Direct3D's flexible vertex formats byte for byte;
// what fills them is the geometry builder's business.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/d3d8types.h"

namespace rv3 {

// Packs a colour without masking its components: a component above 255 spills
// into the next higher byte (alpha's excess falls off the top of the word).
constexpr gfx::D3DCOLOR ColorARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

constexpr gfx::D3DCOLOR kOpaqueBlack = ColorARGB(255, 0, 0, 0);

// XYZ | NORMAL | DIFFUSE | SPECULAR | TEX1
struct TMainVertex {
  float X, Y, Z;
  float NX, NY, NZ;
  gfx::D3DCOLOR Diffuse;
  gfx::D3DCOLOR Specular;
  float U, V;
};
constexpr gfx::DWORD kMainVertexFVF =
    gfx::D3DFVF_XYZ | gfx::D3DFVF_NORMAL | gfx::D3DFVF_DIFFUSE | gfx::D3DFVF_SPECULAR | gfx::D3DFVF_TEX1;
static_assert(kMainVertexFVF == 0x1D2);
static_assert(sizeof(TMainVertex) == 40);
static_assert(offsetof(TMainVertex, X) == 0 && offsetof(TMainVertex, Y) == 4 &&
              offsetof(TMainVertex, Z) == 8);
static_assert(offsetof(TMainVertex, NX) == 12 && offsetof(TMainVertex, NY) == 16 &&
              offsetof(TMainVertex, NZ) == 20);
static_assert(offsetof(TMainVertex, Diffuse) == 24 && offsetof(TMainVertex, Specular) == 28);
static_assert(offsetof(TMainVertex, U) == 32 && offsetof(TMainVertex, V) == 36);

// XYZ | DIFFUSE | TEX1
struct TParticleVertex {
  float X, Y, Z;
  gfx::D3DCOLOR Diffuse;
  float U, V;
};
constexpr gfx::DWORD kParticleVertexFVF = gfx::D3DFVF_XYZ | gfx::D3DFVF_DIFFUSE | gfx::D3DFVF_TEX1;
static_assert(kParticleVertexFVF == 0x142);
static_assert(sizeof(TParticleVertex) == 24);
static_assert(offsetof(TParticleVertex, X) == 0 && offsetof(TParticleVertex, Y) == 4 &&
              offsetof(TParticleVertex, Z) == 8);
static_assert(offsetof(TParticleVertex, Diffuse) == 12);
static_assert(offsetof(TParticleVertex, U) == 16 && offsetof(TParticleVertex, V) == 20);

// The object is one chain of this many vertices; a strip of it is 209 triangles.
constexpr int kObjectVertexCount = 211;
constexpr gfx::UINT kObjectPrimitiveCount = 209;
constexpr gfx::UINT kMainVertexBufferBytes = kObjectVertexCount * sizeof(TMainVertex);
constexpr gfx::UINT kParticleVertexBufferBytes = kObjectVertexCount * sizeof(TParticleVertex);
static_assert(kMainVertexBufferBytes == 8440 && kParticleVertexBufferBytes == 5064);

}  // namespace rv3
