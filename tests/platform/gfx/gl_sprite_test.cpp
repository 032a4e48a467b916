// The D3DX sprite on the OpenGL device: whole texture, scaling, rotation
// about a centre, translation in pixels, colour modulation, alpha blending,
// and the states Begin changes coming back at End.
#include <gtest/gtest.h>

#include <numbers>

#include "support/gl_device_fixture.h"

namespace rv3::gfx::gltest {
namespace {

using ::testing::Values;

class GlSprite : public GlFormatTest {
 protected:
  void SetUp() override {
    GlFormatTest::SetUp();
    ASSERT_EQ(dev()->CreateSprite(sprite_.Put()), D3D_OK);
    // Top row red, red, red, green; bottom row blue.
    tex_ = gl_.MakeTexture(4, 2,
                           {Texel(1, 31, 0, 0), Texel(1, 31, 0, 0), Texel(1, 31, 0, 0), Texel(1, 0, 31, 0),
                            Texel(1, 0, 0, 31), Texel(1, 0, 0, 31), Texel(1, 0, 0, 31), Texel(1, 0, 0, 31)});
    ASSERT_TRUE(tex_);
    gl_.ClearTo(0);
  }
  void TearDown() override {
    sprite_.Reset();
    tex_.Reset();
    GlFormatTest::TearDown();
  }
  HRESULT Draw(D3DXVECTOR2 scale, D3DXVECTOR2 center, float rotation, D3DXVECTOR2 pos,
               D3DCOLOR color = 0xFFFFFFFF, IDirect3DTexture8* tex = nullptr) {
    sprite_->Begin();
    HRESULT hr = sprite_->Draw(tex ? tex : tex_.Get(), nullptr, &scale, &center, rotation, &pos, color);
    sprite_->End();
    return hr;
  }
  Rgb At(UINT x, UINT y) { return gl_.Pixel(x, y); }
  bool Black(UINT x, UINT y) { return gl_.Near(At(x, y), 0, 0, 0); }

  ComPtr<ID3DXSprite> sprite_;
  ComPtr<IDirect3DTexture8> tex_;
};

TEST_P(GlSprite, AtWholePixelsEachTexelCoversOnePixel) {
  ASSERT_EQ(Draw({1, 1}, {0, 0}, 0, {5, 3}), D3D_OK);
  EXPECT_EQ(gl_.LitPixels(), 8);
  EXPECT_TRUE(gl_.Near(At(5, 3), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(At(8, 3), 0, 1, 0));
  EXPECT_TRUE(gl_.Near(At(5, 4), 0, 0, 1));
  EXPECT_TRUE(gl_.Near(At(8, 4), 0, 0, 1));
}

TEST_P(GlSprite, ScalingStretchesFromTheTopLeftCorner) {
  // Sprites filter linearly: only pixels away from texel borders keep pure colours.
  ASSERT_EQ(Draw({2, 3}, {0, 0}, 0, {1, 1}), D3D_OK);
  EXPECT_EQ(gl_.LitPixels(), 8 * 6);
  EXPECT_TRUE(gl_.Near(At(1, 1), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(At(5, 2), 1, 0, 0));
  EXPECT_TRUE(gl_.Near(At(8, 1), 0, 1, 0));
  EXPECT_TRUE(gl_.Near(At(8, 2), 0, 1, 0));
  EXPECT_TRUE(gl_.Near(At(1, 5), 0, 0, 1));
  EXPECT_TRUE(gl_.Near(At(8, 6), 0, 0, 1));
  EXPECT_TRUE(Black(9, 1));
  EXPECT_TRUE(Black(1, 7));
}

TEST_P(GlSprite, RotationTurnsAboutTheCentreThenTranslationMoves) {
  // A quarter turn about the corner: (x, y) -> (-y, x), then moved by (8, 4).
  ASSERT_EQ(Draw({1, 1}, {0, 0}, std::numbers::pi_v<float> / 2, {8, 4}), D3D_OK);
  EXPECT_EQ(gl_.LitPixels(), 8);
  EXPECT_TRUE(gl_.Near(At(7, 4), 1, 0, 0));  // texture top row -> column 7
  EXPECT_TRUE(gl_.Near(At(7, 7), 0, 1, 0));
  EXPECT_TRUE(gl_.Near(At(6, 4), 0, 0, 1));  // bottom row -> column 6
  EXPECT_TRUE(Black(8, 5));
  // A half turn about the middle of the sprite maps it onto itself, mirrored.
  gl_.ClearTo(0);
  ASSERT_EQ(Draw({1, 1}, {2, 1}, std::numbers::pi_v<float>, {3, 3}), D3D_OK);
  EXPECT_EQ(gl_.LitPixels(), 8);
  EXPECT_TRUE(gl_.Near(At(3, 3), 0, 0, 1));
  EXPECT_TRUE(gl_.Near(At(3, 4), 0, 1, 0));
  EXPECT_TRUE(gl_.Near(At(6, 4), 1, 0, 0));
}

TEST_P(GlSprite, TheRotationCentreIsInScaledPixels) {
  // Scaled to 8 x 4 and turned half way about (4, 2): the sprite stays in place.
  ASSERT_EQ(Draw({2, 2}, {4, 2}, std::numbers::pi_v<float>, {0, 0}), D3D_OK);
  EXPECT_EQ(gl_.LitPixels(), 32);
  EXPECT_TRUE(gl_.Near(At(0, 0), 0, 0, 1));
  EXPECT_TRUE(gl_.Near(At(0, 3), 0, 1, 0));
  EXPECT_TRUE(gl_.Near(At(7, 3), 1, 0, 0));
}

TEST_P(GlSprite, ColourModulatesAndAlphaBlends) {
  auto white = gl_.MakeTexture(1, 1, {Texel(1, 31, 31, 31)});
  ASSERT_EQ(Draw({4, 4}, {0, 0}, 0, {0, 0}, Argb(255, 128, 255, 0), white.Get()), D3D_OK);
  EXPECT_TRUE(gl_.Near(At(1, 1), 128 / 255.0f, 1, 0));
  // Half alpha over blue.
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, Argb(255, 0, 0, 255), 1, 0);
  Draw({4, 4}, {0, 0}, 0, {0, 0}, Argb(128, 255, 255, 255), white.Get());
  float a = 128 / 255.0f;
  EXPECT_TRUE(gl_.Near(At(1, 1), a, a, 1));
  // A transparent texel (colour-keyed black) leaves the background.
  auto keyed = gl_.MakeTexture(1, 1, {Texel(0, 0, 0, 0)});
  Draw({4, 4}, {0, 0}, 0, {0, 0}, 0xFFFFFFFF, keyed.Get());
  EXPECT_TRUE(gl_.Near(At(1, 1), a, a, 1));
}

TEST_P(GlSprite, BlendOperationAlphaTestAndFogStayInForce) {
  auto white = gl_.MakeTexture(1, 1, {Texel(1, 31, 31, 31)});
  gl_.ClearTo(0xFFFFFFFF);
  dev()->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT);
  Draw({4, 4}, {0, 0}, 0, {0, 0}, Argb(128, 128, 128, 128), white.Get());
  // dest * (1 - As) - src * As
  float a = 128 / 255.0f, s = 128 / 255.0f, e = 1 - a - s * a;
  EXPECT_TRUE(gl_.Near(At(1, 1), e, e, e));
  dev()->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);

