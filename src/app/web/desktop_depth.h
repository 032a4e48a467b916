// The browser's desktop at the colour depth the address asks for (bits=16 or
// 32): a windowed device takes the desktop's format for its back buffer, and
// the page has no display mode of its own to choose one by.
#pragma once

#include "platform/gfx/device.h"

namespace rv3 {

// Wraps `inner` (owning it) so that the desktop reports the format of
// `bits`; every other call goes to `inner` unchanged.
gfx::IDirect3D8* WithDesktopDepth(gfx::IDirect3D8* inner, int bits);

}  // namespace rv3
