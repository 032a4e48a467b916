// A device of the recording backend created as the start creates one: the
// back buffer of the asked size and format (windowed for the desktop's
// 32-bit format, else a fullscreen mode), a 16-bit depth buffer and a
// lockable back buffer.
#pragma once

#include <memory>

#include "core/device_objects.h"
#include "platform/gfx/recording/recording.h"
#include "support/present_parameters.h"

namespace rv3::testing {

// Sets `device.D3D` to a recording Direct3D object and creates
// `device.D3DDevice` on `window`; returns CreateDevice's result.
inline gfx::HRESULT CreateRecordingDevice(DeviceObjects& device,
                                          const std::shared_ptr<gfx::recording::Recorder>& rec,
                                          gfx::HWND window, int width, int height,
                                          gfx::D3DFORMAT format = gfx::D3DFMT_X8R8G8B8) {
  using namespace gfx;
  device.D3D = ComPtr<IDirect3D8>::Attach(recording::CreateDirect3D8(rec));
  D3DPRESENT_PARAMETERS pp = PresentParameters({.Width = UINT(width),
                                                .Height = UINT(height),
                                                .Format = format,
                                                .Windowed = format == D3DFMT_X8R8G8B8,
                                                .Window = window});
  return device.D3D->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                  device.D3DDevice.Put());
}

}  // namespace rv3::testing
