// A Direct3D object that forwards every call to another one but reports its
// own format for the desktop, which a windowed device takes for its back
// buffer. The headless renderer and the browser's player choose the colour
// depth this way, having no display mode of their own to choose it by;
// a subclass may also wrap the devices it creates.
#pragma once

#include "platform/gfx/device.h"

namespace rv3::gfx {

class DesktopFormatDirect3D : public IDirect3D8 {
 public:
  // Takes ownership of `inner`.
  DesktopFormatDirect3D(IDirect3D8* inner, D3DFORMAT format)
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

 protected:
  ~DesktopFormatDirect3D() override = default;

 private:
  ComPtr<IDirect3D8> inner_;
  D3DFORMAT format_;
};

}  // namespace rv3::gfx
