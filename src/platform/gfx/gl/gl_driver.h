// Keeps the OpenGL driver loaded from its first use to the end of the process.
// SDL unloads the driver with its last OpenGL window. A driver unloaded while
// the program runs takes its symbols with it: a leak checker can then neither
// name what the driver allocated nor be told to ignore it, and the next window
// pays for loading the driver again.
#pragma once

namespace rv3::gfx {

// Loads SDL's OpenGL driver once and never lets it go. Needs SDL's video
// subsystem; false (with SDL_GetError() saying why) when no driver loads.
// Every function of ours that makes an OpenGL window or device calls it.
bool PinOpenGLDriver();

}  // namespace rv3::gfx
