// The graphics objects a show holds: the Direct3D object and device with
// their caps and present parameters, the vertex buffers, the sprite, the
// textures, the render-to-texture target and the surfaces it swaps, and the
// arguments the geometry was last built with. Release() lets them go in the
// one order that both an orderly shutdown and destruction use.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"

namespace rv3 {

// The arguments of the last geometry build; empty until the first build.
struct TGeometryArgs {
  bool Valid = false;
  uint8_t ShapeKind = 0;
  float P1 = 0, P2 = 0, P3 = 0;
  uint8_t BoxMode = 0;
};

struct DeviceObjects {
  DeviceObjects() = default;
  DeviceObjects(const DeviceObjects&) = delete;
  DeviceObjects& operator=(const DeviceObjects&) = delete;
  ~DeviceObjects() { Release(); }

  // Surfaces and textures before the device, the device before Direct3D.
  void Release() {
    R2TSurface.Reset();
    BackBufferSurface.Reset();
    R2TTexture.Reset();
    Textures.clear();
    Sprite.Reset();
    MainVertexBuffer.Reset();
    ParticleVertexBuffer.Reset();
    D3DDevice.Reset();
    D3D.Reset();
  }

  gfx::ComPtr<gfx::IDirect3D8> D3D;
  gfx::ComPtr<gfx::IDirect3DDevice8> D3DDevice;
  gfx::D3DCAPS8 DevCaps{};
  gfx::D3DPRESENT_PARAMETERS PresentParams{};
  gfx::ComPtr<gfx::IDirect3DVertexBuffer8> MainVertexBuffer;
  gfx::ComPtr<gfx::IDirect3DVertexBuffer8> ParticleVertexBuffer;
  gfx::ComPtr<gfx::ID3DXSprite> Sprite;
  std::vector<gfx::ComPtr<gfx::IDirect3DTexture8>> Textures;
  gfx::ComPtr<gfx::IDirect3DTexture8> R2TTexture;
  gfx::ComPtr<gfx::IDirect3DSurface8> BackBufferSurface;
  gfx::ComPtr<gfx::IDirect3DSurface8> R2TSurface;
  TGeometryArgs LastGeometryArgs;
};

}  // namespace rv3
