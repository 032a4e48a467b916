// Back-buffer pixels: a synchronous read through the device and the
// conversion to 8-bit RGB.
#include "app/headless/frame_pixels.h"

#include <cstddef>
#include <cstring>

namespace rv3 {

using namespace gfx;

// `rgb` is resized to width * height * 3 and every byte of it is written, so whatever it held
// before does not matter.
void ToRgb24(const FramePixels& frame, std::vector<uint8_t>& rgb) {
  rgb.resize(size_t(frame.width) * frame.height * 3);
  for (uint32_t y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.bytes.data() + y * frame.pitch;
    uint8_t* out = rgb.data() + size_t(y) * frame.width * 3;
    if (frame.format == D3DFMT_R5G6B5) {
      for (uint32_t x = 0; x < frame.width; ++x, out += 3) {
        // Each pixel is put together from its two bytes, low byte first, so the value is the same
        // whatever the host's byte order.
        const unsigned p = unsigned(row[2 * x]) | unsigned(row[2 * x + 1]) << 8;
        const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        // Repeating the top bits maps 0 to 0 and the largest value to 255. For example, r = 31
        // gives 248 | 7 = 255, and r = 16 gives 128 | 4 = 132.
        out[0] = uint8_t(r << 3 | r >> 2);
        out[1] = uint8_t(g << 2 | g >> 4);
        out[2] = uint8_t(b << 3 | b >> 2);
      }
    } else {
      for (uint32_t x = 0; x < frame.width; ++x, out += 3) {
        // Any format other than 5-6-5 is read as 4 bytes B, G, R, X, and the fourth byte is
        // dropped.
        out[0] = row[4 * x + 2];
        out[1] = row[4 * x + 1];
        out[2] = row[4 * x];
      }
    }
  }
}

bool ReadBackBuffer(IDirect3DDevice8& device, FramePixels& frame, std::string& error) {
  ComPtr<IDirect3DSurface8> surface;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  // Each step runs only if the one before it succeeded, and on any failure `frame` is left as it
  // was.
  if (FAILED(device.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, surface.Put())) ||
      FAILED(surface->GetDesc(&desc)) || FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    error = "cannot read the back buffer";
    return false;
  }
  frame.width = desc.Width;
  frame.height = desc.Height;
  frame.format = desc.Format;
  // The stored rows are packed, while the locked rows are `locked.Pitch` apart. So each row is
  // copied on its own, and only PackedPitch bytes of it are taken.
  frame.pitch = PackedPitch(desc.Width, desc.Format);
  frame.bytes.resize(frame.pitch * desc.Height);
  for (UINT y = 0; y < desc.Height; ++y)
    std::memcpy(frame.bytes.data() + y * frame.pitch,
                static_cast<const uint8_t*>(locked.pBits) + std::ptrdiff_t(y) * locked.Pitch, frame.pitch);
  // The lock is released only after every row has been copied out.
  surface->UnlockRect();
  return true;
}

}  // namespace rv3
