// The 3D renderer.
//   1. upload: every model into one vertex and index buffer
//   2. the floor-light texture
//   3. cameras
//   4. targets: the scaled frame and the still layer
//   5. drawing a camera: the still layer, moving opaque parts, background,
//      transparent parts back to front, particles and 3D texts
#include "render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>

#include "platform/core/log.h"
#include "render/fingerprint.h"
#include "render/gl_util.h"
#include "render/models.h"
#include "render/text.h"

namespace q::desk {

namespace {

struct GpuPart {
  const Part* part;
  uint32_t first, count;  // in the index buffer
  uint32_t base;          // the part's first vertex
  int winding = 0;        // closed_winding of its mesh: nonzero may drop back faces
};
struct GpuModel {
  const Model* model;
  std::vector<GpuPart> parts;
};

// The uploaded form of a vertex, 40 bytes instead of 56: the normal in 10 bits a
// component, the colour in half floats. Position, texture place and the deformation
// weights keep full floats (spots and waves are laid out from them).
struct GpuVertex {
  glm::vec3 pos;
  uint32_t nrm;
  uint16_t col[4];
  glm::vec2 uv;
  glm::vec2 par;
};
static_assert(sizeof(GpuVertex) == 40);

GpuVertex pack(const Vertex& v) {
  GpuVertex g;
  g.pos = v.pos;
  g.nrm = glm::packSnorm3x10_1x2(glm::vec4(glm::clamp(v.nrm, -1.0f, 1.0f), 0.0f));
  for (int k = 0; k < 4; ++k) g.col[k] = glm::packHalf1x16(v.col[k]);
  g.uv = v.uv;
  g.par = v.par;
  return g;
}

void set_packed_attribs() {
  const GLsizei st = sizeof(GpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, st, reinterpret_cast<void*>(offsetof(GpuVertex, nrm)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_HALF_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(GpuVertex, col)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(GpuVertex, par)));
}

void set_attribs() {
  const GLsizei st = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, nrm)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, col)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(Vertex, par)));
}

// A tileable web of bright lines, like light focused by surface waves.
std::vector<uint8_t> caustic_image(int n) {
  const int cells = 8;
  std::vector<glm::vec2> pts(cells * cells);
  for (int y = 0; y < cells; ++y)
    for (int x = 0; x < cells; ++x)
      pts[y * cells + x] = glm::vec2(x + 0.15f + 0.7f * hash1(x * 7.0f + y * 13.0f),
                                     y + 0.15f + 0.7f * hash1(x * 17.0f + y * 5.0f + 3.0f));
  std::vector<uint8_t> img(static_cast<size_t>(n) * n);
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) {
      glm::vec2 p(px * cells / static_cast<float>(n), py * cells / static_cast<float>(n));
      float d1 = 1e9f, d2 = 1e9f;
      int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int gx = cx + dx, gy = cy + dy;
          int wx = (gx + cells) % cells, wy = (gy + cells) % cells;
          glm::vec2 c = pts[wy * cells + wx] + glm::vec2(gx - wx, gy - wy);
          float d = glm::length(p - c);
          if (d < d1) {
            d2 = d1;
            d1 = d;
          } else if (d < d2) {
            d2 = d;
          }
        }
      float e = d2 - d1;
      float v = std::pow(std::max(0.0f, 1.0f - e / 0.22f), 3.0f);
      img[py * n + px] = static_cast<uint8_t>(std::min(255.0f, v * 255.0f));
    }
  return img;
}

glm::mat4 pose_matrix(const Model& m, const Pose& p) {
  if (m.deform != Deform::Swim) return glm::mat4(1);
  // Belly-up roll about the body axis, and the head dipping when listless.
  glm::mat4 r = glm::rotate(glm::mat4(1), p.roll * 3.14159265f, glm::vec3(0, 0, 1));
  r = glm::rotate(r, p.droop * 0.2f, glm::vec3(1, 0, 0));
  return r;
}

