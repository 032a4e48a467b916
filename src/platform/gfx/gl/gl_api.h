// The OpenGL API the backend draws with: desktop OpenGL 3.3 through libepoxy,
// or, where RV3_GL_ES is set (the browser's WebGL2), OpenGL ES 3.0 with the
// few desktop calls the backend makes given their ES equivalents. What ES has
// no equivalent for is left out where it is used, under the same switch.
#pragma once

#if RV3_GL_ES
#include <GLES3/gl3.h>

inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }
inline void glDepthRange(double nearZ, double farZ) {
  glDepthRangef(static_cast<float>(nearZ), static_cast<float>(farZ));
}
// ES reads the whole point-size range as the aliased one.
#ifndef GL_POINT_SIZE_RANGE
#define GL_POINT_SIZE_RANGE GL_ALIASED_POINT_SIZE_RANGE
#endif
// Desktop names the backend keeps in its state cache although ES never
// receives them (polygon fill modes, the BGRA attribute size).
#ifndef GL_POINT
#define GL_POINT 0x1B00
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#endif
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
// No border colour in ES: the edge texel stands in for it.
#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER GL_CLAMP_TO_EDGE
#endif
#else
#include <epoxy/gl.h>
#endif

namespace rv3::gfx::gl {

// The first lines of every shader: the language version and, for ES, the
// default precision and the two places where ES reads differently: vertex
// colours come in their bytes' order (B, G, R, A), and point sprites count
// their coordinate from the top.
#if RV3_GL_ES
inline constexpr const char* kGlslHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "#define FFP_BGRA_ATTRIBUTES 1\n"
    "#define FFP_POINT_COORD_TOP_DOWN 1\n";
inline constexpr bool kGlEs = true;
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
inline constexpr bool kGlEs = false;
#endif

}  // namespace rv3::gfx::gl
