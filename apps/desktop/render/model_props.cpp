// Small things: the feeding bowl, tap ripple, heart, coin, splash, pellets, bubble,
// and the creatures and set pieces of the feeding scene. Ripples and splashes grow
// and fade by their age (Deform::Grow); the coin spins (Deform::Spin).
#include <cmath>

#include "render/models.h"

namespace q::desk {
namespace {

constexpr float kPi = 3.14159265f;

// Multiplied on the left of a rotation or scale, so the mesh is turned or sized about its own
// origin first and moved afterwards.
glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1), p); }

// Wraps one mesh as a single-part model. Only the settings in the argument list are passed on; the
// rest keep the defaults of Part and Model, so callers that need rim, caustic or additive set them
// on parts[0] afterwards.
Model one(Mesh m, float shine = 0.3f, bool transparent = false, float emissive = 0, Deform d = Deform::None) {
  Model model;
  Part p;
  p.mesh = std::move(m);
  p.shine = shine;
  p.transparent = transparent;
  p.emissive = emissive;
  model.parts.push_back(std::move(p));
  model.deform = d;
  return model;
}

// Samples a closed curve at 40 steps without repeating the first point. The raw curve has its
// notch at y = 5 (t = 0) and its tip at y = -17 (t = pi), so dividing by 17 puts the tip exactly
// at -s: for s = 0.5 the notch is near 0.15 and the tip at -0.5.
std::vector<glm::vec2> heart_outline(float s) {
  std::vector<glm::vec2> o;
  for (int k = 0; k < 40; ++k) {
    float t = 2 * kPi * k / 40;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    o.push_back(glm::vec2(x, y) * (s / 17.0f));
  }
  return o;
}

Model fish_silver() {
  // A small silver fish, 0.3 long along +Z, swimming with the same wave as the shark.
  std::vector<Ring> rs;
  for (int i = 0; i <= 10; ++i) {
    float u = i / 10.0f;
    // The sine starts slightly past zero for a blunt nose, peaks near u = 0.39 and is held at pi
    // from about u = 0.83, which leaves just the 0.003 stalk where the tail joins.
    float w = 0.035f * std::sin(std::min(1.0f, u * 1.15f + 0.05f) * kPi) + 0.003f;
    rs.push_back(
        {{0, 0, 0.15f - 0.26f * u}, w * 0.55f, w * 1.1f, glm::mix(hex(0xeef4f8), hex(0x9fb4c6), u), u * 0.85f});
  }
  Mesh body = loft(rs, 10);
  // Darkens the back before the tail is appended, so the tail keeps its own colour.
  for (auto& v : body.v)
    if (v.pos.y > 0.005f) v.col = glm::mix(v.col, hex(0x5f7d99), 0.6f);
  Mesh tail = flat_shape({{0, 0}, {-0.06f, 0.045f}, {-0.05f, 0}, {-0.06f, -0.045f}}, 0.004f, hex(0xb8c8d6));
  tail.transform(at({0, 0, -0.1f}) * glm::rotate(glm::mat4(1), kPi / 2, glm::vec3(0, 1, 0)));
  body.append(tail);
  // Measured from z after the append, so body and tail share one scale: the nose at z = 0.15 gets
  // 0 and the last body ring at z = -0.11 gets about 0.87.
  for (auto& v : body.v) v.par = {std::clamp((0.15f - v.pos.z) / 0.3f, 0.0f, 1.0f), 0};
  return one(std::move(body), 0.9f, false, 0, Deform::Swim);
}

