// The recording device's behaviour that other tests rely on: lock layout of
// the back buffer, reference counts and live objects, failure injection,
// state tracking and the call log's form.
#include "platform/gfx/recording/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "support/present_parameters.h"

namespace rv3::gfx::recording {
namespace {

using ::testing::ElementsAre;

// Builds present parameters for a device on adapter 0; the back buffer is lockable unless lockable
// is false, which LockRulesFollowDirect3D uses to test refusal.
D3DPRESENT_PARAMETERS Params(UINT w, UINT h, D3DFORMAT format, bool windowed, bool lockable = true) {
  return testing::PresentParameters(
      {.Width = w, .Height = h, .Format = format, .Windowed = windowed, .Lockable = lockable});
}

// Each test gets a fresh recorder and a Direct3D object over it; tests read the recorder's log,
// ids and live-object count to see what the device did.
class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Direct3DConfig config;
    // Both modes are 8x4, so a fullscreen device must be 8x4 in one of these formats, while a
    // windowed one must match the X8R8G8B8 desktop, as CreateDeviceFailsPerVertexProcessingKind
    // checks.
    config.adapters[0].modes = {{8, 4, 60, D3DFMT_R5G6B5}, {8, 4, 60, D3DFMT_X8R8G8B8}};
    config.adapters[0].desktop = {8, 4, 60, D3DFMT_X8R8G8B8};
    // Attach adopts the returned reference, so d3d.Reset() alone drops the Direct3D object, the
    // one live object a test starts with.
    d3d = ComPtr<IDirect3D8>::Attach(CreateDirect3D8(rec, config));
  }
  // Uses EXPECT because gtest's fatal assertions only work in functions returning void; on failure
  // the returned pointer is empty, which callers check.
  ComPtr<IDirect3DDevice8> MakeDevice(D3DPRESENT_PARAMETERS p) {
    ComPtr<IDirect3DDevice8> dev;
    EXPECT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, &window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, dev.Put()),
        D3D_OK);
    return dev;
  }

  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
  ComPtr<IDirect3D8> d3d;
  int window = 0;
};

TEST_F(RecordingTest, BackBufferLockShowsClearedPixelsInDirect3DLayout) {
  struct Case {
    D3DFORMAT format;
    UINT bytes;
    uint32_t red;
    uint32_t blue;
  };
  // Opaque red 0xFFFF0000 in R5G6B5 keeps the top five bits of red, 0xF800, and opaque blue
  // becomes 0x001F; X8R8G8B8 reads back the colour as given.
  for (Case c : {Case{D3DFMT_R5G6B5, 2, 0xF800, 0x001F}, Case{D3DFMT_X8R8G8B8, 4, 0xFFFF0000, 0xFF0000FF}}) {
    auto dev = MakeDevice(Params(8, 4, c.format, false));
    ASSERT_TRUE(dev);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0);
    ComPtr<IDirect3DSurface8> bb;
    ASSERT_EQ(dev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put()), D3D_OK);
    D3DLOCKED_RECT whole{};
    ASSERT_EQ(bb->LockRect(&whole, nullptr, 0), D3D_OK);
    // Rows are packed without padding: 8 pixels give a pitch of 16 bytes in R5G6B5 and 32 in
    // X8R8G8B8.
    EXPECT_EQ(whole.Pitch, static_cast<int32_t>(8 * c.bytes));
    uint32_t first = 0;
    // Only one pixel's bytes go into the zeroed word, so on a little-endian host a 16-bit pixel
    // reads as 0xF800 with the upper half zero.
    std::memcpy(&first, whole.pBits, c.bytes);
    EXPECT_EQ(first, c.red);
    ASSERT_EQ(bb->UnlockRect(), D3D_OK);

    RECT r{2, 1, 8, 3};
    D3DLOCKED_RECT part{};
    ASSERT_EQ(bb->LockRect(&part, &r, 0), D3D_OK);
    // The partial lock points one row plus two pixels in: with 4-byte pixels, 32 + 8 = 40 bytes
    // past the whole lock's pointer, so both locks address the same storage.
    EXPECT_EQ(static_cast<uint8_t*>(part.pBits) - static_cast<uint8_t*>(whole.pBits),
              static_cast<ptrdiff_t>(1 * 8 * c.bytes + 2 * c.bytes));
    bb->UnlockRect();
    EXPECT_EQ(SurfaceContents(bb.Get()).size(), 8u * 4u * c.bytes);

    // A clear of part of the target: every pixel inside it, none outside.
    D3DRECT inside{2, 1, 7, 3};
    // D3DRECT corners are x1, y1, x2, y2 with the far edges excluded, so this clears columns 2 to
    // 6 of rows 1 and 2, as the check below expects.
    dev->Clear(1, &inside, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    std::vector<uint8_t> pixels = SurfaceContents(bb.Get());
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, pixels.data() + (y * 8 + x) * c.bytes, c.bytes);
        bool cleared = x >= 2 && x < 7 && y >= 1 && y < 3;
        EXPECT_EQ(pixel, cleared ? c.blue : c.red) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(RecordingTest, LockRulesFollowDirect3D) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_R5G6B5, false));
  ComPtr<IDirect3DSurface8> bb;
  dev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put());
  D3DLOCKED_RECT l{};
  // A right edge of 9 passes the 8-pixel width; right 8, as in the earlier partial lock, is still
  // inside.
  RECT outside{0, 0, 9, 4};
  EXPECT_EQ(bb->LockRect(&l, &outside, 0), D3DERR_INVALIDCALL);
  // Unlocking with no lock held is refused, and so is locking a surface that is already locked.
  EXPECT_EQ(bb->UnlockRect(), D3DERR_INVALIDCALL);
  EXPECT_EQ(bb->LockRect(&l, nullptr, 0), D3D_OK);
  EXPECT_EQ(bb->LockRect(&l, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(bb->UnlockRect(), D3D_OK);

  bb.Reset();
  dev.Reset();
  auto unlockable = MakeDevice(Params(8, 4, D3DFMT_R5G6B5, false, false));
  unlockable->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, bb.Put());
  // With a non-lockable back buffer even a lock of the whole surface is refused.
  EXPECT_EQ(bb->LockRect(&l, nullptr, 0), D3DERR_INVALIDCALL);
}

