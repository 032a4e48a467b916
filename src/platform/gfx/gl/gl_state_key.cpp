// Builds the fixed-function shader key from Direct3D state, normalising every
// field that cannot change the picture so that equal pictures share a shader.
#include "platform/gfx/gl/gl_state_key.h"

namespace rv3::gfx::gl {
namespace {

// The bits of a texture argument that can change the picture: the source selector plus the
// complement and alpha-replicate modifiers. Other bits are dropped so that they do not split keys.
constexpr DWORD kArgBits = D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE;

// True for EXP, EXP2 and LINEAR; NONE and unknown values give false.
bool IsFogMode(DWORD m) { return m >= D3DFOG_EXP && m <= D3DFOG_LINEAR; }

// A COLOR1 source needs diffuse in the FVF and a COLOR2 source needs specular. For example, COLOR2
// on a stream with only D3DFVF_DIFFUSE gives kMaterial.
ColorSource MaterialSource(DWORD value, DWORD fvf) {
  if (value == D3DMCS_COLOR1 && (fvf & D3DFVF_DIFFUSE)) return ColorSource::kDiffuse;
  if (value == D3DMCS_COLOR2 && (fvf & D3DFVF_SPECULAR)) return ColorSource::kSpecular;
  // A colour the vertex does not carry falls back to the material.
  return ColorSource::kMaterial;
}

// Operations outside the two known ranges become DISABLE, so unknown values never reach the key's
// 5-bit field or the shader.
DWORD ValidOp(DWORD op) {
  bool known = (op >= D3DTOP_DISABLE && op <= D3DTOP_MODULATEINVCOLOR_ADDALPHA) ||
               (op >= D3DTOP_DOTPRODUCT3 && op <= D3DTOP_LERP);
  return known ? op : D3DTOP_DISABLE;
}

// The two BLENDTEXTUREALPHA operations read the texture's alpha whatever their arguments are. For
// any other operation, the texture is read only when an argument enabled in mask selects
// D3DTA_TEXTURE.
bool ReadsTexture(DWORD op, unsigned mask, DWORD arg0, DWORD arg1, DWORD arg2) {
  if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM) return true;
  auto is_tex = [](DWORD a) { return (a & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
  return ((mask & 1) && is_tex(arg0)) || ((mask & 2) && is_tex(arg1)) || ((mask & 4) && is_tex(arg2));
}

}  // namespace

// SELECTARG1 and PREMODULATE read only arg1 (mask 2), and SELECTARG2 reads only arg2 (4).
// MULTIPLYADD and LERP read all three (7), and every other known operation reads arg1 and arg2
// (6).
unsigned TextureOpArgMask(DWORD op) {
  switch (ValidOp(op)) {
    case D3DTOP_DISABLE:
      return 0;
    case D3DTOP_SELECTARG1:
    case D3DTOP_PREMODULATE:
      return 2;
    case D3DTOP_SELECTARG2:
      return 4;
    case D3DTOP_MULTIPLYADD:
    case D3DTOP_LERP:
      return 7;
    default:
      return 6;
  }
}

// Each field stays zero unless its condition holds, so settings that a variant cannot use never
// split keys. Examples are point settings outside point lists and texture-coordinate generation
// without a sampled texture. The rs and ts arrays are read by index, so they must be full length.
FfpKey BuildFfpKey(const FfpInputs& in) {
  const DWORD* rs = in.renderStates;
  const DWORD* ts = in.stage0;
  FfpKey k;

  k.pretransformed = (in.fvf & D3DFVF_XYZRHW) ? 1 : 0;
  bool points = in.primitive == D3DPT_POINTLIST;
  if (points) {
    k.pointList = 1;
    k.hasPointSize = (in.fvf & D3DFVF_PSIZE) ? 1 : 0;
    k.pointSprite = rs[D3DRS_POINTSPRITEENABLE] ? 1 : 0;
    // Point scaling is kept only for transformed vertices; pretransformed points keep their size.
    k.pointScale = (rs[D3DRS_POINTSCALEENABLE] && !k.pretransformed) ? 1 : 0;
  }
  k.flatShading = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? 1 : 0;
  k.specularAdd = rs[D3DRS_SPECULARENABLE] ? 1 : 0;

  // Texture stage 0. A stage whose first colour argument is a texture that is
  // not there is skipped, as Direct3D documents for texture blending.
  DWORD colorOp = ValidOp(ts[D3DTSS_COLOROP]);
  // Example: COLOROP MODULATE with COLORARG1 = TEXTURE and no texture bound makes the stage
  // DISABLE, and the alpha operation follows on the next line. SELECTARG2 is excepted because it
  // never reads arg1.
  if (colorOp != D3DTOP_DISABLE && colorOp != D3DTOP_SELECTARG2 && !in.textureBound &&
      (ts[D3DTSS_COLORARG1] & D3DTA_SELECTMASK) == D3DTA_TEXTURE)
    colorOp = D3DTOP_DISABLE;
  DWORD alphaOp = colorOp == D3DTOP_DISABLE ? D3DTOP_DISABLE : ValidOp(ts[D3DTSS_ALPHAOP]);
  unsigned cmask = TextureOpArgMask(colorOp);
  unsigned amask = TextureOpArgMask(alphaOp);
  // Arguments the operation does not read are zeroed. MODULATE (mask 6) keeps c1 and c2 but sets
  // c0 to 0, whatever COLORARG0 holds.
  DWORD c0 = (cmask & 1) ? ts[D3DTSS_COLORARG0] & kArgBits : 0;
  DWORD c1 = (cmask & 2) ? ts[D3DTSS_COLORARG1] & kArgBits : 0;
  DWORD c2 = (cmask & 4) ? ts[D3DTSS_COLORARG2] & kArgBits : 0;
  DWORD a0 = (amask & 1) ? ts[D3DTSS_ALPHAARG0] & kArgBits : 0;
  DWORD a1 = (amask & 2) ? ts[D3DTSS_ALPHAARG1] & kArgBits : 0;
  DWORD a2 = (amask & 4) ? ts[D3DTSS_ALPHAARG2] & kArgBits : 0;
  k.colorOp = colorOp;
  k.colorArg0 = c0;
  k.colorArg1 = c1;
  k.colorArg2 = c2;
  k.alphaOp = alphaOp;
  k.alphaArg0 = a0;
  k.alphaArg1 = a1;
  k.alphaArg2 = a2;
  // A bound texture counts as sampled only when the colour or alpha operation actually reads it.
  bool sampled = in.textureBound &&
                 (ReadsTexture(colorOp, cmask, c0, c1, c2) || ReadsTexture(alphaOp, amask, a0, a1, a2));
  k.textureSampled = sampled ? 1 : 0;
  if (sampled && !k.pretransformed && !(points && k.pointSprite)) {
    // The generation mode sits in the high 16 bits of TEXCOORDINDEX. Values above 3 do not fit the
    // 2-bit field and fall back to 0, which is pass-through coordinates.
    DWORD gen = (ts[D3DTSS_TEXCOORDINDEX] >> 16) & 0xFFFF;
    k.texCoordGen = gen <= 3 ? gen : 0;
  }

  // Lighting: only light 0 is emulated; its colours and geometry are uniforms.
  bool needsNormal = k.texCoordGen == 1 || k.texCoordGen == 3;
  // Lighting is never applied to pretransformed vertices. A light type outside the three cases
  // leaves light0 at 0, which is off.
  if (rs[D3DRS_LIGHTING] && !k.pretransformed) {
    k.lighting = 1;
    if (in.light0Enabled) {
      switch (in.light0Type) {
        case D3DLIGHT_POINT:
          k.light0 = static_cast<uint32_t>(LightKind::kPoint);
          break;
        case D3DLIGHT_SPOT:
          k.light0 = static_cast<uint32_t>(LightKind::kSpot);
          break;
        case D3DLIGHT_DIRECTIONAL:
          k.light0 = static_cast<uint32_t>(LightKind::kDirectional);
          break;
      }
    }
    // With COLORVERTEX off, every source is the material, whatever the *MATERIALSOURCE states say.
    bool colorVertex = rs[D3DRS_COLORVERTEX] != 0;
    auto source = [&](D3DRENDERSTATETYPE s) {
      return static_cast<uint32_t>(colorVertex ? MaterialSource(rs[s], in.fvf) : ColorSource::kMaterial);
    };
    k.diffuseSource = source(D3DRS_DIFFUSEMATERIALSOURCE);
    k.ambientSource = source(D3DRS_AMBIENTMATERIALSOURCE);
    k.emissiveSource = source(D3DRS_EMISSIVEMATERIALSOURCE);
    // Normals and specular lighting are needed only when light 0 is on; ambient and emissive need
    // neither.
    if (k.light0 != 0) {
      needsNormal = true;
      if (rs[D3DRS_SPECULARENABLE]) {
        k.specularLighting = 1;
        k.specularSource = source(D3DRS_SPECULARMATERIALSOURCE);
      }
    }
  }
  // NORMALIZENORMALS and LOCALVIEWER stay 0 unless something uses them, so changing them alone
  // reuses the same program.
  if (needsNormal) k.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] ? 1 : 0;
  if (k.specularLighting || k.texCoordGen == 3) k.localViewer = rs[D3DRS_LOCALVIEWER] ? 1 : 0;

