// The OpenGL 3.3 core implementation of the graphics interface. Adapters are
// SDL's displays; a device draws into its own back buffer and shows it on
// the SDL_Window (created with SDL_WINDOW_OPENGL) passed as the HWND.
#pragma once

#include "platform/gfx/device.h"

namespace rv3::gfx {

// A new Direct3D object holding one reference; null when SDL video cannot
// be initialised.
IDirect3D8* CreateOpenGLDirect3D8();

// For GL code of others (the tweak window's renderer) that uses its own
// context between frames: make the device's context current again, and
// make the device forget what it believes the GL state to be.
void MakeDeviceCurrent(IDirect3DDevice8* device);
void InvalidateStateCache(IDirect3DDevice8* device);

// The first OpenGL error pending on the device's context (0 for none), and
// none pending afterwards: for checks that a run of calls left GL sound.
uint32_t TakeGlError(IDirect3DDevice8* device);

}  // namespace rv3::gfx
