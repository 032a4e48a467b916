// D3DX texture loading, texture creation and sprite creation on the
// recording device: sizes and levels, the colour key, format packing, the
// point-sampled mip levels, and failures that must leave nothing behind.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/d3dx.h"
#include "platform/gfx/recording/recording.h"
#include "support/bmp_writer.h"
#include "support/present_parameters.h"
#include "support/temp_dir.h"

namespace rv3::gfx {
namespace {

using recording::Recorder;
using testing::Bmp24;

// Each test gets a recording Direct3D and a 64x64 device on it, so every texture and sprite the
// D3DX helpers create goes through the recorder, which counts calls and live objects and can be
// told to fail a call.
class D3DXTextureTest : public ::testing::Test {
 protected:
  D3DXTextureTest() {
    d3d = ComPtr<IDirect3D8>::Attach(recording::CreateDirect3D8(rec));
    D3DPRESENT_PARAMETERS p = testing::PresentParameters({.Width = 64, .Height = 64});
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, this, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, device.Put());
  }
  // The device is released before the Direct3D object, then every object the recorder handed out
  // must be gone. The tests' own ComPtrs are destroyed before this runs, so a texture leaked
  // inside a D3DX helper leaves a nonzero count.
  ~D3DXTextureTest() override {
    device.Reset();
    d3d.Reset();
    EXPECT_EQ(rec->LiveObjectCount(), 0);
  }
  // By default width and height 0 keep the file's size and levels 0 builds the full chain. The
  // default key, opaque black, makes black texels transparent; a key of 0 turns keying off, as the
  // colour-key cases show.
  HRESULT Load(const std::string& file, D3DFORMAT format, ComPtr<IDirect3DTexture8>& out, UINT width = 0,
               UINT height = 0, D3DCOLOR key = 0xFF000000u, UINT levels = 0) {
    return D3DXCreateTextureFromFileExA(device.Get(), file.c_str(), width, height, levels, 0, format,
                                        D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_NONE, key, nullptr,
                                        nullptr, out.Put());
  }
  // Rebuilds each 4-byte little-endian texel of one level, so it suits only 32-bit formats.
  static std::vector<uint32_t> Pixels32(IDirect3DTexture8* t, UINT level) {
    auto bytes = recording::TextureLevelContents(t, level);
    std::vector<uint32_t> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] =
          bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | uint32_t{bytes[4 * i + 3]} << 24;
    return out;
  }

  testing::TempDir dir;
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
  ComPtr<IDirect3D8> d3d;
  ComPtr<IDirect3DDevice8> device;
};

// The colours run from 0x10 to 0x100 and none is black, so the default black key leaves every
// texel opaque. Indexes are 4*y + x: 4x4 halves to 2x2 and 1x1, three levels. Level 1 samples
// (0,0), (2,0), (0,2) and (2,2), which are indexes 0, 2, 8 and 10.
TEST_F(D3DXTextureTest, FileSizeFullChainAndPointSampledLevels) {
  // 4x4, every pixel its own colour: 0x000010 * (1 + index).
  std::vector<uint32_t> rgb;
  for (uint32_t i = 0; i < 16; ++i) rgb.push_back(0x10 * (i + 1));
  auto file = dir.Write("a.bmp", Bmp24(4, 4, rgb)).string();
  ComPtr<IDirect3DTexture8> t;
  ASSERT_EQ(Load(file, D3DFMT_A8R8G8B8, t), D3D_OK);
  ASSERT_EQ(t->GetLevelCount(), 3u);
  auto opaque = [&](uint32_t i) { return 0xFF000000u | rgb[i]; };
  std::vector<uint32_t> level0;
  for (uint32_t i = 0; i < 16; ++i) level0.push_back(opaque(i));
  EXPECT_EQ(Pixels32(t.Get(), 0), level0);
  // Each smaller level takes the top-left pixel of every block it covers.
  EXPECT_EQ(Pixels32(t.Get(), 1), (std::vector<uint32_t>{opaque(0), opaque(2), opaque(8), opaque(10)}));
  EXPECT_EQ(Pixels32(t.Get(), 2), (std::vector<uint32_t>{opaque(0)}));
}