Model squid() {
  Mesh m = lathe({{0.001f, 0.4f}, {0.05f, 0.33f}, {0.08f, 0.15f}, {0.07f, 0.0f}, {0.04f, -0.05f}}, 14, hex(0xf3c6c0),
                 false, false);
  Mesh fin = flat_shape({{0, 0.4f}, {0.09f, 0.3f}, {0, 0.22f}, {-0.09f, 0.3f}}, 0.01f, hex(0xf0b3ac));
  m.append(fin);
  for (int k = 0; k < 8; ++k) {
    float a = 2 * kPi * k / 8;
    std::vector<Ring> rs;
    for (int i = 0; i <= 5; ++i) {
      float u = i / 5.0f;
      // Each arm starts at y = -0.05, where the mantle profile ends, and spreads from 0.03 to 0.06
      // off the axis while thinning from 0.012 to 0.0048.
      rs.push_back({{std::cos(a) * 0.03f * (1 + u), -0.05f - u * 0.2f, std::sin(a) * 0.03f * (1 + u)},
                    0.012f * (1 - 0.6f * u),
                    0.012f * (1 - 0.6f * u),
                    hex(0xf6d2cc),
                    u});
    }
    Mesh t = loft(rs, 4);
    // The right-hand pair is built before the assignment, so the old par.x moves into par.y and is
    // not lost to the 0.2.
    for (auto& v : t.v) v.par = {0.2f, v.par.x};
    m.append(t);
  }
  // Lies along +Z: the mantle points forward.
  m.transform(glm::rotate(glm::mat4(1), kPi / 2, glm::vec3(1, 0, 0)));
  return one(std::move(m), 0.4f, false, 0, Deform::Pulse);
}

Model shrimp() {
  std::vector<Ring> rs;
  for (int i = 0; i <= 12; ++i) {
    float u = i / 12.0f;
    // The body bends through 144 degrees of a flattened arc: it starts at z = 0.12, rises to y =
    // 0.06 halfway round and ends near y = 0.035, z = -0.097.
    float a = u * kPi * 0.8f;
    glm::vec3 c(0, 0.06f * std::sin(a), 0.12f * std::cos(a));
    float w = 0.035f * (1 - 0.7f * u) + 0.005f;
    rs.push_back({c, w, w, glm::mix(hex(0xff9e80), hex(0xffccbc), u), u});
  }
  Mesh m = loft(rs, 8, [](float, float t) { return 1.0f + 0.12f * std::sin(t * 40.0f); });
  for (int k = 0; k < 2; ++k) {
    Mesh ant = lathe({{0.003f, 0}, {0.002f, 0.25f}}, 4, hex(0xffab91));
    // The feeler is made along +Y, tipped about 69 degrees toward +Z, then moved to the centre of
    // the first body ring at z = 0.12.
    ant.transform(at({k ? 0.02f : -0.02f, 0.0f, 0.12f}) * glm::rotate(glm::mat4(1), kPi / 2.6f, glm::vec3(1, 0, 0)));
    m.append(ant);
  }
  return one(std::move(m), 0.5f);
}

Model crab() {
  Mesh m = sphere(0.15f, 14, 7, hex(0xf4845f));
  for (auto& v : m.v) v.pos *= glm::vec3(1.2f, 0.45f, 0.9f);
  // The uneven squash leaves the sphere's normals wrong for the new shape. Doing this before the
  // legs, claws and eyes are appended leaves their normals alone.
  m.recompute_normals();
  for (float side : {-1.0f, 1.0f}) {
    for (int l = 0; l < 3; ++l) {
      Mesh leg = lathe({{0.015f, 0}, {0.01f, 0.18f}}, 5, hex(0xe76f51));
      leg.transform(at({side * 0.15f, 0, -0.06f + l * 0.06f}) *
                    glm::rotate(glm::mat4(1), side * (kPi / 2 + 0.5f), glm::vec3(0, 0, 1)));
      m.append(leg);
    }
    Mesh claw = sphere(0.06f, 8, 5, hex(0xf4845f));
    claw.transform(glm::scale(at({side * 0.17f, 0.03f, 0.17f}), glm::vec3(1, 0.6f, 1.3f)));
    m.append(claw);
    Mesh eye = sphere(0.018f, 6, 4, hex(0x263238));
    eye.transform(at({side * 0.05f, 0.08f, 0.12f}));
    m.append(eye);
  }
  return one(std::move(m), 0.4f);
}

}  // namespace