  gl_.ClearTo(0);
  dev()->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  dev()->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
  dev()->SetRenderState(D3DRS_ALPHAREF, 100);
  Draw({4, 4}, {0, 0}, 0, {0, 0}, 0xFFFFFFFF, white.Get());
  EXPECT_TRUE(Black(1, 1));
  dev()->SetRenderState(D3DRS_ALPHATESTENABLE, 0);

  // Table fog under a perspective projection: a sprite (rhw 1) is at distance 1.
  gl_.SetPerspective(1, 100);
  dev()->SetRenderState(D3DRS_FOGENABLE, 1);
  dev()->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  dev()->SetRenderState(D3DRS_FOGSTART, F(0));
  dev()->SetRenderState(D3DRS_FOGEND, F(2));
  dev()->SetRenderState(D3DRS_FOGCOLOR, Argb(255, 0, 0, 255));
  gl_.ClearTo(0);
  Draw({4, 4}, {0, 0}, 0, {0, 0}, Argb(255, 255, 0, 0), white.Get());
  EXPECT_TRUE(gl_.Near(At(1, 1), 0.5f, 0, 0.5f));
  // Vertex fog has no specular alpha to read on a sprite: no fog.
  dev()->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  dev()->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  gl_.ClearTo(0);
  Draw({4, 4}, {0, 0}, 0, {0, 0}, Argb(255, 255, 0, 0), white.Get());
  EXPECT_TRUE(gl_.Near(At(1, 1), 1, 0, 0));
}

TEST_P(GlSprite, EndRestoresWhatBeginChanged) {
  ComPtr<IDirect3DVertexBuffer8> vb;
  dev()->CreateVertexBuffer(80, 0, kMainFvf, D3DPOOL_DEFAULT, vb.Put());
  dev()->SetStreamSource(0, vb.Get(), 40);
  dev()->SetVertexShader(kMainFvf);
  dev()->SetTexture(0, nullptr);
  const std::pair<D3DRENDERSTATETYPE, DWORD> states[] = {
      {D3DRS_ALPHABLENDENABLE, 0},
      {D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR},
      {D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR},
      {D3DRS_CULLMODE, D3DCULL_CW},
      {D3DRS_LIGHTING, 1},
      {D3DRS_ZENABLE, 1},
      {D3DRS_FILLMODE, D3DFILL_WIREFRAME},
      {D3DRS_BLENDOP, D3DBLENDOP_MAX},
  };
  for (auto [s, v] : states) dev()->SetRenderState(s, v);
  dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
  dev()->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_NONE);
  dev()->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
  Draw({1, 1}, {0, 0}, 0, {0, 0});
  for (auto [s, v] : states) {
    DWORD now;
    dev()->GetRenderState(s, &now);
    EXPECT_EQ(now, v) << "render state " << s;
  }
  DWORD v;
  dev()->GetTextureStageState(0, D3DTSS_COLOROP, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTOP_BLENDDIFFUSEALPHA));
  dev()->GetTextureStageState(0, D3DTSS_MINFILTER, &v);
  EXPECT_EQ(v, static_cast<DWORD>(D3DTEXF_NONE));
  dev()->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &v);
  EXPECT_EQ(v, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
  // The engine's stream and format are back: a draw from it works.
  gl_.ClearTo(0);
  EXPECT_EQ(dev()->DrawPrimitive(D3DPT_POINTLIST, 0, 2), D3D_OK);
  EXPECT_NE(sprite_->End(), D3D_OK);  // not begun
  EXPECT_NE(sprite_->Draw(nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0), D3D_OK);
}

INSTANTIATE_TEST_SUITE_P(Formats, GlSprite, Values(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), FormatParamName);

}  // namespace
}  // namespace rv3::gfx::gltest
