// The GLSL sources of src/platform/gfx/gl/shaders, embedded at build time
// (shaders/embed.cmake writes their definitions).
#pragma once

namespace rv3::gfx::gl {

extern const char* const kFfpCommonGlsl;
extern const char* const kFfpVertGlsl;
extern const char* const kFfpFragGlsl;

}  // namespace rv3::gfx::gl
