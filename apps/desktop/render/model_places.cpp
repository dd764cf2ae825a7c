// The four places around the pool, one per level, growing with the shark, and the
// water surface seen from above and from below. Places are built around the
// origin with the water at y = 0 and reach out to about 60 units.
#include <cmath>

#include "render/models.h"

namespace q::desk {
namespace {

constexpr float kPi = 3.14159265f;

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1), p); }

Part part(Mesh m, float shine = 0.1f) {
  Part p;
  p.mesh = std::move(m);
  p.shine = shine;
  return p;
}

// A wide floor with a round hole of radius `hole` for the pool.
Mesh ground(float half, int n, float y, glm::vec4 col, float bump, float scale, float hole = 6.2f) {
  Mesh g = grid(half, n, col);
  std::vector<uint32_t> keep;
  for (size_t k = 0; k + 2 < g.i.size(); k += 3) {
    glm::vec3 c = (g.v[g.i[k]].pos + g.v[g.i[k + 1]].pos + g.v[g.i[k + 2]].pos) / 3.0f;
    if (glm::length(glm::vec2(c.x, c.z)) > hole) keep.insert(keep.end(), {g.i[k], g.i[k + 1], g.i[k + 2]});
  }
  g.i = std::move(keep);
  for (auto& v : g.v) {
    float d = glm::length(glm::vec2(v.pos.x, v.pos.z));
    float n1 = noise2(v.pos.x * scale, v.pos.z * scale);
    // Level and a little deeper under the pool, so no mound comes up through its floor.
    float out = glm::smoothstep(7.5f, 14.0f, d);
    v.pos.y = y - 0.3f * (1 - out) + bump * n1 * out;
    v.col = glm::vec4(glm::vec3(col) * (0.9f + 0.2f * n1), 1);
    v.par = {0, 0};
  }
  g.recompute_normals();
  return g;
}

// A flat floor ring around the pool, in several rings so its fog, which is worked
// out per vertex, follows the distance closely.
Mesh floor_ring(float r0, float r1, float y, glm::vec4 col) {
  Mesh m;
  const int rings = 10;
  for (int k = 0; k < rings; ++k) {
    float a = r0 + (r1 - r0) * std::pow(static_cast<float>(k) / rings, 1.5f);
    float b = r0 + (r1 - r0) * std::pow(static_cast<float>(k + 1) / rings, 1.5f);
    m.append(annulus(a, b, 64, col));
  }
  for (auto& v : m.v) v.par = {0, 0};
  m.transform(at({0, y, 0}));
  return m;
}

// The hole a pool stands in, where a place has a floor around it: a dark lined
// shaft below the floor's edge, so the gap between a pool's wall and the floor
// shows a pit rather than the void.
Part pool_pit(float hole, float floor_y, glm::vec4 col) {
  Mesh wall = lathe({{hole, -3.4f}, {hole, floor_y - 0.005f}}, 64, col);
  wall.flip();  // seen from inside
  Mesh bottom = disc(hole, 64, col * 0.7f);
  bottom.transform(at({0, -3.4f, 0}));
  wall.append(bottom);
  for (auto& v : wall.v) v.par = {0, 0};
  Part p = part(std::move(wall), 0.05f);
  p.emissive = 0.4f;  // in the floor's shade, yet never a black hole
  p.underlay = true;  // the pool in the hole hides all but a thin ring of it
  return p;
}

