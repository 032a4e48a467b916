// Shared by both stages of the fixed-function emulation. The block's layout
// (std140) must match struct FfpUniforms in gl_uniforms.h.
layout(std140) uniform FfpBlock {
  mat4 uWorldView;         // Direct3D row-vector matrices: M * v here is v * M there
  mat4 uProjection;
  mat4 uNormalMatrix;      // inverse transpose of world-view (upper 3x3)
  vec4 uMatDiffuse;
  vec4 uMatAmbient;
  vec4 uMatSpecular;
  vec4 uMatEmissive;
  vec4 uGlobalAmbient;
  vec4 uLightDiffuse;
  vec4 uLightSpecular;
  vec4 uLightAmbient;
  vec4 uLightPosition;     // camera space
  vec4 uLightDirection;    // camera space, unit, pointing towards the light
  vec4 uLightAttenuation;  // a0, a1, a2, range
  vec4 uLightSpot;         // cos(theta / 2), cos(phi / 2), falloff, material power
  vec4 uFogColor;
  vec4 uFogParams;         // start, end, density, 1 when table fog uses eye depth
  vec4 uPointParams;       // size, min, max, viewport height
  vec4 uPointScale;        // A, B, C, unused
  vec4 uTextureFactor;
  vec4 uAlphaRef;          // reference 0..255
  vec4 uViewport;          // x, y, 1 / width, 1 / height
};

// Direct3D's fog formulas; d is the fog distance.
float FogFactor(int mode, float d) {
  float f = 1.0;
  if (mode == 1) f = exp(-d * uFogParams.z);
  else if (mode == 2) f = exp(-(d * uFogParams.z) * (d * uFogParams.z));
  else if (mode == 3) f = (uFogParams.y - d) / (uFogParams.y - uFogParams.x);
  return clamp(f, 0.0, 1.0);
}
