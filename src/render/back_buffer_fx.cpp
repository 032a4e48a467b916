// BackBufferFx: locks the letterbox area of the finished back buffer and runs
// one effect on its pixels (bbfx_pixels.cpp holds the effects themselves).
#include "render/back_buffer_fx.h"

#include "core/render_context.h"

namespace rv3 {

void BackBufferFx(const RenderContext& ctx, uint8_t BbfxMode, uint16_t BbfxInterval, float BbfxSpan,
                  float BbfxValue) {
  if (BbfxMode == 0) return;
  const uint16_t span = BbfxWord(BbfxSpan, "span");
  const uint16_t value = BbfxWord(BbfxValue, "value");

  gfx::ComPtr<gfx::IDirect3DSurface8> backBuffer;
  if (gfx::FAILED(ctx.Device.D3DDevice->GetBackBuffer(0, gfx::D3DBACKBUFFER_TYPE_MONO, backBuffer.Put())) ||
      !backBuffer)
    ctx.Sink.FatalStop("cannot get backbuffer!");
  const gfx::RECT area{0, ctx.Screen.CinemaBorderHeight, ctx.Screen.ScreenWidth,
                       ctx.Screen.CinemaBorderHeight + ctx.Screen.ScreenHeight};
  gfx::D3DLOCKED_RECT locked{};
  if (gfx::FAILED(backBuffer->LockRect(&locked, &area, 0)) || !locked.pBits)
    ctx.Sink.FatalStop("Cannot lock backbuffer!");

  // Every 16-bit format counts as two bytes (not only R5G6B5): taking four
  // would walk twice the locked memory.
  const uint32_t pixelBytes = gfx::BytesPerPixel(ctx.Screen.BackBufferFormat) == 2 ? 2 : 4;
  ApplyBackBufferFx(
      {static_cast<uint8_t*>(locked.pBits), ctx.Screen.ScreenWidth, ctx.Screen.ScreenHeight, pixelBytes},
      BbfxMode, BbfxInterval, span, value);
  backBuffer->UnlockRect();
}

}  // namespace rv3
