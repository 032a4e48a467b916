// The initialisation sequence that turns the launcher's choices into a running
// show: device, data files, fixed render states, letterbox, render target,
// music and clock. Every step is logged before it runs; a failed required step
// is a fatal stop.
#include "core/errors.h"
#include "core/letterbox.h"
#include "engine/form1.h"
#include "geometry/vertex_formats.h"
#include "platform/gfx/d3dx.h"
#include "render/render_target_size.h"
#include "render/scene_frame_fields.h"
#include "scene/data_file_names.h"
#include "scene/show_warnings.h"

namespace rv3 {
namespace {

using namespace gfx;

}  // namespace

// Returns an empty string when every required file loaded, otherwise the message that InitDemo
// hands to FatalStop. Files load in a fixed order: borders, presets, sequence, reactions.
std::string TForm1::LoadSceneData(int position) {
  LogLine("loading param border file");
  if (!LoadParamBorders(BordersPrefix()))
    return "Loading Error: Something's wrong with the scene1 param border file!";

  LogLine("loading scene presets");
  Show.PresetCount = LoadScenePresets(PresetPrefix());
  // No presets is not an error: a default working preset is built so that later steps still have
  // one to use.
  if (Show.PresetCount == 0) BuildDefaultWorkingPreset();

  LogLine("loading seq file");
  Show.SeqEntryCount = LoadSceneSeq(SequencePrefix(position));
  // A sequence with no entries leaves nothing to draw, so this failure is fatal, unlike the
  // missing presets above.
  if (Show.SeqEntryCount == 0) return "Loading Error: no scene1 presets sequence found!";

  // Reactions load last, and nothing here checks their outcome.
  LoadShowReactions(position);
  return "";
}

// Runs once from ApplyLauncherChoices after the window is shown. FatalStop logs, shows the
// message, shuts down and throws FatalStopped, which is not caught here. So the first failed
// required step ends the whole sequence, and nothing after it runs.
void TForm1::InitDemo() {
  // A data file whose line is not a number (or out of range) stops the load;
  // the start cannot go on without it, so it ends here with the reader's text.
  try {
    // The chosen sequence index is read once here. The sequence, timing, reaction and warning file
    // names all use it.
    const int position = Controls.SceneSeqBox.ItemIndex;

    LogLine("initing d3d8");
    // The device must exist first, because every later step draws on Device.D3DDevice.
    if (std::string t = CreateDemoDevice(); !t.empty()) FatalStop("d3d8 init failed! Error: " + t);

    // The caps check runs only when the launcher's checkbox asks for it. An unchecked box skips it
    // and only logs that it was skipped.
    if (Controls.CheckCaps.Checked) {
      LogLine("checking dev caps");
      if (std::string missing = CheckDeviceCaps(); !missing.empty())
        FatalStop("d3d8 caps check: " + missing + " supported!\r\r" +
                  "This basically means that not all needed features are supported by " +
                  "the chosen graphics card. 1.) Make sure you haven't messed up your driver settings. 2.) "
                  "UPDATING (or downgrading) your drivers might help. :-)");
    } else {
      LogLine("dev caps check ignored");
    }

    LogLine("show loading message (if any)");
    Device.D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f, 0);

    LogLine("loading textures");
    Show.TextureCount = LoadTextures(TexturePrefix());
    if (Show.TextureCount == 0) FatalStop("Loading Error: no textures found!");

    // Load errors are fatal, but show warnings are only logged through LogNotice, and the start
    // goes on.
    if (std::string failed = LoadSceneData(position); !failed.empty()) FatalStop(failed);
    for (const std::string& warning : ShowWarnings(Show, kDataFolder, position, TextureNumberParams()))
      LogNotice("warning: " + warning);

    LogLine("initing geometry");
    std::string geometryMessage;
    // BuildGeometry reports failure through its out-string instead of a return value, so any
    // non-empty text counts as an error.
    BuildGeometry(0, 0, 1.0f, 1.0f, 1.0f, geometryMessage);
    if (!geometryMessage.empty()) FatalStop("Geometry Init Error: " + geometryMessage);

    LogLine("creating sprite");
    // The old sprite is cleared before D3DXCreateSprite fills the same slot through Put.
    Device.Sprite.Reset();
    if (FAILED(D3DXCreateSprite(Device.D3DDevice.Get(), Device.Sprite.Put())))
      FatalStop("Sprite Init Error: could not create sprite!");

    LogLine("loading timing events file");
    // A broken timing events file is only logged. The show then runs without script timing instead
    // of stopping.
    if (!LoadTimingEvents(TimingPrefix(position)))
      LogLine("Loading Error: Something's wrong with the scene1 timing events file! Ignoring script timing");

    LogLine("setting default renderstates");
    // Every fixed state below is set once here and is not reset per frame in this file.
    IDirect3DDevice8& d = *Device.D3DDevice.Get();
    d.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
    d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    // Stage 0 blends the current colour and the texture by the diffuse alpha, with point
    // magnification and no minification filter.
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
    d.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_NONE);
    d.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    d.SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR2);
    d.SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    d.SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR2);
    d.SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    d.SetRenderState(D3DRS_AMBIENT, ColorARGB(50, 150, 140, 130));
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Alpha testing is off and its function is ALWAYS, so the reference value of 128 has no effect
    // while this stays so.
    d.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    d.SetRenderState(D3DRS_ALPHAREF, 128);
    d.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);

    LogLine("setting material stuff");
    // The material starts zeroed, so its unset fields are 0. Each D3DCOLORVALUE is r, g, b, a, so
    // Ambient is red 1.0, green 0.8, blue 0.6, alpha 0.6.
    D3DMATERIAL8 material{};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = {1.0f, 0.8f, 0.6f, 0.6f};
    material.Specular = {1.0f, 1.0f, 1.0f, 0.3f};
    material.Emissive = {1.0f, 0.4f, 0.4f, 0.4f};
    material.Power = 2.0f;
    d.SetMaterial(&material);

    LogLine("calc cinema borders + fill global screen info");
    // SetLetterbox fills Screen, including the DefaultViewport, so it must run before the viewport
    // is set below.
    SetLetterbox(Screen, Screen.ScreenHeight, Show.ScreenCinemaWidthRatio);

    LogLine("set default viewport");
    d.SetViewport(&Screen.DefaultViewport);

    LogLine("calc aproximation for r2t texture");
    // The render-to-texture size is derived from the screen width alone and stored in Screen so
    // that later code can read it.
    const RenderTargetSize largest = LargestRenderTargetSize(Screen.ScreenWidth);
    Screen.R2TWidth = largest.Width;
    Screen.R2THeight = largest.Height;
    LogLine("r2t texture width: " + std::to_string(Screen.R2TWidth) + ", " +
            "height: " + std::to_string(Screen.R2THeight));

    LogLine("creating r2t texture");
    Device.R2TTexture.Reset();
    // Passing 0 levels asks D3DX for a full mip chain. A render-target texture must live in
    // D3DPOOL_DEFAULT. It shares the back buffer's format.
    if (FAILED(D3DXCreateTexture(&d, Screen.R2TWidth, Screen.R2THeight, 0, D3DUSAGE_RENDERTARGET,
                                 Screen.BackBufferFormat, D3DPOOL_DEFAULT, Device.R2TTexture.Put())))
      FatalStop("texture init error: cannot create r2t texture");

    // Music is optional, but once chosen, any InitMusic error is fatal.
    if (Controls.Sound.Checked) {
      LogLine("sound initing");
      if (std::string t = InitMusic(); !t.empty()) FatalStop("sound init failed! Error: " + t);
    } else {
      LogLine("no sound initing");
    }
    // Audio input is opened whether or not sound was chosen.
    OpenAudioIn();

    LogLine("start timing");
    // The clock is reset only after all loading, so load time does not count as running time.
    // RunningTimeTick starts at the same tick as startTime, for the main loop's transport to
    // compare against.
    Clock.renderedFrames = 0;
    Clock.runningTime = 0;
    Clock.startTime = host.GetTickCount();
    RunningTimeTick = Clock.startTime;
    StartAudioIn();
    // This is reached only when no step threw, so the idle handler is installed only for a fully
    // initialised show.
    IdleHandlerInstalled = true;
  } catch (const ConversionError& e) {
    // FatalStop throws FatalStopped from inside this handler, so the error leaves InitDemo as a
    // fatal stop.
    FatalStop(e.what());
  } catch (const RangeError& e) {
    FatalStop(e.what());
  }
}

}  // namespace rv3