Model place_indoor_tank() {
  // A cosy room: a plank floor, warm walls, a window of daylight and a low shelf.
  Model m;
  Part fl = part(floor_ring(5.6f, 32, 0.35f, hex(0xc8a27a)));
  fl.pattern = Pattern::Planks;
  fl.pattern_colour = hex(0xa57f5a);
  fl.pattern_scale = 40;
  m.parts.push_back(std::move(fl));
  m.parts.push_back(pool_pit(5.6f, 0.35f, hex(0x8a7560)));
  Mesh walls;
  for (int k = 0; k < 4; ++k) {
    Mesh w = box({22, 9, 0.3f}, hex(0xf1e3cf));
    w.transform(glm::rotate(glm::mat4(1), k * kPi / 2, glm::vec3(0, 1, 0)) * at({0, 9, 22}));
    walls.append(w);
  }
  Mesh skirting;
  for (int k = 0; k < 4; ++k) {
    Mesh s = box({22, 0.4f, 0.4f}, hex(0xb98e68));
    s.transform(glm::rotate(glm::mat4(1), k * kPi / 2, glm::vec3(0, 1, 0)) * at({0, 0.6f, 21.7f}));
    skirting.append(s);
  }
  walls.append(skirting);
  m.parts.push_back(part(std::move(walls)));
  Mesh window = box({6, 4, 0.1f}, hex(0xfff6dc));
  window.transform(at({0, 8, 21.6f}));
  Mesh frame;
  for (float x : {-6.0f, 0.0f, 6.0f}) {
    Mesh b = box({0.2f, 4.2f, 0.2f}, hex(0xb98e68));
    b.transform(at({x, 8, 21.5f}));
    frame.append(b);
  }
  Part wp = part(std::move(window));
  wp.emissive = 0.8f;
  m.parts.push_back(std::move(wp));
  m.parts.push_back(part(std::move(frame)));
  // Potted plants in the corners.
  Mesh pots;
  for (int k = 0; k < 4; ++k) {
    float a = kPi / 4 + k * kPi / 2;
    glm::vec3 p(std::cos(a) * 16, 0.35f, std::sin(a) * 16);
    Mesh pot = lathe({{0.8f, 0}, {1.1f, 1.4f}, {1.2f, 1.5f}}, 16, hex(0xd08060), false, true);
    pot.transform(at(p));
    pots.append(pot);
    Mesh leaves = sphere(1.6f, 12, 8, hex(0x6fae6a));
    for (auto& v : leaves.v) v.pos *= 0.8f + 0.4f * noise2(v.pos.x * 2, v.pos.y * 2 + v.pos.z);
    leaves.recompute_normals();
    leaves.transform(at(p + glm::vec3(0, 2.8f, 0)));
    pots.append(leaves);
  }
  m.parts.push_back(part(std::move(pots)));
  return m;
}

