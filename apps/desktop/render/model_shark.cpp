// The whale shark: a broad flat head with the mouth across its front, a spotted
// blue-grey back over a pale belly, three low ridges, a big first dorsal fin, long
// pectorals and a tall crescent tail. One unit long along +Z, head forward.
// Every vertex carries its place along the body (par.x, 0 at the snout, 1 at the
// tail tip) so the vertex shader can run the S-wave; the lower jaw carries par.y.
#include <cmath>

#include "render/models.h"

namespace q::desk {
namespace {

constexpr float kPi = 3.14159265f;
const glm::vec4 kBack = hex(0x3b5a78);
const glm::vec4 kBelly = hex(0xdfe9ee);
const glm::vec4 kFin = hex(0x35526e);

// Body half width and half height at place t (0 snout .. 1 tail root at t = 0.78).
struct Section {
  float w, h, y;
};

Section section_at(float t, bool grown) {
  // Keyframes of the silhouette; the young one has a bigger, rounder head.
  struct K {
    float t, w, h, y;
  };
  static const K adult[] = {{0.00f, 0.060f, 0.020f, 0.000f}, {0.02f, 0.085f, 0.035f, 0.002f},
                            {0.08f, 0.105f, 0.055f, 0.006f}, {0.18f, 0.118f, 0.078f, 0.012f},
                            {0.30f, 0.118f, 0.088f, 0.016f}, {0.42f, 0.100f, 0.082f, 0.016f},
                            {0.55f, 0.072f, 0.066f, 0.014f}, {0.66f, 0.044f, 0.046f, 0.012f},
                            {0.74f, 0.024f, 0.032f, 0.010f}, {0.80f, 0.014f, 0.026f, 0.010f}};
  static const K young[] = {{0.00f, 0.075f, 0.028f, 0.000f}, {0.02f, 0.105f, 0.048f, 0.003f},
                            {0.08f, 0.132f, 0.075f, 0.008f}, {0.18f, 0.145f, 0.100f, 0.014f},
                            {0.30f, 0.138f, 0.104f, 0.016f}, {0.42f, 0.112f, 0.092f, 0.016f},
                            {0.55f, 0.078f, 0.070f, 0.014f}, {0.66f, 0.048f, 0.050f, 0.012f},
                            {0.74f, 0.028f, 0.036f, 0.010f}, {0.80f, 0.017f, 0.029f, 0.010f}};
  const K* k = grown ? adult : young;
  const int n = 10;
  if (t <= k[0].t) return {k[0].w, k[0].h, k[0].y};
  for (int i = 0; i + 1 < n; ++i)
    if (t <= k[i + 1].t) {
      float f = (t - k[i].t) / (k[i + 1].t - k[i].t);
      f = f * f * (3 - 2 * f);
      return {k[i].w + (k[i + 1].w - k[i].w) * f, k[i].h + (k[i + 1].h - k[i].h) * f,
              k[i].y + (k[i + 1].y - k[i].y) * f};
    }
  return {k[n - 1].w, k[n - 1].h, k[n - 1].y};
}

float z_of(float t) { return 0.5f - t; }

// A thin two-sided fin from an outline in its own plane: `along` maps outline x,
// `up` maps outline y, the fin's thickness is along their cross product.
Mesh fin(const std::vector<glm::vec2>& outline, glm::vec3 origin, glm::vec3 along, glm::vec3 up, float thick,
         glm::vec4 root_col, glm::vec4 tip_col) {
  Mesh m = flat_shape(outline, thick, root_col);
  float maxd = 0;
  for (auto p : outline) maxd = std::max(maxd, glm::length(p));
  glm::vec3 side = glm::normalize(glm::cross(along, up));
  for (auto& v : m.v) {
    glm::vec3 p = v.pos;
    float d = glm::length(glm::vec2(p.x, p.y)) / std::max(maxd, 1e-4f);
    v.col = root_col + (tip_col - root_col) * std::min(1.0f, d);
    v.pos = origin + along * p.x + up * p.y + side * p.z;
    glm::vec3 n = v.nrm;
    v.nrm = glm::normalize(along * n.x + up * n.y + side * n.z);
  }
  return m;
}

}  // namespace

Model build_shark(bool grown) {
  Model model;
  model.deform = Deform::Swim;
  model.radius = 0.6f;

  // ---- body ----
  const int seg = 28;
  std::vector<float> ts;
  for (int i = 0; i <= 44; ++i) {
    float u = static_cast<float>(i) / 44;
    ts.push_back(0.80f * (u * u * 0.35f + u * 0.65f));  // denser at the head
  }
  Mesh body;
  for (size_t r = 0; r < ts.size(); ++r) {
    float t = ts[r];
    Section s = section_at(t, grown);
    for (int k = 0; k <= seg; ++k) {
      float a = 2 * kPi * k / seg;
      float ca = std::cos(a), sa = std::sin(a);
      float x = ca * s.w;
      // A flatter belly and a broad flat head top.
      float flat = t < 0.25f ? 0.75f + t : 1.0f;
      float y = sa > 0 ? sa * s.h * flat : sa * s.h * 0.78f;
      // Three low ridges along the back, from behind the head toward the tail.
      float ridge_amt = std::clamp((t - 0.10f) * 5.0f, 0.0f, 1.0f) * std::clamp((0.78f - t) * 6.0f, 0.0f, 1.0f);
      for (float ra : {kPi / 2, kPi / 2 - 0.55f, kPi / 2 + 0.55f}) {
        float d = (a - ra) / 0.07f;
        y += ridge_amt * s.h * 0.09f * std::exp(-d * d);
      }
      Vertex v{};
      v.pos = {x, y + s.y, z_of(t)};
      float backness = std::clamp((sa + 0.25f) / 0.5f, 0.0f, 1.0f);
      backness = backness * backness * (3 - 2 * backness);
      v.col = kBelly + (kBack - kBelly) * backness;
      v.uv = {static_cast<float>(k) / seg, t};
      // The lower jaw: the front of the underside.
      float jaw = t < 0.06f && sa < -0.05f ? (1.0f - t / 0.06f) : 0.0f;
      v.par = {t, jaw};
      body.v.push_back(v);
    }
  }
  int rings = static_cast<int>(ts.size());
  for (int r = 0; r + 1 < rings; ++r)
    for (int k = 0; k < seg; ++k) {
      uint32_t a = r * (seg + 1) + k, b = a + 1, c = a + seg + 1, d = c + 1;
      body.tri(a, b, c);
      body.tri(b, d, c);
    }
  // The blunt snout: a flat front cap, the mouth band across it.
  {
    uint32_t centre = body.base();
    Vertex c{};
    Section s = section_at(0, grown);
    c.pos = {0, s.y - s.h * 0.1f, 0.5f + 0.004f};
    c.col = hex(0x2a3d52);
    c.par = {0, 0.5f};
    body.v.push_back(c);
    for (int k = 0; k < seg; ++k) body.tri(centre, static_cast<uint32_t>(k + 1), static_cast<uint32_t>(k));
  }
  body.recompute_normals();
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k <= seg; ++k) {
      Vertex& v = body.v[r * (seg + 1) + k];
      glm::vec3 c(0, section_at(v.par.x, grown).y, v.pos.z);
      if (glm::dot(v.pos - c, v.nrm) < 0) v.nrm = -v.nrm;
    }
  body.v.back().nrm = {0, 0, 1};
  Part skin;
  skin.mesh = std::move(body);
  skin.pattern = Pattern::SharkSpots;
  skin.pattern_colour = hex(0xe8f1f5);
  skin.shine = 0.25f;
  model.parts.push_back(std::move(skin));