// A vertex position as a key: seams repeat positions with other normals or colours.
struct PosKey {
  int32_t x, y, z;
  bool operator==(const PosKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
PosKey key_of(glm::vec3 p) {
  auto q = [](float f) { return static_cast<int32_t>(std::lround(f * 1e4f)); };
  return {q(p.x), q(p.y), q(p.z)};
}

// An offscreen framebuffer: a colour texture and a depth texture (the still layer
// samples both) or a depth renderbuffer.
struct Target {
  GLuint fbo = 0, colour = 0, depth = 0;
  bool depth_texture = false;
  int w = 0, h = 0;
};

void release(Target& t) {
  if (!t.fbo) return;
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteTextures(1, &t.colour);
  if (t.depth_texture)
    glDeleteTextures(1, &t.depth);
  else
    glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

// Sized w x h, made or remade as needed; false when the driver refuses it.
// The depth format of the window's framebuffer, which the targets take too: the
// still layer is then drawn exactly as the window draws, and copied back as it is.
struct DepthFormat {
  GLenum internal = GL_DEPTH_COMPONENT24, format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_INT;
  GLenum attachment = GL_DEPTH_ATTACHMENT;
};

DepthFormat window_depth_format() {
  GLint bits = 24, stencil = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
  while (glGetError() != GL_NO_ERROR) {
  }
  DepthFormat f;
  if (stencil > 0)
    f = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, GL_DEPTH_STENCIL_ATTACHMENT};
  else if (bits >= 32)
    f.internal = GL_DEPTH_COMPONENT32;
  else if (bits <= 16)
    f = {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, GL_DEPTH_ATTACHMENT};
  return f;
}

bool ensure(Target& t, int w, int h, bool depth_texture, const DepthFormat& df) {
  if (t.fbo && t.w == w && t.h == h && t.depth_texture == depth_texture) return true;
  release(t);
  t.w = w;
  t.h = h;
  t.depth_texture = depth_texture;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.colour);
  glBindTexture(GL_TEXTURE_2D, t.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  if (depth_texture) {
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(df.internal), w, h, 0, df.format, df.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, df.attachment, GL_TEXTURE_2D, t.depth, 0);
  } else {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, df.internal, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, df.attachment, GL_RENDERBUFFER, t.depth);
  }
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) release(t);
  return ok;
}

uint64_t item_state(const DrawItem& it) {
  Fingerprint f;
  f.add(it.model.data(), it.model.size());
  f.add(it.world);
  f.add(it.colour);
  f.add(it.tex_offset);
  return f.h;
}

}  // namespace