Model place_aquarium_hall() {
  // A quiet hall in a big aquarium: pale stone tiles that catch the light of the
  // windows, a curved glass wall all round with deep water behind it, a rope
  // barrier around the pool, a few benches and a soft ring of ceiling light.
  Model m;
  const float floor_y = 0.35f, glass_r = 15.5f;
  Part fl = part(floor_ring(5.6f, glass_r - 0.1f, floor_y, hex(0xb4c3cc)), 0.9f);  // ends under the sill
  fl.pattern = Pattern::Tiles;
  fl.pattern_colour = hex(0x9eafba);  // grout just darker than the stone: soft lines
  fl.pattern_scale = 3.4f;
  m.parts.push_back(std::move(fl));
  m.parts.push_back(pool_pit(5.6f, floor_y, hex(0x7a8e9c)));

  // Behind the glass, the water: deep blue below, lighter toward its surface far above.
  const int panes = 18;
  Mesh water;
  for (int k = 0; k < panes; ++k) {
    float a0 = 2 * kPi * k / panes, a1 = 2 * kPi * (k + 1) / panes;
    for (int r = 0; r < 8; ++r) {
      float y0 = floor_y + 0.9f + r * 1.9f, y1 = y0 + 1.9f;
      uint32_t b = water.base();
      for (float yy : {y0, y1})
        for (float aa : {a0, a1}) {
          Vertex v{};
          v.pos = {std::cos(aa) * (glass_r + 6), yy, std::sin(aa) * (glass_r + 6)};
          v.nrm = glm::normalize(glm::vec3(-v.pos.x, 0, -v.pos.z));
          float u = (yy - floor_y) / 16.0f;
          v.col = glm::mix(hex(0x0f4a7a), hex(0x3fa9c9), std::pow(u, 1.4f));
          v.uv = {aa / (2 * kPi) * panes, u};
          water.v.push_back(v);
        }
      water.tri(b, b + 2, b + 1);
      water.tri(b + 1, b + 2, b + 3);
    }
  }
  Part wp = part(std::move(water), 0.0f);
  wp.emissive = 0.85f;
  m.parts.push_back(std::move(wp));
  // Far shapes in the water: a reef ridge along the bottom and a few slow fish.
  Mesh deep;
  for (int k = 0; k < 28; ++k) {
    float a = 2 * kPi * k / 28 + 0.1f * hash1(k * 1.3f);
    float rr = 1.4f + 1.4f * hash1(k * 2.1f);
    Mesh r = sphere(rr, 10, 6, hex(k % 3 ? 0x1b5878 : 0x286a80));
    r.transform(glm::scale(at({std::cos(a) * (glass_r + 3.5f), floor_y + 0.6f, std::sin(a) * (glass_r + 3.5f)}),
                           glm::vec3(1.4f, 0.8f, 1.0f)));
    deep.append(r);
  }
  for (int k = 0; k < 9; ++k) {
    float a = 2 * kPi * k / 9 + 0.4f;
    float y = floor_y + 4.5f + 6.0f * hash1(k * 3.7f);
    Mesh fish = sphere(0.7f, 10, 6, hex(0x1a4e6e));
    // Long along the glass, as if swimming past.
    fish.transform(glm::scale(glm::rotate(at({std::cos(a) * (glass_r + 2.5f), y, std::sin(a) * (glass_r + 2.5f)}),
                                          -a + kPi / 2, glm::vec3(0, 1, 0)),
                              glm::vec3(1.0f, 0.45f, 0.35f)));
    deep.append(fish);
  }
  Part dp = part(std::move(deep), 0.0f);
  dp.emissive = 0.6f;
  m.parts.push_back(std::move(dp));
  // The glass itself: faint, with a brighter edge where it is seen at a slant.
  Mesh panes_m = lathe({{glass_r, floor_y + 0.9f}, {glass_r, floor_y + 16.1f}}, 72, hex(0xbfe8f2, 0.12f));
  Part glass = part(std::move(panes_m), 1.0f);
  glass.transparent = true;
  glass.rim = 0.5f;
  m.parts.push_back(std::move(glass));
  // Slim mullions between the panes and a dark band below and above the glass.
  Mesh frame;
  for (int k = 0; k < panes; ++k) {
    float a = 2 * kPi * k / panes;
    Mesh post = box({0.18f, 8.2f, 0.18f}, hex(0x39505f));
    post.transform(
        glm::rotate(at({std::cos(a) * glass_r, floor_y + 8.2f, std::sin(a) * glass_r}), -a, glm::vec3(0, 1, 0)));
    frame.append(post);
  }
  Mesh sill = lathe({{glass_r + 0.5f, floor_y - 0.1f},
                     {glass_r - 0.3f, floor_y - 0.1f},
                     {glass_r - 0.3f, floor_y + 0.9f},
                     {glass_r + 0.5f, floor_y + 0.9f}},
                    72, hex(0x4a5f6d));
  frame.append(sill);
  Mesh lintel =
      lathe({{glass_r + 0.5f, floor_y + 16.1f}, {glass_r - 0.4f, floor_y + 16.1f}, {glass_r - 0.4f, floor_y + 17.5f}},
            72, hex(0x3a4c58));
  frame.append(lintel);
  m.parts.push_back(part(std::move(frame), 0.3f));
  // The light the windows throw on the polished floor: soft blue pools before each pane.
  Mesh glow;
  for (int k = 0; k < panes; ++k) {
    float a = 2 * kPi * (k + 0.5f) / panes;
    Mesh g = disc(4.2f, 20, hex(0x7fd6ea, 0.16f));
    for (auto& v : g.v) v.col.w = 0.16f * (1.0f - glm::length(glm::vec2(v.pos.x, v.pos.z)) / 4.2f);
    g.transform(glm::scale(at({std::cos(a) * (glass_r - 2.6f), floor_y + 0.03f, std::sin(a) * (glass_r - 2.6f)}),
                           glm::vec3(1.0f, 1.0f, 0.7f)));
    glow.append(g);
  }
  Part gp = part(std::move(glow), 0.0f);
  gp.emissive = 1.0f;
  gp.transparent = true;
  gp.additive = true;
  m.parts.push_back(std::move(gp));
  // A rope barrier on brass posts around the pool.
  Mesh rope;
  const int posts = 12;
  const float rope_r = 9.5f;
  for (int k = 0; k < posts; ++k) {
    float a = 2 * kPi * k / posts;
    glm::vec3 base(std::cos(a) * rope_r, floor_y, std::sin(a) * rope_r);
    Mesh post = lathe({{0.28f, 0}, {0.22f, 0.08f}, {0.07f, 0.12f}, {0.07f, 1.1f}, {0.12f, 1.16f}, {0.1f, 1.3f}}, 12,
                      hex(0xc9a45c), false, true);
    post.transform(at(base));
    rope.append(post);
    // The rope to the next post sags a little.
    float b = 2 * kPi * (k + 1) / posts;
    glm::vec3 next(std::cos(b) * rope_r, floor_y, std::sin(b) * rope_r);
    std::vector<Ring> rs;
    for (int i = 0; i <= 8; ++i) {
      float u = i / 8.0f;
      glm::vec3 c = glm::mix(base, next, u) + glm::vec3(0, 1.12f - 0.25f * std::sin(u * kPi), 0);
      rs.push_back({c, 0.045f, 0.045f, hex(0x9c3d4a), u});
    }
    rope.append(loft(rs, 6));
  }
  m.parts.push_back(part(std::move(rope), 0.6f));
  // Benches facing the glass, and planters between them.
  Mesh fittings;
  for (int k = 0; k < 6; ++k) {
    float a = 2 * kPi * k / 6 + kPi / 6;
    glm::mat4 place = glm::rotate(at({std::cos(a) * 12.2f, floor_y, std::sin(a) * 12.2f}), -a + kPi / 2,
                                  glm::vec3(0, 1, 0));
    Mesh seat = rounded_box({2.2f, 0.12f, 0.55f}, 0.1f, 3, hex(0xc49a6c));
    seat.transform(place * at({0, 0.95f, 0}));
    fittings.append(seat);
    for (float x : {-1.7f, 1.7f}) {
      Mesh leg = box({0.1f, 0.42f, 0.45f}, hex(0x55636d));
      leg.transform(place * at({x, 0.42f, 0}));
      fittings.append(leg);
    }
    float a2 = a + kPi / 6;
    glm::vec3 pp(std::cos(a2) * 13.2f, floor_y, std::sin(a2) * 13.2f);
    Mesh pot = lathe({{0.9f, 0}, {1.1f, 1.2f}, {1.2f, 1.3f}}, 16, hex(0xe4ddd2), false, true);
    pot.transform(at(pp));
    fittings.append(pot);
    Mesh leaves = sphere(1.3f, 12, 8, hex(0x5f9e6e));
    for (auto& v : leaves.v) v.pos *= 0.8f + 0.4f * noise2(v.pos.x * 2 + k, v.pos.y * 2 + v.pos.z);
    leaves.recompute_normals();
    leaves.transform(at(pp + glm::vec3(0, 2.3f, 0)));
    fittings.append(leaves);
  }
  m.parts.push_back(part(std::move(fittings), 0.3f));
  // A soft ring of light in the ceiling.
  Mesh ring = annulus(9, 10.5f, 64, hex(0xfff4d8));
  ring.flip();
  ring.transform(at({0, floor_y + 17.0f, 0}));
  Part rp = part(std::move(ring));
  rp.emissive = 0.9f;
  m.parts.push_back(std::move(rp));
  return m;
}