// Each level halves its sides and rounds down, never below 1: 3x5, then 1x2, then 1x1.
TEST_F(D3DXTextureTest, NonSquareOddSizesKeepTheFileSize) {
  auto file = dir.Write("b.bmp", Bmp24(3, 5, std::vector<uint32_t>(15, 0xFFFFFF))).string();
  ComPtr<IDirect3DTexture8> t;
  ASSERT_EQ(Load(file, D3DFMT_A1R5G5B5, t), D3D_OK);
  ASSERT_EQ(t->GetLevelCount(), 3u);  // 3x5, 1x2, 1x1
  D3DSURFACE_DESC d{};
  t->GetLevelDesc(0, &d);
  EXPECT_EQ(d.Width, 3u);
  EXPECT_EQ(d.Height, 5u);
  EXPECT_EQ(d.Format, D3DFMT_A1R5G5B5);
  t->GetLevelDesc(1, &d);
  EXPECT_EQ(d.Width, 1u);
  EXPECT_EQ(d.Height, 2u);
}

// The 2x2 picture is stretched to 4x2 with a single level, so each source pixel fills two texels
// side by side. Key 0 keys nothing, and X8R8G8B8 reads back with 0xFF in the top byte.
TEST_F(D3DXTextureTest, RequestedSizeAndLevelsAreUsed) {
  auto file = dir.Write("c.bmp", Bmp24(2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF})).string();
  ComPtr<IDirect3DTexture8> t;
  ASSERT_EQ(Load(file, D3DFMT_X8R8G8B8, t, 4, 2, 0, 1), D3D_OK);
  EXPECT_EQ(t->GetLevelCount(), 1u);
  EXPECT_EQ(Pixels32(t.Get(), 0), (std::vector<uint32_t>{0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00,
                                                         0xFFFF0000, 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF}));
}