// Matches the name exactly, one branch after another. A new prop also needs an entry in
// ModelLibrary::names(), because build_all() takes the names it passes here from that list.
Model build_prop(const std::string& name) {
  if (name == "bowl") {
    // A floating feeding bowl: a shallow coral bowl with a cream lip.
    Mesh m = lathe({{0.001f, -0.35f},
                    {0.35f, -0.33f},
                    {0.62f, -0.15f},
                    {0.72f, 0.08f},
                    {0.76f, 0.12f},
                    {0.7f, 0.12f},
                    {0.62f, -0.05f},
                    {0.35f, -0.22f},
                    {0.001f, -0.24f}},
                   32, hex(0xff8a65));
    // The profile runs from the bottom centre up the outside, over the lip and down the inside.
    // This threshold catches just its three points at y = 0.08 and 0.12.
    for (auto& v : m.v)
      if (v.pos.y > 0.05f) v.col = hex(0xf6d7a7);
    return one(std::move(m), 0.7f);
  }
  if (name == "ripple") {
    Mesh m;
    for (int k = 0; k < 3; ++k) {
      Mesh r = annulus(0.45f + k * 0.28f, 0.5f + k * 0.28f, 48, hex(0xeafcff, 0.8f - k * 0.2f));
      // Stores the ring's index, 0 to 2 from the inside out, so the deform can tell the rings
      // apart after they are merged.
      for (auto& v : r.v) v.par = {static_cast<float>(k), 0};
      m.append(r);
    }
    return one(std::move(m), 0.2f, true, 0.8f, Deform::Grow);
  }
  if (name == "heart") {
    Mesh m = flat_shape(heart_outline(0.5f), 0.16f, hex(0xff7fa3));
    // Puff the middle so it catches the light.
    for (auto& v : m.v) {
      // Thickness is scaled by 2.5 at the centre, falling to 1 at a distance of 0.5. A vertex 0.25
      // away has d = 0.5 and gets 1.75; the tip, 0.6 away, is held at 1 by the max.
      float d = glm::length(glm::vec2(v.pos.x, v.pos.y - 0.1f)) / 0.5f;
      v.pos.z *= 1.0f + 1.5f * std::max(0.0f, 1.0f - d);
      // Tilts the face normals outward to match the puffed shape; normals with no z component, as
      // on a side wall, are left as they are.
      if (v.nrm.z != 0) v.nrm = glm::normalize(v.nrm + glm::vec3(v.pos.x, v.pos.y, 0) * 1.2f);
    }
    return one(std::move(m), 0.8f, false, 0.25f);
  }
  if (name == "coin") {
    Mesh m = lathe({{0.001f, -0.04f}, {0.4f, -0.04f}, {0.42f, 0}, {0.4f, 0.04f}, {0.001f, 0.04f}}, 32, hex(0xffd54f));
    Mesh star = flat_shape({{0, 0.22f},
                            {0.06f, 0.07f},
                            {0.21f, 0.07f},
                            {0.09f, -0.03f},
                            {0.13f, -0.18f},
                            {0, -0.09f},
                            {-0.13f, -0.18f},
                            {-0.09f, -0.03f},
                            {-0.21f, 0.07f},
                            {-0.06f, 0.07f}},
                           0.1f, hex(0xffe98a));
    // The lathe's axis is Y, so the coin is turned to face along Z before the star, already drawn
    // in the XY plane, is added. The star's 0.1 thickness exceeds the coin's 0.08.
    m.transform(glm::rotate(glm::mat4(1), kPi / 2, glm::vec3(1, 0, 0)));
    m.append(star);
    return one(std::move(m), 1.0f, false, 0.2f, Deform::Spin);
  }
  if (name == "splash") {
    Mesh m;
    for (int k = 0; k < 10; ++k) {
      float a = 2 * kPi * k / 10;
      Mesh d = sphere(0.07f, 8, 5, hex(0xeafcff, 0.85f));
      d.transform(at({std::cos(a) * 0.25f, 0.05f, std::sin(a) * 0.25f}));
      // Every vertex of a drop gets the same pair, a per-drop amount and the drop's angle around
      // the centre, so a drop can move as one piece.
      for (auto& v : d.v) v.par = {1.0f + hash1(k * 1.7f), a};
      m.append(d);
    }
    Mesh crown = annulus(0.2f, 0.35f, 32, hex(0xeafcff, 0.6f));
    m.append(crown);
    return one(std::move(m), 0.8f, true, 0.5f, Deform::Grow);
  }
  if (name == "pellet" || name == "pellet_yellow") {
    Mesh m = sphere(0.12f, 10, 6, hex(name == "pellet" ? 0xf5f2ea : 0xffd54f));
    // The factor depends on the vertex position alone, so vertices that share a place move
    // together and no seam opens. A noise value of 0.5 keeps the radius at 0.12.
    for (auto& v : m.v) v.pos *= 0.9f + 0.2f * noise2(v.pos.x * 30, v.pos.y * 30 + v.pos.z * 20);
    m.recompute_normals();
    return one(std::move(m), 0.3f, false, 0.1f);
  }
  if (name == "bubble") {
    Mesh m = sphere(0.15f, 14, 8, hex(0xdff8ff, 0.25f));
    Model model = one(std::move(m), 1.0f, true, 0.1f);
    model.parts[0].rim = 1.0f;
    return model;
  }
  if (name == "fish_silver") return fish_silver();
  if (name == "squid") return squid();
  if (name == "shrimp") return shrimp();
  if (name == "crab") return crab();
  if (name == "sand_floor") {
    Mesh g = grid(40, 32, hex(0xf6d7a7));
    for (auto& v : g.v) {
      // A broad swell plus finer, weaker bumps. Both read x and z, which stay unchanged, so the
      // order of the vertices does not matter.
      v.pos.y = 0.5f * noise2(v.pos.x * 0.15f, v.pos.z * 0.15f) + 0.08f * noise2(v.pos.x * 2, v.pos.z * 2);
      v.par = {0, 1};  // open water: the floor light reaches all of it
    }
    g.recompute_normals();
    Model model = one(std::move(g), 0.05f);
    model.parts[0].caustic = true;
    return model;
  }
  if (name == "sun_shafts") {
    // Soft slanted beams from the surface: bright in the middle, fading to nothing at
    // their edges, toward the bottom and over their last stretch up to the top (an
    // end at full strength shows as a hard line through the water's surface), added
    // as light.
    Mesh m;
    const float bottom = -15, fade = 1.5f, top = 5;
    // The height of a straight ramp from 0 at the bottom to 0.16 at the top, read at the fade row:
    // 0.16 * 16.5 / 20 = 0.132.
    const float strength = 0.16f * (fade - bottom) / (top - bottom);  // where the fade starts
    for (int k = 0; k < 7; ++k) {
      float x = -12 + k * 4.0f + 1.5f * hash1(k * 2.3f), z = 4 * std::sin(k * 1.9f);
      float w = 0.6f + 0.5f * hash1(k * 1.1f);
      // Taken before this beam's nine vertices are pushed, so the triangle indices below can count
      // from it.
      uint32_t b = m.base();
      for (float y : {bottom, fade, top})
        for (int col = 0; col < 3; ++col) {
          Vertex v{};
          // The slant shifts x by -0.25 per unit of height: +3.75 at the bottom and -1.25 at the
          // top.
          v.pos = {x + (col - 1) * w + y * -0.25f, y, z};
          v.nrm = {0, 0, -1};
          // Of the nine vertices just the middle one has any strength; interpolation toward the
          // eight zeros makes the fade on every side.
          v.col = hex(0xe9fbff, col == 1 && y == fade ? strength : 0.0f);
          m.v.push_back(v);
        }
      for (uint32_t row = 0; row < 2; ++row)
        for (uint32_t c = 0; c < 2; ++c) {
          // Adding 3 reaches the same column one row up. For the second beam, b = 9, row 1 and c =
          // 1 give 13, hence triangles 13, 14, 16 and 14, 17, 16.
          const uint32_t at = b + row * 3 + c;
          m.tri(at, at + 1, at + 3);
          m.tri(at + 1, at + 4, at + 3);
        }
    }
    Model model = one(std::move(m), 0, true, 1.0f);
    model.parts[0].additive = true;
    return model;
  }
  if (name == "quad") {
    Mesh m;
    for (int k = 0; k < 4; ++k) {
      Vertex v{};
      // Corners go round from the lower left: (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5).
      // Adding 0.5 then gives uv from 0 to 1.
      v.pos = {(k == 1 || k == 2) ? 0.5f : -0.5f, k >= 2 ? 0.5f : -0.5f, 0};
      v.nrm = {0, 0, -1};
      v.col = {1, 1, 1, 1};
      v.uv = {v.pos.x + 0.5f, v.pos.y + 0.5f};
      m.v.push_back(v);
    }
    m.tri(0, 1, 2);
    m.tri(0, 2, 3);
    return one(std::move(m));
  }
  // A model without parts, not an error: if build_all() stores one, find() returns it and logs
  // nothing.
  return {};
}

}  // namespace q::desk
