// The OpenGL device: Direct3D 8 state kept as Direct3D values and turned
// into GL state at draw time, only where dirty flags say it changed. All
// drawing goes into our own framebuffer whose GL row 0 is Direct3D's top
// row; Present flips it onto the window, scaled to fit with its shape kept.
#include "platform/gfx/gl/gl_device.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/gfx/d3d8_defaults.h"
#include "platform/gfx/gl/gl_present_area.h"
#include "platform/gfx/gl/gl_triangle_edges.h"

namespace rv3::gfx::gl {

// Defined with the sprite code; declared here so that CreateSprite can build the backend's sprite
// drawer around this device.
ID3DXSprite* CreateGlSprite(GlDevice* device);  // gl_sprite.cpp

namespace {

// Capability bits reported beside those in d3d8types.h.
constexpr DWORD kPMiscMaskZ = 0x2, kPMiscCullNone = 0x10, kPMiscCullCW = 0x20, kPMiscCullCCW = 0x40,
                kPMiscColorWriteEnable = 0x80;
constexpr DWORD kRasterZTest = 0x10;
constexpr DWORD kShadeColorGouraudRgb = 0x8, kShadeSpecularGouraudRgb = 0x200,
                kShadeAlphaGouraudBlend = 0x4000, kShadeFogGouraud = 0x80000;
constexpr DWORD kTexFilterMinPoint = 0x100, kTexFilterMinLinear = 0x200, kTexFilterMipPoint = 0x10000,
                kTexFilterMipLinear = 0x20000, kTexFilterMagPoint = 0x1000000,
                kTexFilterMagLinear = 0x2000000;
constexpr DWORD kTexAddressAll = 0x1F;
constexpr DWORD kVtxTexGen = 0x1, kVtxMaterialSource7 = 0x2, kVtxDirectionalLights = 0x8,
                kVtxPositionalLights = 0x10, kVtxLocalViewer = 0x20;
constexpr DWORD kDevHwTransformAndLight = 0x10000, kDevDrawPrimitives2 = 0x2000;
constexpr DWORD kFvfTexCoordCount = 1, kFvfPSize = 0x100000;
constexpr DWORD kTexOpAll = 0x03FFFFFF;

// Which draw-time work a render state changes.
enum StateUse : uint8_t { kKey = 1, kFixed = 2, kUniform = 4 };

// Built at compile time: each render state maps to the set of dirty flags SetRenderState raises
// for it. kKey states feed the shader key and may select another program, kFixed states are GL
// pipeline switches, and kUniform states are values copied into the uniform buffer. States in no
// list only update rs_.
constexpr std::array<uint8_t, D3DRS_COUNT> MakeStateUse() {
  std::array<uint8_t, D3DRS_COUNT> t{};
  for (auto s : {D3DRS_SHADEMODE, D3DRS_SPECULARENABLE, D3DRS_LIGHTING, D3DRS_COLORVERTEX, D3DRS_LOCALVIEWER,
                 D3DRS_NORMALIZENORMALS, D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_SPECULARMATERIALSOURCE,
                 D3DRS_AMBIENTMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE, D3DRS_FOGENABLE,
                 D3DRS_FOGTABLEMODE, D3DRS_FOGVERTEXMODE, D3DRS_RANGEFOGENABLE, D3DRS_ALPHATESTENABLE,
                 D3DRS_ALPHAFUNC, D3DRS_POINTSPRITEENABLE, D3DRS_POINTSCALEENABLE})
    t[s] |= kKey;
  for (auto s :
       {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ZFUNC, D3DRS_CULLMODE, D3DRS_FILLMODE,
        D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_BLENDOP, D3DRS_COLORWRITEENABLE})
    t[s] |= kFixed;
  for (auto s : {D3DRS_AMBIENT, D3DRS_FOGCOLOR, D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY,
                 D3DRS_POINTSIZE, D3DRS_POINTSIZE_MIN, D3DRS_POINTSIZE_MAX, D3DRS_POINTSCALE_A,
                 D3DRS_POINTSCALE_B, D3DRS_POINTSCALE_C, D3DRS_TEXTUREFACTOR, D3DRS_ALPHAREF})
    t[s] |= kUniform;
  return t;
}
constexpr auto kStateUse = MakeStateUse();

// Direct3D passes float render states such as FOGSTART or POINTSIZE as the bits of a float inside
// a DWORD; bit_cast reads those bits back unchanged, so 0x3F800000 gives 1.0f.
float AsFloat(DWORD v) { return std::bit_cast<float>(v); }

// D3DCOLOR holds A in the top byte, then R, G and B, while out is ordered R, G, B, A in 0..1. For
// example, 0x80FF0000 gives (1, 0, 0, 128/255 ≈ 0.502).
void ColorToFloats(D3DCOLOR c, float out[4]) {
  out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(c & 0xFF) / 255.0f;
  out[3] = static_cast<float>(c >> 24) / 255.0f;
}

void CopyColor(const D3DCOLORVALUE& c, float out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

D3DMATRIX Identity() {
  D3DMATRIX m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

// Row vectors, as in Direct3D: Multiply(world, view) applies world first, then view. r[i][j] is
// row i of a dotted with column j of b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// The row-vector matrix that carries normals as m carries positions: the
// inverse transpose of its upper 3x3, which is the cofactor matrix over the
// determinant.
void NormalMatrix(const D3DMATRIX& m, float out[16]) {
  const auto& a = m.m;
  float c[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cyclic indices give each cofactor its sign with no (-1)^(i+j) term.
      int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      c[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
    }
  // Expanding along row 0 with the cofactors gives the determinant.
  float det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
  std::fill(out, out + 16, 0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i * 4 + j] = det != 0.0f ? c[i][j] / det : a[i][j];
  out[15] = 1.0f;
}

// With w 1 the translation row m[3] is added, and with w 0 it is not, so positions move while
// directions only rotate; out[3] is set to 0 in both cases.
void TransformPoint(const D3DVECTOR& p, const D3DMATRIX& m, float w, float out[4]) {
  for (int j = 0; j < 3; ++j) out[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + w * m.m[3][j];
  out[3] = 0.0f;
}

// `source` tells which side the factor is for, because SRCALPHASAT and unknown values map
// differently on each side.
GLenum BlendFactor(DWORD f, bool source) {
  switch (f) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_ONE:
      return GL_ONE;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
    // The BOTH factors give only their source value here; ApplyFixedState sets the matching
    // destination factor.
    case D3DBLEND_BOTHSRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
    case D3DBLEND_BOTHINVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    // (f, f, f, 1) with f = min(As, 1 - Ad); our colour targets have no alpha
    // channel, so Ad is 1 and the colour factor is 0, on either side.
    case D3DBLEND_SRCALPHASAT:
      return source ? GL_SRC_ALPHA_SATURATE : GL_ZERO;
    default:
      return source ? GL_ONE : GL_ZERO;  // not a blend factor: the defaults
  }
}

// ADD and any unknown operation fall through to GL_FUNC_ADD.
GLenum BlendEquation(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT:
      return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
      return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
      return GL_MIN;
    case D3DBLENDOP_MAX:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

// D3DCMP_ALWAYS and unknown values both pass every fragment.
GLenum CompareFunc(DWORD f) {
  switch (f) {
    case D3DCMP_NEVER:
      return GL_NEVER;
    case D3DCMP_LESS:
      return GL_LESS;
    case D3DCMP_EQUAL:
      return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
      return GL_LEQUAL;
    case D3DCMP_GREATER:
      return GL_GREATER;
    case D3DCMP_NOTEQUAL:
      return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

GLenum AddressMode(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

// The default is reached only by D3DPT_TRIANGLEFAN, because DrawPrimitive rejects types outside
// POINTLIST..TRIANGLEFAN.
GLenum PrimitiveMode(D3DPRIMITIVETYPE t) {
  switch (t) {
    case D3DPT_POINTLIST:
      return GL_POINTS;
    case D3DPT_LINELIST:
      return GL_LINES;
    case D3DPT_LINESTRIP:
      return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST:
      return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP:
      return GL_TRIANGLE_STRIP;
    default:
      return GL_TRIANGLE_FAN;
  }
}

// How many whole primitives of a type fit in v vertices.
UINT PrimitivesIn(D3DPRIMITIVETYPE t, UINT v) {
  switch (t) {
    case D3DPT_POINTLIST:
      return v;
    case D3DPT_LINELIST:
      return v / 2;
    case D3DPT_LINESTRIP:
      // A line strip shares one vertex between neighbours, so 5 vertices hold 4 lines.
      return v >= 2 ? v - 1 : 0;
    case D3DPT_TRIANGLELIST:
      return v / 3;
    default:
      // Strips and fans share two vertices between neighbours, so 5 vertices hold 3 triangles.
      return v >= 3 ? v - 2 : 0;
  }
}

// ApplyStream feeds each attribute at these locations, either from the vertex buffer or as a
// constant value.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kDiffuse = 2,
  kSpecular = 3,
  kTexCoord = 4,
  kPointSize = 5
};

}  // namespace

// --- creation ---

GlDevice* GlDevice::Create(SharedContext context, const D3DPRESENT_PARAMETERS& params, DWORD) {
  // Even a failed device is a counted object, so it is released rather than deleted, and the
  // destructor frees what Init managed to make.
  auto* d = new GlDevice(std::move(context), params);
  if (!d->Init()) {
    d->Release();
    return nullptr;
  }
  return d;
}

GlDevice::GlDevice(SharedContext context, const D3DPRESENT_PARAMETERS& params)
    : context_(std::move(context)), params_(params) {}

GlDevice::~GlDevice() {
  render_target_.Reset();
  back_buffer_surface_.Reset();
  stream_.Reset();
  texture_.Reset();
  if (!context_->MakeCurrent()) {  // the window is gone; the context takes the objects with it
    shaders_.Abandon();
    return;
  }
  // GL ignores name 0 in its delete calls, so this also holds when Init stopped before creating
  // these objects.
  glDeleteFramebuffers(1, &target_fbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &uniform_buffer_);
  glDeleteSamplers(1, &sampler_);
  glDeleteBuffers(1, &edge_buffer_);
}

bool GlDevice::Init() {
  GlFormat gf;
  // Only X8R8G8B8 and R5G6B5 back buffers of nonzero size are accepted; anything else fails
  // creation.
  if (params_.BackBufferWidth == 0 || params_.BackBufferHeight == 0 ||
      (params_.BackBufferFormat != D3DFMT_X8R8G8B8 && params_.BackBufferFormat != D3DFMT_R5G6B5) ||
      !GlFormatOf(params_.BackBufferFormat, &gf))
    return false;
  if (!context_->MakeCurrent()) return false;
  // The back buffer is shared so that a back buffer reader can keep it alive beyond the device.
  auto bb = std::make_shared<GlBackBuffer>();
  bb->context = context_;
  bb->width = params_.BackBufferWidth;
  bb->height = params_.BackBufferHeight;
  bb->format = params_.BackBufferFormat;
  glGenTextures(1, &bb->colorTexture);
  // The texture is created on unit 1, and unit 0 is made active again afterwards, leaving unit 0's
  // binding untouched.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bb->colorTexture);
  // With max level 0 the single-level texture is complete for sampling and attachment without
  // mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gf.internalFormat), static_cast<GLsizei>(bb->width),
               static_cast<GLsizei>(bb->height), 0, gf.format, gf.type, nullptr);
  glActiveTexture(GL_TEXTURE0);
  // The 16-bit depth buffer is attached only while drawing to the back buffer with auto depth on
  // (see ApplyTarget).
  glGenRenderbuffers(1, &bb->depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, bb->depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, static_cast<GLsizei>(bb->width),
                        static_cast<GLsizei>(bb->height));
  // A framebuffer holding only the colour texture; it is the read side of Present's blit and of
  // back buffer readers.
  glGenFramebuffers(1, &bb->readFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, bb->readFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bb->colorTexture, 0);
  bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  back_buffer_ = bb;
  if (!complete) return false;

  glGenFramebuffers(1, &target_fbo_);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &uniform_buffer_);
  glBindBuffer(GL_UNIFORM_BUFFER, uniform_buffer_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FfpUniforms), nullptr, GL_DYNAMIC_DRAW);
  glGenSamplers(1, &sampler_);
  // If the query leaves range untouched, the maximum point size falls back to 1.
  GLfloat range[2] = {1, 1};
  glGetFloatv(GL_POINT_SIZE_RANGE, range);
  // This upper bound caps D3DRS_POINTSIZE_MAX in ApplyUniforms and is reported as MaxPointSize.
  max_point_size_ = range[1];

  // Attach hands the new surface's first reference to the device; copying into render_target_ then
  // adds a second one.
  back_buffer_surface_ = ComPtr<GlSurface>::Attach(new GlSurface(back_buffer_));
  render_target_ = back_buffer_surface_;
  // Auto depth is tied to the back buffer only; SetRenderTarget turns it off.
  depth_attached_ = params_.EnableAutoDepthStencil != 0;
  // The order matters. Defaults give the viewport that Clear uses, and InvalidateStateCache raises
  // target_dirty_, which ApplyTarget needs before it attaches the colour texture and depth buffer.
  SetDefaults();
  InvalidateStateCache();

  // Start from a defined picture: black, depth 1.
  ApplyTarget();
  Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  // Any GL error raised during set-up fails creation.
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::SetDefaults() {
  rs_ = DefaultRenderStates(params_.EnableAutoDepthStencil != 0);
  // Each stage's defaults depend on its index.
  for (DWORD s = 0; s < tss_.size(); ++s) tss_[s] = DefaultStageStates(s);
  world_ = view_ = projection_ = Identity();
  light0_ = {};
  // Light 0 starts as a white directional light pointing along +z.
  light0_.Type = D3DLIGHT_DIRECTIONAL;
  light0_.Diffuse = {1, 1, 1, 0};
  light0_.Direction = {0, 0, 1};
  // The viewport covers the whole back buffer with depth 0..1.
  viewport_ = {0, 0, back_buffer_->width, back_buffer_->height, 0.0f, 1.0f};
}

void GlDevice::InvalidateStateCache() {
  // A fresh GlStateCache describes the GL state that the calls below set, so later comparisons
  // against gl_ skip only calls that would change nothing.
  gl_ = GlStateCache{};
  // On failure, gl_.valid is not set here.
  if (!context_->MakeCurrent()) return;
  // State that never changes while the device draws, set again because
  // others may have changed it.
  glBindVertexArray(vao_);
  // ApplyUniforms uploads into uniform_buffer_, and the shaders read it at this binding point.
  glBindBufferBase(GL_UNIFORM_BUFFER, kFfpBlockBinding, uniform_buffer_);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, sampler_);
#if !RV3_GL_ES
  // ES takes flat colours from the last vertex, always sizes points from the
  // shader, and counts point coordinates from the top (the shader turns them).
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PROGRAM_POINT_SIZE);
  // Rows are stored top first, so Direct3D's top-left sprite corner is GL's lower left.
  glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
  glDisable(GL_MULTISAMPLE);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_PRIMITIVE_RESTART);
  glDisable(GL_DEPTH_CLAMP);
#endif
  glFrontFace(GL_CCW);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DITHER);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glUseProgram(0);
  // Put GL where the fresh cache believes it is.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Every dirty flag is raised, so the next draw rebuilds the target, fixed state, uniforms,
  // stream, sampler and program from rs_, tss_ and the transforms.
  target_dirty_ = fixed_dirty_ = uniforms_dirty_ = stream_dirty_ = sampler_dirty_ = key_dirty_ = true;
  gl_.valid = true;
}

// --- caps ---

HRESULT GlDevice::GetDeviceCaps(D3DCAPS8* caps) {
  // The context must be current for the texture size query below.
  if (!caps || !context_->MakeCurrent()) return D3DERR_INVALIDCALL;
  *caps = D3DCAPS8{};
  caps->DeviceType = D3DDEVTYPE_HAL;
  caps->Caps2 = D3DCAPS2_CANRENDERWINDOWED;
  caps->PresentationIntervals = 0x80000001u;  // immediate and one
  caps->DevCaps = kDevHwTransformAndLight | kDevDrawPrimitives2;
  caps->PrimitiveMiscCaps = D3DPMISCCAPS_BLENDOP | kPMiscMaskZ | kPMiscCullNone | kPMiscCullCW |
                            kPMiscCullCCW | kPMiscColorWriteEnable;
  caps->RasterCaps = D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE |
                     D3DPRASTERCAPS_ZFOG | kRasterZTest;
  caps->ZCmpCaps = 0xFF;
  caps->SrcBlendCaps = 0x1FFF;  // factors 1..13
  caps->DestBlendCaps = 0x1FFF;
  caps->AlphaCmpCaps = 0xFF;
  caps->ShadeCaps =
      kShadeColorGouraudRgb | kShadeSpecularGouraudRgb | kShadeAlphaGouraudBlend | kShadeFogGouraud;
  caps->TextureCaps = D3DPTEXTURECAPS_ALPHA | 0x4000 /* MIPMAP */;
  caps->TextureFilterCaps = kTexFilterMinPoint | kTexFilterMinLinear | kTexFilterMipPoint |
                            kTexFilterMipLinear | kTexFilterMagPoint | kTexFilterMagLinear;
  caps->TextureAddressCaps = kTexAddressAll;
  GLint maxTex = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  caps->MaxTextureWidth = caps->MaxTextureHeight = static_cast<DWORD>(maxTex);
  caps->FVFCaps = kFvfTexCoordCount | kFvfPSize;
  caps->TextureOpCaps = kTexOpAll;
  // One texture stage, one light and one stream match how SetTexture, SetLight and SetStreamSource
  // treat other indices.
  caps->MaxTextureBlendStages = 1;
  caps->MaxSimultaneousTextures = 1;
  caps->VertexProcessingCaps =
      kVtxTexGen | kVtxMaterialSource7 | kVtxDirectionalLights | kVtxPositionalLights | kVtxLocalViewer;
  caps->MaxActiveLights = 1;
  caps->MaxPointSize = max_point_size_;
  caps->MaxPrimitiveCount = 0xFFFFF;
  caps->MaxStreams = 1;
  return D3D_OK;
}

// --- frame ---

HRESULT GlDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
  if ((count > 0 && !rects) || !context_->MakeCurrent()) return D3DERR_INVALIDCALL;
  // As in Direct3D, asking to clear a depth buffer that is not bound fails the
  // whole call: the colour is not cleared either.
  if ((flags & D3DCLEAR_ZBUFFER) && !depth_attached_) return D3DERR_INVALIDCALL;
  // The state cache is set up first if it was never established, because the calls below update
  // it.
  if (!gl_.valid) InvalidateStateCache();
  // Clears go to the current render target, so its attachments must be in place first.
  ApplyTarget();
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    float c[4];
    ColorToFloats(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // Clears ignore COLORWRITEENABLE, so the mask is opened; the cache records it, and
    // fixed_dirty_ brings back the state's mask at the next draw.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.colorMask = 0xF;
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    // Out-of-range depth is clamped, so 1.5 clears to 1.
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    // The depth mask is opened for the same reason as the colour mask.
    glDepthMask(GL_TRUE);
    gl_.depthWrite = true;
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  fixed_dirty_ = true;  // masks changed
  if (mask == 0) return D3D_OK;
  // Clears stay inside the viewport, as Direct3D's do.
  int vx0 = static_cast<int>(viewport_.X), vy0 = static_cast<int>(viewport_.Y);
  int vx1 = vx0 + static_cast<int>(viewport_.Width), vy1 = vy0 + static_cast<int>(viewport_.Height);
  // Each rectangle is cut to the viewport and cleared through the scissor, and empty results are
  // skipped. With viewport 0,0,640,480, the rect (600,400)-(700,500) clears only 600..640 by
  // 400..480.
  auto clearRect = [&](int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, vx0);
    y0 = std::max(y0, vy0);
    x1 = std::min(x1, vx1);
    y1 = std::min(y1, vy1);
    if (x1 <= x0 || y1 <= y0) return;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(mask);
  };
  if (count == 0) {
    clearRect(vx0, vy0, vx1, vy1);
  } else {
    // x2 and y2 are exclusive edges, since width and height are taken as x2 - x1 and y2 - y1.
    for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  }
  gl_.viewport = {-1, -1, -1, -1};  // the scissor rectangle follows the viewport again at the next draw
  return D3D_OK;
}