// The key is compared with the file's 8-bit colour before conversion. In A1R5G5B5, 0x000001 keeps
// its alpha bit (0x8000) even though it packs to the same RGB as black. Pure green packs to 0x8000
// | 31 << 5 = 0x83E0. R5G6B5 has no alpha, so the keyed black and 0x000001 both come out 0x0000.
TEST_F(D3DXTextureTest, ColorKeyMatchesOnlyItsColour) {
  auto file = dir.Write("d.bmp", Bmp24(3, 1, {0x000000, 0x000001, 0x00FF00})).string();
  struct Case {
    D3DCOLOR key;
    D3DFORMAT format;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {0xFF000000u, D3DFMT_A8R8G8B8, {0x00000000, 0xFF000001, 0xFF00FF00}},
      {0xFF00FF00u, D3DFMT_A8R8G8B8, {0xFF000000, 0xFF000001, 0x00000000}},
      {0, D3DFMT_A8R8G8B8, {0xFF000000, 0xFF000001, 0xFF00FF00}},  // no key
      {0xFF000000u, D3DFMT_A1R5G5B5, {0x0000, 0x8000, 0x83E0}},
      {0xFF000000u, D3DFMT_R5G6B5, {0x0000, 0x0000, 0x07E0}},
      {0xFF000000u, D3DFMT_A4R4G4B4, {0x0000, 0xF000, 0xF0F0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ComPtr<IDirect3DTexture8> t;
    ASSERT_EQ(Load(file, c.format, t, 0, 0, c.key, 1), D3D_OK);
    auto bytes = recording::TextureLevelContents(t.Get(), 0);
    UINT bpp = BytesPerPixel(c.format);
    std::vector<uint32_t> got;
    // Texels are gathered at the format's width, 2 or 4 bytes, low byte first.
    for (size_t i = 0; i < bytes.size(); i += bpp) {
      uint32_t v = 0;
      for (UINT b = 0; b < bpp; ++b) v |= uint32_t{bytes[i + b]} << (8 * b);
      got.push_back(v);
    }
    EXPECT_EQ(got, c.expected);
  }
}

// A file that is not a picture, or is missing, fails before the device is asked for a texture. A
// non-null source-info argument is refused with D3DERR_INVALIDCALL even for a readable file.
TEST_F(D3DXTextureTest, UnreadableOrMissingFilesFailWithoutATexture) {
  auto garbage = dir.Write("e.bmp", "BM not really").string();
  for (const std::string& file : {garbage, (dir.path() / "missing.bmp").string()}) {
    ComPtr<IDirect3DTexture8> t;
    EXPECT_TRUE(FAILED(Load(file, D3DFMT_A1R5G5B5, t)));
    EXPECT_FALSE(t);
  }
  EXPECT_EQ(rec->Count("CreateTexture"), 0u);
  ComPtr<IDirect3DTexture8> t;
  int info = 0;
  auto good = dir.Write("f.bmp", Bmp24(1, 1, {0})).string();
  EXPECT_EQ(
      D3DXCreateTextureFromFileExA(device.Get(), good.c_str(), 0, 0, 0, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT,
                                   D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, t.Put()),
      D3DERR_INVALIDCALL);
}

// The reason is kept from the most recent load, and a success clears it. For the 4x4 24-bit
// picture, each row is 12 bytes and already a multiple of 4, so 54 + 4 * 12 = 102 bytes are
// needed.
TEST_F(D3DXTextureTest, AFileThatDoesNotLoadLeavesItsReason) {
  ComPtr<IDirect3DTexture8> t;
  EXPECT_TRUE(FAILED(Load(dir.Write("text.bmp", "hello").string(), D3DFMT_A1R5G5B5, t)));
  EXPECT_EQ(LastTextureFileProblem(), "not a BMP file: it does not begin with BM");
  EXPECT_TRUE(FAILED(Load(dir.Write("cut.bmp", Bmp24(4, 4, std::vector<uint32_t>(16)).substr(0, 70)).string(),
                          D3DFMT_A1R5G5B5, t)));
  EXPECT_EQ(LastTextureFileProblem(), "truncated: the file has 70 bytes, its header needs 102");
  EXPECT_TRUE(SUCCEEDED(Load(dir.Write("good.bmp", Bmp24(1, 1, {0})).string(), D3DFMT_A1R5G5B5, t)));
  EXPECT_EQ(LastTextureFileProblem(), "");
}

// Failures are cleared each round so the previous call's failure cannot linger. Whether creation
// or the lock fails, the device's error comes back unchanged and no object is left alive,
// including a texture that was created before its lock failed.
TEST_F(D3DXTextureTest, DeviceFailuresPassThroughAndLeakNothing) {
  auto file = dir.Write("g.bmp", Bmp24(2, 2, {1, 2, 3, 4})).string();
  for (const char* call : {"CreateTexture", "Texture.LockRect"}) {
    SCOPED_TRACE(call);
    rec->ClearFailures();
    rec->FailCall(call, 0, D3DERR_OUTOFVIDEOMEMORY);
    int live = rec->LiveObjectCount();
    ComPtr<IDirect3DTexture8> t;
    EXPECT_EQ(Load(file, D3DFMT_A1R5G5B5, t), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(t);
    EXPECT_EQ(rec->LiveObjectCount(), live);
  }
}

// 512x256 with levels 0 reports 10 levels, one per halving of 512 down to 1. The device was still
// asked for levels 0 rather than a computed count. A null device is refused and clears the output.
TEST_F(D3DXTextureTest, CreateTextureAndSpriteGoToTheDevice) {
  ComPtr<IDirect3DTexture8> t;
  ASSERT_EQ(D3DXCreateTexture(device.Get(), 512, 256, 0, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                              D3DPOOL_DEFAULT, t.Put()),
            D3D_OK);
  EXPECT_EQ(t->GetLevelCount(), 10u);
  auto creates = rec->CallsNamed("CreateTexture");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].args[0], 512);
  EXPECT_EQ(creates[0].args[2], 0);
  rec->FailCall("CreateTexture");
  ComPtr<IDirect3DTexture8> failed;
  EXPECT_TRUE(FAILED(D3DXCreateTexture(device.Get(), 8, 4, 0, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                       D3DPOOL_DEFAULT, failed.Put())));
  EXPECT_FALSE(failed);

  ComPtr<ID3DXSprite> sprite;
  ASSERT_EQ(D3DXCreateSprite(device.Get(), sprite.Put()), D3D_OK);
  EXPECT_EQ(rec->Count("CreateSprite"), 1u);
  EXPECT_EQ(D3DXCreateSprite(nullptr, sprite.Put()), D3DERR_INVALIDCALL);
  EXPECT_FALSE(sprite);
}

}  // namespace
}  // namespace rv3::gfx