TEST_F(RecordingTest, BackBufferAndRenderTargetAreOneObjectWithOwnReferences) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  int before = rec->LiveObjectCount();
  ComPtr<IDirect3DSurface8> a, b;
  dev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, a.Put());
  dev->GetRenderTarget(b.Put());
  EXPECT_EQ(a.Get(), b.Get());
  // Neither call creates an object: both hand out the device's own back buffer with an added
  // reference.
  EXPECT_EQ(rec->LiveObjectCount(), before);
  // Object arguments are logged as the recorder's ids, stored as doubles like every other
  // argument.
  EXPECT_EQ(rec->CallsNamed("GetRenderTarget")[0].args, std::vector<double>{double(rec->IdOf(a.Get()))});
  a.Reset();
  b.Reset();
  // The device still holds the back buffer.
  ComPtr<IDirect3DSurface8> again;
  EXPECT_EQ(dev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, again.Put()), D3D_OK);
}

TEST_F(RecordingTest, LiveObjectsCountUntilTheLastReferenceGoes) {
  EXPECT_EQ(rec->LiveObjectCount(), 1);  // the Direct3D object
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  ComPtr<IDirect3DTexture8> tex;
  ComPtr<IDirect3DVertexBuffer8> vb;
  ComPtr<ID3DXSprite> sprite;
  ASSERT_EQ(dev->CreateTexture(16, 8, 0, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, tex.Put()),
            D3D_OK);
  ASSERT_EQ(dev->CreateVertexBuffer(80, 0, 0x1D2, D3DPOOL_DEFAULT, vb.Put()), D3D_OK);
  ASSERT_EQ(dev->CreateSprite(sprite.Put()), D3D_OK);
  // Zero levels asks for the full chain: 16x8, 8x4, 4x2, 2x1, 1x1, halving each side until it
  // reaches 1.
  EXPECT_EQ(tex->GetLevelCount(), 5u);  // 16x8 down to 1x1

  // A level surface keeps its texture alive, and the device keeps what is bound.
  ComPtr<IDirect3DSurface8> level0;
  tex->GetSurfaceLevel(0, level0.Put());
  dev->SetTexture(0, tex.Get());
  dev->SetStreamSource(0, vb.Get(), 40);
  dev->SetRenderTarget(level0.Get(), nullptr);
  // The id is taken now because the texture is destroyed only at teardown, after the test's last
  // pointer to it is gone.
  uint64_t texId = rec->IdOf(tex.Get());
  tex.Reset();
  vb.Reset();
  level0.Reset();
  // Each binding holds its own reference, so dropping the test's pointers destroys nothing yet.
  EXPECT_EQ(rec->Count("Destroy"), 0u);
  dev->SetTexture(0, nullptr);
  dev->SetStreamSource(0, nullptr, 0);
  EXPECT_EQ(rec->Count("Destroy"), 1u);  // the vertex buffer; the render target still holds the texture
  sprite.Reset();                        // holds the device
  dev.Reset();
  d3d.Reset();
  EXPECT_EQ(rec->LiveObjectCount(), 0);
  bool textureDestroyed = false;
  // Destroy calls are logged against the destroyed object's id, so the texture's is picked out
  // from all teardown destroys.
  for (const Call& c : rec->CallsNamed("Destroy")) textureDestroyed |= c.object == texId;
  EXPECT_TRUE(textureDestroyed);
}

