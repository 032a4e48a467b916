// The scale of one point-sprite particle layer, as a pure function;
// DrawParticles (particles.cpp) sets the states and draws the layers.
#pragma once

#include <cstdint>

#include "core/render_context.h"
#include "platform/gfx/d3d8types.h"

namespace rv3 {

// Layer scale for the spread pattern (above 3 counts as 3) at s = k + offset.
gfx::D3DXVECTOR3 ParticleLayerScale(uint8_t particleSpread, float s, float waveX, float waveY, float waveZ);

// What DrawParticles reads of the frame record, under the record's names.
struct ParticleLayers {
  uint8_t ParticleSrcBlend, ParticleDestBlend;
  float ParticleSize;
  uint8_t ParticleTexture;
  uint16_t ParticleLayerCount;
  float ParticleScaleOffset;
  uint8_t ParticleSpread;
  float ParticleWaveX, ParticleWaveY, ParticleWaveZ;
  uint8_t ZEnable;
  uint8_t SrcBlend, DestBlend;  // the frame's clamped factors, set again at the end
};

void DrawParticles(const RenderContext& ctx, ParticleLayers Particles);

}  // namespace rv3