HRESULT GlDevice::BeginScene() {
  // Only nesting is checked; DrawPrimitive does not look at in_scene_.
  if (in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = true;
  return D3D_OK;
}

HRESULT GlDevice::EndScene() {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = false;
  return D3D_OK;
}

HRESULT GlDevice::Present(const RECT*, const RECT*, HWND, const void*) {
  // The rectangles, window and dirty region are not used: the whole back buffer goes to the
  // context's window.
  if (!context_->MakeCurrent()) return D3DERR_INVALIDCALL;
  if (!gl_.valid) InvalidateStateCache();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(context_->window(), &dw, &dh);
  // A window with no drawable area presents nothing and does not swap.
  if (dw <= 0 || dh <= 0) return D3D_OK;
  GLint w = static_cast<GLint>(back_buffer_->width), h = static_cast<GLint>(back_buffer_->height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, back_buffer_->readFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // With scissor off, the last viewport cuts neither the bar clear nor the blit; it is turned back
  // on after the swap.
  glDisable(GL_SCISSOR_TEST);
  const PresentArea area = FitKeepingAspect(w, h, dw, dh);
  if (area.width != dw || area.height != dh) {  // black bars around the picture
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.colorMask = 0xF;
    fixed_dirty_ = true;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Our row 0 is the top row; the window's row 0 is its bottom row.
  glBlitFramebuffer(0, 0, w, h, area.x, area.y + area.height, area.x + area.width, area.y,
                    GL_COLOR_BUFFER_BIT, (area.width == w && area.height == h) ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(context_->window());
  // After the swap the device's assumptions are put back: scissor on, draw framebuffer 0 recorded
  // in the cache, and target_dirty_ raised so the next draw rebinds target_fbo_ and its
  // attachments.
  glEnable(GL_SCISSOR_TEST);
  gl_.drawFramebuffer = 0;
  target_dirty_ = true;
  return D3D_OK;
}

// --- state ---

HRESULT GlDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
  if (rs_[state] == value) return D3D_OK;
  rs_[state] = value;
  // Unchanged values returned early above, so only real changes raise flags, and only those this
  // state's table entry names.
  uint8_t use = kStateUse[state];
  if (use & kKey) key_dirty_ = true;
  if (use & kFixed) fixed_dirty_ = true;
  if (use & kUniform) uniforms_dirty_ = true;
  return D3D_OK;
}

HRESULT GlDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (state >= D3DRS_COUNT || !value) return D3DERR_INVALIDCALL;
  *value = rs_[state];
  return D3D_OK;
}

HRESULT GlDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= tss_.size() || type >= D3DTSS_COUNT) return D3DERR_INVALIDCALL;
  if (tss_[stage][type] == value) return D3D_OK;
  tss_[stage][type] = value;
  // States for other stages are stored and can be read back, but they never reach drawing.
  if (stage != 0) return D3D_OK;  // only stage 0 is emulated
  // Filtering and addressing only reprogram the sampler; every other stage-0 type may change the
  // generated program, so it marks the key dirty.
  switch (type) {
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
    case D3DTSS_ADDRESSW:
    case D3DTSS_BORDERCOLOR:
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
    case D3DTSS_MIPFILTER:
    case D3DTSS_MIPMAPLODBIAS:
    case D3DTSS_MAXMIPLEVEL:
    case D3DTSS_MAXANISOTROPY:
      sampler_dirty_ = true;
      break;
    default:
      key_dirty_ = true;
      break;
  }
  return D3D_OK;
}

