// Triangle edges for a wireframe drawn with lines (see gl_triangle_edges.h).
#include "platform/gfx/gl/gl_triangle_edges.h"

#include <array>
#include <cstddef>

namespace rv3::gfx::gl {

// Other primitive types give an empty vector.
std::vector<uint32_t> TriangleEdges(D3DPRIMITIVETYPE type, uint32_t first, uint32_t triangles) {
  if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN) return {};
  std::vector<uint32_t> edges;
  edges.reserve(static_cast<size_t>(triangles) * 6);
  for (uint32_t t = 0; t < triangles; ++t) {
    std::array<uint32_t, 3> v;
    // For triangle t, a list uses first+3t to first+3t+2, a strip uses first+t to first+t+2, and a
    // fan always starts at first. Example: a fan from 10 with 2 triangles gives (10,11,12) and
    // (10,12,13), so 12 numbers.
    if (type == D3DPT_TRIANGLELIST)
      v = {first + 3 * t, first + 3 * t + 1, first + 3 * t + 2};
    else if (type == D3DPT_TRIANGLESTRIP)
      v = {first + t, first + t + 1, first + t + 2};
    else
      v = {first, first + t + 1, first + t + 2};
    edges.insert(edges.end(), {v[0], v[1], v[1], v[2], v[2], v[0]});
  }
  return edges;
}

}  // namespace rv3::gfx::gl
