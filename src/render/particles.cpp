// DrawParticles: the particle vertex buffer drawn as layers of point sprites,
// each layer scaled a little further out; the states it changes are put back
// for the object draws that follow.
#include "render/particles.h"

#include <bit>
#include <cmath>

#include "core/render_context.h"
#include "geometry/object_draw.h"
#include "geometry/vertex_formats.h"
#include "render/camera.h"

namespace rv3 {

gfx::D3DXVECTOR3 ParticleLayerScale(uint8_t particleSpread, float s, float waveX, float waveY, float waveZ) {
  using std::cos;
  using std::sin;
  const double d = s;
  auto f = [](double v) { return static_cast<float>(v); };
  switch (particleSpread) {
    case 0:
      return {s, s, s};
    case 1:
      return {f(d * sin(d * waveX)), f(d * cos(d * waveY)), f(d * cos(d * waveZ))};
    case 2:
      return {f(d * sin(d * waveX)), f(d * sin(d * waveY)), f(d * cos(d * waveZ))};
    default:
      return {f(d * sin(d * waveX)), f(d * cos(d * waveY)), f(d * sin(d * waveZ))};
  }
}

void DrawParticles(const RenderContext& ctx, ParticleLayers p) {
  gfx::IDirect3DDevice8& dev = *ctx.Device.D3DDevice.Get();
  auto bits = [](double v) { return std::bit_cast<gfx::DWORD>(static_cast<float>(v)); };

  dev.SetTexture(0, nullptr);
  dev.SetRenderState(gfx::D3DRS_ZWRITEENABLE, 0);
  dev.SetRenderState(gfx::D3DRS_POINTSPRITEENABLE, 1);
  dev.SetRenderState(gfx::D3DRS_POINTSCALEENABLE, 1);
  dev.SetRenderState(gfx::D3DRS_POINTSIZE_MIN, bits(0.0));
  dev.SetRenderState(gfx::D3DRS_POINTSIZE, bits(0.9 * p.ParticleSize));
  dev.SetRenderState(gfx::D3DRS_POINTSCALE_A, bits(0.6 * p.ParticleSize));
  dev.SetRenderState(gfx::D3DRS_POINTSCALE_B, bits(0.3 * p.ParticleSize));
  dev.SetRenderState(gfx::D3DRS_POINTSCALE_C, bits(0.1 * p.ParticleSize));
  dev.SetRenderState(gfx::D3DRS_SRCBLEND, p.ParticleSrcBlend);
  dev.SetRenderState(gfx::D3DRS_DESTBLEND, p.ParticleDestBlend);
  dev.SetStreamSource(0, ctx.Device.ParticleVertexBuffer.Get(), sizeof(TParticleVertex));
  dev.SetVertexShader(kParticleVertexFVF);

  if (p.ParticleTexture > ctx.TextureCount - 1) p.ParticleTexture = 0;
  if (gfx::FAILED(dev.SetTexture(0, LoadedTexture(ctx.Device.Textures, p.ParticleTexture))))
    ctx.Sink.FatalStop("texture draw fuckup!");

  const uint8_t spread = p.ParticleSpread > 3 ? 3 : p.ParticleSpread;
  for (uint32_t k = 1; k <= p.ParticleLayerCount; ++k) {
    float s = static_cast<float>(k + static_cast<double>(p.ParticleScaleOffset));
    gfx::D3DXVECTOR3 scale = ParticleLayerScale(spread, s, p.ParticleWaveX, p.ParticleWaveY, p.ParticleWaveZ);
    SetWorld(ctx, scale.x, scale.y, scale.z, 0, 0, 0, 0, 0, 0);
    dev.DrawPrimitive(gfx::D3DPT_POINTLIST, 0, kObjectPrimitiveCount);
  }

  dev.SetRenderState(gfx::D3DRS_POINTSPRITEENABLE, 0);
  dev.SetRenderState(gfx::D3DRS_POINTSCALEENABLE, 0);
  dev.SetRenderState(gfx::D3DRS_ZENABLE, p.ZEnable);
  // Depth writing goes back on (the device's default, and no other draw
  // turns it off): otherwise one particle layer would leave the object and
  // every later scene without depth writes for the rest of the run.
  dev.SetRenderState(gfx::D3DRS_ZWRITEENABLE, 1);
  dev.SetStreamSource(0, ctx.Device.MainVertexBuffer.Get(), sizeof(TMainVertex));
  dev.SetVertexShader(kMainVertexFVF);
  dev.SetRenderState(gfx::D3DRS_SRCBLEND, p.SrcBlend);
  dev.SetRenderState(gfx::D3DRS_DESTBLEND, p.DestBlend);
  dev.SetTexture(0, nullptr);
}

}  // namespace rv3