  // Fog: table (per pixel) wins over vertex fog; with neither mode the factor
  // is the vertex's specular alpha, as for pretransformed vertices.
  if (rs[D3DRS_FOGENABLE]) {
    // A valid table mode is used even for pretransformed vertices. Range fog is recorded only for
    // vertex fog.
    if (IsFogMode(rs[D3DRS_FOGTABLEMODE])) {
      k.fogSource = static_cast<uint32_t>(FogSource::kTable);
      k.fogMode = rs[D3DRS_FOGTABLEMODE];
    } else if (!k.pretransformed && IsFogMode(rs[D3DRS_FOGVERTEXMODE])) {
      k.fogSource = static_cast<uint32_t>(FogSource::kVertex);
      k.fogMode = rs[D3DRS_FOGVERTEXMODE];
      k.rangeFog = rs[D3DRS_RANGEFOGENABLE] ? 1 : 0;
    } else {
      k.fogSource = static_cast<uint32_t>(FogSource::kSpecularAlpha);
    }
  }

  // Alpha functions NEVER to ALWAYS are 1 to 8, and subtracting 1 fits them into 3 bits: ALWAYS 8
  // becomes 7 and LESS 2 becomes 1. With the test off, or with an out-of-range function, the value
  // becomes ALWAYS, so all of those keys are equal.
  DWORD func = rs[D3DRS_ALPHAFUNC];
  if (!rs[D3DRS_ALPHATESTENABLE] || func < D3DCMP_NEVER || func > D3DCMP_ALWAYS) func = D3DCMP_ALWAYS;
  k.alphaFunc = func - 1;
  return k;
}

}  // namespace rv3::gfx::gl
