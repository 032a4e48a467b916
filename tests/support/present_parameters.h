// The present parameters a test makes a device with, filled in one place: as
// the start fills them (one discarded back buffer, a 16-bit depth buffer, a
// lockable back buffer) at the size and format a test chooses.
#pragma once

#include "platform/gfx/d3d8types.h"

namespace rv3::testing {

struct PresentChoice {
  gfx::UINT Width = 0;
  gfx::UINT Height = 0;
  gfx::D3DFORMAT Format = gfx::D3DFMT_X8R8G8B8;
  bool Windowed = true;
  bool Lockable = true;
  gfx::HWND Window = nullptr;
};

inline gfx::D3DPRESENT_PARAMETERS PresentParameters(const PresentChoice& c) {
  using namespace gfx;
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = c.Width;
  pp.BackBufferHeight = c.Height;
  pp.BackBufferFormat = c.Format;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = c.Window;
  pp.Windowed = c.Windowed ? 1 : 0;
  pp.EnableAutoDepthStencil = 1;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  pp.Flags = c.Lockable ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0;
  return pp;
}

}  // namespace rv3::testing