Model place_harbour_lagoon() {
  // Open water to the horizon, a stone quay with bollards, wooden posts and far hills.
  Model m;
  // The open sea around the pool's rim: translucent, so the sandy bottom shows.
  Mesh sea = annulus(6.4f, 90, 64, hex(0x2f9fc0, 0.78f));
  for (auto& v : sea.v) v.pos.y = -0.05f;
  Part sp = part(std::move(sea), 0.9f);
  sp.transparent = true;
  sp.rim = 0.3f;
  m.parts.push_back(std::move(sp));
  Mesh quay;
  for (int k = 0; k < 9; ++k) {
    float a = -kPi * 0.15f + k * kPi * 0.16f;
    Mesh block = box({3.2f, 1.0f, 1.6f}, hex(0xb9b0a2));
    block.transform(glm::rotate(at({std::cos(a) * 13, 0.4f, std::sin(a) * 13}), -a + kPi / 2, glm::vec3(0, 1, 0)));
    quay.append(block);
    Mesh bol = lathe({{0.3f, 0}, {0.25f, 0.5f}, {0.35f, 0.6f}, {0.3f, 0.7f}}, 10, hex(0x4d4f55), false, true);
    bol.transform(at({std::cos(a) * 13, 1.4f, std::sin(a) * 13}));
    quay.append(bol);
  }
  m.parts.push_back(part(std::move(quay), 0.2f));
  Mesh posts;
  for (int k = 0; k < 14; ++k) {
    float a = kPi * 1.05f + k * 0.09f;
    Mesh p = lathe({{0.25f, -3}, {0.25f, 1.6f}}, 8, hex(0x7a5a3e), true, false);
    p.transform(at({std::cos(a) * 16, 0, std::sin(a) * 16}));
    posts.append(p);
  }
  m.parts.push_back(part(std::move(posts)));
  Mesh hills;
  for (int k = 0; k < 7; ++k) {
    float a = k * 0.9f + 0.4f;
    Mesh h = sphere(14 + 6 * hash1(k * 1.7f), 16, 8, hex(k % 2 ? 0x7fae8c : 0x6d9c80));
    h.transform(glm::scale(at({std::cos(a) * 70, -4, std::sin(a) * 70}), glm::vec3(1, 0.45f, 1)));
    hills.append(h);
  }
  m.parts.push_back(part(std::move(hills)));
  Mesh sea_floor = ground(60, 24, -3.2f, hex(0xe8cf9e), 0.8f, 0.15f, 0);
  Part sf = part(std::move(sea_floor));
  sf.caustic = true;
  m.parts.push_back(std::move(sf));
  return m;
}

