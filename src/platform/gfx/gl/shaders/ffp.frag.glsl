// Fragment stage of the fixed-function emulation: texture stage 0 with its
// colour and alpha operations, specular add, fog, and the alpha test.
#if FFP_FLAT
flat in vec4 vDiffuse;
flat in vec4 vSpecular;
#else
in vec4 vDiffuse;
in vec4 vSpecular;
#endif
in vec2 vTexCoord;
in float vFog;

uniform sampler2D uTexture;

out vec4 fragColor;

vec4 Arg(int arg, vec4 diffuse, vec4 specular, vec4 tex) {
  int sel = arg & 15;
  vec4 v;
  if (sel == 0) v = diffuse;
  else if (sel == 1) v = diffuse;  // current: stage 0 starts from the diffuse colour
  else if (sel == 2) v = tex;
  else if (sel == 3) v = uTextureFactor;
  else if (sel == 4) v = specular;
  else v = vec4(0.0);
  if ((arg & 16) != 0) v = vec4(1.0) - v;
  if ((arg & 32) != 0) v = vec4(v.a);
  return v;
}

// Direct3D's texture operations; the result is saturated.
vec4 Op(int op, vec4 a0, vec4 a1, vec4 a2, vec4 diffuse, vec4 tex, vec4 current) {
  vec4 r;
  if (op == 2) r = a1;
  else if (op == 3) r = a2;
  else if (op == 4) r = a1 * a2;
  else if (op == 5) r = 2.0 * a1 * a2;
  else if (op == 6) r = 4.0 * a1 * a2;
  else if (op == 7) r = a1 + a2;
  else if (op == 8) r = a1 + a2 - 0.5;
  else if (op == 9) r = 2.0 * (a1 + a2 - 0.5);
  else if (op == 10) r = a1 - a2;
  else if (op == 11) r = a1 + a2 - a1 * a2;
  else if (op == 12) r = mix(a2, a1, diffuse.a);
  else if (op == 13) r = mix(a2, a1, tex.a);
  else if (op == 14) r = mix(a2, a1, uTextureFactor.a);
  else if (op == 15) r = a1 + a2 * (1.0 - tex.a);
  else if (op == 16) r = mix(a2, a1, current.a);
  else if (op == 17) r = a1;
  else if (op == 18) r = vec4(a1.rgb + a1.a * a2.rgb, a1.a);
  else if (op == 19) r = vec4(a1.rgb * a2.rgb + a1.a, a1.a);
  else if (op == 20) r = vec4((1.0 - a1.a) * a2.rgb + a1.rgb, a1.a);
  else if (op == 21) r = vec4((1.0 - a1.rgb) * a2.rgb + a1.a, a1.a);
  else if (op == 24) r = vec4(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5));
  else if (op == 25) r = a0 + a1 * a2;
  else if (op == 26) r = a0 * a1 + (vec4(1.0) - a0) * a2;
  else r = current;
  return clamp(r, 0.0, 1.0);
}

void main() {
  vec4 diffuse = vDiffuse;
  vec4 specular = vSpecular;
#if FFP_TEXTURE_SAMPLED
#if FFP_POINT_SPRITE
#ifdef FFP_POINT_COORD_TOP_DOWN
  vec4 tex = texture(uTexture, vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y));
#else
  vec4 tex = texture(uTexture, gl_PointCoord);
#endif
#else
  vec4 tex = texture(uTexture, vTexCoord);
#endif
#else
  vec4 tex = vec4(0.0, 0.0, 0.0, 1.0);  // what an unbound stage reads
#endif
  vec4 current = diffuse;
  vec4 color = diffuse;
#if FFP_COLOR_OP != 1
  vec4 c = Op(FFP_COLOR_OP, Arg(FFP_COLOR_ARG0, diffuse, specular, tex), Arg(FFP_COLOR_ARG1, diffuse, specular, tex),
              Arg(FFP_COLOR_ARG2, diffuse, specular, tex), diffuse, tex, current);
  color.rgb = c.rgb;
#if FFP_ALPHA_OP != 1
  vec4 a = Op(FFP_ALPHA_OP, Arg(FFP_ALPHA_ARG0, diffuse, specular, tex), Arg(FFP_ALPHA_ARG1, diffuse, specular, tex),
              Arg(FFP_ALPHA_ARG2, diffuse, specular, tex), diffuse, tex, current);
  color.a = a.a;
#endif
#endif
#if FFP_SPECULAR_ADD
  color.rgb = clamp(color.rgb + specular.rgb, 0.0, 1.0);
#endif

  // Alpha test at 8-bit precision against ALPHAREF.
  float alpha = floor(color.a * 255.0 + 0.5);
  float ref = uAlphaRef.x;
#if FFP_ALPHA_FUNC == 0
  discard;
#elif FFP_ALPHA_FUNC == 1
  if (!(alpha < ref)) discard;
#elif FFP_ALPHA_FUNC == 2
  if (!(alpha == ref)) discard;
#elif FFP_ALPHA_FUNC == 3
  if (!(alpha <= ref)) discard;
#elif FFP_ALPHA_FUNC == 4
  if (!(alpha > ref)) discard;
#elif FFP_ALPHA_FUNC == 5
  if (!(alpha != ref)) discard;
#elif FFP_ALPHA_FUNC == 6
  if (!(alpha >= ref)) discard;
#endif

#if FFP_FOG_SOURCE == 1
  float d = uFogParams.w != 0.0 ? vFog : gl_FragCoord.z;
  float f = FogFactor(FFP_FOG_MODE, d);
  color.rgb = mix(uFogColor.rgb, color.rgb, f);
#elif FFP_FOG_SOURCE != 0
  color.rgb = mix(uFogColor.rgb, color.rgb, clamp(vFog, 0.0, 1.0));
#endif
  fragColor = color;
}