  // ---- mouth: a dark slit across the very front, wider when the jaw opens ----
  {
    Section s = section_at(0.01f, grown);
    Mesh mouth;
    const int n = 16;
    for (int k = 0; k <= n; ++k) {
      float u = -1.0f + 2.0f * k / n;
      for (int e = 0; e < 2; ++e) {
        Vertex v{};
        float x = u * s.w * 0.92f;
        float y = s.y - s.h * (0.15f + 0.05f * (1 - u * u)) - (e ? 0.006f : 0.0f);
        v.pos = {x, y, 0.5f - 0.006f + 0.012f * (1 - u * u) * 0};
        v.nrm = {0, 0, 1};
        v.col = hex(0x18283a);
        v.par = {0.005f, e ? 1.0f : 0.0f};
        mouth.v.push_back(v);
      }
    }
    for (int k = 0; k < n; ++k) {
      uint32_t a = 2 * k;
      mouth.tri(a, a + 2, a + 1);
      mouth.tri(a + 1, a + 2, a + 3);
    }
    // The inside of the mouth, seen when it opens.
    Mesh inside = disc(1.0f, 18, hex(0x3a2a38));
    inside.transform(glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, s.y - s.h * 0.25f, 0.49f)),
                                glm::vec3(s.w * 0.85f, s.h * 0.3f, 1)) *
                     glm::mat4(glm::mat3(1, 0, 0, 0, 0, 1, 0, -1, 0)));
    for (auto& v : inside.v) v.par = {0.01f, 0.5f};
    mouth.append(inside);
    Part p;
    p.mesh = std::move(mouth);
    p.shine = 0;
    model.parts.push_back(std::move(p));
  }

  // ---- eyes: small, at the sides of the head ----
  {
    Mesh eyes;
    for (float side : {-1.0f, 1.0f}) {
      float t = 0.05f;
      Section s = section_at(t, grown);
      Mesh e = sphere(grown ? 0.009f : 0.013f, 10, 6, hex(0x1c2630));
      e.transform(glm::translate(glm::mat4(1), glm::vec3(side * s.w * 0.93f, s.y + s.h * 0.12f, z_of(t))));
      Mesh glint = sphere(0.003f, 6, 4, hex(0xdfeef5));
      glint.transform(glm::translate(glm::mat4(1), glm::vec3(side * s.w * 0.97f, s.y + s.h * 0.22f, z_of(t) + 0.004f)));
      eyes.append(e);
      eyes.append(glint);
    }
    Part p;
    p.mesh = std::move(eyes);
    p.shine = 0.8f;
    model.parts.push_back(std::move(p));
  }

  // ---- gill slits: five pale-edged lines on each side behind the head ----
  {
    Mesh gills;
    for (float side : {-1.0f, 1.0f})
      for (int g = 0; g < 5; ++g) {
        float t = 0.14f + g * 0.022f;
        Section s = section_at(t, grown);
        Mesh slit = box(glm::vec3(0.002f, s.h * 0.42f, 0.0025f), hex(0x2c4258));
        slit.transform(
            glm::rotate(glm::translate(glm::mat4(1), glm::vec3(side * s.w * 0.985f, s.y + s.h * 0.05f, z_of(t))),
                        side * 0.25f, glm::vec3(0, 0, 1)));
        gills.append(slit);
      }
    Part p;
    p.mesh = std::move(gills);
    model.parts.push_back(std::move(p));
  }

  // ---- fins ----
  Mesh fins;
  const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  {
    // First dorsal: tall, swept back, its root over the middle of the body.
    float t0 = 0.40f;
    Section s = section_at(t0, grown);
    float hgt = grown ? 0.115f : 0.095f;
    std::vector<glm::vec2> o = {{0.07f, -0.01f}, {0.04f, 0.03f},         {-0.005f, hgt * 0.78f},
                                {-0.03f, hgt},   {-0.045f, hgt * 0.93f}, {-0.035f, hgt * 0.5f},
                                {-0.06f, 0.0f},  {-0.06f, -0.01f}};
    fins.append(fin(o, {0, s.y + s.h * 0.92f, z_of(t0)}, Z, Y, 0.010f, kBack, kFin));
    // Second dorsal: small, near the tail.
    float t1 = 0.64f;
    Section s1 = section_at(t1, grown);
    std::vector<glm::vec2> o2 = {
        {0.03f, -0.005f}, {0.0f, 0.035f}, {-0.018f, 0.04f}, {-0.012f, 0.015f}, {-0.03f, -0.005f}};
    fins.append(fin(o2, {0, s1.y + s1.h * 0.9f, z_of(t1)}, Z, Y, 0.006f, kBack, kFin));
    // Anal fin and pelvic fins underneath.
    std::vector<glm::vec2> o3 = {{0.025f, 0.005f}, {-0.005f, -0.03f}, {-0.02f, -0.032f}, {-0.02f, 0.005f}};
    fins.append(fin(o3, {0, s1.y - s1.h * 0.75f, z_of(0.66f)}, Z, Y, 0.005f, kBelly, kFin));
    Section sp = section_at(0.52f, grown);
    for (float side : {-1.0f, 1.0f}) {
      std::vector<glm::vec2> o4 = {{0.03f, 0.0f}, {-0.01f, 0.045f}, {-0.03f, 0.04f}, {-0.02f, 0.0f}};
      glm::vec3 out = glm::normalize(glm::vec3(side * 0.6f, -0.8f, 0));
      fins.append(fin(o4, {side * sp.w * 0.55f, sp.y - sp.h * 0.7f, z_of(0.52f)}, Z, out, 0.005f, kBelly, kFin));
    }
  }
  {
    // Long pectorals: out to the sides, swept back and a little down.
    float t = 0.26f;
    Section s = section_at(t, grown);
    float len = grown ? 0.23f : 0.17f;
    for (float side : {-1.0f, 1.0f}) {
      std::vector<glm::vec2> o = {{0.0f, 0.045f},        {len * 0.45f, 0.03f}, {len * 0.85f, -0.01f},  {len, -0.035f},
                                  {len * 0.92f, -0.05f}, {len * 0.5f, -0.04f}, {len * 0.15f, -0.035f}, {0.0f, -0.03f}};
      glm::vec3 out = glm::normalize(glm::vec3(side, -0.18f, 0));
      glm::vec3 up = glm::normalize(glm::cross(glm::vec3(0, 0, side), out) * side + glm::vec3(0, 0, 0.0f));
      (void)up;
      // The fin's plane holds `out` and the body axis; outline y runs forward.
      fins.append(fin(o, {side * s.w * 0.8f, s.y - s.h * 0.45f, z_of(t)}, out, Z, 0.008f, kBack, kFin));
    }
  }
  {
    // The tall crescent tail: the upper lobe longer, the trailing edge curved in.
    float t = 0.78f;
    Section s = section_at(t, grown);
    float up = grown ? 0.24f : 0.19f, lo = grown ? 0.13f : 0.11f;
    std::vector<glm::vec2> o = {{0.02f, 0.02f},        {-0.05f, up * 0.55f},  {-0.12f, up * 0.9f},
                                {-0.16f, up},          {-0.14f, up * 0.8f},   {-0.09f, up * 0.35f},
                                {-0.075f, 0.0f},       {-0.09f, -lo * 0.45f}, {-0.12f, -lo},
                                {-0.095f, -lo * 0.9f}, {-0.05f, -lo * 0.55f}, {0.02f, -0.02f}};
    fins.append(fin(o, {0, s.y, z_of(t)}, Z, Y, 0.008f, kBack, kFin));
  }
  // Everything on the fins follows the body's wave by its own distance from the snout.
  for (auto& v : fins.v) v.par = {std::clamp(0.5f - v.pos.z, 0.0f, 1.0f), 0};
  Part fp;
  fp.mesh = std::move(fins);
  fp.shine = 0.15f;
  fp.pattern = Pattern::SharkSpots;
  fp.pattern_colour = hex(0xe8f1f5);
  fp.pattern_scale = -1;  // sparse, faint spots on the fins
  model.parts.push_back(std::move(fp));
  return model;
}

}  // namespace q::desk
