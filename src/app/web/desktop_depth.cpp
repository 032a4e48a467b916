// A Direct3D object that forwards everything but the desktop's format.
#include "app/web/desktop_depth.h"

namespace rv3 {
namespace {

using namespace gfx;

class DesktopDepthDirect3D final : public IDirect3D8 {
 public:
  DesktopDepthDirect3D(IDirect3D8* inner, D3DFORMAT format)
      : inner_(ComPtr<IDirect3D8>::Attach(inner)), format_(format) {}
  UINT GetAdapterCount() override { return inner_->GetAdapterCount(); }
  HRESULT GetAdapterIdentifier(UINT a, DWORD f, D3DADAPTER_IDENTIFIER8* id) override {
    return inner_->GetAdapterIdentifier(a, f, id);
  }
  UINT GetAdapterModeCount(UINT a) override { return inner_->GetAdapterModeCount(a); }
  HRESULT EnumAdapterModes(UINT a, UINT m, D3DDISPLAYMODE* mode) override {
    return inner_->EnumAdapterModes(a, m, mode);
  }
  HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* mode) override {
    HRESULT hr = inner_->GetAdapterDisplayMode(a, mode);
    if (SUCCEEDED(hr)) mode->Format = format_;
    return hr;
  }
  HRESULT CreateDevice(UINT a, D3DDEVTYPE t, HWND w, DWORD b, D3DPRESENT_PARAMETERS* p,
                       IDirect3DDevice8** d) override {
    return inner_->CreateDevice(a, t, w, b, p, d);
  }

 private:
  ~DesktopDepthDirect3D() override = default;
  ComPtr<IDirect3D8> inner_;
  D3DFORMAT format_;
};

}  // namespace

IDirect3D8* WithDesktopDepth(IDirect3D8* inner, int bits) {
  if (!inner) return nullptr;
  return new DesktopDepthDirect3D(inner, bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8);
}

}  // namespace rv3
