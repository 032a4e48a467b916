// The texture set against the recording device: numbering with a gap, the
// transparent black pixel, the fatal stop for an unreadable file, the cap of
// 255 textures and the release of what a slot held.
#include "scene/texture_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/errors.h"
#include "engine/form1.h"
#include "platform/gfx/recording/recording.h"
#include "support/bmp_writer.h"
#include "support/fake_host.h"
#include "support/recording_device.h"
#include "support/temp_dir.h"

namespace rv3 {
namespace {

using namespace gfx;
using recording::Recorder;
using testing::Bmp24;

class TextureSetTest : public ::testing::Test {
 protected:
  TextureSetTest() {
    form.LogFile.open("debug.txt", std::ios::binary);
    // Textures are created on this recording device, which logs each call the test inspects
    // through rec.
    testing::CreateRecordingDevice(form.Device, rec, host.window.Handle(), 640, 480);
  }
  void WriteTexture(int n, const std::string& bytes) {
    dir.Write("data/texture" + std::to_string(n) + ".bmp", bytes);
  }
  // The loaders write to debug.txt, which the fixture opened, and the log is read back from the
  // test folder.
  std::string Log() { return dir.Read("debug.txt"); }

  testing::TempDir dir{true};
  testing::FakeHost host;
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
  TForm1 form{host};
};

TEST_F(TextureSetTest, TheFirstMissingNumberEndsTheSet) {
  // With no file for number 3, the set ends at 2 and texture4 is never opened, as the log shows.
  for (int n : {0, 1, 2, 4}) WriteTexture(n, Bmp24(2, 1, {0xFFFFFF, 0x123456}));
  EXPECT_EQ(form.LoadTextures("data/texture"), 3);
  ASSERT_EQ(form.Device.Textures.size(), 3u);
  for (auto& t : form.Device.Textures) EXPECT_TRUE(t);
  EXPECT_EQ(Log(),
            "init texture: data/texture0.bmp\r\n"
            "init texture: data/texture1.bmp\r\n"
            "init texture: data/texture2.bmp\r\n"
            "loaded textures: 3\r\n");
  auto creates = rec->CallsNamed("CreateTexture");
  ASSERT_EQ(creates.size(), 3u);
  // Size from the file, full mip chain, no usage, 1-bit alpha, default pool.
  EXPECT_EQ(std::vector<double>(creates[0].args.begin(), creates[0].args.end() - 1),
            (std::vector<double>{2, 1, 0, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT}));
}

TEST_F(TextureSetTest, NoFirstTextureGivesZero) {
  WriteTexture(1, Bmp24(1, 1, {0xFFFFFF}));
  // Without texture0 the set is empty, even though texture1 exists.
  EXPECT_EQ(form.LoadTextures("data/texture"), 0);
  EXPECT_TRUE(form.Device.Textures.empty());
  EXPECT_EQ(Log(), "loaded textures: 0\r\n");
}

TEST_F(TextureSetTest, PureBlackBecomesTransparentAndEverythingElseOpaque) {
  // Black, white, nearly black (red 1), blue.
  WriteTexture(0, Bmp24(2, 2, {0x000000, 0xFFFFFF, 0x010000, 0x0000FF}));
  ASSERT_EQ(form.LoadTextures("data/texture"), 1);
  auto level0 = recording::TextureLevelContents(form.Device.Textures[0].Get(), 0);
  // A 2×2 picture at 16 bits per pixel is 8 bytes.
  ASSERT_EQ(level0.size(), 8u);
  // Each pixel is two bytes, low byte first.
  auto pixel = [&](int i) { return level0[2 * i] | level0[2 * i + 1] << 8; };
  EXPECT_EQ(pixel(0), 0x0000);  // transparent black: all 16 bits clear
  EXPECT_EQ(pixel(1), 0xFFFF);
  EXPECT_EQ(pixel(2), 0x8000);  // opaque, its red too small for 5 bits
  // Blue 0xFF becomes the five-bit value 0x1F, plus the opaque bit 0x8000.
  EXPECT_EQ(pixel(3), 0x801F);
}

TEST_F(TextureSetTest, AnUnreadableFileIsAFatalStop) {
  WriteTexture(0, Bmp24(1, 1, {0xFFFFFF}));
  WriteTexture(1, "this is no bitmap");
  const std::string message = "Texture(1) Init Error: cannot load texture (data/texture1.bmp)";
  // The fatal stop is expected to come out of LoadTextures as a FatalStopped exception; getting
  // past the call fails the test.
  try {
    form.LoadTextures("data/texture");
    FAIL() << "no fatal stop";
  } catch (const FatalStopped& e) {
    EXPECT_EQ(e.what(), message);
  }
  // The same message is also shown once to the user through the host.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, message);
  // The line before the stop gives the decoder's reason.
  EXPECT_NE(Log().find("init texture: data/texture1.bmp\r\n"
                       "data/texture1.bmp: not a BMP file: it does not begin with BM\r\n"
                       "FATAL ERROR: " +
                       message + "\r\n"),
            std::string::npos);
  EXPECT_EQ(rec->LiveObjectCount(), 0);  // the first texture went with the shutdown
}

TEST_F(TextureSetTest, AFailingTextureCreationIsReportedAsText) {
  WriteTexture(0, Bmp24(1, 1, {0xFFFFFF}));
  // Makes the device's CreateTexture fail, so LoadTexture has a readable file but no texture to
  // fill.
  rec->FailCall("CreateTexture");
  // LoadTexture returns an error text rather than stopping, and an empty string on success, as the
  // next test relies on.
  EXPECT_EQ(LoadTexture(form.Device, form, "data/texture0.bmp", 0),
            "cannot load texture (data/texture0.bmp)");
  EXPECT_FALSE(form.Device.Textures[0]);
}

TEST_F(TextureSetTest, LoadingIntoAFilledSlotReleasesTheOldTexture) {
  WriteTexture(0, Bmp24(1, 1, {0xFFFFFF}));
  ASSERT_EQ(LoadTexture(form.Device, form, "data/texture0.bmp", 0), "");
  uint64_t first = rec->IdOf(form.Device.Textures[0].Get());
  int live = rec->LiveObjectCount();
  ASSERT_EQ(LoadTexture(form.Device, form, "data/texture0.bmp", 0), "");
  // Loading into slot 0 again leaves the live object count unchanged: a new texture replaces the
  // old one, which is released.
  EXPECT_EQ(rec->LiveObjectCount(), live);
  uint64_t second = rec->IdOf(form.Device.Textures[0].Get());
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first);
  bool firstDestroyed = false;
  // Looks for a Destroy call on the first texture's recorded id.
  for (const auto& c : rec->CallsNamed("Destroy")) firstDestroyed |= c.object == first;
  EXPECT_TRUE(firstDestroyed);
}

TEST_F(TextureSetTest, AtMost255TexturesAreLoaded) {
  const std::string bmp = Bmp24(1, 1, {0x808080});
  // Writes 257 files, numbers 0 to 256, so the cap and not a gap is what ends the set.
  for (int n = 0; n <= 256; ++n) WriteTexture(n, bmp);
  EXPECT_EQ(form.LoadTextures("data/texture"), 255);
  EXPECT_EQ(form.Device.Textures.size(), 255u);
  EXPECT_EQ(rec->Count("CreateTexture"), 255u);
  // Number 255 would be the 256th texture; it is never even opened, since it never shows up in the
  // log.
  EXPECT_EQ(Log().find("texture255.bmp"), std::string::npos);
  EXPECT_NE(Log().find("loaded textures: 255\r\n"), std::string::npos);
}

}  // namespace
}  // namespace rv3
