// Inside the recording backend: the resource objects (surfaces, textures,
// vertex buffers, sprites) and the helper that logs one call. Tests use
// recording.h instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/recording/recording.h"

namespace rv3::gfx::recording {

// Logs one call on construction; Done() stores the outcome.
class CallScope {
 public:
  CallScope(Recorder& r, std::string name, uint64_t object, std::vector<double> args)
      : r_(r), index_(r.Log(std::move(name), object, std::move(args))) {}
  // A failure was injected: the call must change nothing and return Result().
  bool Injected() const { return FAILED(r_.At(index_).result); }
  HRESULT Result() const { return r_.At(index_).result; }
  void Arg(double v) { r_.At(index_).args.push_back(v); }
  HRESULT Done(HRESULT hr) { return r_.At(index_).result = hr; }

 private:
  Recorder& r_;
  size_t index_;
};

// Counts the object as live from construction to destruction and logs its end.
class Tracked {
 public:
  Tracked(std::shared_ptr<Recorder> r, const RefCounted* self) : rec_(std::move(r)), self_(self) {
    id_ = rec_->Register(self_);
  }
  ~Tracked() {
    rec_->Log("Destroy", id_, {});
    rec_->Unregister(self_, id_);
  }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  uint64_t id() const { return id_; }
  Recorder& rec() const { return *rec_; }
  const std::shared_ptr<Recorder>& recPtr() const { return rec_; }

 private:
  std::shared_ptr<Recorder> rec_;
  const RefCounted* self_;
  uint64_t id_;
};

// The pixels of one surface: a back buffer or one level of a texture.
struct PixelStore {
  UINT width = 0, height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  DWORD usage = 0;
  D3DPOOL pool = D3DPOOL_DEFAULT;
  bool lockable = true;
  bool locked = false;
  std::vector<uint8_t> bytes;

  UINT Pitch() const { return width * BytesPerPixel(format); }
  HRESULT Lock(D3DLOCKED_RECT* out, const RECT* rect);
  HRESULT Unlock();
  D3DSURFACE_DESC Desc() const;
  // Fills the rectangle (clipped to the surface) with the packed colour.
  void Fill(const RECT& rect, D3DCOLOR color);
};

class RecordingTexture;

// The reference a texture level's surface holds on its texture; a base class
// so that it is given up after the surface's own end is logged.
struct ContainerRef {
  RecordingTexture* texture = nullptr;
  UINT level = 0;
  ContainerRef(RecordingTexture* t, UINT l);
  ~ContainerRef();
  ContainerRef(const ContainerRef&) = delete;
  ContainerRef& operator=(const ContainerRef&) = delete;
};

class RecordingSurface : public IDirect3DSurface8, private ContainerRef, public Tracked {
 public:
  // A surface of its own (the back buffer) or a level of a texture, which it
  // keeps alive as Direct3D's surfaces keep their container.
  RecordingSurface(std::shared_ptr<Recorder> r, std::shared_ptr<PixelStore> store,
                   RecordingTexture* container = nullptr, UINT level = 0);
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;
  PixelStore& Store() { return *store_; }

 private:
  std::shared_ptr<PixelStore> store_;
};

class RecordingTexture : public IDirect3DTexture8, public Tracked {
 public:
  RecordingTexture(std::shared_ptr<Recorder> r, UINT width, UINT height, UINT levels, DWORD usage,
                   D3DFORMAT format, D3DPOOL pool);
  DWORD GetLevelCount() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  PixelStore* Level(UINT level) { return level < levels_.size() ? levels_[level].get() : nullptr; }
  // A level surface that goes away tells its texture.
  void SurfaceGone(UINT level) { surfaces_[level] = nullptr; }

 private:
  std::vector<std::shared_ptr<PixelStore>> levels_;
  std::vector<RecordingSurface*> surfaces_;  // live level surfaces, not owned
};

class RecordingVertexBuffer : public IDirect3DVertexBuffer8, public Tracked {
 public:
  RecordingVertexBuffer(std::shared_ptr<Recorder> r, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
  HRESULT Lock(UINT offset, UINT size, uint8_t** data, DWORD flags) override;
  HRESULT Unlock() override;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  DWORD Fvf() const { return fvf_; }

 private:
  std::vector<uint8_t> bytes_;
  DWORD fvf_;
  int locks_ = 0;
};

class RecordingSprite : public ID3DXSprite, public Tracked {
 public:
  RecordingSprite(std::shared_ptr<Recorder> r, IDirect3DDevice8* device);
  HRESULT Begin() override;
  HRESULT Draw(IDirect3DTexture8* texture, const RECT* srcRect, const D3DXVECTOR2* scaling,
               const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
               D3DCOLOR color) override;
  HRESULT End() override;

 private:
  ComPtr<IDirect3DDevice8> device_;  // a sprite holds its device, as D3DX's does
  bool begun_ = false;
};

// Argument helpers for the log.
void PushRect(std::vector<double>& args, const RECT* r);
void PushVector(std::vector<double>& args, const D3DXVECTOR2* v);

}  // namespace rv3::gfx::recording