TEST_F(RecordingTest, FailureInjectionHitsTheChosenCall) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  // With a count only that call of the name fails, counting from 1, so the second CreateTexture
  // fails; without one every Sprite.Draw fails until ClearFailures.
  rec->FailCall("CreateTexture", 2);
  rec->FailCall("Sprite.Draw");
  ComPtr<IDirect3DTexture8> t1, t2, t3;
  EXPECT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, t1.Put()), D3D_OK);
  EXPECT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, t2.Put()), E_FAIL);
  EXPECT_FALSE(t2);
  EXPECT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, t3.Put()), D3D_OK);
  ComPtr<ID3DXSprite> sprite;
  dev->CreateSprite(sprite.Put());
  D3DXVECTOR2 v{1, 2};
  for (int i = 0; i < 2; ++i) EXPECT_EQ(sprite->Draw(t1.Get(), nullptr, &v, &v, 0, &v, 0xFFFFFFFF), E_FAIL);
  auto creates = rec->CallsNamed("CreateTexture");
  ASSERT_EQ(creates.size(), 3u);
  EXPECT_EQ(creates[1].result, E_FAIL);
  // The created object's id is CreateTexture's last logged argument; a failed create logs 0 there.
  EXPECT_EQ(creates[1].args.back(), 0);  // no object handed out
  EXPECT_EQ(creates[2].result, D3D_OK);
  rec->ClearFailures();
  EXPECT_EQ(sprite->Draw(t1.Get(), nullptr, &v, &v, 0, &v, 0xFFFFFFFF), D3D_OK);
}

TEST_F(RecordingTest, CreateDeviceFailsPerVertexProcessingKind) {
  // Config() gives write access to the Direct3D object's config; this flag refuses hardware vertex
  // processing only, so the software retry succeeds.
  static_cast<RecordingDirect3D8*>(d3d.Get())->Config().hardwareVertexProcessingFails = true;
  auto p = Params(8, 4, D3DFMT_X8R8G8B8, true);
  ComPtr<IDirect3DDevice8> dev;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, &window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, dev.Put()),
            D3DERR_NOTAVAILABLE);
  EXPECT_FALSE(dev);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, &window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, dev.Put()),
            D3D_OK);
  ASSERT_TRUE(dev);
  EXPECT_EQ(rec->Device()->BehaviorFlags(), D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  // A windowed back buffer must have the desktop's format; a fullscreen one a listed mode.
  auto wrongFormat = Params(8, 4, D3DFMT_R5G6B5, true);
  auto unlisted = Params(16, 4, D3DFMT_R5G6B5, false);
  ComPtr<IDirect3DDevice8> other;
  // Both refusals come from the back buffer checks: wrongFormat is windowed R5G6B5 against the
  // X8R8G8B8 desktop, and unlisted is a fullscreen 16x4 that no mode lists.
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, &window, 0x20, &wrongFormat, other.Put()),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, &window, 0x20, &unlisted, other.Put()), D3DERR_INVALIDCALL);
}

