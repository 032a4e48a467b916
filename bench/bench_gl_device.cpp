// Speed of the OpenGL device on the engine's typical work: the 211-vertex
// object strip drawn with a typical state and read back, and one sprite
// draw in its own Begin/End pair. Runs on SDL's offscreen driver.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gfx/d3dx.h"
#include "platform/gfx/gl/gl_direct3d.h"

namespace {

using namespace rv3::gfx;

// sizeof(Vertex) is both the buffer's byte size and the stream stride, so adding, removing or
// reordering a field changes both and must still agree with the 0x1D2 format code used with it.
struct Vertex {
  float x, y, z, nx, ny, nz;
  D3DCOLOR diffuse, specular;
  float u, v;
};

// A device of 64x64 with the engine's fixed states, a texture and the object.
struct Scene {
  // Owned raw; the destructor destroys it after every device object made from it.
  SDL_Window* window = nullptr;
  ComPtr<IDirect3D8> d3d;
  ComPtr<IDirect3DDevice8> dev;
  ComPtr<IDirect3DVertexBuffer8> object;
  ComPtr<IDirect3DTexture8> texture;
  ComPtr<ID3DXSprite> sprite;

  // Returns false at the first step that fails, leaving what was made so far for the destructor to
  // release.
  bool Open() {
    // The last argument 0 keeps a driver already set in the environment, so only an unset one
    // becomes offscreen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Attach takes over the reference returned, without adding one.
    d3d = ComPtr<IDirect3D8>::Attach(CreateOpenGLDirect3D8());
    if (!d3d) return false;
    window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = pp.BackBufferHeight = 64;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.Windowed = 1;
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    // A null window short-circuits before CreateDevice is tried.
    if (!window || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                            &pp, dev.Put())))
      return false;
    // The engine's fixed states.
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
    dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR2);
    dev->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR2);
    dev->SetRenderState(D3DRS_AMBIENT, 0x32968C82u);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Camera 8 units back on the z axis looking at the origin; aspect 1.0 matches the square 64x64
    // back buffer.
    D3DXMATRIX view, proj;
    D3DXVECTOR3 eye{0, 0, -8}, at{0, 0, 0}, up{0, 1, 0};
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 0.8f, 1.0f, 0.1f, 100.0f);
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->SetTransform(D3DTS_PROJECTION, &proj);

    // 211 strip vertices give 211 - 2 = 209 triangles, the count drawn in BM_DrawObject.
    std::vector<Vertex> v(211);
    for (int i = 0; i < 211; ++i) {
      float f = static_cast<float>(i);
      // x swings between -4 and 4 while z drifts by f/40, reaching 5.25 at i = 210; u alternates
      // 0, 1 and v is 1 on every third vertex.
      v[i] = {std::sin(f / 4) * 4,
              std::cos(f / 2),
              std::sin(f / 2) + f / 40,
              f,
              f,
              -f,
              0xDCDCA0D2u,
              0x78FFC090u,
              static_cast<float>(i % 2),
              static_cast<float>(i % 3 == 1)};
    }
    if (FAILED(dev->CreateVertexBuffer(211 * sizeof(Vertex), 0, 0x1D2, D3DPOOL_DEFAULT, object.Put())))
      return false;
    uint8_t* p = nullptr;
    // Offset and size 0 lock the whole buffer.
    object->Lock(0, 0, &p, 0);
    std::memcpy(p, v.data(), 211 * sizeof(Vertex));
    object->Unlock();
    // With 0 levels, D3DX builds the full mip chain of the 16x16 texture.
    if (FAILED(D3DXCreateTexture(dev.Get(), 16, 16, 0, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, texture.Put())))
      return false;
    return SUCCEEDED(dev->CreateSprite(sprite.Put()));
  }
  // Released in reverse order of creation: sprite and resources before the device, the device
  // before the window.
  ~Scene() {
    sprite.Reset();
    texture.Reset();
    object.Reset();
    dev.Reset();
    d3d.Reset();
    if (window) SDL_DestroyWindow(window);
  }
};

void BM_DrawObject(benchmark::State& state) {
  Scene s;
  if (!s.Open()) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  IDirect3DDevice8* d = s.dev.Get();
  // Fetched once; each iteration reads it back.
  ComPtr<IDirect3DSurface8> back;
  d->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, back.Put());
  DWORD blend = 0;
  for (auto _ : state) {
    // A typical entry: states flip between draws as the render pass sets them.
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    // blend = 0 gives source 1 and destination 6; the moduli 13 and 12 shift the pair so
    // successive draws rarely repeat a combination.
    d->SetRenderState(D3DRS_SRCBLEND, 1 + blend % 13);
    d->SetRenderState(D3DRS_DESTBLEND, 1 + (blend + 5) % 12);
    d->SetRenderState(D3DRS_FOGENABLE, blend % 2);
    d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    // Render states take a DWORD, so float fog distances pass as their bit pattern.
    d->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(2.0f));
    d->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(20.0f + static_cast<float>(blend % 7)));
    ++blend;
    d->SetStreamSource(0, s.object.Get(), sizeof(Vertex));
    d->SetVertexShader(0x1D2);
    d->SetTexture(0, s.texture.Get());
    d->BeginScene();
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 209);
    d->EndScene();
    D3DLOCKED_RECT lr;
    // The read-only lock waits for the draw to finish, so each iteration's time includes the GPU's
    // work.
    back->LockRect(&lr, nullptr, D3DLOCK_READONLY);
    benchmark::DoNotOptimize(static_cast<const uint8_t*>(lr.pBits)[0]);
    back->UnlockRect();
  }
}
BENCHMARK(BM_DrawObject);

void BM_SpriteDraw(benchmark::State& state) {
  Scene s;
  if (!s.Open()) {
    state.SkipWithError("no OpenGL device");
    return;
  }
  D3DXVECTOR2 scale{2, 2}, center{16, 16}, pos{8, 8};
  float angle = 0;
  for (auto _ : state) {
    s.sprite->Begin();
    s.sprite->Draw(s.texture.Get(), nullptr, &scale, &center, angle, &pos, 0x80FFFFFFu);
    s.sprite->End();
    angle += 0.01f;
  }
  // Wait for the GPU so that the time counts the drawing too.
  ComPtr<IDirect3DSurface8> back;
  s.dev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, back.Put());
  D3DLOCKED_RECT lr;
  // Locking one pixel is enough to wait for the queued sprites while reading back almost nothing.
  RECT one{0, 0, 1, 1};
  back->LockRect(&lr, &one, D3DLOCK_READONLY);
  back->UnlockRect();
}
BENCHMARK(BM_SpriteDraw);

}  // namespace

BENCHMARK_MAIN();
