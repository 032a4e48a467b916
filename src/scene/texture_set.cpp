// The texture set: data/texture0.bmp, texture1.bmp, ... loaded in number
// order into Textures until the first missing number. Loading itself (BMP
// reading, colour key, mip chain) is D3DX's.
#include "scene/texture_set.h"

#include <filesystem>

#include "core/scene_types.h"
#include "platform/gfx/d3dx.h"
#include "scene/data_file_names.h"
#include "scene/text_lines.h"

namespace rv3 {

// TextureCount is a byte: at most kMaxTextures (255) textures, numbers 0 to
// 254. A texture255.bmp and anything after it is left alone, as if the set
// ended there.

int CountTextureFiles(const std::string& prefix) {
  int n = 0;
  while (n < kMaxTextures && FileExists(NumberedTextureFileName(prefix, n))) ++n;
  return n;
}

uint8_t LoadTextures(DeviceObjects& Device, EngineSink& Sink, const std::string& prefix) {
  Device.Textures.resize(size_t{kMaxTextures});
  for (size_t n = 0;; ++n) {
    const std::string fileName = NumberedTextureFileName(prefix, int(n));
    std::error_code ec;
    if (n == size_t{kMaxTextures} || !std::filesystem::exists(fileName, ec)) {
      Device.Textures.resize(n);
      Sink.LogLine("loaded textures: " + std::to_string(n));
      return static_cast<uint8_t>(n);
    }
    if (std::string error = LoadTexture(Device, Sink, fileName, static_cast<uint8_t>(n)); !error.empty()) {
      if (const std::string why = gfx::LastTextureFileProblem(); !why.empty())
        Sink.LogNotice(fileName + ": " + why);
      Sink.FatalStop("Texture(" + std::to_string(n) + ") Init Error: " + error);
    }
  }
}

std::string CreateTextureFromFile(DeviceObjects& Device, const std::string& fileName,
                                  gfx::ComPtr<gfx::IDirect3DTexture8>& texture) {
  texture.Reset();
  if (gfx::FAILED(gfx::D3DXCreateTextureFromFileExA(
          Device.D3DDevice.Get(), fileName.c_str(), 0, 0, 0, 0, gfx::D3DFMT_A1R5G5B5, gfx::D3DPOOL_DEFAULT,
          gfx::D3DX_FILTER_NONE, gfx::D3DX_FILTER_NONE, 0xFF000000u, nullptr, nullptr, texture.Put())))
    return "cannot load texture (" + fileName + ")";
  return "";
}

std::string LoadTexture(DeviceObjects& Device, EngineSink& Sink, const std::string& fileName, uint8_t slot) {
  Sink.LogLine("init texture: " + fileName);
  if (Device.Textures.size() <= slot) Device.Textures.resize(size_t{slot} + 1);
  return CreateTextureFromFile(Device, fileName, Device.Textures[slot]);
}

}  // namespace rv3
