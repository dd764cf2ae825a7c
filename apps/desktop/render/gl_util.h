#pragma once
// Thin helpers over OpenGL 3.3 core (the GLES 3 subset): shader programs and
// uniform lookup. Only apps/desktop includes this.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace q::desk {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; false with *why set on failure.
  bool build(const char* vertex, const char* fragment, std::string* why);
  void use() const { glUseProgram(id_); }
  GLint loc(const char* name);
  void set(const char* n, float v) { glUniform1f(loc(n), v); }
  void set(const char* n, int v) { glUniform1i(loc(n), v); }
  void set(const char* n, glm::vec2 v) { glUniform2f(loc(n), v.x, v.y); }
  void set(const char* n, glm::vec3 v) { glUniform3f(loc(n), v.x, v.y, v.z); }
  void set(const char* n, glm::vec4 v) { glUniform4f(loc(n), v.x, v.y, v.z, v.w); }
  void set(const char* n, const glm::mat4& m) { glUniformMatrix4fv(loc(n), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locs_;
};

// A PNG file as an RGBA texture with linear filtering; 0 when it cannot be read.
GLuint png_texture(const std::string& path, int* w, int* h);

// The shader sources (shaders.cpp).
extern const char* const kMeshVS;
extern const char* const kMeshFS;
extern const char* const kBackVS;
extern const char* const kBackFS;
extern const char* const kSpriteVS;
extern const char* const kSpriteFS;
extern const char* const kLayerVS;
extern const char* const kLayerFS;
extern const char* const kUiVS;
extern const char* const kUiFS;
extern const char* const kUiLayerFS;

}  // namespace q::desk