HRESULT GlDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (stage >= tss_.size() || type >= D3DTSS_COUNT || !value) return D3DERR_INVALIDCALL;
  *value = tss_[stage][type];
  return D3D_OK;
}

HRESULT GlDevice::SetMaterial(const D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  material_ = *material;
  uniforms_dirty_ = true;
  return D3D_OK;
}

HRESULT GlDevice::SetLight(DWORD index, const D3DLIGHT8* light) {
  // Invalid lights fail for any index; valid ones with index 1 or more are accepted and dropped.
  if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
  if (index != 0) return D3D_OK;  // only light 0 is emulated
  // A different light type selects different lighting code, so the key is dirty; other fields only
  // reach uniforms.
  if (light->Type != light0_.Type) key_dirty_ = true;
  light0_ = *light;
  uniforms_dirty_ = true;
  return D3D_OK;
}

HRESULT GlDevice::LightEnable(DWORD index, BOOL enable) {
  if (index != 0) return D3D_OK;
  // The key changes only when the enabled state actually flips.
  if ((enable != 0) != light0_enabled_) key_dirty_ = true;
  light0_enabled_ = enable != 0;
  return D3D_OK;
}

HRESULT GlDevice::SetViewport(const D3DVIEWPORT8* vp) {
  if (!vp || vp->Width == 0 || vp->Height == 0) return D3DERR_INVALIDCALL;
  // The viewport must fit inside the current target: with a 256x256 target, X 200 with Width 100
  // fails.
  if (vp->X + vp->Width > TargetWidth() || vp->Y + vp->Height > TargetHeight()) return D3DERR_INVALIDCALL;
  viewport_ = *vp;
  // The viewport drives GL's viewport and scissor (fixed state) and the point-size and position
  // uniforms.
  fixed_dirty_ = uniforms_dirty_ = true;
  return D3D_OK;
}

