// The show's textures: data/texture0.bmp, texture1.bmp ... loaded into the
// device objects' texture slots, with black as the transparent colour key.
#pragma once

#include <cstdint>
#include <string>

#include "core/device_objects.h"
#include "core/engine_sink.h"

namespace rv3 {

// Loads prefix + n + ".bmp" for n = 0, 1 ... until one is missing (at most
// 255); returns how many were loaded. A file that fails to load ends the run
// through the sink.
uint8_t LoadTextures(DeviceObjects& Device, EngineSink& Sink, const std::string& prefix);
// The number of consecutive files prefix0.bmp, prefix1.bmp, ... (at most 255),
// counted without loading them.
int CountTextureFiles(const std::string& prefix);
// Makes one file into a texture as the set's textures are made (A1R5G5B5,
// full mip chain, black transparent) into `texture`; an empty string, or
// what went wrong.
std::string CreateTextureFromFile(DeviceObjects& Device, const std::string& fileName,
                                  gfx::ComPtr<gfx::IDirect3DTexture8>& texture);
// Loads one file into a slot; an empty string, or what went wrong.
std::string LoadTexture(DeviceObjects& Device, EngineSink& Sink, const std::string& fileName, uint8_t slot);

}  // namespace rv3
