// Compiles the fixed-function shaders for a key: the embedded sources with
// the key's fields as FFP_* defines in front.
#include "platform/gfx/gl/gl_shader_cache.h"

#include <cstdio>

#include "platform/gfx/gl/gl_shader_sources.h"

namespace rv3::gfx::gl {
namespace {

GLuint Compile(GLenum stage, const std::string& defines, const char* body) {
  // GL joins the three strings in order, so the defines come before the common code and the
  // stage's body.
  const char* parts[] = {defines.c_str(), kFfpCommonGlsl, body};
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  // On failure the info log, cut to 2047 characters, goes to stderr and 0 is returned.
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "rv3 gl: shader compile failed: %s\n", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// One define per key field, in decimal: a key with lighting set adds "#define FFP_LIGHTING 1".
// Keys that differ in any field therefore produce different source text.
std::string FfpDefines(const FfpKey& k) {
  std::string s = kGlslHeader;
  auto def = [&s](const char* name, uint32_t v) {
    s += "#define ";
    s += name;
    s += ' ';
    s += std::to_string(v);
    s += '\n';
  };
  def("FFP_PRETRANSFORMED", k.pretransformed);
  def("FFP_HAS_POINT_SIZE", k.hasPointSize);
  def("FFP_LIGHTING", k.lighting);
  def("FFP_LIGHT0", k.light0);
  def("FFP_NORMALIZE", k.normalizeNormals);
  def("FFP_LOCAL_VIEWER", k.localViewer);
  def("FFP_SPECULAR_LIGHTING", k.specularLighting);
  def("FFP_DIFFUSE_SOURCE", k.diffuseSource);
  def("FFP_AMBIENT_SOURCE", k.ambientSource);
  def("FFP_SPECULAR_SOURCE", k.specularSource);
  def("FFP_EMISSIVE_SOURCE", k.emissiveSource);
  def("FFP_FOG_SOURCE", k.fogSource);
  def("FFP_FOG_MODE", k.fogMode);
  def("FFP_RANGE_FOG", k.rangeFog);
  def("FFP_FLAT", k.flatShading);
  def("FFP_POINT_LIST", k.pointList);
  def("FFP_POINT_SCALE", k.pointScale);
  def("FFP_POINT_SPRITE", k.pointSprite);
  def("FFP_TEXGEN", k.texCoordGen);
  def("FFP_COLOR_OP", k.colorOp);
  def("FFP_COLOR_ARG0", k.colorArg0);
  def("FFP_COLOR_ARG1", k.colorArg1);
  def("FFP_COLOR_ARG2", k.colorArg2);
  def("FFP_TEXTURE_SAMPLED", k.textureSampled);
  def("FFP_ALPHA_FUNC", k.alphaFunc);
  def("FFP_SPECULAR_ADD", k.specularAdd);
  def("FFP_ALPHA_OP", k.alphaOp);
  def("FFP_ALPHA_ARG0", k.alphaArg0);
  def("FFP_ALPHA_ARG1", k.alphaArg1);
  def("FFP_ALPHA_ARG2", k.alphaArg2);
  return s;
}

ShaderCache::~ShaderCache() {
  // Failed builds are cached as 0, which glDeleteProgram ignores.
  for (auto& [key, program] : programs_) glDeleteProgram(program);
}

// The first call for a key compiles and links; later calls return the same name without touching
// GL.
GLuint ShaderCache::Program(const FfpKey& key) {
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second;
  GLuint p = Build(key);
  programs_.emplace(key, p);  // a failed build is remembered as 0 and not retried
  return p;
}

GLuint ShaderCache::Build(const FfpKey& key) {
  // compiles_ counts every build attempt, failed ones included.
  ++compiles_;
  std::string defines = FfpDefines(key);
  GLuint vs = Compile(GL_VERTEX_SHADER, defines, kFfpVertGlsl);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, kFfpFragGlsl);
  if (!vs || !fs) {
    // glDeleteShader ignores 0, so whichever shader did compile is still freed.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only flagged for deletion here; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    std::fprintf(stderr, "rv3 gl: program link failed: %s\n", log);
    glDeleteProgram(p);
    return 0;
  }
  GLuint block = glGetUniformBlockIndex(p, "FfpBlock");
  // Every program reads its FfpBlock from the same binding point, kFfpBlockBinding. A block the
  // compiler removed is skipped.
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(p, block, kFfpBlockBinding);
  GLint sampler = glGetUniformLocation(p, "uTexture");
  if (sampler >= 0) {
    // The sampler is set once per program to unit 0, the unit that texture uploads leave free.
    // This leaves the new program in use.
    glUseProgram(p);
    glUniform1i(sampler, 0);
  }
  return p;
}

}  // namespace rv3::gfx::gl
