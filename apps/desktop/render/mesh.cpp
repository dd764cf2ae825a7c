/*
 * Builds indexed triangle meshes on the CPU, and edits and combines them. Most builders lay
 * vertices out in rows and join neighbouring rows with triangles, so their index arithmetic
 * depends on the order in which vertices are pushed. Curved shapes go through lathe or loft, which
 * derive smooth normals from the triangles and then turn them outward; sphere and ring_wall start
 * from lathe and overwrite its normals with exact ones. The flat shapes set normals directly and
 * duplicate vertices where an edge must stay hard. Two stateless noise functions at the end supply
 * repeatable variation.
 */
#include "render/mesh.h"

#include <cmath>

namespace q::desk {

namespace {
constexpr float kTau = 6.28318530718f;
}

// The vertex count is read before the insertion, because the incoming indices must be shifted by
// the old size: with 10 vertices present, index 3 becomes 13. m must be a different mesh, as its
// vectors are read while these grow.
void Mesh::append(const Mesh& m) {
  uint32_t b = base();
  v.insert(v.end(), m.v.begin(), m.v.end());
  for (uint32_t x : m.i) i.push_back(x + b);
}

// Normals go through the inverse transpose so that they stay perpendicular to the surface under
// uneven scaling. The matrix must therefore be invertible, and affine too, since w is dropped
// without a divide. A normal that collapses to almost nothing becomes +Y.
void Mesh::transform(const glm::mat4& m) {
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
  for (auto& x : v) {
    x.pos = glm::vec3(m * glm::vec4(x.pos, 1.0f));
    glm::vec3 nn = n * x.nrm;
    float l = glm::length(nn);
    x.nrm = l > 1e-6f ? nn / l : glm::vec3(0, 1, 0);
  }
}

void Mesh::colour(glm::vec4 c) {
  for (auto& x : v) x.col = c;
}

void Mesh::par(glm::vec2 p) {
  for (auto& x : v) x.par = p;
}

// The cross product is left unnormalised, so larger triangles weigh more in the sum. Smoothing
// happens only through shared indices: vertices at the same place with different indices keep
// separate normals. The direction follows the winding, and a vertex with no usable triangle gets
// +Y.
void Mesh::recompute_normals() {
  for (auto& x : v) x.nrm = glm::vec3(0);
  for (size_t k = 0; k + 2 < i.size(); k += 3) {
    glm::vec3 a = v[i[k]].pos, b = v[i[k + 1]].pos, c = v[i[k + 2]].pos;
    glm::vec3 n = glm::cross(b - a, c - a);
    v[i[k]].nrm += n;
    v[i[k + 1]].nrm += n;
    v[i[k + 2]].nrm += n;
  }
  for (auto& x : v) {
    float l = glm::length(x.nrm);
    x.nrm = l > 1e-8f ? x.nrm / l : glm::vec3(0, 1, 0);
  }
}

void Mesh::flip() {
  // Swapping two corners reverses a triangle's winding but leaves the stored normals alone, so
  // those are negated separately.
  for (size_t k = 0; k + 2 < i.size(); k += 3) std::swap(i[k + 1], i[k + 2]);
  for (auto& x : v) x.nrm = -x.nrm;
}

// Takes 0xRRGGBB and scales each byte to 0..1: 0xff9ec7 gives about (1.0, 0.62, 0.78).
glm::vec4 hex(uint32_t rgb, float a) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Winding: counter-clockwise seen from outside in a left-handed space means the
// cross product of the edges points inward; the renderer culls nothing, so only
// the normals matter and they are set explicitly or recomputed and checked outward.
Mesh lathe(const std::vector<glm::vec2>& profile, int seg, glm::vec4 col, bool cap_top, bool cap_bottom) {
  // Each profile point becomes a row of seg + 1 vertices. The first and last of a row coincide but
  // carry u = 0 and u = 1, so a texture does not run backwards across the seam. The profile needs
  // at least two points, because v divides by n - 1.
  Mesh m;
  int n = static_cast<int>(profile.size());
  for (int r = 0; r < n; ++r)
    for (int s = 0; s <= seg; ++s) {
      float a = kTau * s / seg;
      glm::vec2 p = profile[r];
      Vertex x{};
      x.pos = {p.x * std::cos(a), p.y, p.x * std::sin(a)};
      x.col = col;
      x.uv = {static_cast<float>(s) / seg, static_cast<float>(r) / (n - 1)};
      m.v.push_back(x);
    }
  for (int r = 0; r + 1 < n; ++r)
    for (int s = 0; s < seg; ++s) {
      // a and b are neighbours in one row, c and d the same places in the next. With seg = 40 a
      // row is 41 long, so r = 1, s = 2 gives 43, 44, 84 and 85.
      uint32_t a = r * (seg + 1) + s, b = a + 1, c = a + seg + 1, d = c + 1;
      m.tri(a, c, b);
      m.tri(b, c, d);
    }
  // A cap adds only a centre vertex and reuses the ring's own vertices, so the normals are
  // smoothed over its edge.
  auto cap = [&](int r, bool up) {
    uint32_t centre = m.base();
    Vertex x{};
    x.pos = {0, profile[r].y, 0};
    x.col = col;
    x.uv = {0.5f, up ? 1.0f : 0.0f};
    m.v.push_back(x);
    for (int s = 0; s < seg; ++s) {
      uint32_t a = r * (seg + 1) + s;
      if (up)
        m.tri(centre, a + 1, a);
      else
        m.tri(centre, a, a + 1);
    }
  };
  if (cap_top) cap(n - 1, true);
  if (cap_bottom) cap(0, false);
  m.recompute_normals();
  // Make the normals point away from the axis where they can.
  for (auto& x : m.v) {
    // Only the horizontal part decides. Vertices on the axis and nearly vertical normals have no
    // clear outward side and are left as computed.
    glm::vec3 out(x.pos.x, 0, x.pos.z);
    if (glm::dot(out, x.nrm) < -1e-4f && glm::length(out) > 1e-3f) x.nrm = -x.nrm;
  }
  return m;
}

Mesh loft(const std::vector<Ring>& rings, int seg, const std::function<float(float, float)>& shape, bool close_ends) {
  Mesh m;
  int n = static_cast<int>(rings.size());
  for (int r = 0; r < n; ++r) {
    const Ring& g = rings[r];
    // A frame across the path: its tangent from the neighbours.
    glm::vec3 tan = rings[std::min(r + 1, n - 1)].c - rings[std::max(r - 1, 0)].c;
    // The end rings have a neighbour on one side only, and coincident centres would give a zero
    // tangent, hence the fallback to +Z.
    tan = glm::length(tan) > 1e-6f ? glm::normalize(tan) : glm::vec3(0, 0, 1);
    // The reference must not be parallel to the tangent, or the cross product vanishes and cannot
    // be normalised. Steep paths, such as the hanging arms of a jellyfish, use +Z instead of +Y.
    glm::vec3 ref = std::abs(tan.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 right = glm::normalize(glm::cross(ref, tan));
    glm::vec3 up = glm::cross(tan, right);
    for (int s = 0; s <= seg; ++s) {
      float a = kTau * s / seg;
      // The shape factor scales both half sizes alike; without a function the section is a plain
      // ellipse.
      float k = shape ? shape(a, g.t) : 1.0f;
      Vertex x{};
      x.pos = g.c + right * (std::cos(a) * g.w * k) + up * (std::sin(a) * g.h * k);
      x.col = g.col;
      x.uv = {static_cast<float>(s) / seg, static_cast<float>(r) / (n - 1)};
      x.par = {g.t, 0};
      m.v.push_back(x);
    }
  }
  for (int r = 0; r + 1 < n; ++r)
    for (int s = 0; s < seg; ++s) {
      uint32_t a = r * (seg + 1) + s, b = a + 1, c = a + seg + 1, d = c + 1;
      m.tri(a, b, c);
      m.tri(b, d, c);
    }
  if (close_ends) {
    // The end centres are pushed after all the rings, so the row arithmetic for ring vertices
    // stays valid, including in the normal pass below. That pass does not touch the centres, whose
    // normals come from the winding.
    for (int end = 0; end < 2; ++end) {
      int r = end ? n - 1 : 0;
      uint32_t centre = m.base();
      Vertex x{};
      x.pos = rings[r].c;
      x.col = rings[r].col;
      x.par = {rings[r].t, 0};
      m.v.push_back(x);
      for (int s = 0; s < seg; ++s) {
        uint32_t a = r * (seg + 1) + s;
        if (end)
          m.tri(centre, a, a + 1);
        else
          m.tri(centre, a + 1, a);
      }
    }
  }
  m.recompute_normals();
  // Outward from the ring centres.
  for (int r = 0; r < n; ++r)
    for (int s = 0; s <= seg; ++s) {
      Vertex& x = m.v[r * (seg + 1) + s];
      if (glm::dot(x.pos - rings[r].c, x.nrm) < 0) x.nrm = -x.nrm;
    }
  return m;
}

Mesh sphere(float r, int seg, int rings, glm::vec4 col) {
  std::vector<glm::vec2> prof;
  for (int k = 0; k <= rings; ++k) {
    // The angle runs from the south pole to the north, so the profile rises as k grows.
    float a = -kTau / 4 + kTau / 2 * k / rings;
    prof.push_back({r * std::cos(a) + (k == 0 || k == rings ? 0.0f : 0.0f), r * std::sin(a)});
  }
  // The rounded cosine at the poles can be zero or slightly negative; a tiny positive radius
  // replaces it.
  prof.front().x = 0.0001f;
  prof.back().x = 0.0001f;
  Mesh m = lathe(prof, seg, col);
  // On a sphere around the origin the position itself gives the direction of the normal. The small
  // offset keeps normalize away from a zero vector when r is 0.
  for (auto& x : m.v) x.nrm = glm::normalize(x.pos + glm::vec3(1e-6f));
  return m;
}

Mesh box(glm::vec3 h, glm::vec4 col) {
  Mesh m;
  const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    glm::vec3 a = n[f];
    // u is an axis across the face, never parallel to its normal, and w completes the pair. Each
    // face has four vertices of its own, which keeps the edges hard.
    glm::vec3 u = std::abs(a.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 w = glm::cross(a, u);
    uint32_t b = m.base();
    for (int k = 0; k < 4; ++k) {
      // k walks round the face: (-,-), (+,-), (+,+), (-,+). For the +X face, k = 0 lands on (h.x,
      // -h.y, -h.z).
      float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sw = (k >= 2) ? 1.0f : -1.0f;
      Vertex x{};
      x.pos = (a + u * su + w * sw) * h;
      x.nrm = a;
      x.col = col;
      x.uv = {su * 0.5f + 0.5f, sw * 0.5f + 0.5f};
      m.v.push_back(x);
    }
    m.tri(b, b + 1, b + 2);
    m.tri(b, b + 2, b + 3);
  }
  return m;
}

Mesh rounded_box(glm::vec3 h, float r, int seg, glm::vec4 col) {
  // The outline of a rounded rectangle in XZ, extruded along Y, with flat caps.
  std::vector<glm::vec2> outline;
  // These are the centres of the corner arcs. r must be above zero, since the side normals are
  // measured from these centres, and no larger than h.x or h.z, or the centres change sides.
  const glm::vec2 corners[4] = {{h.x - r, h.z - r},
                                {-(h.x - r), h.z - r},
                                {-(h.x - r), -(h.z - r)},
                                {h.x - r, -(h.z - r)}};
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= seg; ++s) {
      // Corner c covers the quarter turn from c to c + 1, so the outline runs once round. The
      // straight sides appear where one arc's last point joins the next arc's first.
      float a = kTau / 4 * (c + static_cast<float>(s) / seg);
      outline.push_back(corners[c] + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
  Mesh m;
  int n = static_cast<int>(outline.size());
  for (int k = 0; k < n; ++k) {
    glm::vec2 p = outline[k];
    // Each corner owns seg + 1 consecutive points, so the division recovers it: with seg = 4,
    // point 7 belongs to corner 1.
    glm::vec2 c = corners[k / (seg + 1)];
    glm::vec3 nn = glm::normalize(glm::vec3(p.x - c.x, 0, p.y - c.y));
    for (int y = 0; y < 2; ++y) {
      Vertex x{};
      x.pos = {p.x, y ? h.y : -h.y, p.y};
      x.nrm = nn;
      x.col = col;
      x.uv = {static_cast<float>(k) / n, static_cast<float>(y)};
      m.v.push_back(x);
    }
  }
  for (int k = 0; k < n; ++k) {
    // Each outline point has a bottom vertex at 2k and a top one at 2k + 1; the modulo joins the
    // last point to the first.
    uint32_t a = 2 * k, b = 2 * ((k + 1) % n);
    m.tri(a, a + 1, b);
    m.tri(b, a + 1, b + 1);
  }
  for (int y = 0; y < 2; ++y) {
    uint32_t centre = m.base();
    Vertex x{};
    x.pos = {0, y ? h.y : -h.y, 0};
    x.nrm = {0, y ? 1.0f : -1.0f, 0};
    x.col = col;
    m.v.push_back(x);
    for (int k = 0; k < n; ++k) {
      // The caps copy the outline with vertical normals instead of sharing the side vertices,
      // which keeps the rim edge sharp.
      Vertex e = x;
      e.pos = {outline[k].x, x.pos.y, outline[k].y};
      e.uv = {outline[k].x / (2 * h.x) + 0.5f, outline[k].y / (2 * h.z) + 0.5f};
      m.v.push_back(e);
    }
    for (int k = 0; k < n; ++k) m.tri(centre, centre + 1 + k, centre + 1 + (k + 1) % n);
  }
  return m;
}

Mesh disc(float r, int seg, glm::vec4 col) {
  Mesh m;
  Vertex c{};
  c.pos = {0, 0, 0};
  c.nrm = {0, 1, 0};
  c.col = col;
  c.uv = {0.5f, 0.5f};
  m.v.push_back(c);
  for (int s = 0; s <= seg; ++s) {
    float a = kTau * s / seg;
    Vertex x = c;
    x.pos = {r * std::cos(a), 0, r * std::sin(a)};
    x.uv = {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)};
    // par.x is 0 at the centre and 1 on the rim, so it interpolates as the distance from the
    // middle.
    x.par = {1, 0};
    m.v.push_back(x);
  }
  for (int s = 0; s < seg; ++s) m.tri(0, s + 2, s + 1);
  return m;
}

Mesh annulus(float r0, float r1, int seg, glm::vec4 col) {
  Mesh m;
  for (int s = 0; s <= seg; ++s) {
    float a = kTau * s / seg;
    for (int k = 0; k < 2; ++k) {
      float r = k ? r1 : r0;
      Vertex x{};
      x.pos = {r * std::cos(a), 0, r * std::sin(a)};
      x.nrm = {0, 1, 0};
      x.col = col;
      x.uv = {static_cast<float>(s) / seg, static_cast<float>(k)};
      x.par = {static_cast<float>(k), 0};
      m.v.push_back(x);
    }
  }
  // The loop pushed seg + 1 inner and outer pairs, the layout strip() expects, which makes seg
  // quads.
  m.strip(0, seg);
  return m;
}

Mesh ring_wall(float r0, float r1, float h, int seg, glm::vec4 col) {
  // Profile around the wall section: inner bottom, inner top, rounded lip, outer top, outer bottom.
  std::vector<glm::vec2> prof;
  // The lip is a half circle as wide as the wall, so h should be at least half the thickness.
  float mid = (r0 + r1) / 2, lip = (r1 - r0) / 2;
  prof.push_back({r0, 0});
  prof.push_back({r0, h - lip});
  // Only the points between the ends are added, since k = 0 and k = 6 would repeat the wall tops.
  // k = 3 is the crest at (mid, h).
  for (int k = 1; k < 6; ++k) {
    float a = kTau / 2 * (1.0f - k / 6.0f);
    prof.push_back({mid + lip * std::cos(a), h - lip + lip * std::sin(a)});
  }
  prof.push_back({r1, h - lip});
  prof.push_back({r1, 0});
  Mesh m = lathe(prof, seg, col);
  // Normals by hand: the inner face looks at the axis, the lip curves over, the
  // outer face looks away.
  int n = static_cast<int>(prof.size());
  // lathe leaves the inner wall's normals pointing away from the axis, so the first two rows are
  // turned towards it here.
  for (int r = 0; r <= 1; ++r)
    for (int s = 0; s <= seg; ++s) {
      float a = kTau * s / seg;
      m.v[r * (seg + 1) + s].nrm = glm::vec3(-std::cos(a), 0, -std::sin(a));
    }
  for (int r = 2; r < n - 2; ++r)
    for (int s = 0; s <= seg; ++s) {
      Vertex& x = m.v[r * (seg + 1) + s];
      // The centre of the lip's half circle at this vertex's angle; the normal points from it to
      // the vertex. The lower bound avoids dividing by zero on the axis.
      glm::vec3 c(mid * x.pos.x / std::max(1e-4f, glm::length(glm::vec2(x.pos.x, x.pos.z))), h - lip,
                  mid * x.pos.z / std::max(1e-4f, glm::length(glm::vec2(x.pos.x, x.pos.z))));
      x.nrm = glm::normalize(x.pos - c);
    }
  for (int r = n - 2; r < n; ++r)
    for (int s = 0; s <= seg; ++s) {
      Vertex& x = m.v[r * (seg + 1) + s];
      x.nrm = glm::normalize(glm::vec3(x.pos.x, 0, x.pos.z));
    }
  return m;
}

Mesh flat_shape(const std::vector<glm::vec2>& outline, float th, glm::vec4 col) {
  Mesh m;
  // This is the average of the outline points, not the centre of area. The fan is only correct if
  // each outline point can be reached from here in a straight line inside the shape, and the
  // outline must not be empty.
  glm::vec2 c(0);
  for (auto p : outline) c += p;
  c /= static_cast<float>(outline.size());
  int n = static_cast<int>(outline.size());
  for (int side = 0; side < 2; ++side) {
    float z = side ? th / 2 : -th / 2;
    uint32_t b = m.base();
    Vertex x{};
    x.pos = {c.x, c.y, z};
    x.nrm = {0, 0, side ? 1.0f : -1.0f};
    x.col = col;
    m.v.push_back(x);
    for (auto p : outline) {
      Vertex e = x;
      e.pos = {p.x, p.y, z};
      m.v.push_back(e);
    }
    for (int k = 0; k < n; ++k) {
      uint32_t a = b + 1 + k, d = b + 1 + (k + 1) % n;
      if (side)
        m.tri(b, d, a);
      else
        m.tri(b, a, d);
    }
  }
  // Rim.
  for (int k = 0; k < n; ++k) {
    glm::vec2 p = outline[k], q = outline[(k + 1) % n];
    // The rim normal is the edge direction turned a quarter clockwise, which points outward when
    // the outline runs counter-clockwise with +X right and +Y up. An edge along +X gives (0, -1).
    // Repeated neighbouring points would leave nothing to normalise.
    glm::vec2 d = glm::normalize(q - p);
    glm::vec3 nn(d.y, -d.x, 0);
    uint32_t b = m.base();
    for (int s = 0; s < 4; ++s) {
      Vertex x{};
      glm::vec2 w = (s == 0 || s == 3) ? p : q;
      x.pos = {w.x, w.y, s < 2 ? -th / 2 : th / 2};
      x.nrm = nn;
      x.col = col;
      m.v.push_back(x);
    }
    m.tri(b, b + 1, b + 2);
    m.tri(b, b + 2, b + 3);
  }
  return m;
}

Mesh grid(float half, int n, glm::vec4 col) {
  Mesh m;
  // n cells need n + 1 points per side. With half = 10 and n = 4, x = 1 lies at -5.
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      Vertex v{};
      v.pos = {-half + 2 * half * x / n, 0, -half + 2 * half * z / n};
      v.nrm = {0, 1, 0};
      v.col = col;
      v.uv = {static_cast<float>(x) / n, static_cast<float>(z) / n};
      v.par = {1, 0};
      m.v.push_back(v);
    }
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      m.tri(a, c, b);
      m.tri(b, c, d);
    }
  return m;
}

// Keeps the fractional part of a strongly scaled sine, so nearby inputs give unrelated values
// between 0 and 1, while equal inputs repeat.
float hash1(float x) {
  float s = std::sin(x * 127.1f + 311.7f) * 43758.5453f;
  return s - std::floor(s);
}

// Takes a hash at each of the four surrounding whole-number corners and blends them with eased
// weights, so the result stays between 0 and 1 and has no creases at cell borders.
float noise2(float x, float y) {
  float ix = std::floor(x), iy = std::floor(y);
  float fx = x - ix, fy = y - iy;
  auto h = [](float a, float b) { return hash1(a * 57.0f + b * 113.0f); };
  float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  // Bilinear blending multiplied out: with both weights at 1 the terms cancel to d, and with both
  // at 0 only a remains.
  return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

}  // namespace q::desk