Model place_open_reef() {
  // The open reef: wide pale sand, coral heads and rocks fading into blue.
  Model m;
  Part sand = part(ground(70, 32, -3.1f, hex(0xf6d7a7), 1.2f, 0.12f, 0), 0.05f);
  sand.caustic = true;
  m.parts.push_back(std::move(sand));
  Mesh heads;
  const uint32_t cols[] = {0xff8a65, 0xf48fb1, 0xffcc80, 0xce93d8, 0x80cbc4};
  for (int k = 0; k < 22; ++k) {
    float a = k * 2.39996f, r = 12 + 40 * hash1(k * 1.3f);
    glm::vec3 p(std::cos(a) * r, -3.0f, std::sin(a) * r);
    Mesh h = sphere(2 + 2 * hash1(k * 2.9f), 12, 7, hex(cols[k % 5]));
    for (auto& v : h.v) {
      float n = noise2(v.pos.x * 1.5f + k, v.pos.z * 1.5f + v.pos.y);
      v.pos *= 0.75f + 0.5f * n;
      v.col = glm::vec4(glm::vec3(v.col) * (0.8f + 0.35f * n), 1);
    }
    h.recompute_normals();
    h.transform(glm::scale(at(p), glm::vec3(1, 0.7f, 1)));
    heads.append(h);
  }
  m.parts.push_back(part(std::move(heads), 0.1f));
  return m;
}

}  // namespace

Model build_place(int kind) {
  Model m;
  switch (std::clamp(kind, 1, 4)) {
    case 1: m = place_indoor_tank(); break;
    case 2: m = place_aquarium_hall(); break;
    case 3: m = place_harbour_lagoon(); break;
    default: m = place_open_reef(); break;
  }
  m.radius = 80;
  return m;
}

Model build_surface(bool above) {
  // A gently waving sheet. From above it is a clear turquoise that shows the pool;
  // from below a bright silver-blue ceiling.
  Model m;
  m.deform = Deform::Wave;
  // A round sheet just inside the pool's walls, fine enough for the waves.
  Mesh g;
  const int rings = 14, seg = 56;
  const float radius = 5.25f;
  glm::vec4 col = above ? hex(0x4fc3d8, 0.38f) : hex(0xbdf3f7, 0.55f);
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= seg; ++s) {
      float rr = radius * r / rings, a = 6.2831853f * s / seg;
      Vertex v{};
      v.pos = {rr * std::cos(a), 0, rr * std::sin(a)};
      v.nrm = {0, 1, 0};
      v.col = col;
      v.uv = {v.pos.x / (2 * radius) + 0.5f, v.pos.z / (2 * radius) + 0.5f};
      v.par = {1, 0};
      g.v.push_back(v);
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      uint32_t a = r * (seg + 1) + s, b = a + 1, c = a + seg + 1, d = c + 1;
      g.tri(a, c, b);
      g.tri(b, c, d);
    }
  if (!above) g.flip();
  Part p;
  p.mesh = std::move(g);
  p.transparent = true;
  p.shine = above ? 1.0f : 0.6f;
  p.rim = above ? 0.5f : 0.2f;
  p.emissive = above ? 0.1f : 0.45f;
  p.caustic = true;  // the same moving light web glints on the surface
  // Each view sees it from one side (the near view and the feeding scene have it
  // facing down); turning its wavy normals toward the eye would flip them in a hard
  // edged patch where the eye meets the waves at a grazing angle.
  p.one_sided = true;
  m.parts.push_back(std::move(p));
  m.radius = 6;
  return m;
}

}  // namespace q::desk
