// Creation of the engine state, and the engine operations that hand the
// parts a subsystem needs to the subsystem's own function.
#include "engine/form1.h"

#include "geometry/geometry_build.h"
#include "geometry/overlays.h"
#include "geometry/screen_copies.h"
#include "render/back_buffer_fx.h"
#include "render/build_frame.h"
#include "render/camera.h"
#include "render/copies.h"
#include "render/particles.h"
#include "render/render_frame.h"
#include "scene/borders_file.h"
#include "scene/default_preset.h"
#include "scene/preset_file.h"
#include "scene/sequence_file.h"
#include "scene/texture_set.h"
#include "scene/timing_file.h"

namespace rv3 {

TForm1::TForm1(Host& h) : host(h) {}

RenderContext TForm1::Render() {
  return {Device, Screen, Show, Clock, host.Window(), *this, Controls.bbfx.Checked};
}

// ---- Data files ----

void TForm1::BuildDefaultWorkingPreset() {
  host.ShowMessage("Loading Error: no scene1 presets found! Using default settings", kApplicationTitle,
                   MessageIcon::None);
  LogLine("No presets found: random param settings");
  FillRandomWorkingPreset(Show, Random);
}

uint8_t TForm1::LoadScenePresets(const std::string& prefix) {
  return rv3::LoadScenePresets(Show, *this, prefix);
}

bool TForm1::LoadParamBorders(const std::string& prefix) {
  return rv3::LoadParamBorders(Show, *this, prefix);
}

uint8_t TForm1::LoadSceneSeq(const std::string& prefix) {
  const ListControl& box = Controls.SceneSeqBox;
  const std::string chosen = box.ItemIndex >= 0 && box.ItemIndex < static_cast<int>(box.Items.size())
                                 ? box.Items[box.ItemIndex]
                                 : "";
  return rv3::LoadSceneSeq(Show, *this, prefix, chosen);
}

bool TForm1::LoadTimingEvents(const std::string& prefix) {
  return rv3::LoadTimingEvents(Show, *this, prefix);
}

uint8_t TForm1::LoadTextures(const std::string& prefix) { return rv3::LoadTextures(Device, *this, prefix); }

std::string TForm1::LoadTexture(const std::string& fileName, uint8_t slot) {
  return rv3::LoadTexture(Device, *this, fileName, slot);
}

// ---- Evaluation ----

void TForm1::BuildFrame(uint8_t SceneIndex, uint32_t WindowStart, uint32_t WindowEnd, int32_t SceneTime,
                        TScene1Frame& Frame) {
  BuildEntryFrame(Show, Clock.EntryTime, SceneIndex, WindowStart, WindowEnd, SceneTime, Frame);
}

uint8_t TForm1::EvalBool(TScene1ParamInterface param) const { return rv3::EvalBool(param, Clock.EntryTime); }
uint8_t TForm1::EvalByte(TScene1ParamInterface param) const { return rv3::EvalByte(param, Clock.EntryTime); }
uint16_t TForm1::EvalWord(TScene1ParamInterface param) const { return rv3::EvalWord(param, Clock.EntryTime); }
float TForm1::EvalSingle(TScene1ParamInterface param) const {
  return rv3::EvalSingle(param, Clock.EntryTime);
}

// ---- Render pass ----

void TForm1::RenderFrame(TScene1Frame Frame) { rv3::RenderFrame(Render(), Frame); }
void TForm1::PlainBlendStates() { rv3::PlainBlendStates(Render()); }
void TForm1::RestoreBlendStates(const TScene1Frame& Frame) { rv3::RestoreBlendStates(Render(), Frame); }

void TForm1::SetCamera(gfx::D3DXVECTOR3 Eye, gfx::D3DXVECTOR3 At, gfx::D3DXVECTOR3 Up, float ZNear,
                       float ZFar, float AspectBias) {
  rv3::SetCamera(Render(), Eye, At, Up, ZNear, ZFar, AspectBias);
}

void TForm1::MoveCamera(uint8_t CameraPath, int32_t SceneTime, float AspectBias) {
  rv3::MoveCamera(Render(), CameraPath, SceneTime, AspectBias);
}

void TForm1::SetWorld(float ScaleX, float ScaleY, float ScaleZ, float MoveX, float MoveY, float MoveZ,
                      float TurnX, float TurnY, float TurnZ) {
  rv3::SetWorld(Render(), ScaleX, ScaleY, ScaleZ, MoveX, MoveY, MoveZ, TurnX, TurnY, TurnZ);
}

void TForm1::DrawCopies(uint16_t CopyCount, uint32_t SceneTime, float CopyScale, uint8_t CopyMotion,
                        uint8_t ObjectPrimitiveType, uint8_t SrcBlend, uint8_t DestBlend,
                        uint8_t CopyBlendMode) {
  rv3::DrawCopies(Render(), CopyCount, SceneTime, CopyScale, CopyMotion, ObjectPrimitiveType, SrcBlend,
                  DestBlend, CopyBlendMode);
}

void TForm1::DrawParticles(uint8_t ParticleSrcBlend, uint8_t ParticleDestBlend, float ParticleSize,
                           uint8_t ParticleTexture, uint16_t ParticleLayerCount, float ParticleScaleOffset,
                           uint8_t ParticleSpread, float ParticleWaveX, float ParticleWaveY,
                           float ParticleWaveZ, uint8_t ZEnable, uint8_t SrcBlend, uint8_t DestBlend) {
  rv3::DrawParticles(Render(), ParticleSrcBlend, ParticleDestBlend, ParticleSize, ParticleTexture,
                     ParticleLayerCount, ParticleScaleOffset, ParticleSpread, ParticleWaveX, ParticleWaveY,
                     ParticleWaveZ, ZEnable, SrcBlend, DestBlend);
}

void TForm1::BackBufferFx(uint8_t BbfxMode, uint16_t BbfxInterval, float BbfxSpan, float BbfxValue) {
  rv3::BackBufferFx(Render(), BbfxMode, BbfxInterval, BbfxSpan, BbfxValue);
}

// ---- Geometry and sprites ----

void TForm1::BuildGeometry(uint8_t ShapeKind, uint8_t BoxMode, float P1, float P2, float P3,
                           std::string& Message) {
  rv3::BuildGeometry(Render(), ShapeKind, BoxMode, P1, P2, P3, Message);
}

void TForm1::DrawSprite(gfx::IDirect3DTexture8* Texture, gfx::D3DXVECTOR2 Scaling,
                        gfx::D3DXVECTOR2 Translation, gfx::D3DXVECTOR2 RotationCenter, float Rotation,
                        gfx::D3DCOLOR Color, std::string& Message) {
  rv3::DrawSprite(Render(), Texture, Scaling, Translation, RotationCenter, Rotation, Color, Message);
}

void TForm1::DrawOverlay(uint8_t Mode, uint8_t TextureIndex, uint8_t Alpha, float Period, float ScaleX,
                         float ScaleY, float PosX, float PosY, float Speed, int32_t Time) {
  rv3::DrawOverlay(Render(), Mode, TextureIndex, Alpha, Period, ScaleX, ScaleY, PosX, PosY, Speed, Time);
}

void TForm1::DrawScreenCopies(uint8_t Mode, uint16_t Count, float Rotation, float Speed, int32_t Time) {
  rv3::DrawScreenCopies(Render(), Mode, Count, Rotation, Speed, Time);
}

}  // namespace rv3
