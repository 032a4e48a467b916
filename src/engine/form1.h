// TForm1: the launcher/demo window's engine side. It holds the whole engine
// state (fields and globals) and declares every engine operation; each
// operation is defined in the file of its subsystem (app, engine, scene,
// render, geometry). The window itself is reached through Host.
#pragma once

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/key_codes.h"
#include "engine/launcher_controls.h"
#include "platform/gfx/device.h"
#include "render/scene_frame.h"
#include "scene/scene_types.h"

namespace rv3 {

struct TDisplayModeEntry {
  int32_t Width = 0;
  int32_t Height = 0;
  gfx::D3DFORMAT Format = gfx::D3DFMT_UNKNOWN;
};

struct TWindowedModeEntry {
  int32_t Width = 0;
  int32_t Height = 0;
};

// The arguments of the last geometry build; empty until the first build.
struct TGeometryArgs {
  bool Valid = false;
  uint8_t ShapeKind = 0;
  float P1 = 0, P2 = 0, P3 = 0;
  uint8_t BoxMode = 0;
};

class TForm1 {
 public:
  explicit TForm1(Host& host);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  Host& host;

  // ---- Launcher controls ----
  LauncherControls Controls;

  // ---- Engine fields ----
  gfx::D3DPRESENT_PARAMETERS PresentParams{};
  std::ofstream LogFile;
  uint32_t DemoLength = 0;
  float ScreenCinemaWidthRatio = 0;
  std::string MusicFileName;
  uint32_t afps = 0;
  uint32_t fps = 0;
  uint32_t renderedFrames = 0;
  uint32_t startTime = 0;
  uint32_t runningTime = 0;
  uint32_t EntryTime = 0;
  uint32_t TimePerFrame = 0;
  uint32_t FrameTimeStart = 0;
  TScene1ParamIArray ScenePreset;
  std::vector<TScene1ParamIArray> ScenePresets;
  std::vector<TScene1SeqEntry> SceneSeq;
  TScene1ParamBorders ParamBorders;
  TScene1TimingEvents TimingEvents;
  uint8_t TextureCount = 0;
  uint8_t PresetCount = 0;
  uint8_t SeqEntryCount = 0;
  bool TweakMode = false;

  // ---- Engine globals ----
  gfx::ComPtr<gfx::IDirect3D8> D3D;
  gfx::ComPtr<gfx::IDirect3DDevice8> D3DDevice;
  gfx::ComPtr<gfx::IDirect3DVertexBuffer8> MainVertexBuffer;
  gfx::ComPtr<gfx::IDirect3DVertexBuffer8> ParticleVertexBuffer;
  gfx::ComPtr<gfx::ID3DXSprite> Sprite;
  std::vector<gfx::ComPtr<gfx::IDirect3DTexture8>> Textures;
  gfx::ComPtr<gfx::IDirect3DTexture8> R2TTexture;
  gfx::ComPtr<gfx::IDirect3DSurface8> BackBufferSurface;
  gfx::ComPtr<gfx::IDirect3DSurface8> R2TSurface;
  gfx::D3DVIEWPORT8 DefaultViewport{};
  gfx::D3DCAPS8 DevCaps{};
  sound::HSTREAM MusicStream = 0;
  uint16_t ScreenWidth = 0;
  uint16_t ScreenHeight = 0;
  uint16_t CinemaBorderHeight = 0;
  gfx::D3DFORMAT BackBufferFormat = gfx::D3DFMT_UNKNOWN;
  uint16_t R2TWidth = 0;
  uint16_t R2THeight = 0;
  uint16_t R2TCurrentWidth = 0;
  uint16_t R2TCurrentHeight = 0;
  TGeometryArgs LastGeometryArgs;
  std::vector<TDisplayModeEntry> FullscreenModes;
  std::vector<TWindowedModeEntry> WindowedModes;

  // ---- Application state ----
  std::mt19937 Random;                // seeded from the clock at creation
  bool IdleHandlerInstalled = false;  // MainLoopIdle runs while set
  bool TerminateRequested = false;    // the message loop ends at its next turn
  bool ShutdownDone = false;          // Shutdown acts at most once
  uint32_t AbandonedFrames = 0;       // frames dropped for an out-of-range value

