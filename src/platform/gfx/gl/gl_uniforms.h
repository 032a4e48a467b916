// The uniform block of the fixed-function shaders, as the C++ side fills it.
// Layout is std140 and must match FfpBlock in shaders/ffp_common.glsl.
#pragma once

namespace rv3::gfx::gl {

struct FfpUniforms {
  float worldView[16];
  float projection[16];
  float normalMatrix[16];
  float matDiffuse[4];
  float matAmbient[4];
  float matSpecular[4];
  float matEmissive[4];
  float globalAmbient[4];
  float lightDiffuse[4];
  float lightSpecular[4];
  float lightAmbient[4];
  float lightPosition[4];
  float lightDirection[4];
  float lightAttenuation[4];
  float lightSpot[4];
  float fogColor[4];
  float fogParams[4];
  float pointParams[4];
  float pointScale[4];
  float textureFactor[4];
  float alphaRef[4];
  float viewport[4];
};
static_assert(sizeof(FfpUniforms) == 3 * 64 + 19 * 16, "FfpUniforms must match the std140 block");

}  // namespace rv3::gfx::gl
