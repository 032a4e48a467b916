/*
 * Checks that TriangleEdges turns list, strip and fan triangles from a first vertex into flat
 * vertex-index pairs, three edges each, and gives nothing for zero triangles or non-triangle
 * types.
 */
#include "platform/gfx/gl/gl_triangle_edges.h"

#include <gtest/gtest.h>

namespace rv3::gfx::gl {
namespace {

TEST(TriangleEdges, EachTriangleGivesItsThreeEdgesInVertexOrder) {
  struct Case {
    D3DPRIMITIVETYPE type;
    uint32_t first, triangles;
    std::vector<uint32_t> edges;
  };
  const Case cases[] = {
      {D3DPT_TRIANGLELIST, 0, 2, {0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3}},
      {D3DPT_TRIANGLELIST, 6, 1, {6, 7, 7, 8, 8, 6}},
      {D3DPT_TRIANGLESTRIP, 2, 2, {2, 3, 3, 4, 4, 2, 3, 4, 4, 5, 5, 3}},
      {D3DPT_TRIANGLEFAN, 1, 3, {1, 2, 2, 3, 3, 1, 1, 3, 3, 4, 4, 1, 1, 4, 4, 5, 5, 1}},
      {D3DPT_TRIANGLELIST, 0, 0, {}},
      {D3DPT_LINESTRIP, 0, 4, {}},
      {D3DPT_POINTLIST, 0, 4, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TriangleEdges(c.type, c.first, c.triangles), c.edges)
        << "type " << c.type << " first " << c.first;
}

}  // namespace
}  // namespace rv3::gfx::gl
