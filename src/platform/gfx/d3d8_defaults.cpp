/*
 * Builds the state tables a new device starts from and counts the vertices a draw reads for each
 * primitive type. Both tables start all zero, so only states whose starting value is not 0 are
 * set. Float-valued states are stored as their bit patterns in a DWORD. The vertex count follows
 * from how each primitive type shares vertices.
 */
#include "platform/gfx/d3d8_defaults.h"

#include <cstring>

namespace rv3::gfx {
namespace {

// memcpy keeps the float's bits as they are, so 1.0f is stored as its IEEE pattern and not as the
// integer 1.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof d);
  return d;
}

}  // namespace

RenderStateTable DefaultRenderStates(bool autoDepthStencil) {
  // Value-initialised, so every state not set below starts at 0.
  RenderStateTable rs{};
  rs[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = 1;
  rs[D3DRS_LASTPIXEL] = 1;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_FOGEND] = FloatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  // All bits set: the texture factor starts as opaque white.
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_CLIPPING] = 1;
  rs[D3DRS_LIGHTING] = 1;
  rs[D3DRS_COLORVERTEX] = 1;
  rs[D3DRS_LOCALVIEWER] = 1;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = FloatBits(0.0f);
  rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  // One bit for each of red, green, blue and alpha, so all four channels are written.
  rs[D3DRS_COLORWRITEENABLE] = 0xF;
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  return rs;
}

StageStateTable DefaultStageStates(DWORD stage) {
  StageStateTable t{};
  // Only stage 0 starts by modulating texture with current colour and taking alpha from the
  // texture. Later stages start disabled.
  t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  // Each stage reads the texture coordinate set with its own number.
  t[D3DTSS_TEXCOORDINDEX] = stage;
  t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
  t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
  t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
  t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
  t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
  t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
  t[D3DTSS_MAXANISOTROPY] = 1;
  t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
  t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
  t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  return t;
}

// For 10 primitives: a triangle list reads 30 vertices, a triangle strip or fan 12, and a line
// strip 11.
uint64_t VerticesFor(D3DPRIMITIVETYPE type, uint64_t count) {
  switch (type) {
    case D3DPT_POINTLIST:
      return count;
    case D3DPT_LINELIST:
      return 2 * count;
    case D3DPT_LINESTRIP:
      return count + 1;
    case D3DPT_TRIANGLELIST:
      return 3 * count;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return count + 2;
  }
  // Reached only by a value outside the listed types.
  return 0;
}

}  // namespace rv3::gfx
