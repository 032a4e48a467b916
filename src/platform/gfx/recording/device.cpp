// The recording device: logs every call, tracks state from Direct3D 8's
// defaults, keeps the back buffer's bytes (Clear fills them) and makes the
// resources of objects.cpp. Nothing is rasterised.
#include <algorithm>
#include <cstring>

#include "platform/gfx/d3d8_defaults.h"
#include "platform/gfx/recording/objects.h"

namespace rv3::gfx::recording {
namespace {

// The matrix returned for every transform type that was never set.
D3DMATRIX Identity() {
  D3DMATRIX m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

// The states a new Direct3D 8 device starts with.
void SetDefaults(DeviceState& s, bool autoDepth) {
  s.renderStates = DefaultRenderStates(autoDepth);
  for (UINT i = 0; i < DeviceState::kStages; ++i) s.stageStates[i] = DefaultStageStates(i);
}

// Appends r, g, b, a in that order, so each colour takes four log values.
void PushColor(std::vector<double>& a, const D3DCOLORVALUE& c) { a.insert(a.end(), {c.r, c.g, c.b, c.a}); }

}  // namespace

// The back buffer starts as Pitch times height zero bytes and is also the first render target. The
// viewport covers it fully, and depthStencil follows EnableAutoDepthStencil.
RecordingDevice::RecordingDevice(std::shared_ptr<Recorder> recorder, const D3DCAPS8& caps,
                                 const D3DPRESENT_PARAMETERS& params, DWORD behaviorFlags, HWND focusWindow)
    : rec_(std::move(recorder)), caps_(caps), params_(params), behavior_(behaviorFlags), focus_(focusWindow) {
  id_ = rec_->Register(static_cast<IDirect3DDevice8*>(this));
  rec_->SetDevice(this);
  auto store = std::make_shared<PixelStore>();
  store->width = params.BackBufferWidth;
  store->height = params.BackBufferHeight;
  store->format = params.BackBufferFormat;
  store->usage = D3DUSAGE_RENDERTARGET;
  store->lockable = (params.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
  store->bytes.assign(static_cast<size_t>(store->Pitch()) * store->height, 0);
  backBuffer_ = ComPtr<IDirect3DSurface8>::Attach(new RecordingSurface(rec_, std::move(store)));
  renderTarget_ = backBuffer_;
  SetDefaults(state_, params.EnableAutoDepthStencil != 0);
  state_.viewport = {0, 0, params.BackBufferWidth, params.BackBufferHeight, 0.0f, 1.0f};
  state_.renderTarget = rec_->IdOf(renderTarget_.Get());
  state_.depthStencil = params.EnableAutoDepthStencil != 0;
}

// The held references are dropped before Unregister. The recorder's device is cleared only if it
// still points at this device.
RecordingDevice::~RecordingDevice() {
  rec_->Log("Destroy", id_, {});
  for (auto& t : textures_) t.Reset();
  stream_.Reset();
  renderTarget_.Reset();
  backBuffer_.Reset();
  if (rec_->Device() == this) rec_->SetDevice(nullptr);
  rec_->Unregister(static_cast<IDirect3DDevice8*>(this), id_);
}

IDirect3DSurface8* RecordingDevice::BackBuffer() const { return backBuffer_.Get(); }

// A transform type that was never set reads back as the identity matrix.
D3DMATRIX RecordingDevice::Transform(D3DTRANSFORMSTATETYPE type) const {
  auto it = state_.transforms.find(type);
  return it == state_.transforms.end() ? Identity() : it->second;
}

// In every method, an injected result returns before any check or state change.
HRESULT RecordingDevice::GetDeviceCaps(D3DCAPS8* caps) {
  CallScope call(*rec_, "GetDeviceCaps", id_, {});
  if (call.Injected()) return call.Result();
  if (!caps) return call.Done(D3DERR_INVALIDCALL);
  *caps = caps_;
  return call.Done(D3D_OK);
}

// The log holds count, flags, colour, z and stencil, then four values per rectangle. For example,
// 2 rectangles give 5 + 8 = 13 values.
HRESULT RecordingDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                               DWORD stencil) {
  std::vector<double> args{double(count), double(flags), double(color), z, double(stencil)};
  if (rects)
    for (DWORD i = 0; i < count; ++i)
      args.insert(args.end(),
                  {double(rects[i].x1), double(rects[i].y1), double(rects[i].x2), double(rects[i].y2)});
  CallScope call(*rec_, "Clear", id_, std::move(args));
  if (call.Injected()) return call.Result();
  // Stencil clears always fail. A Z clear fails unless a depth buffer is bound, and it stores
  // nothing when it succeeds.
  if ((count > 0 && !rects) || flags == 0) return call.Done(D3DERR_INVALIDCALL);
  // The depth format has no stencil bits; a depth clear needs a bound depth buffer.
  if ((flags & D3DCLEAR_STENCIL) || ((flags & D3DCLEAR_ZBUFFER) && !state_.depthStencil))
    return call.Done(D3DERR_INVALIDCALL);
  // Only the colour bytes of the current render target change, and always inside the viewport.
  if (flags & D3DCLEAR_TARGET) {
    const D3DVIEWPORT8& v = state_.viewport;
    RECT view{static_cast<int32_t>(v.X), static_cast<int32_t>(v.Y), static_cast<int32_t>(v.X + v.Width),
              static_cast<int32_t>(v.Y + v.Height)};
    PixelStore& target = static_cast<RecordingSurface*>(renderTarget_.Get())->Store();
    if (count == 0) {
      target.Fill(view, color);
    } else {
      for (DWORD i = 0; i < count; ++i) {
        // Each rectangle is cut to the viewport. For example, viewport (0,0,640,480) and rectangle
        // (-10,20,100,500) give (0,20,100,480).
        RECT r{std::max(view.left, rects[i].x1), std::max(view.top, rects[i].y1),
               std::min(view.right, rects[i].x2), std::min(view.bottom, rects[i].y2)};
        target.Fill(r, color);
      }
    }
  }
  return call.Done(D3D_OK);
}

// inScene enforces the pairing: a nested BeginScene or an unmatched EndScene fails.
HRESULT RecordingDevice::BeginScene() {
  CallScope call(*rec_, "BeginScene", id_, {});
  if (call.Injected()) return call.Result();
  if (state_.inScene) return call.Done(D3DERR_INVALIDCALL);
  state_.inScene = true;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::EndScene() {
  CallScope call(*rec_, "EndScene", id_, {});
  if (call.Injected()) return call.Result();
  if (!state_.inScene) return call.Done(D3DERR_INVALIDCALL);
  state_.inScene = false;
  return call.Done(D3D_OK);
}

// Present only counts frames; it neither checks inScene nor changes the back buffer.
HRESULT RecordingDevice::Present(const RECT* src, const RECT* dest, HWND destWindow, const void*) {
  std::vector<double> args;
  PushRect(args, src);
  PushRect(args, dest);
  args.push_back(destWindow ? 1 : 0);
  CallScope call(*rec_, "Present", id_, std::move(args));
  if (call.Injected()) return call.Result();
  ++state_.presents;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  CallScope call(*rec_, "SetRenderState", id_, {double(state), double(value)});
  if (call.Injected()) return call.Result();
  // Rejecting 0 and anything at or above D3DRS_COUNT keeps the index inside renderStates.
  if (state == 0 || state >= D3DRS_COUNT) return call.Done(D3DERR_INVALIDCALL);
  state_.renderStates[state] = value;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  CallScope call(*rec_, "GetRenderState", id_, {double(state)});
  if (call.Injected()) return call.Result();
  if (state == 0 || state >= D3DRS_COUNT || !value) return call.Done(D3DERR_INVALIDCALL);
  *value = state_.renderStates[state];
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  CallScope call(*rec_, "SetTextureStageState", id_, {double(stage), double(type), double(value)});
  if (call.Injected()) return call.Result();
  // Stage and type are checked in the same way as the render-state index.
  if (stage >= DeviceState::kStages || type == 0 || type >= D3DTSS_COUNT)
    return call.Done(D3DERR_INVALIDCALL);
  state_.stageStates[stage][type] = value;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  CallScope call(*rec_, "GetTextureStageState", id_, {double(stage), double(type)});
  if (call.Injected()) return call.Result();
  if (stage >= DeviceState::kStages || type == 0 || type >= D3DTSS_COUNT || !value)
    return call.Done(D3DERR_INVALIDCALL);
  *value = state_.stageStates[stage][type];
  return call.Done(D3D_OK);
}

// A null material is still logged, with no values, before it is rejected.
HRESULT RecordingDevice::SetMaterial(const D3DMATERIAL8* m) {
  std::vector<double> args;
  if (m) {
    PushColor(args, m->Diffuse);
    PushColor(args, m->Ambient);
    PushColor(args, m->Specular);
    PushColor(args, m->Emissive);
    args.push_back(m->Power);
  }
  CallScope call(*rec_, "SetMaterial", id_, std::move(args));
  if (call.Injected()) return call.Result();
  if (!m) return call.Done(D3DERR_INVALIDCALL);
  state_.material = *m;
  return call.Done(D3D_OK);
}

// The log holds the index, type, three colours, position, direction and then the range and cone
// values, 26 numbers in all.
HRESULT RecordingDevice::SetLight(DWORD index, const D3DLIGHT8* l) {
  std::vector<double> args{double(index)};
  if (l) {
    args.push_back(l->Type);
    PushColor(args, l->Diffuse);
    PushColor(args, l->Specular);
    PushColor(args, l->Ambient);
    args.insert(args.end(),
                {l->Position.x, l->Position.y, l->Position.z, l->Direction.x, l->Direction.y, l->Direction.z,
                 l->Range, l->Falloff, l->Attenuation0, l->Attenuation1, l->Attenuation2, l->Theta, l->Phi});
  }
  CallScope call(*rec_, "SetLight", id_, std::move(args));
  if (call.Injected()) return call.Result();
  if (!l) return call.Done(D3DERR_INVALIDCALL);
  state_.lights[index] = *l;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::LightEnable(DWORD index, BOOL enable) {
  CallScope call(*rec_, "LightEnable", id_, {double(index), double(enable)});
  if (call.Injected()) return call.Result();
  // Any nonzero BOOL counts as enabled.
  state_.lightEnabled[index] = enable != 0;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::SetViewport(const D3DVIEWPORT8* v) {
  std::vector<double> args;
  if (v) args = {double(v->X), double(v->Y), double(v->Width), double(v->Height), v->MinZ, v->MaxZ};
  CallScope call(*rec_, "SetViewport", id_, std::move(args));
  if (call.Injected()) return call.Result();
  if (!v) return call.Done(D3DERR_INVALIDCALL);
  // The viewport must lie inside the render target.
  const PixelStore& target = static_cast<RecordingSurface*>(renderTarget_.Get())->Store();
  // The sums are widened to 64 bits so that X + Width cannot wrap. In 32 bits, X 0xFFFFFFF0 with
  // Width 0x20 would wrap to 0x10 and pass. Depth values must satisfy 0 <= MinZ <= MaxZ <= 1.
  if (uint64_t{v->X} + v->Width > target.width || uint64_t{v->Y} + v->Height > target.height ||
      v->MinZ < 0.0f || v->MaxZ > 1.0f || v->MinZ > v->MaxZ)
    return call.Done(D3DERR_INVALIDCALL);
  state_.viewport = *v;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::GetViewport(D3DVIEWPORT8* v) {
  CallScope call(*rec_, "GetViewport", id_, {});
  if (call.Injected()) return call.Result();
  if (!v) return call.Done(D3DERR_INVALIDCALL);
  *v = state_.viewport;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* m) {
  std::vector<double> args{double(type)};
  if (m)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) args.push_back(m->m[r][c]);
  CallScope call(*rec_, "SetTransform", id_, std::move(args));
  if (call.Injected()) return call.Result();
  if (!m) return call.Done(D3DERR_INVALIDCALL);
  state_.transforms[type] = *m;
  return call.Done(D3D_OK);
}

// Unset types come back as the identity, through Transform.
HRESULT RecordingDevice::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* m) {
  CallScope call(*rec_, "GetTransform", id_, {double(type)});
  if (call.Injected()) return call.Result();
  if (!m) return call.Done(D3DERR_INVALIDCALL);
  *m = Transform(type);
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  // The id is taken before logging, so even a rejected call names its buffer.
  uint64_t bufferId = rec_->IdOf(buffer);
  CallScope call(*rec_, "SetStreamSource", id_, {double(stream), double(bufferId), double(stride)});
  if (call.Injected()) return call.Result();
  // Only stream 0 and buffers made by this backend are accepted. A null buffer unbinds the stream.
  if (stream != 0 || (buffer && !dynamic_cast<RecordingVertexBuffer*>(buffer)))
    return call.Done(D3DERR_INVALIDCALL);
  // The AddRef before Attach gives stream_ its own reference.
  if (buffer) buffer->AddRef();
  stream_ = ComPtr<IDirect3DVertexBuffer8>::Attach(buffer);
  state_.streamSource = bufferId;
  state_.streamStride = stride;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::SetVertexShader(DWORD fvf) {
  CallScope call(*rec_, "SetVertexShader", id_, {double(fvf)});
  if (call.Injected()) return call.Result();
  state_.fvf = fvf;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  CallScope call(*rec_, "DrawPrimitive", id_, {double(type), double(startVertex), double(primitiveCount)});
  if (call.Injected()) return call.Result();
  uint64_t vertices = VerticesFor(type, primitiveCount);
  // An unbound stream, a zero stride or a vertex count of 0 rejects the draw.
  if (!stream_ || state_.streamStride == 0 || vertices == 0) return call.Done(D3DERR_INVALIDCALL);
  auto* vb = static_cast<RecordingVertexBuffer*>(stream_.Get());
  // The draw must fit in the bound buffer. With stride 28, start vertex 4 and 6 vertices, the
  // buffer needs (4+6)*28 = 280 bytes. Nothing is rasterised on success.
  if ((startVertex + vertices) * state_.streamStride > vb->Bytes().size())
    return call.Done(D3DERR_INVALIDCALL);
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::SetTexture(DWORD stage, IDirect3DTexture8* texture) {
  uint64_t textureId = rec_->IdOf(texture);
  CallScope call(*rec_, "SetTexture", id_, {double(stage), double(textureId)});
  if (call.Injected()) return call.Result();
  // Only stages below kStages and textures from this backend are accepted; a null texture unbinds
  // the stage.
  if (stage >= DeviceState::kStages || (texture && !dynamic_cast<RecordingTexture*>(texture)))
    return call.Done(D3DERR_INVALIDCALL);
  if (texture) texture->AddRef();
  textures_[stage] = ComPtr<IDirect3DTexture8>::Attach(texture);
  state_.textures[stage] = textureId;
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::GetRenderTarget(IDirect3DSurface8** surface) {
  CallScope call(*rec_, "GetRenderTarget", id_, {});
  // The output is nulled before any other step, so every failing path leaves it null.
  if (surface) *surface = nullptr;
  // The comma form logs output 0 and then returns; every return path logs the output this way.
  if (call.Injected()) return call.Arg(0), call.Result();
  if (!surface) return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  // The caller gets its own reference to release.
  renderTarget_->AddRef();
  *surface = renderTarget_.Get();
  call.Arg(static_cast<double>(state_.renderTarget));
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) {
  CallScope call(*rec_, "SetRenderTarget", id_,
                 {double(rec_->IdOf(renderTarget)), double(rec_->IdOf(depthStencil))});
  if (call.Injected()) return call.Result();
  // This backend has no separate depth surfaces: only null may be passed.
  if (depthStencil) return call.Done(D3DERR_INVALIDCALL);
  // A null render target keeps the current target but still runs the resets below.
  if (renderTarget) {
    auto* s = dynamic_cast<RecordingSurface*>(renderTarget);
    if (!s || !(s->Store().usage & D3DUSAGE_RENDERTARGET)) return call.Done(D3DERR_INVALIDCALL);
    renderTarget->AddRef();
    renderTarget_ = ComPtr<IDirect3DSurface8>::Attach(renderTarget);
    state_.renderTarget = rec_->IdOf(renderTarget);
  }
  // After any successful call depthStencil is false, so later Z clears fail. The viewport is reset
  // to cover the whole target.
  state_.depthStencil = false;
  const PixelStore& target = static_cast<RecordingSurface*>(renderTarget_.Get())->Store();
  state_.viewport = {0, 0, target.width, target.height, 0.0f, 1.0f};
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) {
  CallScope call(*rec_, "GetBackBuffer", id_, {double(index), double(type)});
  if (surface) *surface = nullptr;
  if (call.Injected()) return call.Arg(0), call.Result();
  // Only back buffer 0 of the mono type exists.
  if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO || !surface)
    return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  backBuffer_->AddRef();
  *surface = backBuffer_.Get();
  call.Arg(static_cast<double>(rec_->IdOf(backBuffer_.Get())));
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer8** buffer) {
  CallScope call(*rec_, "CreateVertexBuffer", id_,
                 {double(length), double(usage), double(fvf), double(pool)});
  if (buffer) *buffer = nullptr;
  if (call.Injected()) return call.Arg(0), call.Result();
  // A zero length is rejected; on success the new buffer's id is logged as the output.
  if (!buffer || length == 0) return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  auto* b = new RecordingVertexBuffer(rec_, length, usage, fvf, pool);
  *buffer = b;
  call.Arg(static_cast<double>(b->id()));
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DTexture8** texture) {
  CallScope call(
      *rec_, "CreateTexture", id_,
      {double(width), double(height), double(levels), double(usage), double(format), double(pool)});
  if (texture) *texture = nullptr;
  if (call.Injected()) return call.Arg(0), call.Result();
  bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
  // Sizes are limited by the caps. The format needs a known byte size and must not be D16, and
  // render-target textures must be in the DEFAULT pool.
  if (!texture || width == 0 || height == 0 || width > caps_.MaxTextureWidth ||
      height > caps_.MaxTextureHeight || BytesPerPixel(format) == 0 || format == D3DFMT_D16 ||
      (renderTarget && pool != D3DPOOL_DEFAULT))
    return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  auto* t = new RecordingTexture(rec_, width, height, levels, usage, format, pool);
  *texture = t;
  call.Arg(static_cast<double>(t->id()));
  return call.Done(D3D_OK);
}

HRESULT RecordingDevice::CreateSprite(ID3DXSprite** sprite) {
  CallScope call(*rec_, "CreateSprite", id_, {});
  if (sprite) *sprite = nullptr;
  if (call.Injected()) return call.Arg(0), call.Result();
  if (!sprite) return call.Arg(0), call.Done(D3DERR_INVALIDCALL);
  // The sprite is given this device, and its id is logged as the output.
  auto* s = new RecordingSprite(rec_, this);
  *sprite = s;
  call.Arg(static_cast<double>(s->id()));
  return call.Done(D3D_OK);
}

}  // namespace rv3::gfx::recording
