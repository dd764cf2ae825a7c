// Twelve jellyfish: a translucent bell with a brighter rim, four frilled oral arms
// and thin trailing tentacles. Each kind has its own colour and bell. The bell is
// 1 unit across, its top at y = 0.35; par.x is the pulse weight, par.y the sway.
#include <cmath>

#include "render/models.h"

namespace q::desk {
namespace {

constexpr float kPi = 3.14159265f;

using Kind = JellyLook;

// Kinds count from 1, so kind k uses row k - 1. The order matters beyond the numbering:
// build_jellyfish tests for kind 12 by number to colour the bell and arms as a rainbow, so that
// row must stay last.
const Kind kKinds[12] = {
    {0xff9ec7, 0xffd6e8, 0.80f, 0.10f, 0, 0.0f, 12, 1.4f, Pattern::None, false},      // round, pink
    {0x7fc8ff, 0xd2ecff, 1.45f, 0.02f, 0, 0.0f, 10, 1.8f, Pattern::None, false},      // tall, blue
    {0xc3a6ff, 0xece2ff, 0.38f, 0.22f, 0, 0.0f, 16, 1.0f, Pattern::None, false},      // flat, lavender
    {0xffb38a, 0xffe2cf, 0.75f, 0.12f, 8, 0.10f, 8, 1.3f, Pattern::None, false},      // lobed, peach
    {0x8ff0c8, 0xdffdf0, 0.85f, 0.08f, 0, 0.0f, 12, 1.5f, Pattern::Stripes, false},   // striped, mint
    {0xffe27a, 0xfff4c4, 0.80f, 0.10f, 0, 0.0f, 12, 1.3f, Pattern::Sparkle, false},   // spotted, lemon
    {0x6ff7ff, 0xe0ffff, 0.90f, 0.06f, 0, 0.0f, 14, 1.7f, Pattern::None, true},       // glowing, cyan
    {0xdbe9ff, 0xffffff, 0.50f, 0.15f, 16, 0.03f, 24, 0.6f, Pattern::Tiles, false},   // moon, four rings
    {0xff6b7d, 0xffc9cf, 1.10f, 0.05f, 0, 0.0f, 8, 2.6f, Pattern::None, false},       // crimson, long trails
    {0xffcf5a, 0xfff0c0, 0.55f, 0.18f, 6, 0.14f, 10, 1.2f, Pattern::Stripes, false},  // golden, lobed flat
    {0xb67cff, 0xf0dcff, 0.95f, 0.08f, 0, 0.0f, 12, 1.6f, Pattern::Sparkle, true},    // violet, glowing spots
    {0xff8ad8, 0xffffff, 0.85f, 0.10f, 0, 0.0f, 14, 1.5f, Pattern::None, false},      // rainbow
};

// Walks once round the hue circle as u goes from 0 to 1, starting and ending at red so the bell's
// seam does not show. The hue is then mixed with 45 per cent white: red becomes (1, 0.45, 0.45).
glm::vec4 rainbow(float u) {
  float h = u * 6.0f;
  glm::vec3 c(std::clamp(std::abs(h - 3.0f) - 1.0f, 0.0f, 1.0f), std::clamp(2.0f - std::abs(h - 2.0f), 0.0f, 1.0f),
              std::clamp(2.0f - std::abs(h - 4.0f), 0.0f, 1.0f));
  c = glm::mix(glm::vec3(1.0f), c, 0.55f);
  return {c, 1.0f};
}

}  // namespace

// Out-of-range kinds are clamped, so 0 gives the first look and 13 the last. The reference is to
// the static table and stays valid.
const JellyLook& jelly_look(int kind) { return kKinds[std::clamp(kind, 1, 12) - 1]; }

Model build_jellyfish(int kind) {
  const Kind& k = kKinds[std::clamp(kind, 1, 12) - 1];
  Model model;
  model.deform = Deform::Pulse;
  // Allows for the half-width of the bell plus the nominal tentacle length: a tentacle_len of 1.4
  // gives 1.2.
  model.radius = 0.5f + k.tentacle_len * 0.5f;
  const float R = 0.5f, top = 0.35f;
  const float H = R * k.height;

  // ---- bell: a dome whose margin flares out; scalloped for lobed kinds ----
  const int seg = 40, rings = 14;
  Mesh bell;
  for (int r = 0; r <= rings; ++r) {
    float u = static_cast<float>(r) / rings;  // 0 at the top, 1 at the margin
    float ang = u * kPi / 2;
    // The sine and cosine of a quarter turn draw the dome. Cubing u keeps the flare near the
    // margin: halfway down it has an eighth of its full effect. The flat third kind ends at 0.5 *
    // 1.22 = 0.61.
    float rad = R * std::sin(ang) * (1.0f + k.flare * u * u * u);
    float y = top - H * (1.0f - std::cos(ang)) - k.flare * 0.15f * u * u * u;
    for (int s = 0; s <= seg; ++s) {
      float a = 2 * kPi * s / seg;
      // The cosine peaks once per lobe, and each peak pulls the edge in, so 8 lobes give 8
      // notches. With a depth of 0.10 a notch reaches 90 per cent of the radius at the margin; u
      // squared fades the scallops towards the crown.
      float lobe = k.lobes ? 1.0f - k.lobe_depth * u * u * std::pow(std::abs(std::cos(a * k.lobes / 2)), 0.5f) : 1.0f;
      Vertex v{};
      v.pos = {rad * lobe * std::cos(a), y, rad * lobe * std::sin(a)};
      v.col = kind == 12 ? rainbow(static_cast<float>(s) / seg) : hex(k.colour);
      // Replaces the alpha from the colour, from 0.55 at the crown to 0.8 at the margin.
      v.col.w = 0.55f + 0.25f * u;
      v.uv = {static_cast<float>(s) / seg, u};
      // Both weights are zero at the crown and grow downward, so the margin moves most while the
      // top holds still.
      v.par = {u * u, 0.05f * u};
      bell.v.push_back(v);
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      uint32_t a = r * (seg + 1) + s, b = a + 1, c = a + seg + 1, d = c + 1;
      bell.tri(a, c, b);
      bell.tri(b, c, d);
    }
  bell.recompute_normals();
  // Normals are turned away from the middle of the bell's opening. This must follow the recompute,
  // which overwrites them from the winding.
  for (auto& v : bell.v)
    if (glm::dot(v.nrm, v.pos - glm::vec3(0, top - H, 0)) < 0) v.nrm = -v.nrm;
  Part bp;
  bp.mesh = std::move(bell);
  bp.transparent = true;
  bp.rim = 0.9f;
  bp.shine = 0.6f;
  bp.emissive = k.glow ? 0.7f : 0.45f;
  bp.pattern = k.pattern;
  bp.pattern_colour = hex(k.rim);
  bp.pattern_scale = k.pattern == Pattern::Stripes ? 16.0f : 1.0f;
  model.parts.push_back(std::move(bp));

  // The inner organs: a soft brighter heart in the bell.
  {
    Mesh core = sphere(R * 0.3f, 16, 8, hex(k.colour, 0.22f));
    // The scale acts first and the shift second, so the sphere is flattened about its own centre
    // before being moved into the bell.
    core.transform(glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, top - H * 0.55f, 0)), glm::vec3(1, 0.55f, 1)));
    // sphere() leaves par at zero; without these weights the heart would stand still inside the
    // pulsing bell.
    core.par({0.3f, 0.02f});
    Part p;
    p.mesh = std::move(core);
    p.transparent = true;
    p.additive = true;
    p.emissive = 0.8f;
    model.parts.push_back(std::move(p));
  }

  // ---- the brighter rim ----
  {
    // These repeat the bell's formulas at u = 1. A change to the flare, height or lobes there must
    // be made here too, or the rim comes away from the margin.
    float u = 1.0f;
    float rad = R * (1.0f + k.flare);
    float y = top - H - k.flare * 0.15f;
    Mesh rim;
    const int n = 48;
    for (int s = 0; s <= n; ++s) {
      float a = 2 * kPi * s / n;
      float lobe = k.lobes ? 1.0f - k.lobe_depth * u * std::pow(std::abs(std::cos(a * k.lobes / 2)), 0.5f) : 1.0f;
      for (int e = 0; e < 2; ++e) {
        Vertex v{};
        // The band runs from just inside and above the margin to just outside and below it, so it
        // covers the bell's edge.
        float rr = rad * lobe * (e ? 1.02f : 0.95f);
        v.pos = {rr * std::cos(a), y - (e ? 0.01f : -0.015f), rr * std::sin(a)};
        v.nrm = {0, -1, 0};
        v.col = hex(k.rim, 0.85f);
        v.par = {1.0f, 0.05f};
        rim.v.push_back(v);
      }
    }
    rim.strip(0, n, true);
    Part p;
    p.mesh = std::move(rim);
    p.transparent = true;
    p.additive = k.glow;
    p.emissive = 0.7f;
    model.parts.push_back(std::move(p));
  }

  // ---- four frilled oral arms and the tentacles ----
  Mesh strands;
  float margin_y = top - H - k.flare * 0.15f;
  for (int arm = 0; arm < 4; ++arm) {
    // The arms hang at 45, 135, 225 and 315 degrees. Each starts close to the axis and doubles its
    // distance from it by the tip.
    float a0 = kPi / 4 + arm * kPi / 2;
    std::vector<Ring> rs;
    float len = R * (0.9f + 0.25f * k.height);
    for (int i = 0; i <= 12; ++i) {
      float u = static_cast<float>(i) / 12;
      glm::vec3 c(std::cos(a0) * R * 0.12f * (1 + u), top - H * 0.6f - u * len, std::sin(a0) * R * 0.12f * (1 + u));
      float w = R * 0.08f * (1.0f - 0.6f * u);
      glm::vec4 col = kind == 12 ? rainbow(static_cast<float>(arm) / 4) : glm::mix(hex(k.colour), hex(k.rim), 0.5f);
      col.w = 0.5f;
      rs.push_back({c, w, w, col, u});
    }
    // Three ripples round the section, turned further along the length by t, make the frill. The
    // radius swings between 0.55 and 1.45 of its plain size.
    Mesh m = loft(rs, 8, [](float a, float t) { return 1.0f + 0.45f * std::sin(a * 3 + t * 18.0f); });
    // loft builds along its rings' centres; the arm hangs down, so rebuild par from height.
    for (auto& v : m.v) v.par = {0.1f, std::clamp((top - H * 0.6f - v.pos.y) / len, 0.0f, 1.0f) * 0.8f + 0.1f};
    strands.append(m);
  }
  for (int t = 0; t < k.tentacles; ++t) {
    float a = 2 * kPi * (t + 0.5f) / k.tentacles;
    float rad = R * (1.0f + k.flare) * 0.9f;
    // The hash varies each length from 0.85 to 1.15 of the nominal one. It depends only on the
    // tentacle and the kind, so a rebuilt model looks the same.
    float len = R * k.tentacle_len * (0.85f + 0.3f * hash1(t * 3.7f + kind));
    std::vector<Ring> rs;
    for (int i = 0; i <= 10; ++i) {
      float u = static_cast<float>(i) / 10;
      glm::vec3 c(std::cos(a) * rad * (1 - 0.15f * u), margin_y - u * len, std::sin(a) * rad * (1 - 0.15f * u));
      float w = 0.008f * (1 - 0.6f * u);
      // Opacity falls from 0.55 at the root to 0.22 at the tip, in step with the narrowing width.
      glm::vec4 col = hex(k.rim, 0.55f * (1 - 0.6f * u));
      rs.push_back({c, w, w, col, u});
    }
    // Tentacles get four sides and open ends, which saves the two end fans on strands at most
    // 0.008 in half width.
    Mesh m = loft(rs, 4, nullptr, false);
    // A high pulse weight keeps the roots moving with the margin they hang from, where the bell's
    // own weight is 1.
    for (auto& v : m.v) v.par = {0.9f, std::clamp((margin_y - v.pos.y) / len, 0.0f, 1.0f) + 0.05f};
    strands.append(m);
  }
  Part sp;
  sp.mesh = std::move(strands);
  sp.transparent = true;
  sp.emissive = k.glow ? 0.8f : 0.55f;
  sp.additive = k.glow;
  model.parts.push_back(std::move(sp));
  return model;
}

}  // namespace q::desk
