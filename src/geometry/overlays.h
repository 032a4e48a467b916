// Sprite overlays: one sprite drawn with the device's sprite object, and an
// overlay layer of sprites laid out by its mode over the picture.
#pragma once

#include <cstdint>
#include <string>

#include "core/render_context.h"
#include "geometry/sprite_layers.h"
#include "platform/gfx/d3dx.h"

namespace rv3 {

// Message is empty after a good draw, else says what failed.
void DrawSprite(const RenderContext& ctx, gfx::IDirect3DTexture8* Texture, gfx::D3DXVECTOR2 Scaling,
                gfx::D3DXVECTOR2 Translation, gfx::D3DXVECTOR2 RotationCenter, float Rotation,
                gfx::D3DCOLOR Color, std::string& Message);
// One overlay layer of the frame; a texture index past the loaded textures
// draws texture 0.
void DrawOverlay(const RenderContext& ctx, OverlayLayer Layer);

}  // namespace rv3