  // ---- Start, log, fatal stop, shutdown (app) ----
  void FormCreate(const std::vector<std::string>& args);
  void LogLine(const std::string& text);
  // Logs, shows the message, shuts down, then throws FatalStopped.
  [[noreturn]] void FatalStop(const std::string& message);
  void Shutdown();
  void FormClose();
  void DemoExitClick();

  // ---- Launcher (app) ----
  void FillAdapterList();
  void ReadDisplayModes();
  void FillSceneSeqList();
  void AdapterBoxChange();
  void WindowedClick();
  void FullScreenClick();
  void SoundClick();
  void startClick();
  void ApplyLauncherChoices();

  // ---- Initialisation, device, main loop, music (engine) ----
  void InitDemo();
  std::string CreateDemoDevice();
  std::string CheckDeviceCaps();
  // One frame; returns false ("not done") so the application calls again.
  bool MainLoopIdle();
  // Step "draw the scene" of a frame: every sequence entry (or the working
  // preset in tweak mode) evaluated and rendered at runningTime.
  void DrawSequenceEntries();
  void RestartDemo();
  // Escape ends the show, Space logs the timing figures; `key` is a key code
  // of engine/key_codes.h, other keys do nothing.
  void FormKeyDown(int key);
  std::string InitMusic();

  // ---- Data files (scene) ----
  void BuildDefaultWorkingPreset();
  uint8_t LoadScenePresets(const std::string& prefix);
  bool LoadParamBorders(const std::string& prefix);
  uint8_t LoadSceneSeq(const std::string& prefix);
  bool LoadTimingEvents(const std::string& prefix);
  uint8_t LoadTextures(const std::string& prefix);
  std::string LoadTexture(const std::string& fileName, uint8_t slot);

  // ---- Evaluation and render pass (render) ----
  void BuildFrame(uint8_t SceneIndex, uint32_t WindowStart, uint32_t WindowEnd, int32_t SceneTime,
                  TScene1Frame& Frame);
  uint8_t EvalBool(TScene1ParamInterface param) const;
  uint8_t EvalByte(TScene1ParamInterface param) const;
  uint16_t EvalWord(TScene1ParamInterface param) const;
  float EvalSingle(TScene1ParamInterface param) const;
  void RenderFrame(TScene1Frame Frame);
  void PlainBlendStates();
  void RestoreBlendStates(const TScene1Frame& Frame);
  void SetCamera(gfx::D3DXVECTOR3 Eye, gfx::D3DXVECTOR3 At, gfx::D3DXVECTOR3 Up, float ZNear, float ZFar,
                 float AspectBias);
  void MoveCamera(uint8_t CameraPath, int32_t SceneTime, float AspectBias);
  void SetWorld(float ScaleX, float ScaleY, float ScaleZ, float MoveX, float MoveY, float MoveZ, float TurnX,
                float TurnY, float TurnZ);
  void DrawCopies(uint16_t CopyCount, uint32_t SceneTime, float CopyScale, uint8_t CopyMotion,
                  uint8_t ObjectPrimitiveType, uint8_t SrcBlend, uint8_t DestBlend, uint8_t CopyBlendMode);
  void DrawParticles(uint8_t ParticleSrcBlend, uint8_t ParticleDestBlend, float ParticleSize,
                     uint8_t ParticleTexture, uint16_t ParticleLayerCount, float ParticleScaleOffset,
                     uint8_t ParticleSpread, float ParticleWaveX, float ParticleWaveY, float ParticleWaveZ,
                     uint8_t ZEnable, uint8_t SrcBlend, uint8_t DestBlend);
  void BackBufferFx(uint8_t BbfxMode, uint16_t BbfxInterval, float BbfxSpan, float BbfxValue);

  // ---- Geometry and sprites (geometry) ----
  void BuildGeometry(uint8_t ShapeKind, uint8_t BoxMode, float P1, float P2, float P3, std::string& Message);
  void DrawSprite(gfx::IDirect3DTexture8* Texture, gfx::D3DXVECTOR2 Scaling, gfx::D3DXVECTOR2 Translation,
                  gfx::D3DXVECTOR2 RotationCenter, float Rotation, gfx::D3DCOLOR Color, std::string& Message);
  void DrawOverlay(uint8_t Mode, uint8_t TextureIndex, uint8_t Alpha, float Period, float ScaleX,
                   float ScaleY, float PosX, float PosY, float Speed, int32_t Time);
  void DrawScreenCopies(uint8_t Mode, uint16_t Count, float Rotation, float Speed, int32_t Time);
};

}  // namespace rv3