HRESULT GlDevice::GetViewport(D3DVIEWPORT8* vp) {
  if (!vp) return D3DERR_INVALIDCALL;
  *vp = viewport_;
  return D3D_OK;
}

HRESULT GlDevice::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (type) {
    case D3DTS_WORLD:
      world_ = *matrix;
      break;
    case D3DTS_VIEW:
      view_ = *matrix;
      break;
    case D3DTS_PROJECTION:
      projection_ = *matrix;
      break;
    default:
      return D3D_OK;  // texture transforms are not used
  }
  uniforms_dirty_ = true;
  return D3D_OK;
}

HRESULT GlDevice::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (type) {
    case D3DTS_WORLD:
      *matrix = world_;
      break;
    case D3DTS_VIEW:
      *matrix = view_;
      break;
    case D3DTS_PROJECTION:
      *matrix = projection_;
      break;
    // Texture transforms and any other type read back as identity.
    default:
      *matrix = Identity();
      break;
  }
  return D3D_OK;
}

HRESULT GlDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  if (stream != 0) return D3DERR_INVALIDCALL;
  auto* vb = dynamic_cast<GlVertexBuffer*>(buffer);
  // Only this backend's buffers can be bound; null unbinds, and DrawPrimitive then refuses to
  // draw.
  if (buffer && !vb) return D3DERR_INVALIDCALL;
  // The caller keeps its own reference, and the device takes a separate one before Attach.
  if (vb) vb->AddRef();
  stream_ = ComPtr<GlVertexBuffer>::Attach(vb);
  stride_ = stride;
  stream_dirty_ = true;
  return D3D_OK;
}

