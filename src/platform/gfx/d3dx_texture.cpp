// D3DX's texture and sprite creation on top of the device interface: BMP
// files are read with SDL, colour-keyed, converted to the requested format and
// written level by level through LockRect. Works with any backend.
#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bmp_problem.h"
#include "platform/gfx/d3dx.h"

namespace rv3::gfx {
namespace {

// An image as 32-bit ARGB values, rows top first.
struct Image {
  UINT width = 0, height = 0;
  std::vector<uint32_t> argb;
  uint32_t At(UINT x, UINT y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// One per thread; the browser's player has a single thread, and WebAssembly
// keeps thread-local data only in builds with threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
std::string lastFileProblem;
#else
thread_local std::string lastFileProblem;
#endif

// The header's reason, else the decoder's.
std::string FileProblem(const char* fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return "cannot be opened";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = BmpProblem(bytes);
  return header.empty() ? SDL_GetError() : header;
}

bool LoadBmp(const char* fileName, Image& out) {
  SurfacePtr loaded(SDL_LoadBMP(fileName));
  if (!loaded) {
    lastFileProblem = FileProblem(fileName);
    return false;
  }
  SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb || argb->w <= 0 || argb->h <= 0) {
    lastFileProblem = SDL_GetError();
    return false;
  }
  out.width = static_cast<UINT>(argb->w);
  out.height = static_cast<UINT>(argb->h);
  out.argb.resize(static_cast<size_t>(out.width) * out.height);
  const auto* pixels = static_cast<const uint8_t*>(argb->pixels);
  for (UINT y = 0; y < out.height; ++y)
    std::memcpy(&out.argb[static_cast<size_t>(y) * out.width], pixels + static_cast<size_t>(y) * argb->pitch,
                out.width * sizeof(uint32_t));
  return true;
}

// A bitmap has no alpha of its own: every pixel is opaque, except that a
// pixel equal to the colour key becomes transparent black (key 0: no key).
void ApplyColorKey(Image& image, D3DCOLOR colorKey) {
  for (uint32_t& p : image.argb) {
    p |= 0xFF000000u;
    if (colorKey != 0 && p == colorKey) p = 0;
  }
}

// Nearest-pixel resampling: each target pixel takes the source pixel at the
// top-left corner of the area it covers. Used for a requested size other
// than the file's and for the smaller mip levels, so no colour is ever
// blended (a keyed pixel stays fully transparent, every other stays opaque).
Image PointSample(const Image& src, UINT width, UINT height) {
  if (width == src.width && height == src.height) return src;
  Image out{width, height, {}};
  out.argb.resize(static_cast<size_t>(width) * height);
  for (UINT y = 0; y < height; ++y)
    for (UINT x = 0; x < width; ++x)
      out.argb[static_cast<size_t>(y) * width + x] =
          src.At(static_cast<UINT>(uint64_t{x} * src.width / width),
                 static_cast<UINT>(uint64_t{y} * src.height / height));
  return out;
}

// Packs an ARGB value into a pixel of a stored format; false for formats
// this loader does not write.
bool Pack(uint32_t c, D3DFORMAT format, uint32_t& packed) {
  uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      packed = c;
      return true;
    case D3DFMT_R5G6B5:
      packed = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
      return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      packed = (a >= 0x80 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
      return true;
    case D3DFMT_A4R4G4B4:
      packed = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
      return true;
    default:
      return false;
  }
}

HRESULT FillLevel(IDirect3DTexture8* texture, UINT level, const Image& image, D3DFORMAT format) {
  D3DLOCKED_RECT locked{};
  HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  UINT bpp = BytesPerPixel(format);
  auto* rows = static_cast<uint8_t*>(locked.pBits);
  for (UINT y = 0; y < image.height; ++y)
    for (UINT x = 0; x < image.width; ++x) {
      uint32_t packed = 0;
      Pack(image.At(x, y), format, packed);
      uint8_t* dst = rows + static_cast<ptrdiff_t>(y) * locked.Pitch + static_cast<size_t>(x) * bpp;
      for (UINT i = 0; i < bpp; ++i) dst[i] = static_cast<uint8_t>(packed >> (8 * i));
    }
  texture->UnlockRect(level);
  return D3D_OK;
}

UINT OrDefault(UINT v, UINT fallback) { return v == 0 || v == D3DX_DEFAULT ? fallback : v; }

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  if (texture) *texture = nullptr;
  if (!device || !texture) return D3DERR_INVALIDCALL;
  if (levels == D3DX_DEFAULT) levels = 0;
  return device->CreateTexture(OrDefault(width, 256), OrDefault(height, 256), levels, usage, format, pool,
                               texture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* fileName, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD /*filter*/, DWORD /*mipFilter*/, D3DCOLOR colorKey, void* srcInfo,
                                     void* palette, IDirect3DTexture8** texture) {
  if (texture) *texture = nullptr;
  lastFileProblem.clear();
  if (!device || !fileName || !texture || srcInfo || palette) return D3DERR_INVALIDCALL;
  if (format == D3DFMT_UNKNOWN || format == static_cast<D3DFORMAT>(D3DX_DEFAULT)) format = D3DFMT_A8R8G8B8;
  uint32_t unused;
  if (!Pack(0, format, unused)) return D3DERR_INVALIDCALL;
  Image image;
  if (!LoadBmp(fileName, image)) return D3DXERR_INVALIDDATA;
  ApplyColorKey(image, colorKey);
  image = PointSample(image, OrDefault(width, image.width), OrDefault(height, image.height));
  if (mipLevels == D3DX_DEFAULT) mipLevels = 0;

  ComPtr<IDirect3DTexture8> created;
  HRESULT hr =
      device->CreateTexture(image.width, image.height, mipLevels, usage, format, pool, created.Put());
  if (FAILED(hr)) return hr;
  DWORD levels = created->GetLevelCount();
  for (UINT level = 0; level < levels; ++level) {
    D3DSURFACE_DESC desc{};
    hr = created->GetLevelDesc(level, &desc);
    if (FAILED(hr)) return hr;
    hr = FillLevel(created.Get(), level, PointSample(image, desc.Width, desc.Height), format);
    if (FAILED(hr)) return hr;
  }
  *texture = created.Get();
  (*texture)->AddRef();
  return D3D_OK;
}

std::string LastTextureFileProblem() { return lastFileProblem; }

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** sprite) {
  if (sprite) *sprite = nullptr;
  if (!device || !sprite) return D3DERR_INVALIDCALL;
  return device->CreateSprite(sprite);
}

}  // namespace rv3::gfx
