// Device creation and the capability check against the recording backend:
// present parameters in both modes, the software fallback, both error texts,
// the composition of the missing-features list and the stop when the caps
// cannot be read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/errors.h"
#include "engine/form1.h"
#include "platform/gfx/recording/recording.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

using namespace gfx;
using recording::Recorder;

// The fallback line is counted only as a whole log line ending in CRLF, so the tests can tell "no
// retry" (0) from "exactly one retry" (1).
const std::string kFallbackLine = "no hardware vertex processing possibe, trying it in software";
// CreateDemoDevice returns this text rather than throwing it. That happens when both CreateDevice
// attempts fail and when no fullscreen mode is selectable. InitDemo then prefixes it with "d3d8
// init failed! Error: ".
const std::string kInitFailed = "Not possible to init adapter with d3dpp settings!";
// Follows the bracketed list of missing features and two carriage returns in the message InitDemo
// stops with.
const std::string kCapsExplanation =
    "This basically means that not all needed features are supported by the chosen graphics card. 1.) Make "
    "sure you haven't messed up your driver settings. 2.) UPDATING (or downgrading) your drivers might help. "
    ":-)";

// Each test gets a fresh temp directory, fake host, recorder and form, so recorded calls, log
// lines and host messages all start empty. The backend is built only when a test calls MakeD3D, so
// any change to config must come first.
class DeviceCreationTest : public ::testing::Test {
 protected:
  // The desktop format (R5G6B5) differs from the format of fullscreen entry 1 (X8R8G8B8). This
  // lets the tests see whether the back buffer follows the desktop or the chosen mode. The second
  // adapter copies the first, so only its ordinal tells them apart.
  DeviceCreationTest() {
    config.adapters[0].desktop = {1280, 1024, 60, D3DFMT_R5G6B5};
    config.adapters[0].modes = {{640, 480, 60, D3DFMT_R5G6B5}, {800, 600, 75, D3DFMT_X8R8G8B8}};
    recording::AdapterConfig second;
    second.description = "Second Adapter";
    second.modes = config.adapters[0].modes;
    second.desktop = config.adapters[0].desktop;
    config.adapters.push_back(second);
    // The form writes its log to this file, and Log() reads the same file back.
    form.LogFile.open(dir.path() / "debug.txt", std::ios::binary);
    form.Controls.AdapterBox = {{"Recording Adapter", "Second Adapter"}, 0, true};
    form.Controls.FullscreenModes = {{640, 480, D3DFMT_R5G6B5}, {800, 600, D3DFMT_X8R8G8B8}};
    // Index 1 selects the 800x600 X8R8G8B8 entry that the fullscreen test expects in the present
    // parameters.
    form.Controls.DisplayBox.ItemIndex = 1;
    form.Controls.WindowedModes = {{320, 240}, {512, 384}, {640, 480}};
    // Index 2 selects 640x480, the size the windowed tests expect.
    form.Controls.DisplayBoxWindowed.ItemIndex = 2;
  }
  // The backend is created from config as it stands now, so tests must edit config.caps or the
  // failure flags before this call.
  void MakeD3D() { form.Device.D3D = ComPtr<IDirect3D8>::Attach(recording::CreateDirect3D8(rec, config)); }
  // Both boxes are set so the form sees exactly one display mode ticked.
  void ChooseWindowed() {
    form.Controls.Windowed.Checked = true;
    form.Controls.FullScreen.Checked = false;
  }
  std::string Log() { return dir.Read("debug.txt"); }
  // Each search restarts one character past the previous hit, so every occurrence is counted. For
  // example, a log with the fallback line once gives 1.
  size_t LogCount(const std::string& line) {
    std::string log = Log();
    size_t n = 0;
    for (size_t at = log.find(line + "\r\n"); at != std::string::npos; at = log.find(line + "\r\n", at + 1))
      ++n;
    return n;
  }
  // The change is applied to the caps before the Direct3D object is built, and the device must
  // still be created. What comes back is CheckDeviceCaps' list of missing features, where "" means
  // nothing is missing.
  std::string CapsListWith(void (*change)(D3DCAPS8&)) {
    change(config.caps);
    MakeD3D();
    EXPECT_EQ(form.CreateDemoDevice(), "");
    return form.CheckDeviceCaps();
  }

