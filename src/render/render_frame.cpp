// RenderFrame: one sequence entry drawn into the current frame from its frame
// record, in a fixed order: states, geometry, camera, overlay 1, shells and
// object, particles, copies, overlay 2, the render-to-texture pass with its
// screen copies, then after EndScene the back-buffer effect and the frame
// overlay. Clear before the first entry and Present belong to the main loop.
#include "render/render_frame.h"

#include <bit>
#include <cmath>

#include "core/render_context.h"
#include "geometry/geometry_build.h"
#include "geometry/object_draw.h"
#include "geometry/overlays.h"
#include "geometry/screen_copies.h"
#include "geometry/vertex_formats.h"
#include "platform/gfx/d3dx.h"
#include "render/back_buffer_fx.h"
#include "render/camera.h"
#include "render/copies.h"
#include "render/particles.h"
#include "render/render_target_size.h"

namespace rv3 {
namespace {

using gfx::D3DRS_ALPHAFUNC;
using gfx::D3DRS_ALPHAREF;
using gfx::D3DRS_ALPHATESTENABLE;
using gfx::D3DRS_BLENDOP;
using gfx::D3DRS_FOGENABLE;

// Fog start, end and density are float render states passed as the float's bit pattern in a DWORD;
// a value conversion would pass 0.5f as 0.
gfx::DWORD Bits(float v) { return std::bit_cast<gfx::DWORD>(v); }

// Blend operation, blend factors and texture-coordinate mode brought into
// range. The frame's own copy is changed, so every later use in the frame
// (the states, particles, copies, the blend restored after an overlay) sees
// the clamped values.
void ClampFrame(TScene1Frame& f) {
  // Zero becomes 1 and anything past the top becomes the top: BlendOp 0 becomes 1, SrcBlend 20
  // becomes 13, and in-range values stay as they are.
  if (f.BlendOp == 0) f.BlendOp = 1;
  if (f.BlendOp > 5) f.BlendOp = 5;
  if (f.SrcBlend > 13) f.SrcBlend = 13;
  if (f.SrcBlend == 0) f.SrcBlend = 1;
  if (f.DestBlend > 12) f.DestBlend = 12;
  if (f.DestBlend == 0) f.DestBlend = 1;
  if (f.TexCoordMode > 4) f.TexCoordMode = 4;
  if (f.TexCoordMode == 0) f.TexCoordMode = 1;
}

// After ClampFrame only 1 to 4 arrive here; mode 1 passes the vertices' own coordinates through,
// while 2 to 4 generate them in camera space.
gfx::DWORD TexCoordIndex(uint8_t mode) {
  switch (mode) {
    case 2:
      return gfx::D3DTSS_TCI_CAMERASPACENORMAL;
    case 3:
      return gfx::D3DTSS_TCI_CAMERASPACEPOSITION;
    case 4:
      return gfx::D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
    default:
      return gfx::D3DTSS_TCI_PASSTHRU;
  }
}

// The states a plain overlay is drawn with, for the overlays and the frame
// overlay alike: blend operation add, no fog, no alpha test.
constexpr gfx::DWORD kPlainBlendOp = gfx::D3DBLENDOP_ADD;
// Shared by PlainBlendStates and the frame overlay at the end, so both draw with the same values.
constexpr gfx::DWORD kPlainFogEnable = 0;
constexpr gfx::DWORD kPlainAlphaTestEnable = 0;

}  // namespace

// Only these three states change; the blend factors stay as the entry set them.
void PlainBlendStates(const RenderContext& ctx) {
  ctx.Device.D3DDevice->SetRenderState(D3DRS_BLENDOP, kPlainBlendOp);
  ctx.Device.D3DDevice->SetRenderState(D3DRS_FOGENABLE, kPlainFogEnable);
  ctx.Device.D3DDevice->SetRenderState(D3DRS_ALPHATESTENABLE, kPlainAlphaTestEnable);
}

// Reads the clamped frame, so BlendOp returns within 1 to 5; the fog and alpha-test parameters set
// at the start were not touched, so restoring the enables brings them back.
void RestoreBlendStates(const RenderContext& ctx, const TScene1Frame& Frame) {
  ctx.Device.D3DDevice->SetRenderState(D3DRS_BLENDOP, Frame.BlendOp);
  ctx.Device.D3DDevice->SetRenderState(D3DRS_FOGENABLE, Frame.FogEnable);
  ctx.Device.D3DDevice->SetRenderState(D3DRS_ALPHATESTENABLE, Frame.AlphaTestEnable);
}

// Frame is taken by value, so the clamping and the texture-number correction below change only
// this entry's copy.
void RenderFrame(const RenderContext& ctx, TScene1Frame Frame) {
  TScene1Frame& f = Frame;
  // Both ends of the window draw: with WindowStart 1000 and WindowEnd 2000, time 2000 draws and
  // 2001 returns before any device state is set.
  if (ctx.RunningTime < f.WindowStart || ctx.RunningTime > f.WindowEnd) return;
  gfx::IDirect3DDevice8& dev = *ctx.Device.D3DDevice.Get();
  ClampFrame(f);

  dev.SetRenderState(gfx::D3DRS_ZENABLE, f.ZEnable);
  dev.SetRenderState(gfx::D3DRS_SPECULARENABLE, f.SpecularEnable);
  dev.SetRenderState(gfx::D3DRS_LIGHTING, f.LightingEnable);
  dev.SetRenderState(gfx::D3DRS_FILLMODE, f.FillMode);
  dev.SetRenderState(gfx::D3DRS_SHADEMODE, f.ShadeMode);
  dev.SetRenderState(D3DRS_BLENDOP, f.BlendOp);
  dev.SetRenderState(gfx::D3DRS_SRCBLEND, f.SrcBlend);
  dev.SetRenderState(gfx::D3DRS_DESTBLEND, f.DestBlend);

  dev.SetRenderState(D3DRS_FOGENABLE, f.FogEnable);
  // Fog parameters are sent only while fog is on; with fog off the device keeps its earlier
  // values, which fog then ignores.
  if (f.FogEnable != 0) {
    dev.SetRenderState(gfx::D3DRS_FOGTABLEMODE, f.FogTableMode);
    dev.SetRenderState(gfx::D3DRS_FOGVERTEXMODE, f.FogVertexMode);
    dev.SetRenderState(gfx::D3DRS_RANGEFOGENABLE, f.RangeFogEnable);
    dev.SetRenderState(gfx::D3DRS_FOGSTART, Bits(f.FogStart));
    dev.SetRenderState(gfx::D3DRS_FOGEND, Bits(f.FogEnd));
    dev.SetRenderState(gfx::D3DRS_FOGCOLOR, ColorARGB(255, f.FogRed, f.FogGreen, f.FogBlue));
    dev.SetRenderState(gfx::D3DRS_FOGDENSITY, Bits(f.FogDensity));
  }
  dev.SetRenderState(D3DRS_ALPHATESTENABLE, f.AlphaTestEnable);
  // Reference and comparison matter only while the test is on, so they are sent just then.
  if (f.AlphaTestEnable != 0) {
    dev.SetRenderState(D3DRS_ALPHAREF, f.AlphaRef);
    dev.SetRenderState(D3DRS_ALPHAFUNC, f.AlphaFunc);
  }

  std::string geometryMessage;  // a failed rebuild draws from the buffers that exist
  BuildGeometry(ctx, f.ShapeKind, f.ShapeBoxMode, f.ShapeParam1, f.ShapeParam2, f.ShapeParam3,
                geometryMessage);

  if (f.RenderToTexture != 0) {
    // Released and created anew for every entry that draws into it.
    ctx.Device.R2TTexture.Reset();
    // RenderTextureSize 9 with R2TWidth 1024 gives 512 by 256, 0 gives 1024 by 512, and 2 is
    // raised to 8 by 4.
    const RenderTargetSize size = EntryRenderTargetSize(f.RenderTextureSize, ctx.Screen.R2TWidth);
    ctx.Screen.R2TCurrentWidth = size.Width;
    ctx.Screen.R2TCurrentHeight = size.Height;
    // Either a failed call or a null texture stops the run through the sink.
    if (gfx::FAILED(gfx::D3DXCreateTexture(&dev, ctx.Screen.R2TCurrentWidth, ctx.Screen.R2TCurrentHeight, 0,
                                           gfx::D3DUSAGE_RENDERTARGET, ctx.Screen.BackBufferFormat,
                                           gfx::D3DPOOL_DEFAULT, ctx.Device.R2TTexture.Put())) ||
        !ctx.Device.R2TTexture)
      ctx.Sink.FatalStop("texture init error: cannot re-create r2t texture");
    // The current target is kept so that the pass after the scene can switch back to it.
    dev.GetRenderTarget(ctx.Device.BackBufferSurface.Put());
    ctx.Device.R2TTexture->GetSurfaceLevel(0, ctx.Device.R2TSurface.Put());
    dev.SetRenderTarget(ctx.Device.R2TSurface.Get(), nullptr);
  }

  if (f.CinemaBorders != 0) dev.Clear(0, nullptr, gfx::D3DCLEAR_TARGET, kOpaqueBlack, 1.0f, 0);
  // The switches are multiplied into the flags as they stand: a static switch
  // of 2 asks for the depth clear, as scenes made with it expect.
  const gfx::DWORD clearFlags = (gfx::DWORD(f.ClearTarget) * gfx::D3DCLEAR_TARGET) |
                                (gfx::DWORD(f.ClearZBuffer) * gfx::D3DCLEAR_ZBUFFER);
  // ClearTarget 1 with ClearZBuffer 0 clears only the colour; with both at 0 the flags are 0 and
  // the call clears nothing.
  dev.Clear(0, nullptr, clearFlags, ColorARGB(255, f.ClearRed, f.ClearGreen, f.ClearBlue), 1.0f, 0);

  dev.BeginScene();
  // The shells and the object draw from the main vertex buffer bound here.
  dev.SetStreamSource(0, ctx.Device.MainVertexBuffer.Get(), sizeof(TMainVertex));
  dev.SetVertexShader(kMainVertexFVF);
  MoveCamera(ctx, f.CameraPath, f.SceneTime, f.AspectBias);

  // Light 0 is kept up to date but never switched on: lit scenes take their
  // look from the ambient light alone.
  const float blue = static_cast<float>(0.1 * std::cos(f.SceneTime * 0.001));
  const gfx::D3DLIGHT8 light{gfx::D3DLIGHT_DIRECTIONAL,
                             {1, 1, 1, 0},
                             {1, 1, 1, 0},
                             {0, 0, blue, 0},
                             {0, 0, 0},
                             {0, -1, 3},
                             0,
                             0,
                             1,
                             0,
                             0,
                             0,
                             0};
  dev.SetLight(0, &light);

  dev.SetTextureStageState(0, gfx::D3DTSS_TEXCOORDINDEX, TexCoordIndex(f.TexCoordMode));

  // Both overlay layers are built once; overlay 2 may be drawn up to three times in the frame from
  // the same layer.
  const OverlayLayer overlay1Layer{.Mode = f.Overlay1Mode,
                                   .TextureIndex = f.Overlay1Texture,
                                   .Alpha = f.Overlay1Alpha,
                                   .Period = f.Overlay1Period,
                                   .ScaleX = f.Overlay1ScaleX,
                                   .ScaleY = f.Overlay1ScaleY,
                                   .PosX = f.Overlay1PosX,
                                   .PosY = f.Overlay1PosY,
                                   .Speed = f.Overlay1Speed,
                                   .Time = f.SceneTime};
  const OverlayLayer overlay2Layer{.Mode = f.Overlay2Mode,
                                   .TextureIndex = f.Overlay2Texture,
                                   .Alpha = f.Overlay2Alpha,
                                   .Period = f.Overlay2Period,
                                   .ScaleX = f.Overlay2ScaleX,
                                   .ScaleY = f.Overlay2ScaleY,
                                   .PosX = f.Overlay2PosX,
                                   .PosY = f.Overlay2PosY,
                                   .Speed = f.Overlay2Speed,
                                   .Time = f.SceneTime};
  // The lambdas capture f by reference, so a restore reads the clamped values.
  auto overlay1 = [&] {
    if (f.Overlay1PlainBlend != 0) PlainBlendStates(ctx);
    DrawOverlay(ctx, overlay1Layer);
    if (f.Overlay1PlainBlend != 0) RestoreBlendStates(ctx, f);
  };
  auto overlay2 = [&] {
    if (f.Overlay2PlainBlend != 0) PlainBlendStates(ctx);
    DrawOverlay(ctx, overlay2Layer);
    if (f.Overlay2PlainBlend != 0) RestoreBlendStates(ctx, f);
  };
  // SrcBlend and DestBlend are taken after ClampFrame, so the factors that DrawParticles sets
  // again at its end are in range.
  const ParticleLayers particleLayers{.ParticleSrcBlend = f.ParticleSrcBlend,
                                      .ParticleDestBlend = f.ParticleDestBlend,
                                      .ParticleSize = f.ParticleSize,
                                      .ParticleTexture = f.ParticleTexture,
                                      .ParticleLayerCount = f.ParticleLayerCount,
                                      .ParticleScaleOffset = f.ParticleScaleOffset,
                                      .ParticleSpread = f.ParticleSpread,
                                      .ParticleWaveX = f.ParticleWaveX,
                                      .ParticleWaveY = f.ParticleWaveY,
                                      .ParticleWaveZ = f.ParticleWaveZ,
                                      .ZEnable = f.ZEnable,
                                      .SrcBlend = f.SrcBlend,
                                      .DestBlend = f.DestBlend};
  auto particles = [&] { DrawParticles(ctx, particleLayers); };
  const ObjectCopies objectCopies{.CopyCount = f.CopyCount,
                                  .SceneTime = static_cast<uint32_t>(f.SceneTime),
                                  .CopyScale = f.CopyScale,
                                  .CopyMotion = f.CopyMotion,
                                  .ObjectPrimitiveType = f.ObjectPrimitiveType,
                                  .SrcBlend = f.SrcBlend,
                                  .DestBlend = f.DestBlend,
                                  .CopyBlendMode = f.CopyBlendMode};
  auto copies = [&] { DrawCopies(ctx, objectCopies); };
  const auto objectType = static_cast<gfx::D3DPRIMITIVETYPE>(f.ObjectPrimitiveType);
  // Computed once and reused by the object pass and by the object's redraw on the render target.
  const gfx::UINT objectPrimitives = PrimitivesThatFit(f.ObjectPrimitiveType, kObjectPrimitiveCount);
  // A failed bind stops the run; the lambda reads f.ObjectTexture when it is called, so it sees
  // the correction below.
  auto bindObjectTexture = [&] {
    if (gfx::FAILED(dev.SetTexture(0, LoadedTexture(ctx.Device.Textures, f.ObjectTexture))))
      ctx.Sink.FatalStop("texture draw fuckup!");
  };

  // Overlay 1 has no enable switch here and is drawn for every entry, before the object.
  overlay1();

  // A texture number beyond the loaded ones falls back to 0: with five textures, 7 becomes 0.
  if (f.ObjectTexture > ctx.TextureCount - 1) f.ObjectTexture = 0;
  if (f.ObjectVisible != 0) {
    // Shell k is scaled by k plus ShellScaleOffset: ShellCount 3 with offset 0.5 gives 1.5, 2.5
    // and 3.5, and ShellCount 0 draws none. The shells draw before the object texture is bound
    // here.
    for (uint32_t k = 1; k <= f.ShellCount; ++k) {
      const float s = static_cast<float>(k + static_cast<double>(f.ShellScaleOffset));
      SetWorld(ctx, s, s, s, 0, 0, 0, 0, 0, 0);
      dev.DrawPrimitive(static_cast<gfx::D3DPRIMITIVETYPE>(f.ShellPrimitiveType), 0,
                        PrimitivesThatFit(f.ShellPrimitiveType, kObjectPrimitiveCount));
    }
    bindObjectTexture();
    // The object is drawn at unit scale, since the shells left their last scale in the world
    // matrix.
    SetWorld(ctx, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    dev.DrawPrimitive(objectType, 0, objectPrimitives);
  }
  if (f.ParticleLayerCount > 0) particles();
  // Bound again whether or not the object was drawn, so the copies use the object's texture.
  bindObjectTexture();
  if (f.CopyCount > 0) copies();
  if (f.Overlay2Enable != 0) overlay2();

  // The render-target pass switches back to the saved surface, clears it, lays the scene texture
  // over the screen, then redraws the parts each switch asks for with the scene texture bound.
  if (f.RenderToTexture != 0) {
    dev.SetRenderTarget(ctx.Device.BackBufferSurface.Get(), nullptr);
    dev.Clear(0, nullptr, gfx::D3DCLEAR_TARGET, kOpaqueBlack, 1.0f, 0);
    // Switching the target left the viewport on the whole back buffer.
    if (f.CinemaBorders != 0) dev.SetViewport(&ctx.Screen.DefaultViewport);
    DrawScreenCopies(
        ctx, {f.ScreenCopyMode, f.ScreenCopyCount, f.ScreenCopyRotation, f.ScreenCopySpeed, f.SceneTime});
    dev.SetTexture(0, ctx.Device.R2TTexture.Get());
    // The object is drawn again at unit scale, textured with the scene image, and the texture is
    // unbound afterwards.
    if (f.TextureOnObject != 0) {
      SetWorld(ctx, 1, 1, 1, 0, 0, 0, 0, 0, 0);
      dev.SetTexture(0, ctx.Device.R2TTexture.Get());
      dev.DrawPrimitive(objectType, 0, objectPrimitives);
      dev.SetTexture(0, nullptr);
    }
    // Only the switch's low bit counts here: 3 draws the particles again, 2 does not.
    if (f.ParticleLayerCount > 0 && (f.ParticlesOnScreen & 1)) particles();
    // The scene texture is bound again for the copies, since the textured-object redraw may have
    // unbound it.
    dev.SetTexture(0, ctx.Device.R2TTexture.Get());
    if (f.CopyCount > 0 && (f.CopiesOnScreen & 1)) copies();
    if (f.Overlay2OnScreen != 0) overlay2();
  }

  dev.EndScene();

  // With the back-buffer effect on, overlay 2 can be drawn once more over its result, whether or
  // not Overlay2Enable is set.
  if (ctx.BbfxEnabled) {
    BackBufferFx(ctx, f.BbfxMode, f.BbfxInterval, f.BbfxSpan, f.BbfxValue);
    if (f.Overlay2AfterBbfx != 0) overlay2();
  }

  if (f.FrameOverlay != 0) {
    // The plain states in the frame overlay's own order (fog, alpha test,
    // blend operation), left for the next RenderFrame to set again.
    dev.SetRenderState(D3DRS_FOGENABLE, kPlainFogEnable);
    dev.SetRenderState(D3DRS_ALPHATESTENABLE, kPlainAlphaTestEnable);
    dev.SetRenderState(D3DRS_BLENDOP, kPlainBlendOp);
    // Mode 0 at unit scale, at position 0, with period, speed and time 0; only the texture and the
    // alpha come from the frame.
    DrawOverlay(ctx, {0, f.FrameOverlayTexture, f.FrameOverlayAlpha, 0, 1.0f, 1.0f, 0, 0, 0, 0});
  }
}

}  // namespace rv3
