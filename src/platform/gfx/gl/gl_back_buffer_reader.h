// Reading an OpenGL device's back buffer without stalling the renderer: each
// Start copies the frame into a pixel-pack buffer on the GPU's side and
// returns at once; Finish, a few frames later, maps the oldest copy, by which
// time it is normally done.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device.h"

namespace rv3::gfx {

class BackBufferReader {
 public:
  virtual ~BackBufferReader() = default;
  // Frames started and not yet finished.
  virtual size_t Pending() const = 0;
  // How many frames may be pending at once.
  virtual size_t Depth() const = 0;
  // Starts reading the back buffer as it is now; false when Depth() frames
  // are pending already.
  virtual bool Start() = 0;
  // The oldest pending frame: rows top first, `width * bytes per pixel`
  // apart, in the back buffer's `format` (Direct3D's memory layout). False
  // when none is pending or the copy cannot be mapped.
  virtual bool Finish(std::vector<uint8_t>& bytes, UINT& width, UINT& height, D3DFORMAT& format) = 0;
};

// A reader of `depth` frames for a device of the OpenGL backend; null for
// any other device.
std::unique_ptr<BackBufferReader> CreateBackBufferReader(IDirect3DDevice8* device, size_t depth);

}  // namespace rv3::gfx