HRESULT GlDevice::SetVertexShader(DWORD fvf) {
  if (fvf != fvf_) {
    fvf_ = fvf;
    // The FVF decides both the attribute layout (stream) and the shader's inputs (key).
    stream_dirty_ = key_dirty_ = true;
  }
  return D3D_OK;
}

HRESULT GlDevice::SetTexture(DWORD stage, IDirect3DTexture8* texture) {
  if (stage >= tss_.size()) return D3DERR_INVALIDCALL;
  auto* t = dynamic_cast<GlTexture*>(texture);
  if (texture && !t) return D3DERR_INVALIDCALL;
  if (stage != 0) return D3D_OK;
  if (t == texture_.Get()) return D3D_OK;
  // Switching between a texture and none changes the key, while swapping one texture for another
  // only rebinds in ApplySampler.
  if ((t != nullptr) != (texture_.Get() != nullptr)) key_dirty_ = true;
  if (t) t->AddRef();
  texture_ = ComPtr<GlTexture>::Attach(t);
  sampler_dirty_ = true;
  return D3D_OK;
}

// --- render targets ---

UINT GlDevice::TargetWidth() const { return render_target_->Width(); }
UINT GlDevice::TargetHeight() const { return render_target_->Height(); }

HRESULT GlDevice::GetRenderTarget(IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  // Each call hands out a new reference, which the caller must release.
  render_target_->AddRef();
  *surface = render_target_.Get();
  return D3D_OK;
}

HRESULT GlDevice::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) {
  auto* s = dynamic_cast<GlSurface*>(renderTarget);
  // There are no depth surfaces to pass: only "no depth buffer" can be asked for.
  if (!s || depthStencil) return D3DERR_INVALIDCALL;
  // Accepted targets are a level of a texture made with D3DUSAGE_RENDERTARGET or this device's own
  // back buffer surface.
  if (s->texture() && !s->texture()->is_render_target()) return D3DERR_INVALIDCALL;
  if (s->back_buffer() && s->back_buffer() != back_buffer_.get()) return D3DERR_INVALIDCALL;
  s->AddRef();
  render_target_ = ComPtr<GlSurface>::Attach(s);
  // Depth is dropped for every new target, the back buffer included, so a later Clear with
  // D3DCLEAR_ZBUFFER fails.
  depth_attached_ = false;
  // Setting a render target makes the viewport cover all of it.
  viewport_ = {0, 0, TargetWidth(), TargetHeight(), 0.0f, 1.0f};
  // The attachments, the GL viewport and the viewport-based uniforms all need rebuilding.
  target_dirty_ = fixed_dirty_ = uniforms_dirty_ = true;
  return D3D_OK;
}

HRESULT GlDevice::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
  if (!surface || index != 0) return D3DERR_INVALIDCALL;
  back_buffer_surface_->AddRef();
  *surface = back_buffer_surface_.Get();
  return D3D_OK;
}

// --- resources ---

HRESULT GlDevice::CreateVertexBuffer(UINT length, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer8** buffer) {
  // Usage, FVF and pool are not used; the buffer is sized by length alone.
  if (!buffer || length == 0 || !context_->MakeCurrent()) return D3DERR_INVALIDCALL;
  *buffer = new GlVertexBuffer(context_, length);
  return D3D_OK;
}

HRESULT GlDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  GLint maxTex = 0;
  if (!context_->MakeCurrent()) return D3DERR_INVALIDCALL;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  // Sizes over GL's limit fail before anything is made; *texture stays null on every failure.
  if (width > static_cast<UINT>(maxTex) || height > static_cast<UINT>(maxTex)) return D3DERR_INVALIDCALL;
  // Render targets must be drawable: the back buffer's format.
  if ((usage & D3DUSAGE_RENDERTARGET) && format != back_buffer_->format) return D3DERR_INVALIDCALL;
  GlTexture* t = GlTexture::Create(context_, width, height, levels, usage, format, pool);
  if (!t) return D3DERR_INVALIDCALL;
  *texture = t;
  return D3D_OK;
}