TEST_F(RecordingTest, RenderTargetSwitchResetsViewportAndDropsDepth) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  // X 0, Y 1, width 8, height 2, depth 0 to 1: only rows 1 and 2, and a clear without rectangles
  // covers just the viewport.
  D3DVIEWPORT8 letterbox{0, 1, 8, 2, 0, 1};
  ASSERT_EQ(dev->SetViewport(&letterbox), D3D_OK);
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
  auto pixels = SurfaceContents(rec->Device()->BackBuffer());
  EXPECT_EQ(pixels[0], 0);                 // row 0 is outside the viewport
  // Row 1 starts 8 x 4 = 32 bytes in; X8R8G8B8 is stored low byte first, so 0xFF102030 puts 0x30
  // there.
  EXPECT_EQ(pixels[8 * 4 * 1 + 0], 0x30);  // row 1, blue byte first
  D3DVIEWPORT8 tooBig{0, 1, 8, 4, 0, 1};
  // Y 1 plus height 4 reaches past the target's 4 rows.
  EXPECT_EQ(dev->SetViewport(&tooBig), D3DERR_INVALIDCALL);

  ComPtr<IDirect3DTexture8> rt;
  dev->CreateTexture(4, 2, 0, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, rt.Put());
  ComPtr<IDirect3DSurface8> rtSurface, backBuffer;
  rt->GetSurfaceLevel(0, rtSurface.Put());
  dev->GetRenderTarget(backBuffer.Put());
  // Switching target sets the viewport to the whole new target, 4x2, and a null depth surface
  // leaves no depth buffer, so the Z clear below is refused.
  ASSERT_EQ(dev->SetRenderTarget(rtSurface.Get(), nullptr), D3D_OK);
  const DeviceState& s = rec->Device()->State();
  EXPECT_EQ(s.viewport.Width, 4u);
  EXPECT_EQ(s.viewport.Height, 2u);
  EXPECT_FALSE(s.depthStencil);
  EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
  EXPECT_EQ(TextureLevelContents(rt.Get(), 0)[0], 0xFF);
  // The letterbox is not brought back: the viewport becomes the whole 8x4 back buffer.
  ASSERT_EQ(dev->SetRenderTarget(backBuffer.Get(), nullptr), D3D_OK);
  EXPECT_EQ(s.viewport.Height, 4u);
  EXPECT_EQ(s.renderTarget, rec->IdOf(backBuffer.Get()));
  // A texture without render-target usage cannot be one.
  ComPtr<IDirect3DTexture8> plain;
  ComPtr<IDirect3DSurface8> plainSurface;
  dev->CreateTexture(4, 2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, plain.Put());
  plain->GetSurfaceLevel(0, plainSurface.Put());
  EXPECT_EQ(dev->SetRenderTarget(plainSurface.Get(), nullptr), D3DERR_INVALIDCALL);
}

TEST_F(RecordingTest, StateStartsAtDirect3DDefaultsAndFollowsCalls) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  const DeviceState& s = rec->Device()->State();
  EXPECT_EQ(s.renderStates[D3DRS_ZENABLE], D3DZB_TRUE);
  EXPECT_EQ(s.renderStates[D3DRS_LIGHTING], 1u);
  EXPECT_EQ(s.renderStates[D3DRS_CULLMODE], D3DCULL_CCW);
  EXPECT_EQ(s.renderStates[D3DRS_SRCBLEND], D3DBLEND_ONE);
  EXPECT_EQ(s.renderStates[D3DRS_DESTBLEND], D3DBLEND_ZERO);
  EXPECT_EQ(s.renderStates[D3DRS_BLENDOP], D3DBLENDOP_ADD);
  EXPECT_EQ(s.stageStates[0][D3DTSS_COLOROP], D3DTOP_MODULATE);
  // Stage 1 starts disabled, and its texture coordinate index equals its stage number.
  EXPECT_EQ(s.stageStates[1][D3DTSS_COLOROP], D3DTOP_DISABLE);
  EXPECT_EQ(s.stageStates[1][D3DTSS_TEXCOORDINDEX], 1u);
  dev->SetRenderState(D3DRS_ALPHAREF, 128);
  dev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
  EXPECT_EQ(s.renderStates[D3DRS_ALPHAREF], 128u);
  DWORD value = 0;
  dev->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &value);
  EXPECT_EQ(value, D3DTSS_TCI_CAMERASPACENORMAL);
  EXPECT_EQ(rec->Device()->Transform(D3DTS_WORLD).m[3][3], 1.0f);
}

TEST_F(RecordingTest, DrawsCheckSceneAndBufferBounds) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  ComPtr<IDirect3DVertexBuffer8> vb;
  dev->CreateVertexBuffer(211 * 40, 0, 0x1D2, D3DPOOL_DEFAULT, vb.Put());
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 209), D3DERR_INVALIDCALL);  // nothing bound
  dev->SetStreamSource(0, vb.Get(), 40);
  // EndScene needs a begun scene, and BeginScene refuses to nest.
  EXPECT_EQ(dev->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->BeginScene(), D3D_OK);
  EXPECT_EQ(dev->BeginScene(), D3DERR_INVALIDCALL);
  // A strip of 209 triangles needs 211 vertices and 211 points fit exactly; a list of 209
  // triangles needs 627 and 209 lines need 418, past the buffer's 211.
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 209), D3D_OK);
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_POINTLIST, 0, 211), D3D_OK);
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 209), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_LINELIST, 0, 209), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->EndScene(), D3D_OK);
}

