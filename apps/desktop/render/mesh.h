#pragma once
// CPU-side meshes and the small set of shape builders the procedural art is made of.
// A vertex carries two free parameters (`par`) that the vertex shader's deformations
// read: for a swimmer, the place along the body and the jaw weight; for a jellyfish,
// the pulse and sway weights; for water, the wave weight; for a floor that takes the
// floor light, par.y = 1 spreads it all over (open water) instead of fading it out
// beyond the pool.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace q::desk {

struct Vertex {
  glm::vec3 pos;
  glm::vec3 nrm;
  glm::vec4 col;
  glm::vec2 uv;
  glm::vec2 par;
};

struct Mesh {
  std::vector<Vertex> v;
  std::vector<uint32_t> i;

  uint32_t base() const { return static_cast<uint32_t>(v.size()); }
  void tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
  // Quads between vertex pairs laid out two by two from `first` (inner, outer, inner,
  // outer, ...); `flip` turns them to face the other way.
  void strip(uint32_t first, int quads, bool flip = false) {
    for (int s = 0; s < quads; ++s) {
      const uint32_t a = first + 2 * static_cast<uint32_t>(s);
      if (flip) {
        tri(a, a + 2, a + 1);
        tri(a + 1, a + 2, a + 3);
      } else {
        tri(a, a + 1, a + 2);
        tri(a + 2, a + 1, a + 3);
      }
    }
  }
  void append(const Mesh& m);
  void transform(const glm::mat4& m);
  void colour(glm::vec4 c);  // sets every vertex colour
  void par(glm::vec2 p);     // sets every vertex parameter pair
  void recompute_normals();  // smooth normals from the triangles
  void flip();               // reverses winding and normals
};

glm::vec4 hex(uint32_t rgb, float a = 1.0f);

// A surface of revolution around +Y: profile points (radius, height), `seg` around.
Mesh lathe(const std::vector<glm::vec2>& profile, int seg, glm::vec4 col, bool cap_top = false,
           bool cap_bottom = false);
// A tube along a path: at each ring, centre, half width (x) and half height (y) of
// an elliptical section, with the ring's own shape function r(angle) in [0, 1+].
struct Ring {
  glm::vec3 c;
  float w, h;
  glm::vec4 col;
  float t;  // free value carried to par.x
};
Mesh loft(const std::vector<Ring>& rings, int seg, const std::function<float(float angle, float t)>& shape = nullptr,
          bool close_ends = true);
Mesh sphere(float r, int seg, int rings, glm::vec4 col);
Mesh box(glm::vec3 half, glm::vec4 col);
// A box with rounded vertical edges (radius r, `seg` steps per corner).
Mesh rounded_box(glm::vec3 half, float r, int seg, glm::vec4 col);
Mesh disc(float r, int seg, glm::vec4 col);                // in the XZ plane, facing +Y
Mesh annulus(float r0, float r1, int seg, glm::vec4 col);  // XZ plane, facing +Y
// A ring wall: a vertical cylinder shell between radii r0 (inner) and r1, height h,
// with a rounded or flat top; faces inward and outward.
Mesh ring_wall(float r0, float r1, float h, int seg, glm::vec4 col);
// A flat shape in the XY plane (facing -Z and +Z) from an outline, fan-filled around its centroid.
Mesh flat_shape(const std::vector<glm::vec2>& outline, float thickness, glm::vec4 col);
// A grid in the XZ plane, n x n cells, facing +Y; par.x = 1 (wave weight).
Mesh grid(float half, int n, glm::vec4 col);

// Small deterministic noise for the art (no state, same everywhere).
float hash1(float x);
float noise2(float x, float y);

}  // namespace q::desk