HRESULT GlDevice::CreateSprite(ID3DXSprite** sprite) {
  if (!sprite) return D3DERR_INVALIDCALL;
  *sprite = CreateGlSprite(this);
  return D3D_OK;
}

// --- drawing ---

void GlDevice::BindDrawFramebuffer(GLuint fbo) {
  // The bind is skipped when the cache shows the framebuffer is already bound.
  if (gl_.drawFramebuffer != fbo) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    gl_.drawFramebuffer = fbo;
  }
}

void GlDevice::ApplyTarget() {
  // Attachments change only when target_dirty_ is set; otherwise this only rebinds target_fbo_,
  // which Present and Clear's callers may have replaced.
  if (target_dirty_) {
    target_dirty_ = false;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_fbo_);
    gl_.drawFramebuffer = target_fbo_;
    // A texture target attaches its own name and level, while the back buffer surface attaches the
    // shared colour texture at level 0.
    GLuint color = render_target_->texture() ? render_target_->texture()->name() : back_buffer_->colorTexture;
    GLint level = render_target_->texture() ? static_cast<GLint>(render_target_->level()) : 0;
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, level);
    // Depth is attached only when drawing to the back buffer with auto depth; name 0 detaches it.
    bool depth = depth_attached_ && render_target_->back_buffer();
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              depth ? back_buffer_->depthBuffer : 0);
  }
  BindDrawFramebuffer(target_fbo_);
}

