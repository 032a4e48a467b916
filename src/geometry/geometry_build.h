// The procedural object's vertices as a pure computation: curve positions,
// colours, texture steps, normals and the pulsing box. Filling the device's
// vertex buffers from them is BuildGeometry's job.
#pragma once

#include <array>
#include <cstdint>

#include "core/render_context.h"
#include "geometry/vertex_formats.h"

namespace rv3 {

using MainVertexArray = std::array<TMainVertex, kObjectVertexCount>;
using ParticleVertexArray = std::array<TParticleVertex, kObjectVertexCount>;

// Every field of every vertex is written. runningTime (ms) only matters for
// box modes 1..4.
void ComputeObjectVertices(uint8_t shapeKind, uint8_t boxMode, float p1, float p2, float p3,
                           uint32_t runningTime, MainVertexArray& out);

// The particle layers use the same positions, colours and coordinates.
void ParticleVerticesFrom(const MainVertexArray& main, ParticleVertexArray& out);

void BuildGeometry(const RenderContext& ctx, uint8_t ShapeKind, uint8_t BoxMode, float P1, float P2, float P3,
                   std::string& Message);

}  // namespace rv3
