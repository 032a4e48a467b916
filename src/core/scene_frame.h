// TScene1Frame: the flat record of concrete values that one sequence entry
// evaluates to for one frame. Packed, fields in record order.
#pragma once

#include <cstdint>

namespace rv3 {

#pragma pack(push, 1)
// With packing 1 there is no padding, so each field's offset is the sum of the sizes before it and
// sizeof(TScene1Frame) is 200 bytes: 4+4+4 for the times, 4 bytes, 3 floats, and so on down to 13
// trailing bytes after BbfxInterval.
struct TScene1Frame {
  uint32_t WindowStart;
  uint32_t WindowEnd;
  // Signed, unlike the two unsigned window bounds before it, so it can hold a negative time.
  int32_t SceneTime;
  uint8_t ClearRed;
  uint8_t ClearGreen;
  uint8_t ClearBlue;
  uint8_t ShapeKind;
  // Starts at offset 16, after twelve bytes of times and four colour and kind bytes.
  float ShapeParam1;
  float ShapeParam2;
  float ShapeParam3;
  uint8_t ZEnable;
  uint8_t ClearTarget;
  uint8_t ClearZBuffer;
  uint8_t ObjectTexture;
  float CopyScale;
  uint8_t SrcBlend;
  uint8_t DestBlend;
  uint8_t ObjectVisible;
  uint8_t ShellCount;
  float ShellScaleOffset;
  uint8_t ShellPrimitiveType;
  uint8_t CameraPath;
  // Starts at offset 46, not on a 4-byte boundary. Many floats here lie unaligned, so they are
  // read and written as fields and not through float pointers.
  float Overlay1ScaleX;
  float Overlay1ScaleY;
  float Overlay1PosX;
  float Overlay1PosY;
  float Overlay1Period;
  uint8_t Overlay1Alpha;
  uint8_t Overlay1Mode;
  uint8_t Overlay1Texture;
  float Overlay1Speed;
  float Overlay2ScaleX;
  float Overlay2ScaleY;
  float Overlay2PosX;
  float Overlay2PosY;
  float Overlay2Period;
  uint8_t Overlay2Alpha;
  uint8_t Overlay2Mode;
  uint8_t Overlay2Texture;
  float Overlay2Speed;
  float AspectBias;
  uint16_t CopyCount;
  uint8_t ParticleTexture;
  uint16_t ParticleLayerCount;
  float ParticleSize;
  float ParticleScaleOffset;
  uint8_t ScreenCopyMode;
  float ScreenCopyRotation;
  float ScreenCopySpeed;
  uint16_t ScreenCopyCount;
  uint8_t RenderToTexture;
  uint8_t RenderTextureSize;
  uint8_t CinemaBorders;
  uint8_t SpecularEnable;
  uint8_t LightingEnable;
  uint8_t TextureOnObject;
  uint8_t CopiesOnScreen;
  uint8_t TexCoordMode;
  uint8_t ParticleSrcBlend;
  uint8_t ParticleDestBlend;
  uint8_t Overlay2OnScreen;
  uint8_t CopyMotion;
  uint8_t ObjectPrimitiveType;
  uint8_t FillMode;
  uint8_t ShadeMode;
  uint8_t BlendOp;
  uint8_t FogEnable;
  uint8_t FogTableMode;
  uint8_t FogVertexMode;
  uint8_t RangeFogEnable;
  float FogStart;
  float FogEnd;
  uint8_t FogRed;
  uint8_t FogGreen;
  uint8_t FogBlue;
  float FogDensity;
  float ParticleWaveX;
  float ParticleWaveY;
  float ParticleWaveZ;
  uint8_t ParticleSpread;
  uint8_t BbfxMode;
  float BbfxSpan;
  float BbfxValue;
  uint16_t BbfxInterval;
  uint8_t FrameOverlay;
  uint8_t AlphaTestEnable;
  uint8_t AlphaRef;
  uint8_t AlphaFunc;
  uint8_t Overlay2AfterBbfx;
  uint8_t ShapeBoxMode;
  uint8_t FrameOverlayAlpha;
  uint8_t FrameOverlayTexture;
  uint8_t CopyBlendMode;
  uint8_t Overlay2Enable;
  uint8_t ParticlesOnScreen;
  uint8_t Overlay1PlainBlend;
  // Ends at offset 200, the last of the thirteen single bytes that follow BbfxInterval at offsets
  // 185 to 186.
  uint8_t Overlay2PlainBlend;
};
#pragma pack(pop)

}  // namespace rv3