void GlDevice::ApplyFixedState() {
  if (!fixed_dirty_) return;
  fixed_dirty_ = false;

  bool depthTest = rs_[D3DRS_ZENABLE] != D3DZB_FALSE;  // w-buffering is drawn as z-buffering
  if (depthTest != gl_.depthTest) {
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    gl_.depthTest = depthTest;
  }
  GLenum depthFunc = CompareFunc(rs_[D3DRS_ZFUNC]);
  // The assignment inside the call updates the cache and passes the new value in one step.
  if (depthFunc != gl_.depthFunc) glDepthFunc(gl_.depthFunc = depthFunc);
  bool depthWrite = rs_[D3DRS_ZWRITEENABLE] != 0;
  if (depthWrite != gl_.depthWrite) {
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    gl_.depthWrite = depthWrite;
  }

  // Direct3D's clockwise is GL's counter-clockwise here: rows are flipped.
  DWORD cullMode = rs_[D3DRS_CULLMODE];
  bool cull = cullMode == D3DCULL_CW || cullMode == D3DCULL_CCW;
  if (cull != gl_.cull) {
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    gl_.cull = cull;
  }
  if (cull) {
    // With rows flipped, D3DCULL_CCW removes what GL sees as clockwise, which is the back faces
    // under glFrontFace(GL_CCW); D3DCULL_CW removes GL's front faces.
    GLenum face = cullMode == D3DCULL_CCW ? GL_BACK : GL_FRONT;
    if (face != gl_.cullFace) glCullFace(gl_.cullFace = face);
  }
  GLenum polygon = rs_[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                   : rs_[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                              : GL_FILL;
#if RV3_GL_ES
  gl_.polygonMode = polygon;  // ES has no fill modes: DrawPrimitive draws edges or points
#else
  if (polygon != gl_.polygonMode) glPolygonMode(GL_FRONT_AND_BACK, gl_.polygonMode = polygon);
#endif

  bool blend = rs_[D3DRS_ALPHABLENDENABLE] != 0;
  if (blend != gl_.blend) {
    blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    gl_.blend = blend;
  }
  if (blend) {
    GLenum src = BlendFactor(rs_[D3DRS_SRCBLEND], true);
    GLenum dst = BlendFactor(rs_[D3DRS_DESTBLEND], false);
    // The "both" factors set the destination factor too.
    if (rs_[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) dst = GL_ONE_MINUS_SRC_ALPHA;
    if (rs_[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) dst = GL_SRC_ALPHA;
    // The cache records both factors so that an unchanged pair costs no call.
    if (src != gl_.blendSrc || dst != gl_.blendDst) {
      glBlendFunc(src, dst);
      gl_.blendSrc = src;
      gl_.blendDst = dst;
    }
    GLenum eq = BlendEquation(rs_[D3DRS_BLENDOP]);
    if (eq != gl_.blendEquation) glBlendEquation(gl_.blendEquation = eq);
  }
  // Bits are red 1, green 2, blue 4 and alpha 8, so 0x7 writes colour but not alpha.
  uint32_t mask = rs_[D3DRS_COLORWRITEENABLE] & 0xF;
  if (mask != gl_.colorMask) {
    glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
    gl_.colorMask = mask;
  }

  // Direct3D's viewport origin is its top-left, and GL row 0 is the top row here, so X and Y pass
  // through unchanged.
  std::array<GLint, 4> vp{static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
                          static_cast<GLint>(viewport_.Width), static_cast<GLint>(viewport_.Height)};
  if (vp != gl_.viewport) {
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glScissor(vp[0], vp[1], vp[2], vp[3]);  // Direct3D clips every primitive to the viewport
    gl_.viewport = vp;
  }
  // Depth range follows the viewport's MinZ and MaxZ.
  if (viewport_.MinZ != gl_.depthNear || viewport_.MaxZ != gl_.depthFar) {
    glDepthRange(viewport_.MinZ, viewport_.MaxZ);
    gl_.depthNear = viewport_.MinZ;
    gl_.depthFar = viewport_.MaxZ;
  }
}

void GlDevice::ApplyUniforms() {
  if (!uniforms_dirty_) return;
  uniforms_dirty_ = false;
  FfpUniforms& u = uniforms_;
  // World and view are combined once per upload, and projection is kept separate.
  D3DMATRIX wv = Multiply(world_, view_);
  std::memcpy(u.worldView, wv.m, sizeof u.worldView);
  std::memcpy(u.projection, projection_.m, sizeof u.projection);
  NormalMatrix(wv, u.normalMatrix);
  CopyColor(material_.Diffuse, u.matDiffuse);
  CopyColor(material_.Ambient, u.matAmbient);
  CopyColor(material_.Specular, u.matSpecular);
  CopyColor(material_.Emissive, u.matEmissive);
  ColorToFloats(rs_[D3DRS_AMBIENT], u.globalAmbient);
  CopyColor(light0_.Diffuse, u.lightDiffuse);
  CopyColor(light0_.Specular, u.lightSpecular);
  CopyColor(light0_.Ambient, u.lightAmbient);
  // Lights are given in world space and follow the view at draw time.
  TransformPoint(light0_.Position, view_, 1.0f, u.lightPosition);
  float dir[4];
  TransformPoint(light0_.Direction, view_, 0.0f, dir);
  float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
  // The stored vector is negated and normalised, pointing from a surface toward the light; a zero
  // direction gives 0.
  for (int i = 0; i < 3; ++i) u.lightDirection[i] = len > 0 ? -dir[i] / len : 0.0f;
  u.lightDirection[3] = 0;
  u.lightAttenuation[0] = light0_.Attenuation0;
  u.lightAttenuation[1] = light0_.Attenuation1;
  u.lightAttenuation[2] = light0_.Attenuation2;
  // Range rides in the fourth slot of the attenuation vector.
  u.lightAttenuation[3] = light0_.Range;
  // Theta and Phi are full cone angles in radians, and the shader gets cosines of half of each:
  // Phi π/2 gives cos(π/4) ≈ 0.707.
  u.lightSpot[0] = std::cos(light0_.Theta / 2);
  u.lightSpot[1] = std::cos(light0_.Phi / 2);
  u.lightSpot[2] = light0_.Falloff;
  // Material power shares the spot vector's fourth slot.
  u.lightSpot[3] = material_.Power;
  ColorToFloats(rs_[D3DRS_FOGCOLOR], u.fogColor);
  u.fogParams[0] = AsFloat(rs_[D3DRS_FOGSTART]);
  u.fogParams[1] = AsFloat(rs_[D3DRS_FOGEND]);
  u.fogParams[2] = AsFloat(rs_[D3DRS_FOGDENSITY]);
  // Table fog measures eye depth (w) under a perspective projection, z otherwise.
  u.fogParams[3] = projection_.m[2][3] != 0.0f ? 1.0f : 0.0f;
  u.pointParams[0] = AsFloat(rs_[D3DRS_POINTSIZE]);
  u.pointParams[1] = AsFloat(rs_[D3DRS_POINTSIZE_MIN]);
  // POINTSIZE_MAX is capped at the GL maximum found at Init.
  u.pointParams[2] = std::min(AsFloat(rs_[D3DRS_POINTSIZE_MAX]), max_point_size_);
  // Direct3D scales points in units of the viewport height.
  u.pointParams[3] = static_cast<float>(viewport_.Height);
  u.pointScale[0] = AsFloat(rs_[D3DRS_POINTSCALE_A]);
  u.pointScale[1] = AsFloat(rs_[D3DRS_POINTSCALE_B]);
  u.pointScale[2] = AsFloat(rs_[D3DRS_POINTSCALE_C]);
  u.pointScale[3] = 0;
  ColorToFloats(rs_[D3DRS_TEXTUREFACTOR], u.textureFactor);
  // Only ALPHAREF's low byte is used, kept on the 0..255 scale.
  u.alphaRef[0] = static_cast<float>(rs_[D3DRS_ALPHAREF] & 0xFF);
  u.viewport[0] = static_cast<float>(viewport_.X);
  u.viewport[1] = static_cast<float>(viewport_.Y);
  // Reciprocals of the viewport size let the shader multiply instead of divide.
  u.viewport[2] = 1.0f / static_cast<float>(viewport_.Width);
  u.viewport[3] = 1.0f / static_cast<float>(viewport_.Height);
  glBindBuffer(GL_UNIFORM_BUFFER, uniform_buffer_);
  // The whole block is uploaded whenever any uniform is dirty.
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof u, &u);
}

void GlDevice::ApplyStream() {
  if (!stream_dirty_) return;
  stream_dirty_ = false;
  // stream_ is set here, because DrawPrimitive refuses to draw without one before calling this.
  glBindBuffer(GL_ARRAY_BUFFER, stream_->name());
  GLsizei stride = static_cast<GLsizei>(stride_);
  size_t offset = 0;
  // Attributes follow FVF order, each at the running offset: XYZ|NORMAL|DIFFUSE|TEX1 puts the
  // normal at 12, diffuse at 24 and the texcoord at 28, making a 36-byte vertex.
  auto attrib = [&](GLuint loc, GLint size, GLenum type, GLboolean norm, size_t bytes) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, type, norm, stride, reinterpret_cast<const void*>(offset));
    offset += bytes;
  };
  // An attribute the FVF lacks is disabled and given a fixed value that the shader reads instead.
  auto constant = [](GLuint loc, float x, float y, float z, float w) {
    glDisableVertexAttribArray(loc);
    glVertexAttrib4f(loc, x, y, z, w);
  };
  // Pre-transformed positions carry x, y, z and rhw.
  if (fvf_ & D3DFVF_XYZRHW)
    attrib(kPosition, 4, GL_FLOAT, GL_FALSE, 16);
  else
    attrib(kPosition, 3, GL_FLOAT, GL_FALSE, 12);
  if (fvf_ & D3DFVF_NORMAL)
    attrib(kNormal, 3, GL_FLOAT, GL_FALSE, 12);
  else
    constant(kNormal, 0, 0, 0, 0);
  // Point size comes before the colours in the vertex layout; without it each point is size 1.
  if (fvf_ & D3DFVF_PSIZE)
    attrib(kPointSize, 1, GL_FLOAT, GL_FALSE, 4);
  else
    constant(kPointSize, 1, 0, 0, 0);
  // D3DCOLOR is stored B, G, R, A: GL's BGRA size reads it in that order;
  // ES has no such size, and its shader puts the bytes in order.
  constexpr GLint kColorSize = kGlEs ? 4 : GL_BGRA;
  if (fvf_ & D3DFVF_DIFFUSE)
    attrib(kDiffuse, kColorSize, GL_UNSIGNED_BYTE, GL_TRUE, 4);
  else
    constant(kDiffuse, 1, 1, 1, 1);
  // A vertex without specular adds black, and its fog factor (the specular
  // alpha, where fog comes from there) leaves it unfogged.
  if (fvf_ & D3DFVF_SPECULAR)
    attrib(kSpecular, kColorSize, GL_UNSIGNED_BYTE, GL_TRUE, 4);
  else
    constant(kSpecular, 0, 0, 0, 1);
  // Bits 8..11 hold the count of texture coordinate sets (TEX1 is 0x100); only the first set, two
  // floats, is read.
  if ((fvf_ >> 8) & 0xF)
    attrib(kTexCoord, 2, GL_FLOAT, GL_FALSE, 8);
  else
    constant(kTexCoord, 0, 0, 0, 0);
}

void GlDevice::ApplySampler() {
  if (!sampler_dirty_) return;
  sampler_dirty_ = false;
  // Binding goes to unit 0, whose sampler object overrides the texture's own parameters.
  GLuint name = texture_ ? texture_->name() : 0;
  if (name != gl_.texture) {
    glBindTexture(GL_TEXTURE_2D, name);
    gl_.texture = name;
  }
  const auto& t = tss_[0];
  // LINEAR and anything above it, ANISOTROPIC included, filter linearly.
  bool magLinear = t[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR;
  bool minLinear = t[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;  // NONE is taken as POINT
  GLenum minFilter;
  // Mip filter NONE and unknown values sample without mipmaps.
  switch (t[D3DTSS_MIPFILTER]) {
    case D3DTEXF_POINT:
      minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      break;
    case D3DTEXF_LINEAR:
    case D3DTEXF_ANISOTROPIC:
      minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      break;
    default:
      minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
      break;
  }
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressMode(t[D3DTSS_ADDRESSU])));
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressMode(t[D3DTSS_ADDRESSV])));
  // MAXMIPLEVEL names the most detailed level used, which GL expresses as the minimum LOD: 2 skips
  // levels 0 and 1.
  glSamplerParameterf(sampler_, GL_TEXTURE_MIN_LOD, static_cast<float>(t[D3DTSS_MAXMIPLEVEL]));
