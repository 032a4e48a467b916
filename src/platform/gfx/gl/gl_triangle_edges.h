// The edges of a run of triangles as pairs of vertex numbers, for drawing a
// wireframe with lines where the GL has no polygon fill modes (WebGL2).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/d3d8types.h"

namespace rv3::gfx::gl {

// Three pairs per triangle of a list, strip or fan of `triangles` triangles
// whose first vertex is `first`: each triangle's edges in its own vertex
// order, so that edges shared by two triangles are drawn twice, as a filled
// mesh draws the shared edge's pixels twice too. Empty for other types.
std::vector<uint32_t> TriangleEdges(D3DPRIMITIVETYPE type, uint32_t first, uint32_t triangles);

}  // namespace rv3::gfx::gl