struct GlRenderer::Impl {
  Program back, sprite, layer;
  Target frame, still;
  DepthFormat depth;
  uint64_t still_print = 0, last_print = 0;
  bool still_ready = false;
  bool copy_checked = false, copy_fails = false;
  GLuint back_query = 0;
  bool back_hidden = false;  // the still layer's parts cover the whole background
  // Each item's state in the last frame, by object: only what held still since then
  // goes into the still layer.
  std::unordered_map<uint64_t, uint64_t> last_state, state;
  // The mesh shader, one variant per deformation, pattern, floor light and the terms
  // of the per-pixel light a part can show, so a software rasteriser runs only the
  // code a part needs.
  std::map<int, std::unique_ptr<Program>> meshes;
  uint64_t pass = 0;
  std::map<const Program*, uint64_t> pass_of;
  // caustic: 0 none, 1 with the floor light, 2 the floor light alone. The light terms
  // matter only to fancy parts: lit (not wholly emissive), glint (some shine), rim,
  // and two-sided (turned toward the eye; one-sided parts are lit as they face).
  struct Terms {
    bool lit = true, glint = true, rim = true, two_sided = true;
  };
  static Terms terms_of(const Part& p, bool fancy) {
    Terms t;
    if (!fancy) return t;
    t.lit = p.emissive < 1.0f;
    t.glint = p.shine > 0.0f;
    t.rim = p.rim > 0.0f;
    t.two_sided = !p.one_sided;
    return t;
  }
  Program* mesh_for(int deform, int pattern, int caustic, bool fancy, Terms t, std::string* why) {
    const int key = ((((deform * 10 + pattern) * 10 + caustic) * 2 + fancy) * 2 + t.lit) * 8 + t.glint * 4 + t.rim * 2 +
                    t.two_sided;
    auto it = meshes.find(key);
    if (it != meshes.end()) return it->second.get();
    auto def = [](const char* name, int v) { return std::string("#define ") + name + " " + std::to_string(v) + "\n"; };
    std::string head = "#version 330 core\n" + def("DEFORM", deform) + def("PATTERN", pattern) +
                       def("CAUSTIC", caustic) + def("FANCY", fancy) + def("LIT", t.lit) + def("GLINT", t.glint) +
                       def("RIM", t.rim) + def("TWO_SIDED", t.two_sided);
    auto p = std::make_unique<Program>();
    std::string err;
    if (!p->build((head + kMeshVS).c_str(), (head + kMeshFS).c_str(), why ? why : &err)) return nullptr;
    return (meshes[key] = std::move(p)).get();
  }
  GLuint vao = 0, vbo = 0, ibo = 0;
  bool wide = false;  // four-byte indices
  GLuint dyn_vao = 0, dyn_vbo = 0;
  GLuint empty_vao = 0;  // the background triangle makes its own corners
  GLuint caustics = 0;
  std::map<std::string, GpuModel> models;
  std::vector<Vertex> dyn;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  if (!impl_->vao) return;
  glDeleteVertexArrays(1, &impl_->vao);
  glDeleteBuffers(1, &impl_->vbo);
  glDeleteBuffers(1, &impl_->ibo);
  glDeleteVertexArrays(1, &impl_->dyn_vao);
  glDeleteBuffers(1, &impl_->dyn_vbo);
  glDeleteVertexArrays(1, &impl_->empty_vao);
  glDeleteTextures(1, &impl_->caustics);
  if (impl_->back_query) glDeleteQueries(1, &impl_->back_query);
  release(impl_->frame);
  release(impl_->still);
}

// ---- 1. upload ----

int closed_winding(const Mesh& m) {
  if (m.i.size() < 12) return 0;
  std::vector<PosKey> keys(m.v.size());
  for (size_t k = 0; k < m.v.size(); ++k) keys[k] = key_of(m.v[k].pos);
  // Each directed edge once; its reverse must be there exactly as often.
  struct EdgeHash {
    size_t operator()(const std::pair<PosKey, PosKey>& e) const {
      auto h = [](const PosKey& p) {
        return (static_cast<size_t>(p.x) * 73856093u) ^ (static_cast<size_t>(p.y) * 19349663u) ^
               (static_cast<size_t>(p.z) * 83492791u);
      };
      return h(e.first) * 31u + h(e.second);
    }
  };
  std::unordered_map<std::pair<PosKey, PosKey>, int, EdgeHash> edges;
  double volume = 0;
  for (size_t t = 0; t + 2 < m.i.size(); t += 3) {
    const PosKey a = keys[m.i[t]], b = keys[m.i[t + 1]], c = keys[m.i[t + 2]];
    if (a == b || b == c || c == a) continue;  // a sliver adds no surface
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
      if (++edges[{p, q}] > 1) return 0;
    const glm::dvec3 pa = m.v[m.i[t]].pos, pb = m.v[m.i[t + 1]].pos, pc = m.v[m.i[t + 2]].pos;
    volume += glm::dot(pa, glm::cross(pb, pc));
  }
  for (const auto& [e, n] : edges) {
    auto back = edges.find({e.second, e.first});
    if (back == edges.end() || back->second != n) return 0;
  }
  if (std::abs(volume) < 1e-9) return 0;
  return volume > 0 ? 1 : -1;
}