#if !RV3_GL_ES  // ES has neither a border colour nor a level-of-detail bias
  float border[4];
  ColorToFloats(t[D3DTSS_BORDERCOLOR], border);
  glSamplerParameterfv(sampler_, GL_TEXTURE_BORDER_COLOR, border);
  glSamplerParameterf(sampler_, GL_TEXTURE_LOD_BIAS, AsFloat(t[D3DTSS_MIPMAPLODBIAS]));
#endif
}

bool GlDevice::ApplyProgram(D3DPRIMITIVETYPE type) {
  bool points = type == D3DPT_POINTLIST;
  // The key is rebuilt when a key state changed, when drawing switches between points and other
  // primitives, or when no program exists yet; lines and triangles do not force a rebuild between
  // them.
  if (key_dirty_ || points != (key_primitive_ == D3DPT_POINTLIST) || program_ == 0) {
    key_dirty_ = false;
    key_primitive_ = type;
    FfpInputs in;
    in.renderStates = rs_.data();
    in.stage0 = tss_[0].data();
    in.fvf = fvf_;
    in.primitive = type;
    in.textureBound = texture_.Get() != nullptr;
    in.light0Enabled = light0_enabled_;
    in.light0Type = light0_.Type;
    FfpKey key = BuildFfpKey(in);
    // A rebuilt key may equal the old one (a state set and then set back), and the program then
    // stays.
    if (!(key == key_) || program_ == 0) {
      key_ = key;
      program_ = shaders_.Program(key);
      gl_.program = ~0u;  // a fresh build may have changed the bound program
    }
  }
  if (program_ != gl_.program) {
    glUseProgram(program_);
    gl_.program = program_;
  }
  // Zero means no program could be had for the key, and DrawPrimitive then fails with E_FAIL.
  return program_ != 0;
}

HRESULT GlDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return D3DERR_INVALIDCALL;
  if (!stream_ || stride_ == 0) return D3DERR_INVALIDCALL;
  // For example, 1000 bytes at stride 24 hold 41 whole vertices.
  UINT available = stream_->length() / stride_;
  if (startVertex >= available) return D3DERR_INVALIDCALL;
  // Only whole primitives that lie inside the buffer are drawn.
  UINT count = std::min(primitiveCount, PrimitivesIn(type, available - startVertex));
  // Asking for zero primitives succeeds without drawing; a request that leaves no whole primitive
  // fails.
  if (count == 0) return primitiveCount == 0 ? D3D_OK : D3DERR_INVALIDCALL;
  if (!context_->MakeCurrent()) return D3DERR_INVALIDCALL;
  if (!gl_.valid) InvalidateStateCache();
  // Each step does nothing while its flag is clear; the program comes last, once the key's inputs
  // are current.
  ApplyTarget();
  ApplyFixedState();
  ApplyUniforms();
  ApplyStream();
  ApplySampler();
  if (!ApplyProgram(type)) return E_FAIL;
  // Types from TRIANGLELIST on are the list, strip and fan.
  const bool triangles = type >= D3DPT_TRIANGLELIST;
  if (kGlEs && triangles && gl_.polygonMode == GL_LINE) {
    DrawTriangleEdges(type, startVertex, count);
  } else {
    // ES has no point fill mode either: the triangles' vertices as points.
    GLenum mode = kGlEs && triangles && gl_.polygonMode == GL_POINT ? GL_POINTS : PrimitiveMode(type);
    glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(VerticesFor(type, count)));
  }
  return D3D_OK;
}

// A wireframe where the GL has no polygon fill modes: every triangle's edges
// as lines, through an index buffer kept for the next one.
void GlDevice::DrawTriangleEdges(D3DPRIMITIVETYPE type, UINT startVertex, UINT triangles) {
  // TriangleEdges gives pairs of vertex indices; the index buffer is made on first use and
  // refilled on each call.
  std::vector<uint32_t> edges = TriangleEdges(type, startVertex, triangles);
  if (edge_buffer_ == 0) glGenBuffers(1, &edge_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edge_buffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(edges.size() * sizeof(uint32_t)),
               edges.data(), GL_STREAM_DRAW);
  glDrawElements(GL_LINES, static_cast<GLsizei>(edges.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace rv3::gfx::gl