  // Members are built in declaration order, so the form is built last from host. It is therefore
  // destroyed first, before the fake host and the directory its log file lives in.
  testing::TempDir dir;
  testing::FakeHost host;
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
  recording::Direct3DConfig config;
  TForm1 form{host};
};

// In fullscreen the back buffer takes size and format from DisplayBox entry 1 (800x600, X8R8G8B8),
// not from the 1280x1024 R5G6B5 desktop. form.Screen mirrors those values.
TEST_F(DeviceCreationTest, FullscreenUsesTheChosenModeAndItsFormat) {
  MakeD3D();
  ASSERT_EQ(form.CreateDemoDevice(), "");
  const D3DPRESENT_PARAMETERS& p = form.Device.PresentParams;
  EXPECT_EQ(p.BackBufferWidth, 800u);
  EXPECT_EQ(p.BackBufferHeight, 600u);
  EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(p.BackBufferCount, 1u);
  EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
  // Fullscreen leaves the present parameters without a device window; the host window is passed as
  // the focus window instead.
  EXPECT_EQ(p.hDeviceWindow, nullptr);
  EXPECT_EQ(p.Windowed, 0);
  EXPECT_EQ(p.EnableAutoDepthStencil, 1);
  EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(p.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
  EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
  EXPECT_EQ(p.FullScreen_PresentationInterval, 0u);
  EXPECT_EQ(form.Screen.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(form.Screen.ScreenWidth, 800);
  EXPECT_EQ(form.Screen.ScreenHeight, 600);

  ASSERT_TRUE(form.Device.D3DDevice);
  auto* device = rec->Device();
  ASSERT_NE(device, nullptr);
  // The first attempt uses hardware vertex processing. Since it succeeds, no fallback line is
  // logged.
  EXPECT_EQ(device->BehaviorFlags(), D3DCREATE_HARDWARE_VERTEXPROCESSING);
  EXPECT_EQ(device->FocusWindow(), host.window.Handle());
  auto creates = rec->CallsNamed("CreateDevice");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].args[0], 0);               // adapter ordinal
  EXPECT_EQ(creates[0].args[1], D3DDEVTYPE_HAL);  // device type
  // Creating the device only hides the cursor. The window is not moved, resized or given a border
  // here.
  EXPECT_EQ(host.window.calls, std::vector<std::string>{"HideCursor"});
  EXPECT_EQ(LogCount(kFallbackLine), 0u);
}

