/*
 * Builds shader programs, looks up their uniforms and loads image files into textures, and needs a
 * current OpenGL context throughout. Program::build compiles both stages and links them, and loc
 * gives useful answers only after it succeeded. Failures come back as false or 0; the build steps
 * also put the driver's log into why.
 */
#include "render/gl_util.h"

#include <vector>

#include "stb.h"

namespace q::desk {

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

namespace {
GLuint compile(GLenum kind, const char* src, std::string* why) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // One byte more than reported, so the buffer is never empty and ends in a zero even when the
    // driver gives no log.
    std::vector<char> log(static_cast<size_t>(n) + 1);
    glGetShaderInfoLog(s, n, nullptr, log.data());
    *why = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

bool Program::build(const char* vs, const char* fs, std::string* why) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, why);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, why);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  // Bindings take effect at linking, so they must come before glLinkProgram.
  glBindAttribLocation(id_, 0, "a_pos");
  glBindAttribLocation(id_, 1, "a_nrm");
  glBindAttribLocation(id_, 2, "a_col");
  glBindAttribLocation(id_, 3, "a_uv");
  glBindAttribLocation(id_, 4, "a_par");
  glLinkProgram(id_);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    *why = std::string("link: ") + log;
    return false;
  }
  return true;
}

GLint Program::loc(const char* name) {
  auto it = locs_.find(name);
  if (it != locs_.end()) return it->second;
  GLint l = glGetUniformLocation(id_, name);
  // A name the program lacks is stored as -1, which glUniform calls ignore.
  locs_.emplace(name, l);
  return l;
}

GLuint png_texture(const std::string& path, int* w, int* h) {
  int n = 0;
  unsigned char* px = stbi_load(path.c_str(), w, h, &n, 4);
  if (!px) return 0;
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, *w, *h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter wants mipmaps, and none are uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  stbi_image_free(px);
  return tex;
}

}  // namespace q::desk