bool GlRenderer::init(const ModelLibrary& lib, std::string* why) {
  Impl& d = *impl_;
  if (!d.back.build(kBackVS, kBackFS, why) || !d.sprite.build(kSpriteVS, kSpriteFS, why) ||
      !d.layer.build(kLayerVS, kLayerFS, why))
    return false;
  // Variants are compiled when first drawn; one now proves the mesh shader builds here.
  if (!d.mesh_for(0, 0, 0, false, {}, why)) return false;
  // Indices count from each part's first vertex, so two bytes hold them unless a
  // part has more vertices than that reaches.
  d.wide = false;
  for (const auto& [name, model] : lib.all())
    for (const Part& p : model.parts) d.wide = d.wide || p.mesh.v.size() > 0xffff;
  std::vector<GpuVertex> verts;
  std::vector<uint32_t> idx32;
  std::vector<uint16_t> idx16;
  for (const auto& [name, model] : lib.all()) {
    GpuModel g{&model, {}};
    for (const Part& p : model.parts) {
      GpuPart gp{&p, static_cast<uint32_t>(d.wide ? idx32.size() : idx16.size()),
                 static_cast<uint32_t>(p.mesh.i.size()), static_cast<uint32_t>(verts.size()),
                 p.transparent ? 0 : closed_winding(p.mesh)};
      for (const Vertex& v : p.mesh.v) verts.push_back(pack(v));
      if (d.wide)
        idx32.insert(idx32.end(), p.mesh.i.begin(), p.mesh.i.end());
      else
        for (uint32_t i : p.mesh.i) idx16.push_back(static_cast<uint16_t>(i));
      if (gp.count) g.parts.push_back(gp);
    }
    d.models[name] = std::move(g);
  }
  glGenVertexArrays(1, &d.vao);
  glBindVertexArray(d.vao);
  glGenBuffers(1, &d.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &d.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  if (d.wide)
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx32.size() * sizeof(uint32_t)), idx32.data(),
                 GL_STATIC_DRAW);
  else
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx16.size() * sizeof(uint16_t)), idx16.data(),
                 GL_STATIC_DRAW);
  set_packed_attribs();
  glGenVertexArrays(1, &d.dyn_vao);
  glBindVertexArray(d.dyn_vao);
  glGenBuffers(1, &d.dyn_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, d.dyn_vbo);
  set_attribs();
  glGenVertexArrays(1, &d.empty_vao);
  glBindVertexArray(0);
  d.depth = window_depth_format();

  // ---- 2. the floor-light texture ----
  const int n = 256;
  auto img = caustic_image(n);
  glGenTextures(1, &d.caustics);
  glBindTexture(GL_TEXTURE_2D, d.caustics);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Mip levels made here: the driver's own mipmap generation would build a shader
  // for it, which costs a software rasteriser most of a start-up.
  int level = 0;
  for (int size = n;; size /= 2, ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, img.data());
    if (size == 1) break;
    std::vector<uint8_t> half(static_cast<size_t>(size / 2) * (size / 2));
    for (int y = 0; y < size / 2; ++y)
      for (int x = 0; x < size / 2; ++x) {
        int s = img[(2 * y) * size + 2 * x] + img[(2 * y) * size + 2 * x + 1] + img[(2 * y + 1) * size + 2 * x] +
                img[(2 * y + 1) * size + 2 * x + 1];
        half[y * (size / 2) + x] = static_cast<uint8_t>((s + 2) / 4);
      }
    img = std::move(half);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return true;
}

// ---- 3. cameras ----

glm::mat4 GlRenderer::view_of(const DrawCamera& c) {
  // Left-handed: the camera looks along its own +Z with +Y up; the view matrix is
  // the inverse of its pose, and the projection is left-handed to match.
  glm::mat4 pose = glm::translate(glm::mat4(1), c.position) * glm::mat4_cast(c.rotation);
  return glm::inverse(pose);
}

glm::mat4 GlRenderer::projection_of(const DrawCamera& c, int w, int h) {
  float vw = std::max(1.0f, w * c.viewport.z), vh = std::max(1.0f, h * c.viewport.w);
  float aspect = vw / vh;
  float n = std::max(0.01f, c.near), f = std::max(n + 0.01f, c.far);
  if (c.orthographic)
    return glm::orthoLH_NO(-c.ortho_size * aspect, c.ortho_size * aspect, -c.ortho_size, c.ortho_size, n, f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(c.fov, 1.0f, 179.0f)), aspect, n, f);
}

