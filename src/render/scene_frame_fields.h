// The fields of TScene1Frame in record order: name, byte offset, kind, the
// parameter index that fills it and the evaluator that fills it (-1 and None
// for BuildFrame's arguments). The record's fields are listed here only:
// BuildFrame fills it from this table, the frame dump prints it field by field.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_frame.h"

namespace rv3 {

enum class FieldKind { U8, U16, U32, I32, F32 };

// The evaluator that fills a field (None for BuildFrame's arguments).
enum class EvalKind { None, Bool, Byte, Word, Single };

struct FrameField {
  std::string_view Name;
  std::size_t Offset;
  FieldKind Kind;
  int Param;
  EvalKind Eval;
};

constexpr int kFrameFieldCount = 97;

inline constexpr std::array<FrameField, kFrameFieldCount> kFrameFields{{
    {"WindowStart", offsetof(TScene1Frame, WindowStart), FieldKind::U32, -1, EvalKind::None},
    {"WindowEnd", offsetof(TScene1Frame, WindowEnd), FieldKind::U32, -1, EvalKind::None},
    {"SceneTime", offsetof(TScene1Frame, SceneTime), FieldKind::I32, -1, EvalKind::None},
    {"ClearRed", offsetof(TScene1Frame, ClearRed), FieldKind::U8, 0, EvalKind::Byte},
    {"ClearGreen", offsetof(TScene1Frame, ClearGreen), FieldKind::U8, 1, EvalKind::Byte},
    {"ClearBlue", offsetof(TScene1Frame, ClearBlue), FieldKind::U8, 2, EvalKind::Byte},
    {"ShapeKind", offsetof(TScene1Frame, ShapeKind), FieldKind::U8, 3, EvalKind::Byte},
    {"ShapeParam1", offsetof(TScene1Frame, ShapeParam1), FieldKind::F32, 4, EvalKind::Single},
    {"ShapeParam2", offsetof(TScene1Frame, ShapeParam2), FieldKind::F32, 5, EvalKind::Single},
    {"ShapeParam3", offsetof(TScene1Frame, ShapeParam3), FieldKind::F32, 6, EvalKind::Single},
    {"ZEnable", offsetof(TScene1Frame, ZEnable), FieldKind::U8, 8, EvalKind::Bool},
    {"ClearTarget", offsetof(TScene1Frame, ClearTarget), FieldKind::U8, 7, EvalKind::Bool},
    {"ClearZBuffer", offsetof(TScene1Frame, ClearZBuffer), FieldKind::U8, 9, EvalKind::Bool},
    {"ObjectTexture", offsetof(TScene1Frame, ObjectTexture), FieldKind::U8, 10, EvalKind::Byte},
    {"CopyScale", offsetof(TScene1Frame, CopyScale), FieldKind::F32, 11, EvalKind::Single},
    {"SrcBlend", offsetof(TScene1Frame, SrcBlend), FieldKind::U8, 18, EvalKind::Byte},
    {"DestBlend", offsetof(TScene1Frame, DestBlend), FieldKind::U8, 19, EvalKind::Byte},
    {"ObjectVisible", offsetof(TScene1Frame, ObjectVisible), FieldKind::U8, 15, EvalKind::Bool},
    {"ShellCount", offsetof(TScene1Frame, ShellCount), FieldKind::U8, 38, EvalKind::Byte},
    {"ShellScaleOffset", offsetof(TScene1Frame, ShellScaleOffset), FieldKind::F32, 39, EvalKind::Single},
    {"ShellPrimitiveType", offsetof(TScene1Frame, ShellPrimitiveType), FieldKind::U8, 40, EvalKind::Byte},
    {"CameraPath", offsetof(TScene1Frame, CameraPath), FieldKind::U8, 41, EvalKind::Byte},
    {"Overlay1ScaleX", offsetof(TScene1Frame, Overlay1ScaleX), FieldKind::F32, 20, EvalKind::Single},
    {"Overlay1ScaleY", offsetof(TScene1Frame, Overlay1ScaleY), FieldKind::F32, 21, EvalKind::Single},
    {"Overlay1PosX", offsetof(TScene1Frame, Overlay1PosX), FieldKind::F32, 22, EvalKind::Single},
    {"Overlay1PosY", offsetof(TScene1Frame, Overlay1PosY), FieldKind::F32, 23, EvalKind::Single},
    {"Overlay1Period", offsetof(TScene1Frame, Overlay1Period), FieldKind::F32, 24, EvalKind::Single},
    {"Overlay1Alpha", offsetof(TScene1Frame, Overlay1Alpha), FieldKind::U8, 28, EvalKind::Byte},
    {"Overlay1Mode", offsetof(TScene1Frame, Overlay1Mode), FieldKind::U8, 26, EvalKind::Byte},
    {"Overlay1Texture", offsetof(TScene1Frame, Overlay1Texture), FieldKind::U8, 25, EvalKind::Byte},
    {"Overlay1Speed", offsetof(TScene1Frame, Overlay1Speed), FieldKind::F32, 27, EvalKind::Single},
    {"Overlay2ScaleX", offsetof(TScene1Frame, Overlay2ScaleX), FieldKind::F32, 29, EvalKind::Single},
    {"Overlay2ScaleY", offsetof(TScene1Frame, Overlay2ScaleY), FieldKind::F32, 30, EvalKind::Single},
    {"Overlay2PosX", offsetof(TScene1Frame, Overlay2PosX), FieldKind::F32, 31, EvalKind::Single},
    {"Overlay2PosY", offsetof(TScene1Frame, Overlay2PosY), FieldKind::F32, 32, EvalKind::Single},
    {"Overlay2Period", offsetof(TScene1Frame, Overlay2Period), FieldKind::F32, 33, EvalKind::Single},
    {"Overlay2Alpha", offsetof(TScene1Frame, Overlay2Alpha), FieldKind::U8, 37, EvalKind::Byte},
    {"Overlay2Mode", offsetof(TScene1Frame, Overlay2Mode), FieldKind::U8, 35, EvalKind::Byte},
    {"Overlay2Texture", offsetof(TScene1Frame, Overlay2Texture), FieldKind::U8, 34, EvalKind::Byte},
    {"Overlay2Speed", offsetof(TScene1Frame, Overlay2Speed), FieldKind::F32, 36, EvalKind::Single},
    {"AspectBias", offsetof(TScene1Frame, AspectBias), FieldKind::F32, 42, EvalKind::Single},
    {"CopyCount", offsetof(TScene1Frame, CopyCount), FieldKind::U16, 12, EvalKind::Word},
    {"ParticleTexture", offsetof(TScene1Frame, ParticleTexture), FieldKind::U8, 44, EvalKind::Byte},
    {"ParticleLayerCount", offsetof(TScene1Frame, ParticleLayerCount), FieldKind::U16, 43, EvalKind::Word},
    {"ParticleSize", offsetof(TScene1Frame, ParticleSize), FieldKind::F32, 46, EvalKind::Single},
    {"ParticleScaleOffset", offsetof(TScene1Frame, ParticleScaleOffset), FieldKind::F32, 45,
     EvalKind::Single},
    {"ScreenCopyMode", offsetof(TScene1Frame, ScreenCopyMode), FieldKind::U8, 47, EvalKind::Byte},
    {"ScreenCopyRotation", offsetof(TScene1Frame, ScreenCopyRotation), FieldKind::F32, 49, EvalKind::Single},
    {"ScreenCopySpeed", offsetof(TScene1Frame, ScreenCopySpeed), FieldKind::F32, 50, EvalKind::Single},
    {"ScreenCopyCount", offsetof(TScene1Frame, ScreenCopyCount), FieldKind::U16, 48, EvalKind::Word},
    {"RenderToTexture", offsetof(TScene1Frame, RenderToTexture), FieldKind::U8, 51, EvalKind::Bool},
    {"RenderTextureSize", offsetof(TScene1Frame, RenderTextureSize), FieldKind::U8, 53, EvalKind::Byte},
    {"CinemaBorders", offsetof(TScene1Frame, CinemaBorders), FieldKind::U8, 52, EvalKind::Bool},
    {"SpecularEnable", offsetof(TScene1Frame, SpecularEnable), FieldKind::U8, 13, EvalKind::Bool},
    {"LightingEnable", offsetof(TScene1Frame, LightingEnable), FieldKind::U8, 14, EvalKind::Bool},
    {"TextureOnObject", offsetof(TScene1Frame, TextureOnObject), FieldKind::U8, 16, EvalKind::Bool},
    {"CopiesOnScreen", offsetof(TScene1Frame, CopiesOnScreen), FieldKind::U8, 17, EvalKind::Bool},
    {"TexCoordMode", offsetof(TScene1Frame, TexCoordMode), FieldKind::U8, 54, EvalKind::Byte},
    {"ParticleSrcBlend", offsetof(TScene1Frame, ParticleSrcBlend), FieldKind::U8, 55, EvalKind::Byte},
    {"ParticleDestBlend", offsetof(TScene1Frame, ParticleDestBlend), FieldKind::U8, 56, EvalKind::Byte},
    {"Overlay2OnScreen", offsetof(TScene1Frame, Overlay2OnScreen), FieldKind::U8, 57, EvalKind::Bool},
    {"CopyMotion", offsetof(TScene1Frame, CopyMotion), FieldKind::U8, 58, EvalKind::Byte},
    {"ObjectPrimitiveType", offsetof(TScene1Frame, ObjectPrimitiveType), FieldKind::U8, 59, EvalKind::Byte},
    {"FillMode", offsetof(TScene1Frame, FillMode), FieldKind::U8, 60, EvalKind::Byte},
    {"ShadeMode", offsetof(TScene1Frame, ShadeMode), FieldKind::U8, 61, EvalKind::Byte},
    {"BlendOp", offsetof(TScene1Frame, BlendOp), FieldKind::U8, 62, EvalKind::Byte},
    {"FogEnable", offsetof(TScene1Frame, FogEnable), FieldKind::U8, 63, EvalKind::Bool},
    {"FogTableMode", offsetof(TScene1Frame, FogTableMode), FieldKind::U8, 64, EvalKind::Byte},
    {"FogVertexMode", offsetof(TScene1Frame, FogVertexMode), FieldKind::U8, 65, EvalKind::Byte},
    {"RangeFogEnable", offsetof(TScene1Frame, RangeFogEnable), FieldKind::U8, 66, EvalKind::Bool},
    {"FogStart", offsetof(TScene1Frame, FogStart), FieldKind::F32, 67, EvalKind::Single},
    {"FogEnd", offsetof(TScene1Frame, FogEnd), FieldKind::F32, 68, EvalKind::Single},
    {"FogRed", offsetof(TScene1Frame, FogRed), FieldKind::U8, 69, EvalKind::Byte},
    {"FogGreen", offsetof(TScene1Frame, FogGreen), FieldKind::U8, 70, EvalKind::Byte},
    {"FogBlue", offsetof(TScene1Frame, FogBlue), FieldKind::U8, 71, EvalKind::Byte},
    {"FogDensity", offsetof(TScene1Frame, FogDensity), FieldKind::F32, 72, EvalKind::Single},
    {"ParticleWaveX", offsetof(TScene1Frame, ParticleWaveX), FieldKind::F32, 73, EvalKind::Single},
    {"ParticleWaveY", offsetof(TScene1Frame, ParticleWaveY), FieldKind::F32, 74, EvalKind::Single},
    {"ParticleWaveZ", offsetof(TScene1Frame, ParticleWaveZ), FieldKind::F32, 75, EvalKind::Single},
    {"ParticleSpread", offsetof(TScene1Frame, ParticleSpread), FieldKind::U8, 76, EvalKind::Byte},
    {"BbfxMode", offsetof(TScene1Frame, BbfxMode), FieldKind::U8, 77, EvalKind::Byte},
    {"BbfxSpan", offsetof(TScene1Frame, BbfxSpan), FieldKind::F32, 78, EvalKind::Single},
    {"BbfxValue", offsetof(TScene1Frame, BbfxValue), FieldKind::F32, 79, EvalKind::Single},
    {"BbfxInterval", offsetof(TScene1Frame, BbfxInterval), FieldKind::U16, 80, EvalKind::Word},
    {"FrameOverlay", offsetof(TScene1Frame, FrameOverlay), FieldKind::U8, 81, EvalKind::Bool},
    {"AlphaTestEnable", offsetof(TScene1Frame, AlphaTestEnable), FieldKind::U8, 82, EvalKind::Bool},
    {"AlphaRef", offsetof(TScene1Frame, AlphaRef), FieldKind::U8, 83, EvalKind::Byte},
    {"AlphaFunc", offsetof(TScene1Frame, AlphaFunc), FieldKind::U8, 84, EvalKind::Byte},
    {"Overlay2AfterBbfx", offsetof(TScene1Frame, Overlay2AfterBbfx), FieldKind::U8, 86, EvalKind::Bool},
    {"ShapeBoxMode", offsetof(TScene1Frame, ShapeBoxMode), FieldKind::U8, 85, EvalKind::Byte},
    {"FrameOverlayAlpha", offsetof(TScene1Frame, FrameOverlayAlpha), FieldKind::U8, 87, EvalKind::Byte},
    {"FrameOverlayTexture", offsetof(TScene1Frame, FrameOverlayTexture), FieldKind::U8, 88, EvalKind::Byte},
    {"CopyBlendMode", offsetof(TScene1Frame, CopyBlendMode), FieldKind::U8, 89, EvalKind::Byte},
    {"Overlay2Enable", offsetof(TScene1Frame, Overlay2Enable), FieldKind::U8, 90, EvalKind::Bool},
    {"ParticlesOnScreen", offsetof(TScene1Frame, ParticlesOnScreen), FieldKind::U8, 91, EvalKind::Bool},
    {"Overlay1PlainBlend", offsetof(TScene1Frame, Overlay1PlainBlend), FieldKind::U8, 92, EvalKind::Bool},
    {"Overlay2PlainBlend", offsetof(TScene1Frame, Overlay2PlainBlend), FieldKind::U8, 93, EvalKind::Bool},
}};

constexpr const std::array<FrameField, kFrameFieldCount>& FrameFields() { return kFrameFields; }

// The index of the parameter that fills the field called `name`, for naming
// a parameter instead of writing its number; a name not in the table does not
// compile where a constant is asked for.
constexpr int FieldParam(std::string_view name) {
  for (const FrameField& f : kFrameFields)
    if (f.Name == name && f.Param >= 0) return f.Param;
  throw "no evaluated field of that name";
}

// Size in bytes of a field of that kind.
constexpr std::size_t FieldSize(FieldKind kind) {
  switch (kind) {
    case FieldKind::U8:
      return 1;
    case FieldKind::U16:
      return 2;
    default:
      return 4;
  }
}

// The storage kind that each evaluator's result takes in the record.
constexpr FieldKind EvalStorage(EvalKind eval) {
  switch (eval) {
    case EvalKind::Word:
      return FieldKind::U16;
    case EvalKind::Single:
      return FieldKind::F32;
    default:
      return FieldKind::U8;
  }
}

namespace detail {

// The record is packed: every field starts where the previous one ends.
constexpr bool FrameFieldsPacked() {
  std::size_t offset = 0;
  for (const FrameField& f : kFrameFields) {
    if (f.Offset != offset) return false;
    offset += FieldSize(f.Kind);
  }
  return offset == sizeof(TScene1Frame);
}

// Every evaluated field is as wide as its evaluator's result and names a
// parameter; the arguments of BuildFrame name none.
constexpr bool FrameFieldsMatchTheirEvaluators() {
  for (const FrameField& f : kFrameFields) {
    if (f.Eval == EvalKind::None ? f.Param != -1 : f.Param < 0 || f.Kind != EvalStorage(f.Eval)) return false;
  }
  return true;
}

}  // namespace detail

static_assert(detail::FrameFieldsPacked(), "TScene1Frame must be packed in field order");
static_assert(detail::FrameFieldsMatchTheirEvaluators(), "a field's kind must hold its evaluator's result");

// The field's value as text: integers in decimal, singles with up to 9
// significant digits and the decimal comma.
std::string FieldText(const TScene1Frame& frame, const FrameField& field);

// An evaluated field's value (a field filled by BuildFrame's arguments reads
// 0), and a value stored into it as the field keeps it: integers rounded and
// held within their type (0 or 1 for a bool), singles as floats. Reactions
// and live overrides write the frame record through these.
double EvaluatedFieldValue(const TScene1Frame& frame, const FrameField& field);
void StoreEvaluatedField(TScene1Frame& frame, const FrameField& field, double value);

// The parameters that select a texture by its number (the byte fields named
// ...Texture: object, overlays, particles, frame overlay).
std::vector<int> TextureNumberParams();

}  // namespace rv3