// Windowed, the size comes from the windowed list (640x480) and the format from the desktop mode.
// AdapterBox now selects adapter 1, so the desktop mode is read from adapter 1.
TEST_F(DeviceCreationTest, WindowedUsesTheWindowSizeAndTheDesktopFormat) {
  MakeD3D();
  ChooseWindowed();
  form.Controls.AdapterBox.ItemIndex = 1;
  ASSERT_EQ(form.CreateDemoDevice(), "");
  const D3DPRESENT_PARAMETERS& p = form.Device.PresentParams;
  EXPECT_EQ(p.Windowed, 1);
  EXPECT_EQ(p.BackBufferWidth, 640u);
  EXPECT_EQ(p.BackBufferHeight, 480u);
  EXPECT_EQ(p.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(p.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
  EXPECT_EQ(form.Screen.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(form.Screen.ScreenWidth, 640);
  EXPECT_EQ(form.Screen.ScreenHeight, 480);
  // The desktop mode is read from, and the device created on, the ordinal AdapterBox selects, not
  // always adapter 0.
  EXPECT_EQ(rec->CallsNamed("GetAdapterDisplayMode")[0].args[0], 1);
  EXPECT_EQ(rec->CallsNamed("CreateDevice")[0].args[0], 1);
}

// When hardware creation fails, a second CreateDevice with software vertex processing succeeds.
// The fallback is logged once and no message box is shown to the viewer.
TEST_F(DeviceCreationTest, HardwareFailureFallsBackToSoftwareWithOneLogLine) {
  config.hardwareVertexProcessingFails = true;
  MakeD3D();
  ASSERT_EQ(form.CreateDemoDevice(), "");
  EXPECT_EQ(LogCount(kFallbackLine), 1u);
  EXPECT_TRUE(host.messages.empty());
  ASSERT_TRUE(form.Device.D3DDevice);
  EXPECT_EQ(rec->Device()->BehaviorFlags(), D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  auto creates = rec->CallsNamed("CreateDevice");
  ASSERT_EQ(creates.size(), 2u);
  // args[3] holds the behaviour flags, so the two calls differ only there. The following check
  // compares the rest of the arguments up to the last.
  EXPECT_EQ(creates[0].args[3], D3DCREATE_HARDWARE_VERTEXPROCESSING);
  EXPECT_EQ(creates[1].args[3], D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  // The same present parameters both times.
  EXPECT_EQ(std::vector<double>(creates[0].args.begin() + 4, creates[0].args.end() - 1),
            std::vector<double>(creates[1].args.begin() + 4, creates[1].args.end() - 1));
}

// When both kinds fail, the error comes back as text and no device is kept. The fallback line is
// still logged once, because only the failed hardware attempt writes it.
TEST_F(DeviceCreationTest, BothVertexProcessingKindsFailing) {
  config.hardwareVertexProcessingFails = true;
  config.softwareVertexProcessingFails = true;
  MakeD3D();
  EXPECT_EQ(form.CreateDemoDevice(), kInitFailed);
  EXPECT_FALSE(form.Device.D3DDevice);
  EXPECT_EQ(LogCount(kFallbackLine), 1u);
}

// A failing GetAdapterDisplayMode returns its own text before any CreateDevice call and before any
// window call such as hiding the cursor.
TEST_F(DeviceCreationTest, UnreadableDesktopModeStopsBeforeAnythingElse) {
  MakeD3D();
  rec->FailCall("GetAdapterDisplayMode");
  EXPECT_EQ(form.CreateDemoDevice(), "Not possible to read settings from default display adapter!");
  EXPECT_EQ(rec->Count("CreateDevice"), 0u);
  EXPECT_TRUE(host.window.calls.empty());
}

// With an empty fullscreen list and index -1, fullscreen returns kInitFailed without calling
// CreateDevice.
TEST_F(DeviceCreationTest, AnEmptyModeListCreatesNoDevice) {
  MakeD3D();
  form.Controls.FullscreenModes.clear();
  form.Controls.DisplayBox.ItemIndex = -1;
  EXPECT_EQ(form.CreateDemoDevice(), kInitFailed);
  EXPECT_EQ(rec->Count("CreateDevice"), 0u);
  // Windowed only needs the window sizes.
  ChooseWindowed();
  // The same form then succeeds windowed, taking 640x480 from the windowed list.
  EXPECT_EQ(form.CreateDemoDevice(), "");
  EXPECT_EQ(form.Device.PresentParams.BackBufferWidth, 640u);
}

// A second CreateDemoDevice destroys the first device before creating the new one. The loop keeps
// overwriting secondCreateAt, so it ends at the last CreateDevice call.
TEST_F(DeviceCreationTest, APreviousDeviceIsReleasedFirst) {
  MakeD3D();
  ASSERT_EQ(form.CreateDemoDevice(), "");
  uint64_t first = rec->IdOf(form.Device.D3DDevice.Get());
  ASSERT_EQ(form.CreateDemoDevice(), "");
  auto calls = rec->Calls();
  size_t destroyedAt = 0, secondCreateAt = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name == "Destroy" && calls[i].object == first) destroyedAt = i;
    if (calls[i].name == "CreateDevice") secondCreateAt = i;
  }
  // destroyedAt stays 0 if no Destroy of the first device was recorded.
  EXPECT_GT(destroyedAt, 0u);
  EXPECT_LT(destroyedAt, secondCreateAt);
  // Once the two remaining references are dropped no backend object is live, so neither creation
  // leaked a reference.
  form.Device.D3DDevice.Reset();
  form.Device.D3D.Reset();
  EXPECT_EQ(rec->LiveObjectCount(), 0);
}

// With config's caps unchanged nothing is missing, and the caps read from the device are kept in
// DevCaps.
TEST_F(DeviceCreationTest, CapsOfACompleteDeviceGiveAnEmptyList) {
  MakeD3D();
  ASSERT_EQ(form.CreateDemoDevice(), "");
  EXPECT_EQ(form.CheckDeviceCaps(), "");
  EXPECT_EQ(form.Device.DevCaps.MaxActiveLights, config.caps.MaxActiveLights);
}

// Each case starts from FullCaps and changes one thing. The expected list joins the bracketed
// texts in the order CheckDeviceCaps tests them.
TEST_F(DeviceCreationTest, EachMissingFeatureAddsItsText) {
  struct Case {
    void (*change)(D3DCAPS8&);
    std::string list;
  };
  // From these cases: a texture size under 1024 in either dimension is missing, while 1024 is
  // enough. Destination blend 11 is not required, but 13 is. Clearing Caps2 adds nothing in
  // fullscreen. Clearing all destination blend caps lists 1 to 13 except 11.
  const Case cases[] = {
      {[](D3DCAPS8& c) { c.MaxActiveLights = 0; }, "[no active lights]"},
      {[](D3DCAPS8& c) { c.MaxSimultaneousTextures = 0; }, "[no textures]"},
      {[](D3DCAPS8& c) { c.MaxTextureWidth = 1023; }, "[no big textures]"},
      {[](D3DCAPS8& c) { c.MaxTextureHeight = 512; }, "[no big textures]"},
      {[](D3DCAPS8& c) { c.MaxTextureWidth = c.MaxTextureHeight = 1024; }, ""},
      {[](D3DCAPS8& c) { c.DestBlendCaps &= ~D3DPBLENDCAPS_BIT(D3DBLEND_BOTHINVSRCALPHA); },
       "[no destblend_13]"},
      {[](D3DCAPS8& c) { c.DestBlendCaps &= ~D3DPBLENDCAPS_BIT(D3DBLEND_SRCALPHASAT); }, ""},
      {[](D3DCAPS8& c) { c.SrcBlendCaps &= ~D3DPBLENDCAPS_BIT(D3DBLEND_SRCALPHASAT); }, "[no srcblend_11]"},
      {[](D3DCAPS8& c) { c.DestBlendCaps = 0; },
       "[no destblend_1][no destblend_2][no destblend_3][no destblend_4][no destblend_5][no destblend_6]"
       "[no destblend_7][no destblend_8][no destblend_9][no destblend_10][no destblend_12][no destblend_13]"},
      {[](D3DCAPS8& c) { c.TextureCaps |= D3DPTEXTURECAPS_SQUAREONLY; }, "[no non-square textures]"},
      {[](D3DCAPS8& c) { c.Caps2 = 0; }, ""},  // only asked for when windowed
      {[](D3DCAPS8& c) { c.TextureCaps = 0; }, "[no alpha info in textures]"},
      {[](D3DCAPS8& c) { c.PrimitiveMiscCaps = 0; }, "[no blendop]"},
      {[](D3DCAPS8& c) { c.RasterCaps = 0; }, "[no fogvertex][no fogtable][no fogrange][no zfog]"},
      {[](D3DCAPS8& c) {
         // Starting from all-zero caps, only the fields set below are present. The list therefore
         // omits the texture size, destination blend and the vertex fog and z fog entries, and
         // keeps the rest in order.
         c = {};
         c.MaxTextureWidth = c.MaxTextureHeight = 2048;
         c.DestBlendCaps = 0x1FFF;
         // Only the source blend bit for D3DBLEND_ZERO is removed, which yields "[no srcblend_1]".
         c.SrcBlendCaps = 0x1FFF & ~D3DPBLENDCAPS_BIT(D3DBLEND_ZERO);
         // SQUAREONLY is the only texture cap set, so both "[no non-square textures]" and "[no
         // alpha info in textures]" appear.
         c.TextureCaps = D3DPTEXTURECAPS_SQUAREONLY;
         c.RasterCaps = D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_ZFOG;
       },
       "[no active lights][no textures][no srcblend_1][no non-square textures][no alpha info in textures]"
       "[no blendop][no fogtable][no fogrange]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // Caps are reset each iteration so one case's change does not carry into the next.
    // CapsListWith then builds a new Direct3D object from them.
    config.caps = recording::FullCaps();
    EXPECT_EQ(CapsListWith(c.change), c.list);
  }
}

// Caps2 = 0 only matters windowed: fullscreen gives an empty list, and after switching to windowed
// and recreating the device the list is "[no windowed mode]".
TEST_F(DeviceCreationTest, WindowedRenderingIsAskedForOnlyInWindowedMode) {
  config.caps.Caps2 = 0;
  MakeD3D();
  ASSERT_EQ(form.CreateDemoDevice(), "");
  EXPECT_EQ(form.CheckDeviceCaps(), "");
  ChooseWindowed();
  ASSERT_EQ(form.CreateDemoDevice(), "");
  EXPECT_EQ(form.CheckDeviceCaps(), "[no windowed mode]");
}

// Unlike missing features, a failing GetDeviceCaps stops at once. It throws FatalStopped with the
// text, shows one message box, logs a FATAL ERROR line and releases everything.
TEST_F(DeviceCreationTest, UnreadableCapsAreAFatalStop) {
  MakeD3D();
  ASSERT_EQ(form.CreateDemoDevice(), "");
  rec->FailCall("GetDeviceCaps");
  const std::string message = "init error: can't get d3d caps for this device!";
  try {
    form.CheckDeviceCaps();
    FAIL() << "no fatal stop";
  } catch (const FatalStopped& e) {
    EXPECT_EQ(e.what(), message);
  }
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, message);
  EXPECT_EQ(host.messages[0].title, "Demo fuckup message...");
  EXPECT_NE(Log().find("FATAL ERROR: " + message + "\r\n"), std::string::npos);
  EXPECT_EQ(rec->LiveObjectCount(), 0);  // shut down: device and Direct3D object released
}

// The initialisation turns the list into the one message the viewer sees.
TEST_F(DeviceCreationTest, InitialisationComposesTheCapsMessage) {
  // Two missing features are listed in CheckDeviceCaps' order, destination blend before fog,
  // inside the one message.
  config.caps.DestBlendCaps &= ~D3DPBLENDCAPS_BIT(D3DBLEND_BOTHINVSRCALPHA);
  config.caps.RasterCaps &= ~D3DPRASTERCAPS_FOGTABLE;
  MakeD3D();
  try {
    form.InitDemo();
    FAIL() << "no fatal stop";
  } catch (const FatalStopped& e) {
    EXPECT_EQ(std::string(e.what()),
              "d3d8 caps check: [no destblend_13][no fogtable] supported!\r\r" + kCapsExplanation);
  }
  std::string log = Log();
  // The log shows the caps check straight after the init line, ending in the fatal stop.
  EXPECT_NE(log.find("initing d3d8\r\nchecking dev caps\r\nFATAL ERROR: d3d8 caps check: "),
            std::string::npos);
  EXPECT_EQ(rec->LiveObjectCount(), 0);
}

// The device error text that CreateDemoDevice returns becomes a thrown stop prefixed with "d3d8
// init failed! Error: ".
TEST_F(DeviceCreationTest, InitialisationPrefixesTheDeviceError) {
  config.hardwareVertexProcessingFails = true;
  config.softwareVertexProcessingFails = true;
  MakeD3D();
  try {
    form.InitDemo();
    FAIL() << "no fatal stop";
  } catch (const FatalStopped& e) {
    EXPECT_EQ(std::string(e.what()), "d3d8 init failed! Error: " + kInitFailed);
  }
  // The fallback line sits between the init line and the FATAL ERROR line.
  EXPECT_NE(Log().find("initing d3d8\r\n" + kFallbackLine + "\r\nFATAL ERROR: d3d8 init failed! Error: "),
            std::string::npos);
}

}  // namespace
}  // namespace rv3
