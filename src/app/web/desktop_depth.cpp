// The browser's desktop at the address's colour depth.
#include "app/web/desktop_depth.h"

#include "platform/gfx/desktop_format_direct3d.h"

namespace rv3 {

gfx::IDirect3D8* WithDesktopDepth(gfx::IDirect3D8* inner, int bits) {
  if (!inner) return nullptr;
  return new gfx::DesktopFormatDirect3D(inner, bits == 16 ? gfx::D3DFMT_R5G6B5 : gfx::D3DFMT_X8R8G8B8);
}

}  // namespace rv3
