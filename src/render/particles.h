// The scale of one point-sprite particle layer, as a pure function;
// DrawParticles (particles.cpp) sets the states and draws the layers.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d8types.h"

namespace rv3 {

// Layer scale for the spread pattern (above 3 counts as 3) at s = k + offset.
gfx::D3DXVECTOR3 ParticleLayerScale(uint8_t particleSpread, float s, float waveX, float waveY, float waveZ);

}  // namespace rv3