TEST_F(RecordingTest, VertexBufferKeepsWhatWasWritten) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  ComPtr<IDirect3DVertexBuffer8> vb;
  dev->CreateVertexBuffer(16, 0, 0x142, D3DPOOL_DEFAULT, vb.Put());
  uint8_t* data = nullptr;
  // Lock(offset 4, size 8) returns a pointer to byte 4, so data[0] lands at byte 4 of the
  // contents.
  ASSERT_EQ(vb->Lock(4, 8, &data, 0), D3D_OK);
  data[0] = 7;
  vb->Unlock();
  EXPECT_EQ(VertexBufferContents(vb.Get())[4], 7);
  // Offset 8 plus size 12 ends at byte 20 of a 16-byte buffer; with that lock refused, the Unlock
  // after it has nothing to release.
  EXPECT_EQ(vb->Lock(8, 12, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
}

TEST_F(RecordingTest, LogRecordsArgumentsAndObjectIdsReadably) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  rec->ClearCalls();
  ComPtr<IDirect3DTexture8> tex;
  dev->CreateTexture(2, 2, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, tex.Put());
  dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  dev->SetTexture(0, tex.Get());
  rec->FailCall("BeginScene");
  dev->BeginScene();
  uint64_t devId = rec->IdOf(dev.Get()), texId = rec->IdOf(tex.Get());
  EXPECT_THAT(rec->Names(), ElementsAre("CreateTexture", "SetRenderState", "SetTexture", "BeginScene"));
  EXPECT_EQ(rec->Calls()[2].args, (std::vector<double>{0, double(texId)}));
  std::string d = "#" + std::to_string(devId) + " ";
  // Each line is the calling object's id, the name and its arguments in call order; only a failed
  // result is shown, in hex, here E_FAIL.
  EXPECT_EQ(rec->Text(), d + "CreateTexture(2, 2, 1, 0, 25, 0, " + std::to_string(texId) + ")\n" + d +
                             "SetRenderState(27, 1)\n" + d + "SetTexture(0, " + std::to_string(texId) +
                             ")\n" + d + "BeginScene() -> 0x80004005\n");
  EXPECT_FALSE(rec->Device()->State().inScene);
}

}  // namespace
}  // namespace rv3::gfx::recording

namespace rv3::gfx::recording {
namespace {

TEST_F(RecordingTest, SpriteCallsAreLoggedWithEveryArgument) {
  auto dev = MakeDevice(Params(8, 4, D3DFMT_X8R8G8B8, true));
  ComPtr<ID3DXSprite> sprite;
  ComPtr<IDirect3DTexture8> tex;
  dev->CreateSprite(sprite.Put());
  dev->CreateTexture(4, 4, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, tex.Put());
  rec->ClearCalls();
  D3DXVECTOR2 scaling{2, 3}, center{4, 5}, translation{6, 7};
  RECT src{1, 2, 3, 4};
  EXPECT_EQ(sprite->Begin(), D3D_OK);
  EXPECT_EQ(sprite->Begin(), D3DERR_INVALIDCALL);
  sprite->Draw(tex.Get(), nullptr, &scaling, &center, 0.5f, &translation, 0x80FFFFFF);
  sprite->Draw(tex.Get(), &src, nullptr, nullptr, 0, nullptr, 0);
  EXPECT_EQ(sprite->End(), D3D_OK);
  EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
  double t = static_cast<double>(rec->IdOf(tex.Get()));
  auto draws = rec->CallsNamed("Sprite.Draw");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].object, rec->IdOf(sprite.Get()));
  // Each pointer argument is logged as a presence flag then its fields, zeros when null: texture,
  // source rect, scaling, centre, rotation, translation and colour make 17 numbers.
  EXPECT_EQ(draws[0].args,
            (std::vector<double>{t, 0, 0, 0, 0, 0, 1, 2, 3, 1, 4, 5, 0.5, 1, 6, 7, 0x80FFFFFF}));
  EXPECT_EQ(draws[1].args, (std::vector<double>{t, 1, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(sprite->Draw(nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace rv3::gfx::recording
