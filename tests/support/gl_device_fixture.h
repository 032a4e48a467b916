// A small OpenGL device on SDL's offscreen driver for the conformance tests
// of the GL backend, with helpers to draw a few vertices and read pixels back
// through the back buffer's LockRect.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "support/env_var.h"
#include "support/present_parameters.h"

namespace rv3::gfx::gltest {

// A colour as 8-bit channels, alpha ignored by the back buffers.
struct Rgb {
  int r, g, b;
};

// An A1R5G5B5 texel from 5-bit channels.
inline uint16_t Texel(int a, int r, int g, int b) {
  return static_cast<uint16_t>((a << 15) | (r << 10) | (g << 5) | b);
}

inline D3DCOLOR Argb(int a, int r, int g, int b) {
  return (static_cast<D3DCOLOR>(a) << 24) | (static_cast<D3DCOLOR>(r) << 16) |
         (static_cast<D3DCOLOR>(g) << 8) | static_cast<D3DCOLOR>(b);
}
inline DWORD F(float f) { return std::bit_cast<DWORD>(f); }

// Untransformed vertex with colour and texture coordinates (XYZ|DIFFUSE|TEX1).
struct ColorVertex {
  float x, y, z;
  D3DCOLOR diffuse;
  float u, v;
};
constexpr DWORD kColorFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The engine's main vertex (XYZ|NORMAL|DIFFUSE|SPECULAR|TEX1).
struct MainVertex {
  float x, y, z, nx, ny, nz;
  D3DCOLOR diffuse, specular;
  float u, v;
};
constexpr DWORD kMainFvf = 0x1D2;

class GlDeviceFixture {
 public:
  // Opens a device of w x h in the given back-buffer format; false (with a
  // message) when no GL 3.3 context is available.
  bool Open(D3DFORMAT format, UINT w = 16, UINT h = 16) {
    ::rv3::testing::SetEnv("SDL_VIDEODRIVER", "offscreen", false);
    format_ = format;
    d3d_ = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
    if (!d3d_) return false;
    window_ = SDL_CreateWindow("gl test", 0, 0, static_cast<int>(w), static_cast<int>(h),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    D3DPRESENT_PARAMETERS pp = testing::PresentParameters({.Width = w, .Height = h, .Format = format});
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                  dev_.Put())))
      return false;
    width_ = w;
    height_ = h;
    // A neutral start: no lighting, no culling, no depth, untextured colour.
    dev_->SetRenderState(D3DRS_LIGHTING, 0);
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev_->SetRenderState(D3DRS_ZENABLE, 0);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    return true;
  }

  void Close() {
    dev_.Reset();
    d3d_.Reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  ~GlDeviceFixture() { Close(); }

  // Destroys the window while the device still lives.
  void DestroyWindow() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  IDirect3DDevice8* dev() const { return dev_.Get(); }
  D3DFORMAT format() const { return format_; }

  // Draws vertices of any layout from a fresh buffer.
  template <class V>
  HRESULT Draw(D3DPRIMITIVETYPE type, const std::vector<V>& verts, UINT primitives, DWORD fvf) {
    ComPtr<IDirect3DVertexBuffer8> vb;
    UINT bytes = static_cast<UINT>(verts.size() * sizeof(V));
    if (FAILED(dev_->CreateVertexBuffer(bytes, 0, fvf, D3DPOOL_DEFAULT, vb.Put()))) return E_FAIL;
    uint8_t* p = nullptr;
    if (FAILED(vb->Lock(0, bytes, &p, 0))) return E_FAIL;
    std::memcpy(p, verts.data(), bytes);
    vb->Unlock();
    dev_->SetStreamSource(0, vb.Get(), sizeof(V));
    dev_->SetVertexShader(fvf);
    return dev_->DrawPrimitive(type, 0, primitives);
  }

  // A quad covering the whole viewport in clip space (identity transforms),
  // as a strip of two triangles, at depth z.
  HRESULT FillQuad(D3DCOLOR color, float z = 0.5f, float x0 = -1, float y0 = -1, float x1 = 1, float y1 = 1) {
    std::vector<ColorVertex> v = {{x0, y1, z, color, 0, 0},
                                  {x1, y1, z, color, 1, 0},
                                  {x0, y0, z, color, 0, 1},
                                  {x1, y0, z, color, 1, 1}};
    return Draw(D3DPT_TRIANGLESTRIP, v, 2, kColorFvf);
  }

  void ClearTo(D3DCOLOR color) {
    dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0);
  }

  // All back-buffer pixels, top row first, as 8-bit channels.
  std::vector<Rgb> ReadAll() {
    std::vector<Rgb> out;
    ComPtr<IDirect3DSurface8> bb;
    if (FAILED(dev_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put()))) return out;
    D3DLOCKED_RECT lr;
    if (FAILED(bb->LockRect(&lr, nullptr, D3DLOCK_READONLY))) return out;
    for (UINT y = 0; y < height_; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(lr.pBits) + static_cast<size_t>(lr.Pitch) * y;
      for (UINT x = 0; x < width_; ++x) out.push_back(Decode(row, x));
    }
    bb->UnlockRect();
    return out;
  }
  Rgb Pixel(UINT x, UINT y) {
    auto all = ReadAll();
    return all.empty() ? Rgb{-1, -1, -1} : all[y * width_ + x];
  }

  Rgb Decode(const uint8_t* row, UINT x) const {
    if (format_ == D3DFMT_R5G6B5) {
      uint16_t p;
      std::memcpy(&p, row + 2 * x, 2);
      int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
      return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
    }
    return {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
  }

  // One step of the format per channel, in 8-bit units.
  Rgb Step() const { return format_ == D3DFMT_R5G6B5 ? Rgb{8, 4, 8} : Rgb{1, 1, 1}; }

  // Whether got is within one step (plus slack steps) of the expected
  // colour given as 0..1 floats.
  ::testing::AssertionResult Near(Rgb got, float r, float g, float b, int slack = 0) const {
    Rgb s = Step();
    auto ok = [](int v, float e, int step) { return std::abs(v - e * 255.0f) <= static_cast<float>(step); };
    if (ok(got.r, r, s.r * (1 + slack)) && ok(got.g, g, s.g * (1 + slack)) && ok(got.b, b, s.b * (1 + slack)))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), expected (" << r * 255 << ", "
           << g * 255 << ", " << b * 255 << ")";
  }

  // A one-level A1R5G5B5 texture from rows of 16-bit texels, top row first.
  ComPtr<IDirect3DTexture8> MakeTexture(UINT w, UINT h, const std::vector<uint16_t>& texels) {
    ComPtr<IDirect3DTexture8> tex;
    if (FAILED(dev_->CreateTexture(w, h, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, tex.Put()))) return tex;
    D3DLOCKED_RECT lr;
    if (FAILED(tex->LockRect(0, &lr, nullptr, 0))) return nullptr;
    for (UINT y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(lr.pBits) + lr.Pitch * y, texels.data() + y * w, w * 2);
    tex->UnlockRect(0);
    return tex;
  }

  // A left-handed perspective projection with a 90 degree field of view:
  // view-space (x, y, z) lands at (x / z, y / z) in clip space.
  void SetPerspective(float zn, float zf) {
    D3DMATRIX p{};
    p.m[0][0] = 1;
    p.m[1][1] = 1;
    p.m[2][2] = zf / (zf - zn);
    p.m[2][3] = 1;
    p.m[3][2] = -zn * zf / (zf - zn);
    dev_->SetTransform(D3DTS_PROJECTION, &p);
  }

  // Counts pixels that are not black.
  int LitPixels() {
    int n = 0;
    for (const Rgb& p : ReadAll()) n += (p.r + p.g + p.b) > 24 ? 1 : 0;
    return n;
  }

  UINT width_ = 0, height_ = 0;

 private:
  D3DFORMAT format_ = D3DFMT_X8R8G8B8;
  SDL_Window* window_ = nullptr;
  ComPtr<IDirect3D8> d3d_;
  ComPtr<IDirect3DDevice8> dev_;
};

inline std::string FormatName(D3DFORMAT f) { return f == D3DFMT_R5G6B5 ? "R5G6B5" : "X8R8G8B8"; }

// A gtest fixture parameterised by back-buffer format.
class GlFormatTest : public ::testing::TestWithParam<D3DFORMAT> {
 protected:
  void SetUp() override { ASSERT_TRUE(gl_.Open(GetParam())) << "no OpenGL 3.3 device: " << SDL_GetError(); }
  void TearDown() override { gl_.Close(); }
  IDirect3DDevice8* dev() { return gl_.dev(); }
  GlDeviceFixture gl_;
};

inline std::string FormatParamName(const ::testing::TestParamInfo<D3DFORMAT>& info) {
  return FormatName(info.param);
}

}  // namespace rv3::gfx::gltest