// ---- 4. targets ----

void GlRenderer::draw(const DrawList& list, int w, int h, float scale, TextCache& text) {
  Impl& d = *impl_;
  stats_ = {};
  // Which items held still since the last frame.
  d.state.clear();
  for (const DrawItem& it : list.items)
    if (it.id) d.state[it.id] = item_state(it);
  // The still layer serves one camera (what the screen shows); the scaled frame
  // below 1.0 only.
  const bool still = still_layer_ && list.cameras.size() == 1;
  if (!still) {
    release(d.still);
    d.still_ready = false;
  }
  const int sw = std::max(1, static_cast<int>(std::lround(w * std::clamp(scale, 0.25f, 1.0f))));
  const int sh = std::max(1, static_cast<int>(std::lround(h * std::clamp(scale, 0.25f, 1.0f))));
  const bool scaled = (sw != w || sh != h) && ensure(d.frame, sw, sh, false, d.depth);
  if (!scaled) release(d.frame);
  glDisable(GL_SCISSOR_TEST);
  if (scaled) {
    glBindFramebuffer(GL_FRAMEBUFFER, d.frame.fbo);
    draw_cameras(list, sw, sh, text, still);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const auto start = std::chrono::steady_clock::now();
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++stats_.draw_calls;
    if (timing_) {
      glFinish();
      stats_.upscale_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
  } else {
    draw_cameras(list, w, h, text, still);
  }
  std::swap(d.last_state, d.state);
  glViewport(0, 0, w, h);
}

// ---- 5. drawing ----

void GlRenderer::draw_cameras(const DrawList& list, int w, int h, TextCache& text, bool still) {
  Impl& d = *impl_;
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // Bench timing: finish the GPU's work at each pass boundary and charge it to the pass.
  auto mark = std::chrono::steady_clock::now();
  auto charge = [&](double& to) {
    if (!timing_) return;
    glFinish();
    auto now = std::chrono::steady_clock::now();
    to += std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
  };
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0.043f, 0.239f, 0.431f, 1);
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  bool first = true;
  for (const DrawCamera& cam : list.cameras) {
    int vx = static_cast<int>(cam.viewport.x * w), vy = static_cast<int>(cam.viewport.y * h);
    int vw = std::max(1, static_cast<int>(cam.viewport.z * w)), vh = std::max(1, static_cast<int>(cam.viewport.w * h));
    glViewport(vx, vy, vw, vh);
    glm::mat4 view = view_of(cam), proj = projection_of(cam, w, h);
    glm::vec3 fwd = cam.rotation * glm::vec3(0, 0, 1);
    glm::vec3 right = cam.rotation * glm::vec3(1, 0, 0), up = cam.rotation * glm::vec3(0, 1, 0);

    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    ++d.pass;
    Program* current = nullptr;
    // Picks the part's shader variant and gives it this camera's uniforms once per pass.
    // light: the floor light as the part would take it (-1), left out (0), or alone (2).
    auto use = [&](const Model& m, const Part& part, int light) -> Program* {
      const bool lean = lean_ && part.transparent;
      const bool fancy = !lean && (part.rim > 0 || part.shine >= 0.5f || part.transparent);
      const int caustic = light >= 0 ? light : part.caustic && list.caustics && !lean ? 1 : 0;
      Program* pr = d.mesh_for(static_cast<int>(m.deform), static_cast<int>(part.pattern), caustic, fancy,
                               Impl::terms_of(part, fancy), nullptr);
      if (!pr) return nullptr;
      if (pr != current) {
        pr->use();
        current = pr;
      }
      uint64_t& stamp = d.pass_of[pr];
      if (stamp != d.pass) {
        stamp = d.pass;
        pr->set("u_view", view);
        pr->set("u_proj", proj);
        pr->set("u_cam_pos", cam.position);
        pr->set("u_light_dir", glm::normalize(glm::vec3(0.3f, 1.0f, 0.25f)));
        pr->set("u_time", list.time);
        pr->set("u_fog", 0.04f);
        pr->set("u_view_rect", glm::vec4(vx, vy, vw, vh));
        pr->set("u_caustic_offset", list.caustic_offset);
        pr->set("u_caustics", 0);
      }
      return pr;
    };
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.caustics);
    glBindVertexArray(d.vao);

    struct Pending {
      const DrawItem* item;
      const GpuModel* model;
      const GpuPart* part;
      float dist;
    };
    std::vector<Pending> later;
    // Counter-clockwise model winding looks clockwise on screen through a left-handed
    // projection, and the other way round when the model's own matrix mirrors it.
    int cull_winding = 0;
    const GLenum front_ccw = GL_CW, front_cw = GL_CCW;
    auto no_cull = [&] {
      glDisable(GL_CULL_FACE);
      cull_winding = 0;
    };
    no_cull();
    auto draw_part = [&](const DrawItem& it, const GpuModel& gm, const GpuPart& gp, int light = -1) {
      const Part& p = *gp.part;
      Program* pr = use(*gm.model, p, light);
      if (!pr) return;
      pr->set("u_model", it.world * pose_matrix(*gm.model, it.pose));
      pr->set("u_colour", it.colour);
      pr->set("u_tex_offset", it.tex_offset);
      pr->set("u_pose0", glm::vec4(it.pose.phase, it.pose.amplitude, it.pose.bend, it.pose.droop));
      pr->set("u_pose1", glm::vec4(it.pose.wobble, it.pose.mouth, it.pose.pulse, it.pose.age));
      pr->set("u_pattern_colour", p.pattern_colour);
      pr->set("u_pattern_scale", p.pattern_scale);
      pr->set("u_rim", p.rim);
      pr->set("u_shine", p.shine);
      pr->set("u_emissive", p.emissive);
      pr->set("u_additive", p.additive ? 1.0f : 0.0f);
      // A closed solid part shows only its outside: its back faces are never seen.
      int winding = culling_ && it.colour.w >= 0.999f ? gp.winding : 0;
      if (winding && glm::determinant(glm::mat3(it.world)) < 0) winding = -winding;
      if (winding != cull_winding) {
        if (winding == 0) {
          glDisable(GL_CULL_FACE);
        } else {
          glEnable(GL_CULL_FACE);
          glCullFace(GL_BACK);
          glFrontFace(winding > 0 ? front_ccw : front_cw);
        }
        cull_winding = winding;
      }
      const size_t index_bytes = d.wide ? sizeof(uint32_t) : sizeof(uint16_t);
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(gp.count),
                               d.wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(gp.first) * index_bytes),
                               static_cast<GLint>(gp.base));
      ++stats_.draw_calls;
      stats_.triangles += static_cast<int>(gp.count / 3);
    };

    glDisable(GL_BLEND);
    std::vector<Pending> solid, floor_light;
    for (const DrawItem& it : list.items) {
      auto mi = d.models.find(it.model);
      if (mi == d.models.end()) continue;
      const GpuModel& gm = mi->second;
      glm::vec3 centre(it.world[3]);
      // Cull what is wholly behind the camera.
      float scale = glm::length(glm::vec3(it.world[0]));
      float along = glm::dot(centre - cam.position, fwd);
      if (!cam.orthographic && along < -gm.model->radius * scale * 1.5f) continue;
      bool fading = it.colour.w < 0.999f;
      // Solid parts sort by their nearest reach, so a floor round everything goes first
      // and hides what lies under it; see-through parts by their centre.
      const float nearest = along - gm.model->radius * scale;
      for (const GpuPart& gp : gm.parts) {
        if (gp.part->transparent || fading)
          later.push_back({&it, &gm, &gp, along});
        else
          solid.push_back({&it, &gm, &gp, nearest});
      }
    }
    // Near to far, so hidden pixels are dropped before they are shaded; parts that
    // lie under others go after all of them.
    auto order = [](std::vector<Pending>& v) {
      std::stable_sort(v.begin(), v.end(), [](const Pending& a, const Pending& b) {
        const bool ua = a.part->part->underlay, ub = b.part->part->underlay;
        return ua != ub ? ub : a.dist < b.dist;
      });
    };
    if (still && first) {
      // The still layer holds parts with no motion of their own (no deformation, no
      // glint) on objects that held still since the last frame, up to the first part
      // that moves in the order of the full draw: drawing the rest over the layer is
      // then the full draw itself, ties at shared edges included. Parts that lie under
      // the others (drawn after them all) never meet a moving part, so a still one is
      // held wherever it falls in that order. A part that takes the moving floor
      // light is held without it, and the light alone is added over the layer each
      // frame.
      order(solid);
      std::vector<Pending> held, moving, lit;
      Fingerprint print;
      print.add(cam.position);
      print.add(cam.rotation);
      print.add(cam.fov);
      print.add(cam.near);
      print.add(cam.far);
      print.add(cam.orthographic);
      print.add(cam.ortho_size);
      print.add(cam.viewport);
      print.add(w);
      print.add(h);
      for (const Pending& p : solid) {
        const Part& part = *p.part->part;
        const uint64_t id = p.item->id;
        auto was = d.last_state.find(id);
        const bool calm = (moving.empty() || part.underlay) && p.model->model->deform == Deform::None &&
                          !(part.caustic && list.caustics && part.additive) && part.pattern != Pattern::Sparkle && id &&
                          was != d.last_state.end() && was->second == d.state[id];
        if (calm) {
          held.push_back(p);
          if (part.caustic && list.caustics) lit.push_back(p);
          print.add(d.state[id]);
          print.add(p.part);
        } else {
          moving.push_back(p);
        }
      }
      // A layer is only worth drawing for a view that held still since the last
      // frame; while the camera or the scene keeps moving, every part is drawn.
      const bool settled = print.h == d.last_print;
      d.last_print = print.h;
      const bool layer_ok = d.still_ready && d.still_print == print.h;
      if (!layer_ok) d.still_ready = false;
      if (!layer_ok && settled) {
        d.still_ready = ensure(d.still, w, h, true, d.depth);
        if (d.still_ready) {
          // Drawn anew: cleared as the frame is, the held parts, then back to the frame.
          glBindFramebuffer(GL_FRAMEBUFFER, d.still.fbo);
          glViewport(vx, vy, vw, vh);
          glDepthMask(GL_TRUE);
          glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
          for (const Pending& p : held) draw_part(*p.item, *p.model, *p.part, 0);
          // Whether the held parts hide all of the water behind them: what moves only
          // covers more, so while the layer holds the background need not be drawn.
          no_cull();
          if (!d.back_query) glGenQueries(1, &d.back_query);
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          glDepthMask(GL_FALSE);
          glBeginQuery(GL_ANY_SAMPLES_PASSED, d.back_query);
          d.back.use();
          current = nullptr;
          glBindVertexArray(d.empty_vao);
          glDrawArrays(GL_TRIANGLES, 0, 3);
          glEndQuery(GL_ANY_SAMPLES_PASSED);
          GLuint seen = 1;
          glGetQueryObjectuiv(d.back_query, GL_QUERY_RESULT, &seen);
          d.back_hidden = seen == 0;
          glBindVertexArray(d.vao);
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          glDepthMask(GL_TRUE);
          glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
          d.still_print = print.h;
          stats_.still_redrawn = true;
        }
      }
      no_cull();
      if (d.still_ready && !d.copy_fails) {
        // The layer's colour and depth, pixel for pixel, under what moves: a straight
        // copy where the formats match (asked of the driver once, as asking waits).
        if (!d.copy_checked)
          while (glGetError() != GL_NO_ERROR) {
          }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.still.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        if (!d.copy_checked) {
          d.copy_checked = true;
          d.copy_fails = glGetError() != GL_NO_ERROR;
          if (d.copy_fails)
            log_line("render", "the window's depth format differs from the still layer's; drawing the layer instead");
        }
        ++stats_.draw_calls;
      }
      if (d.still_ready && d.copy_fails) {
        // Elsewhere drawn back, the depth through the fragment depth.
        glDepthFunc(GL_ALWAYS);
        d.layer.use();
        current = nullptr;
        d.layer.set("u_colour", 1);
        d.layer.set("u_depth", 2);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, d.still.colour);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, d.still.depth);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(d.empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.draw_calls;
        glBindVertexArray(d.vao);
        glDepthFunc(GL_LEQUAL);
      }
      if (d.still_ready) {
        solid = std::move(moving);
        floor_light = std::move(lit);
      }
    } else {
      order(solid);
    }
    for (const Pending& p : solid) draw_part(*p.item, *p.model, *p.part);
    if (!floor_light.empty()) {
      // The floor light over the held parts it falls on, where nothing came in front.
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      // Another shader variant may round the part's depth a hair differently: a
      // little nearer, so the light falls on every pixel the part holds.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
      for (const Pending& p : floor_light) draw_part(*p.item, *p.model, *p.part, 2);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    // The water behind everything, drawn after the solid parts so covered pixels cost nothing.
    no_cull();
    if (first && still && d.still_ready && d.back_hidden) {
      first = false;  // nowhere to be seen
    } else if (first) {
      glDepthMask(GL_FALSE);
      glDisable(GL_BLEND);
      current = nullptr;
      d.back.use();
      d.back.set("u_time", list.time);
      d.back.set("u_look", std::clamp(fwd.y, -1.0f, 1.0f));
      d.back.set("u_aspect", static_cast<float>(vw) / vh);
      glBindVertexArray(d.empty_vao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.draw_calls;
      first = false;
      glDepthMask(GL_TRUE);
      glBindVertexArray(d.vao);
    }
    // A software rasteriser starts on what it has been given only at a flush: the
    // solid parts are drawn while the see-through ones are still being set up.
    glFlush();
    charge(stats_.opaque_ms);
    std::stable_sort(later.begin(), later.end(), [](const Pending& a, const Pending& b) { return a.dist > b.dist; });
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Pending& p : later) {
      if (p.part->part->additive)
        glBlendFunc(GL_ONE, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      draw_part(*p.item, *p.model, *p.part);
    }

    glFlush();
    charge(stats_.water_ms);
    // Billboards: particles, then 3D texts on top of them.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.sprite.use();
    d.sprite.set("u_view", view);
    d.sprite.set("u_proj", proj);
    d.sprite.set("u_tex", 0);
    glBindVertexArray(d.dyn_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.dyn_vbo);
    auto quad = [&](glm::vec3 c, glm::vec3 rx, glm::vec3 ry, glm::vec4 col, float shape) {
      const glm::vec2 corner[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
      for (auto k : corner) {
        Vertex v{};
        v.pos = c + rx * k.x + ry * k.y;
        v.col = col;
        v.uv = k * 0.5f + 0.5f;
        v.par = {shape, 0};
        d.dyn.push_back(v);
      }
    };
    d.dyn.clear();
    for (const DrawParticle& p : list.particles)
      quad(p.position, right * p.size * 0.5f, up * p.size * 0.5f, p.colour, static_cast<float>(p.shape));
    if (!d.dyn.empty()) {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.dyn.size() * sizeof(Vertex)), d.dyn.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(d.dyn.size()));
      ++stats_.draw_calls;
    }
    glDisable(GL_DEPTH_TEST);
    for (const DrawText3D& t : list.texts) {
      const TextTexture& tt = text.get(t.text, 64, true);
      if (!tt.tex) continue;
      d.dyn.clear();
      float hh = t.size * 0.5f, hw = hh * tt.w / std::max(1, tt.h);
      quad(glm::vec3(t.world[3]), right * hw, up * hh, t.colour, 4.0f);
      glBindTexture(GL_TEXTURE_2D, tt.tex);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.dyn.size() * sizeof(Vertex)), d.dyn.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, 6);
      ++stats_.draw_calls;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    charge(stats_.particles_ms);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace q::desk
