// Vertex stage of the fixed-function emulation: transform, lighting with
// light 0, vertex fog, texture-coordinate generation and point size, in
// Direct3D's left-handed camera space. The output is turned into GL's clip
// space at the end: depth 0..1 to -1..1, rows flipped (our targets store the
// top row first) and the half-pixel shift of Direct3D's pixel centres.
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
#ifdef FFP_BGRA_ATTRIBUTES
// The colours as their bytes lie (B, G, R, A), put in order here.
layout(location = 2) in vec4 aDiffuseBgra;
layout(location = 3) in vec4 aSpecularBgra;
#define aDiffuse aDiffuseBgra.bgra
#define aSpecular aSpecularBgra.bgra
#else
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
#endif
layout(location = 4) in vec2 aTexCoord;
layout(location = 5) in float aPointSize;

#if FFP_FLAT
flat out vec4 vDiffuse;
flat out vec4 vSpecular;
#else
out vec4 vDiffuse;
out vec4 vSpecular;
#endif
out vec2 vTexCoord;
out float vFog;       // vertex fog factor, or eye depth for table fog

vec4 SourceColor(int source, vec4 material) {
  if (source == 1) return aDiffuse;
  if (source == 2) return aSpecular;
  return material;
}

void main() {
  vec4 clip;
  vec3 P = vec3(0.0);
  vec3 N = vec3(0.0);
#if FFP_PRETRANSFORMED
  float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
  vec2 ndc = vec2((aPosition.x - uViewport.x) * 2.0 * uViewport.z - 1.0,
                  1.0 - (aPosition.y - uViewport.y) * 2.0 * uViewport.w);
  clip = vec4(ndc * w, aPosition.z * w, w);
#else
  vec4 eye = uWorldView * vec4(aPosition.xyz, 1.0);
  P = eye.xyz;
  clip = uProjection * eye;
  N = mat3(uNormalMatrix) * aNormal;
#if FFP_NORMALIZE
  if (dot(N, N) > 0.0) N = normalize(N);
#endif
#endif

#if FFP_LIGHTING
  vec4 Md = SourceColor(FFP_DIFFUSE_SOURCE, uMatDiffuse);
  vec4 Ma = SourceColor(FFP_AMBIENT_SOURCE, uMatAmbient);
  vec4 Me = SourceColor(FFP_EMISSIVE_SOURCE, uMatEmissive);
  vec3 ambient = uGlobalAmbient.rgb;
  vec3 diffuse = vec3(0.0);
  vec3 specular = vec3(0.0);
#if FFP_LIGHT0 != 0
  vec3 L;
  float atten = 1.0;
#if FFP_LIGHT0 == 3
  L = uLightDirection.xyz;
#else
  vec3 toLight = uLightPosition.xyz - P;
  float dist = length(toLight);
  L = dist > 0.0 ? toLight / dist : vec3(0.0);
  if (dist > uLightAttenuation.w) {
    atten = 0.0;
  } else {
    float den = uLightAttenuation.x + uLightAttenuation.y * dist + uLightAttenuation.z * dist * dist;
    atten = den > 0.0 ? 1.0 / den : 1.0;
  }
#if FFP_LIGHT0 == 2
  float rho = dot(-L, -uLightDirection.xyz);
  if (rho <= uLightSpot.y) atten = 0.0;
  else if (rho <= uLightSpot.x)
    atten *= pow((rho - uLightSpot.y) / (uLightSpot.x - uLightSpot.y), uLightSpot.z);
#endif
#endif
  ambient += atten * uLightAmbient.rgb;
  float NdotL = dot(N, L);
  if (NdotL > 0.0) {
    diffuse += atten * NdotL * uLightDiffuse.rgb;
#if FFP_SPECULAR_LIGHTING
#if FFP_LOCAL_VIEWER
    vec3 V = dot(P, P) > 0.0 ? -normalize(P) : vec3(0.0, 0.0, -1.0);
#else
    vec3 V = vec3(0.0, 0.0, -1.0);
#endif
    vec3 H = normalize(L + V);
    float NdotH = dot(N, H);
    if (NdotH > 0.0) specular += atten * pow(NdotH, uLightSpot.w) * uLightSpecular.rgb;
#endif
  }
#endif
  vDiffuse = vec4(clamp(Me.rgb + Ma.rgb * ambient + Md.rgb * diffuse, 0.0, 1.0), clamp(Md.a, 0.0, 1.0));
#if FFP_SPECULAR_LIGHTING
  vec4 Ms = SourceColor(FFP_SPECULAR_SOURCE, uMatSpecular);
  vSpecular = vec4(clamp(Ms.rgb * specular, 0.0, 1.0), aSpecular.a);
#else
  vSpecular = vec4(0.0, 0.0, 0.0, aSpecular.a);
#endif
#else
  vDiffuse = aDiffuse;
  vSpecular = aSpecular;
#endif

  // Texture coordinates: the vertex's own, or generated in camera space.
#if FFP_TEXGEN == 1
  vTexCoord = N.xy;
#elif FFP_TEXGEN == 2
  vTexCoord = P.xy;
#elif FFP_TEXGEN == 3
#if FFP_LOCAL_VIEWER
  vec3 E = dot(P, P) > 0.0 ? -normalize(P) : vec3(0.0, 0.0, -1.0);
#else
  vec3 E = vec3(0.0, 0.0, -1.0);
#endif
  vTexCoord = (2.0 * dot(E, N) * N - E).xy;
#else
  vTexCoord = aTexCoord;
#endif

  // Fog.
#if FFP_FOG_SOURCE == 1
  vFog = uFogParams.w != 0.0 ? clip.w : 0.0;
#elif FFP_FOG_SOURCE == 2
#if FFP_RANGE_FOG
  vFog = FogFactor(FFP_FOG_MODE, length(P));
#else
  vFog = FogFactor(FFP_FOG_MODE, P.z);
#endif
#elif FFP_FOG_SOURCE == 3
  vFog = aSpecular.a;
#else
  vFog = 1.0;
#endif

  // Point size in pixels.
#if FFP_POINT_LIST
#if FFP_HAS_POINT_SIZE
  float size = aPointSize;
#else
  float size = uPointParams.x;
#endif
#if FFP_POINT_SCALE
  float De = length(P);
  float den = uPointScale.x + uPointScale.y * De + uPointScale.z * De * De;
  size = den > 0.0 ? uPointParams.w * size * sqrt(1.0 / den) : uPointParams.y;
#endif
  gl_PointSize = clamp(size, uPointParams.y, uPointParams.z);
#else
  gl_PointSize = 1.0;
#endif

  gl_Position = vec4(clip.x + clip.w * uViewport.z, -clip.y + clip.w * uViewport.w, 2.0 * clip.z - clip.w, clip.w);
}
