// One linked GL program per fixed-function key, compiled on first use and
// kept for the device's life. Programs read their values from the FfpBlock
// uniform block at binding 0 and stage 0's texture from unit 0.
#pragma once

#include "platform/gfx/gl/gl_api.h"

#include <string>
#include <unordered_map>

#include "platform/gfx/gl/gl_state_key.h"

namespace rv3::gfx::gl {

constexpr GLuint kFfpBlockBinding = 0;

// The preamble (#version and FFP_* defines) that a key compiles with.
std::string FfpDefines(const FfpKey& key);

class ShaderCache {
 public:
  ShaderCache() = default;
  ShaderCache(const ShaderCache&) = delete;
  ShaderCache& operator=(const ShaderCache&) = delete;
  ~ShaderCache();

  // The program for key, or 0 when it does not compile (the error is logged once).
  GLuint Program(const FfpKey& key);
  size_t size() const { return programs_.size(); }
  // Forgets every program without GL calls (the context is gone and took them).
  void Abandon() { programs_.clear(); }
  size_t compiles() const { return compiles_; }

 private:
  GLuint Build(const FfpKey& key);

  std::unordered_map<FfpKey, GLuint, FfpKeyHash> programs_;
  size_t compiles_ = 0;
};

}  // namespace rv3::gfx::gl
