// The twelve pools. Each is 10 units across inside, its water surface at y = 0,
// its floor at y = -3 and its rim a little above the water; each has its own
// shape and material so they read apart at a glance.
//
// Each comes in two fits. Sunk in a floor (the small tank and the hall, whose floor
// lies at y = 0.35 with a round hole of radius 5.6), everything outside the hole
// stays above the floor and every rim rises just clear of it; standing in open
// water (the harbour and the reef), rims and fittings may spread wider.
#include <algorithm>
#include <cmath>

#include "render/models.h"

namespace q::desk {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kR = 5.0f, kFloor = -3.0f;
// The floor of the places a pool is sunk in, and the hole it leaves.
constexpr float kDeck = 0.35f, kHole = 5.6f;

// What the place around a pool asks of it.
struct Fit {
  bool sunk;  // in a floor at kDeck with a hole of kHole
  // A rim top that clears the floor when sunk, else the pool's own height.
  float rim(float own) const { return sunk ? std::max(own, kDeck + 0.05f) : own; }
  // Where fittings on the rim's outside stand.
  float ground() const { return sunk ? kDeck : 0.3f; }
};

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1), p); }

Part part(Mesh m, float shine = 0.2f) {
  Part p;
  p.mesh = std::move(m);
  p.shine = shine;
  return p;
}

// A round floor that takes the floor light.
Part floor_disc(float r, glm::vec4 col, Pattern pat = Pattern::None, glm::vec4 pc = {1, 1, 1, 1}, float ps = 1) {
  Mesh d = disc(r, 48, col);
  d.par({0, 0});
  d.transform(at({0, kFloor, 0}));
  Part p = part(std::move(d), 0.1f);
  p.caustic = true;
  p.pattern = pat;
  p.pattern_colour = pc;
  p.pattern_scale = ps;
  return p;
}

// A round wall from the floor to the rim.
Mesh round_wall(float r, float thick, float rim, glm::vec4 col, int seg = 64) {
  Mesh m = ring_wall(r, r + thick, rim - kFloor, seg, col);
  m.transform(at({0, kFloor, 0}));
  return m;
}

// A lumpy rock: a squashed sphere with noise.
Mesh rock(glm::vec3 c, float r, glm::vec4 col, float seed) {
  Mesh m = sphere(r, 10, 7, col);
  for (auto& v : m.v) {
    float n = noise2(v.pos.x * 3 + seed, v.pos.z * 3 + v.pos.y * 2 + seed * 1.7f);
    v.pos *= 0.8f + 0.4f * n;
    v.pos.y *= 0.7f;
    float shade = 0.85f + 0.3f * n;
    v.col = glm::vec4(glm::vec3(col) * shade, 1);
  }
  m.recompute_normals();
  m.transform(at(c));
  return m;
}

// A branching coral: a few tapering tubes.
Mesh coral(glm::vec3 base, float size, glm::vec4 col, float seed) {
  Mesh out;
  int branches = 4 + static_cast<int>(hash1(seed) * 3);
  for (int b = 0; b < branches; ++b) {
    float a = 2 * kPi * b / branches + seed;
    float lean = 0.3f + 0.4f * hash1(seed + b);
    std::vector<Ring> rs;
    for (int i = 0; i <= 5; ++i) {
      float u = static_cast<float>(i) / 5;
      glm::vec3 c = base + glm::vec3(std::cos(a) * lean * u * size, u * size * (0.8f + 0.4f * hash1(seed * 3 + b)),
                                     std::sin(a) * lean * u * size);
      float w = size * 0.09f * (1 - 0.6f * u);
      rs.push_back({c, w, w, col * (0.8f + 0.2f * u), u});
    }
    out.append(loft(rs, 6));
    Mesh tip = sphere(size * 0.05f, 6, 4, col * 1.1f);
    tip.transform(at(rs.back().c));
    out.append(tip);
  }
  return out;
}

Mesh cylinder(float r, float h, int seg, glm::vec4 col) { return lathe({{r, 0}, {r, h}}, seg, col, true, false); }

Model pool_blue_tile(Fit fit) {
  Model m;
  const float rim = fit.rim(0.3f);
  Part wall = part(round_wall(kR, 0.5f, rim, hex(0x4aa3d8)), 0.5f);
  wall.pattern = Pattern::Tiles;
  wall.pattern_colour = hex(0xe8f4fb);
  wall.pattern_scale = 64;
  m.parts.push_back(std::move(wall));
  // A white coping stone ring on top.
  Mesh cope = annulus(kR - 0.05f, kR + 0.8f, 64, hex(0xeef3f2));
  cope.transform(at({0, rim + 0.01f, 0}));
  m.parts.push_back(part(std::move(cope), 0.3f));
  m.parts.push_back(floor_disc(kR, hex(0x7cc7ea), Pattern::Tiles, hex(0xe0f2fa), 12));
  // A ladder on one side.
  Mesh ladder;
  for (float x : {-0.35f, 0.35f}) {
    Mesh rail = lathe({{0.05f, 0}, {0.05f, 3.9f}}, 8, hex(0xd8e0e6));
    rail.transform(at({x, -3.0f, kR - 0.12f}));
    ladder.append(rail);
  }
  for (int s = 0; s < 4; ++s) {
    Mesh step = box({0.35f, 0.03f, 0.1f}, hex(0xd8e0e6));
    step.transform(at({0, -2.4f + s * 0.7f, kR - 0.15f}));
    ladder.append(step);
  }
  m.parts.push_back(part(std::move(ladder), 0.9f));
  return m;
}

Model pool_wooden_tub(Fit) {
  Model m;
  Part wall = part(round_wall(kR, 0.35f, 0.5f, hex(0xb7814f), 72), 0.15f);
  wall.pattern = Pattern::Planks;
  wall.pattern_colour = hex(0x8a5a32);
  wall.pattern_scale = 48;
  m.parts.push_back(std::move(wall));
  // Dark iron hoops.
  Mesh hoops;
  for (float y : {-2.2f, -0.6f, 0.2f}) {
    Mesh h = lathe({{kR + 0.36f, y}, {kR + 0.42f, y + 0.04f}, {kR + 0.42f, y + 0.18f}, {kR + 0.36f, y + 0.22f}}, 72,
                   hex(0x4b4f57));
    hoops.append(h);
  }
  m.parts.push_back(part(std::move(hoops), 0.7f));
  Part fl = floor_disc(kR, hex(0xa8784b), Pattern::Planks, hex(0x7d5030), 10);
  m.parts.push_back(std::move(fl));
  return m;
}

Model pool_glass_tank(Fit fit) {
  Model m;
  // A square tank: glass panes in a slim silver frame, pale gravel and a plant.
  // Sunk in a floor, its corners pass under a square stone surround.
  const float h = kR;
  if (fit.sunk) {
    Mesh surround;
    const float in = h + 0.1f, out = h + 2.2f, y0 = kDeck - 0.1f, y1 = kDeck + 0.08f;
    // Two long sides and two short ones between them, so no two overlap.
    const float mid = (in + out) / 2, w = (out - in) / 2, t = (y1 - y0) / 2;
    for (float sgn : {-1.0f, 1.0f}) {
      Mesh a = box({out, t, w}, hex(0xd9dde0));
      a.transform(at({0, y0 + t, sgn * mid}));
      Mesh b = box({w, t, in}, hex(0xd9dde0));
      b.transform(at({sgn * mid, y0 + t, 0}));
      surround.append(a);
      surround.append(b);
    }
    Part sp = part(std::move(surround), 0.4f);
    sp.pattern = Pattern::Tiles;
    sp.pattern_colour = hex(0xc3c8cc);
    sp.pattern_scale = 6;
    m.parts.push_back(std::move(sp));
  }
  const float top = fit.sunk ? kDeck + 0.12f : 0.5f;  // the frame's top bar, clear of the floor
  const float half_h = (top - kFloor) / 2;
  Mesh frame;
  for (int c = 0; c < 4; ++c) {
    float x = (c & 1) ? h : -h, z = (c & 2) ? h : -h;
    Mesh post = box({0.08f, half_h, 0.08f}, hex(0xc9d3da));
    post.transform(at({x, kFloor + half_h, z}));
    frame.append(post);
  }
  for (float y : {kFloor, top})
    for (int e = 0; e < 4; ++e) {
      Mesh bar = box(e < 2 ? glm::vec3(h, 0.06f, 0.08f) : glm::vec3(0.08f, 0.06f, h), hex(0xc9d3da));
      bar.transform(at(e < 2 ? glm::vec3(0, y, e ? h : -h) : glm::vec3(e == 3 ? h : -h, y, 0)));
      frame.append(bar);
    }
  m.parts.push_back(part(std::move(frame), 0.9f));
  Mesh glass;
  for (int e = 0; e < 4; ++e) {
    Mesh pane = box(e < 2 ? glm::vec3(h, half_h, 0.02f) : glm::vec3(0.02f, half_h, h), hex(0xbfe8f2, 0.18f));
    pane.transform(
        at(e < 2 ? glm::vec3(0, kFloor + half_h, e ? h : -h) : glm::vec3(e == 3 ? h : -h, kFloor + half_h, 0)));
    glass.append(pane);
  }
  Part g = part(std::move(glass), 1.0f);
  g.transparent = true;
  g.rim = 0.6f;
  m.parts.push_back(std::move(g));
  // The round water surface leaves the tank's corners dry: fill them with still
  // water just under it, from the surface's edge out to the glass.
  Mesh corners;
  const int seg = 64;
  for (int k = 0; k <= seg; ++k) {
    float a = 2 * kPi * k / seg;
    glm::vec2 d(std::cos(a), std::sin(a));
    float to_glass = (h - 0.03f) / std::max(std::abs(d.x), std::abs(d.y));
    for (float r : {5.25f, to_glass}) {
      Vertex v{};
      v.pos = {d.x * r, -0.03f, d.y * r};
      v.nrm = {0, 1, 0};
      v.col = hex(0x4fc3d8, 0.38f);
      corners.v.push_back(v);
    }
  }
  corners.strip(0, seg, true);
  // Lit as the surface is, so the seam between the two does not show.
  Part cp = part(std::move(corners), 1.0f);
  cp.transparent = true;
  cp.rim = 0.5f;
  cp.emissive = 0.1f;
  cp.caustic = true;
  m.parts.push_back(std::move(cp));
  Mesh gravel = grid(h, 24, hex(0xe6dccb));
  for (auto& v : gravel.v) {
    v.pos.y = kFloor + 0.15f * noise2(v.pos.x * 0.8f, v.pos.z * 0.8f);
    v.col = glm::vec4(glm::vec3(v.col) * (0.85f + 0.3f * noise2(v.pos.x * 6, v.pos.z * 6)), 1);
    v.par = {0, 0};
  }
  gravel.recompute_normals();
  Part gp = part(std::move(gravel), 0.05f);
  gp.caustic = true;
  m.parts.push_back(std::move(gp));
  Mesh plants;
  for (int p = 0; p < 7; ++p) {
    float x = -3.5f + p * 1.1f, z = -3.6f + 0.5f * hash1(p * 1.3f);
    std::vector<Ring> rs;
    float tall = 1.2f + 1.2f * hash1(p * 2.1f);
    for (int i = 0; i <= 6; ++i) {
      float u = i / 6.0f;
      rs.push_back({{x + 0.2f * std::sin(u * 3 + p), kFloor + u * tall, z},
                    0.12f * (1 - 0.7f * u),
                    0.03f,
                    hex(0x5fbf7a) * (0.7f + 0.3f * u),
                    u});
    }
    plants.append(loft(rs, 6));
  }
  m.parts.push_back(part(std::move(plants), 0.1f));
  return m;
}

Model pool_rock(Fit) {
  Model m;
  Mesh rocks;
  for (int k = 0; k < 26; ++k) {
    float a = 2 * kPi * k / 26 + 0.1f * hash1(k * 1.7f);
    float r = 0.9f + 0.6f * hash1(k * 3.1f);
    rocks.append(rock({std::cos(a) * (kR + 0.4f), -0.4f + 0.3f * hash1(k * 5.3f), std::sin(a) * (kR + 0.4f)}, r,
                      hex(0x7d8289), k * 1.3f));
    rocks.append(rock({std::cos(a) * (kR + 0.2f), -2.0f, std::sin(a) * (kR + 0.2f)}, 1.2f, hex(0x6b7077), k * 2.9f));
  }
  m.parts.push_back(part(std::move(rocks), 0.1f));
  Mesh fl = grid(kR + 1, 20, hex(0x8f8a80));
  for (auto& v : fl.v) {
    v.pos.y = kFloor + 0.4f * noise2(v.pos.x * 0.5f, v.pos.z * 0.5f);
    v.par = {0, 0};
  }
  fl.recompute_normals();
  Part fp = part(std::move(fl), 0.05f);
  fp.caustic = true;
  m.parts.push_back(std::move(fp));
  Mesh weed;
  for (int k = 0; k < 10; ++k)
    weed.append(rock({-3.0f + k * 0.7f, kFloor, 2.0f * std::sin(k * 1.7f)}, 0.3f, hex(0x5a8a5a), k * 7.0f));
  m.parts.push_back(part(std::move(weed), 0.1f));
  return m;
}

Model pool_coral_reef(Fit fit) {
  Model m;
  const uint32_t cols[] = {0xff8a65, 0xf48fb1, 0xffcc80, 0xce93d8, 0x80deea, 0xffab91};
  Mesh reef;
  for (int k = 0; k < 22; ++k) {
    float a = 2 * kPi * k / 22;
    float r = kR + 0.2f * hash1(k * 1.9f);
    reef.append(rock({std::cos(a) * (kR + 0.6f), -1.6f, std::sin(a) * (kR + 0.6f)}, 1.6f, hex(0xd9c3a0), k * 1.1f));
    reef.append(coral({std::cos(a) * r, -0.9f - 0.4f * hash1(k * 2.3f), std::sin(a) * r}, 0.9f + 0.5f * hash1(k * 4.1f),
                      hex(cols[k % 6]), k * 1.37f));
  }
  for (int k = 0; k < 6; ++k)
    reef.append(coral({-2.5f + k, kFloor, -2.0f + 1.5f * std::sin(k * 2.0f)}, 0.7f, hex(cols[(k + 2) % 6]), k * 5.1f));
  if (fit.sunk)
    // Branches that would lean out over the floor are drawn in to hug the wall.
    for (auto& v : reef.v) {
      float r = glm::length(glm::vec2(v.pos.x, v.pos.z));
      if (r > kHole - 0.15f && v.pos.y > kDeck - 0.4f) {
        v.pos.x *= (kHole - 0.15f) / r;
        v.pos.z *= (kHole - 0.15f) / r;
      }
    }
  m.parts.push_back(part(std::move(reef), 0.15f));
  m.parts.push_back(floor_disc(kR + 1.5f, hex(0xf6d7a7)));
  return m;
}

Model pool_sandy_lagoon(Fit fit) {
  Model m;
  // A gentle sand bowl rising to a beach, with shells and a few stones. Sunk in a
  // floor, the beach ends at the floor's edge just under it.
  // In open water the bowl comes up just past the water's edge to a low crest, and the
  // sandbank slopes away outside down to the sea floor.
  const float reach = fit.sunk ? kHole - 0.02f : kR + 0.35f, crest = fit.sunk ? kDeck - 0.04f : 0.05f;
  std::vector<glm::vec2> prof;
  for (int k = 0; k <= 16; ++k) {
    float u = k / 16.0f;
    float r = 0.01f + reach * u;
    float y = kFloor + (crest - kFloor) * std::pow(std::max(0.0f, u - 0.3f) / 0.7f, 1.6f);
    prof.push_back({r, y});
  }
  if (!fit.sunk)
    for (glm::vec2 p : {glm::vec2(6.1f, 0.28f), glm::vec2(6.9f, 0.2f), glm::vec2(8.0f, -0.45f), glm::vec2(9.6f, -1.9f),
                        glm::vec2(11.2f, -3.3f)})
      prof.push_back(p);
  Mesh sand = lathe(prof, 64, hex(0xf6d7a7));
  for (auto& v : sand.v) {
    // Ripples in the sand, none at the very edge where it meets the floor.
    float edge = fit.sunk ? 1.0f - glm::smoothstep(kHole - 1.0f, kHole - 0.1f, glm::length(glm::vec2(v.pos.x, v.pos.z)))
                          : 1.0f;
    v.pos.y += 0.12f * noise2(v.pos.x * 0.7f, v.pos.z * 0.7f) * edge;
    v.col = glm::vec4(glm::vec3(v.col) * (0.92f + 0.12f * noise2(v.pos.x * 4, v.pos.z * 4)), 1);
    v.par = {0, 0};
  }
  sand.recompute_normals();
  for (auto& v : sand.v)
    if (v.nrm.y < 0) v.nrm = -v.nrm;
  Part sp = part(std::move(sand), 0.05f);
  sp.caustic = true;
  m.parts.push_back(std::move(sp));
  Mesh shells;
  for (int k = 0; k < 14; ++k) {
    float a = k * 2.4f, r = 1.5f + 3.5f * hash1(k * 1.1f);
    Mesh s = sphere(0.12f, 8, 4, hex(k % 2 ? 0xffe0d0 : 0xffc4a8));
    s.transform(glm::scale(at({std::cos(a) * r, kFloor + 0.05f + std::max(0.0f, r - 2.4f) * 0.1f, std::sin(a) * r}),
                           glm::vec3(1, 0.4f, 0.8f)));
    shells.append(s);
  }
  m.parts.push_back(part(std::move(shells), 0.5f));
  return m;
}

Model pool_ice(Fit fit) {
  Model m;
  const float rim = fit.rim(0.2f);
  // Clear ice blocks standing on the rim, leaning a little, none taller than a step.
  Mesh blocks;
  for (int k = 0; k < 22; ++k) {
    float a = 2 * kPi * k / 22;
    float hgt = 0.35f + 0.35f * hash1(k * 2.7f);
    Mesh b = box({0.55f, hgt, 0.3f}, hex(0xcfefff, 0.85f));
    b.transform(glm::rotate(at({std::cos(a) * (kR + 0.25f), rim + hgt * 0.85f, std::sin(a) * (kR + 0.25f)}),
                            -a + kPi / 2 + 0.25f * (hash1(k * 1.1f) - 0.5f), glm::vec3(0, 1, 0)) *
                glm::rotate(glm::mat4(1), 0.2f * (hash1(k * 3.3f) - 0.5f), glm::vec3(1, 0, 0)));
    blocks.append(b);
  }
  Part bp = part(std::move(blocks), 1.0f);
  bp.transparent = true;
  bp.rim = 0.8f;
  bp.emissive = 0.2f;
  m.parts.push_back(std::move(bp));
  // A snow bank around the rim: a thick slab with a soft, uneven outer edge, its top
  // clear of any floor and its foot under it.
  std::vector<glm::vec2> bank = {{kR + 0.35f, rim + 0.06f},
                                 {kR + 1.6f, rim + 0.1f},
                                 {kR + 2.1f, rim + 0.02f},
                                 {kR + 2.3f, rim - 0.25f},
                                 {kR + 2.4f, fit.sunk ? kDeck - 0.6f : -1.0f},
                                 {kR + 3.0f, fit.sunk ? kDeck - 0.6f : -3.3f}};
  Mesh snow = lathe(bank, 64, hex(0xf4f9fc));
  for (auto& v : snow.v) {
    glm::vec2 d(v.pos.x, v.pos.z);
    float r = glm::length(d);
    if (r > kR + 1.0f) {
      float wob = 0.45f * (noise2(v.pos.x * 0.6f, v.pos.z * 0.6f) - 0.5f);
      v.pos.x *= (r + wob) / r;
      v.pos.z *= (r + wob) / r;
    }
  }
  snow.recompute_normals();
  m.parts.push_back(part(std::move(snow), 0.4f));
  Part wall = part(round_wall(kR, 0.4f, rim, hex(0xa9dcf2)), 0.8f);
  m.parts.push_back(std::move(wall));
  m.parts.push_back(floor_disc(kR, hex(0xd7f0fb)));
  return m;
}

Model pool_bamboo(Fit) {
  Model m;
  Mesh poles;
  const int n = 60;
  for (int k = 0; k < n; ++k) {
    float a = 2 * kPi * k / n;
    float top = 0.4f + 0.35f * hash1(k * 1.9f);
    float r = 0.26f;
    glm::vec4 col = hex(k % 3 ? 0x8cbf5a : 0x9fcf6a);
    Mesh pole = cylinder(r, top - kFloor, 10, col);
    // Nodes: darker rings every so often.
    for (float y = 0.8f; y < top - kFloor; y += 1.1f) {
      Mesh node = lathe({{r * 1.06f, y}, {r * 1.1f, y + 0.04f}, {r * 1.06f, y + 0.08f}}, 10, hex(0x6e9a45));
      pole.append(node);
    }
    pole.transform(at({std::cos(a) * (kR + 0.25f), kFloor, std::sin(a) * (kR + 0.25f)}));
    poles.append(pole);
  }
  m.parts.push_back(part(std::move(poles), 0.5f));
  // A tied rope band around the poles.
  Mesh rope = lathe({{kR + 0.5f, 0.0f}, {kR + 0.56f, 0.06f}, {kR + 0.5f, 0.12f}}, 64, hex(0xc9a36b));
  m.parts.push_back(part(std::move(rope), 0.1f));
  m.parts.push_back(floor_disc(kR + 0.3f, hex(0xcbb98a)));
  return m;
}

Model pool_marble(Fit) {
  Model m;
  // An octagon of white marble with a gold inlay.
  Part wall = part(round_wall(kR, 0.6f, 0.4f, hex(0xf1eee9), 8), 0.9f);
  wall.pattern = Pattern::Stripes;  // soft veins
  wall.pattern_colour = hex(0xc9c4cf);
  wall.pattern_scale = 3;
  m.parts.push_back(std::move(wall));
  Mesh inlay = annulus(kR + 0.15f, kR + 0.3f, 8, hex(0xe2b84a));
  inlay.transform(at({0, 0.42f, 0}));
  m.parts.push_back(part(std::move(inlay), 1.0f));
  // Low marble posts with gilt caps at the corners, on the rim's outer edge.
  Mesh pillars;
  for (int k = 0; k < 8; ++k) {
    float a = 2 * kPi * k / 8;
    Mesh p = lathe({{0.3f, 0}, {0.24f, 0.12f}, {0.2f, 0.75f}, {0.26f, 0.85f}}, 16, hex(0xf4f1ec), true, false);
    Mesh cap = sphere(0.17f, 12, 6, hex(0xe2b84a));
    cap.transform(at({0, 1.0f, 0}));
    p.append(cap);
    p.transform(at({std::cos(a) * (kR + 0.32f), 0.4f, std::sin(a) * (kR + 0.32f)}));
    pillars.append(p);
  }
  m.parts.push_back(part(std::move(pillars), 0.8f));
  m.parts.push_back(floor_disc(kR, hex(0xe9e4de), Pattern::Tiles, hex(0xd5cfd8), 6));
  return m;
}

Model pool_night_lanterns(Fit fit) {
  Model m;
  const float rim = fit.rim(0.3f);
  m.parts.push_back(part(round_wall(kR, 0.6f, rim, hex(0x3c4658)), 0.3f));
  // Short posts on the rim itself, each with a paper lantern: warm, lit from inside,
  // with a soft pool of light on the rim and the water below it.
  Mesh posts, lights;
  for (int k = 0; k < 10; ++k) {
    float a = 2 * kPi * k / 10;
    glm::vec3 base(std::cos(a) * (kR + 0.3f), rim, std::sin(a) * (kR + 0.3f));
    Mesh post = cylinder(0.05f, 0.75f, 8, hex(0x2e2a2a));
    post.transform(at(base));
    posts.append(post);
    Mesh lamp = sphere(0.24f, 14, 8, hex(0xff9f43));
    for (auto& v : lamp.v) v.col = glm::mix(hex(0xffd08a), hex(0xe8743b), std::abs(v.pos.y) / 0.24f);
    lamp.transform(glm::scale(at(base + glm::vec3(0, 0.98f, 0)), glm::vec3(1, 1.25f, 1)));
    posts.append(lamp);
    Mesh glow = disc(1.0f, 20, hex(0xffb74d, 0.22f));
    for (auto& v : glow.v) v.col.w = 0.22f * (1.0f - glm::length(glm::vec2(v.pos.x, v.pos.z)) / 1.0f);
    glow.transform(at(base + glm::vec3(0, 0.03f, 0)));
    lights.append(glow);
  }
  Part pp = part(std::move(posts), 0.2f);
  pp.emissive = 0.55f;
  m.parts.push_back(std::move(pp));
  Part lp = part(std::move(lights), 0.0f);
  lp.emissive = 1.0f;
  lp.transparent = true;
  lp.additive = true;
  m.parts.push_back(std::move(lp));
  // Floating candle boats on the water.
  Mesh boats;
  for (int k = 0; k < 5; ++k) {
    float a = k * 1.3f, r = 1.5f + 2.5f * hash1(k * 2.2f);
    Mesh b = sphere(0.25f, 10, 4, hex(0xf3e2c0));
    b.transform(glm::scale(at({std::cos(a) * r, 0.0f, std::sin(a) * r}), glm::vec3(1, 0.3f, 0.7f)));
    boats.append(b);
  }
  m.parts.push_back(part(std::move(boats), 0.2f));
  Part fl = floor_disc(kR, hex(0x2b3b55));
  m.parts.push_back(std::move(fl));
  return m;
}

Model pool_rainbow(Fit) {
  Model m;
  Mesh wall = round_wall(kR, 0.45f, 0.3f, hex(0xffffff), 84);
  const uint32_t cols[] = {0xff8a80, 0xffb74d, 0xfff176, 0xaed581, 0x4fc3f7, 0x9575cd, 0xf48fb1};
  for (auto& v : wall.v) {
    float a = std::atan2(v.pos.z, v.pos.x) / (2 * kPi) + 0.5f;
    int band = static_cast<int>(a * 21) % 7;
    int row = static_cast<int>((v.pos.y - kFloor) / 0.8f);
    v.col = hex(cols[(band + row) % 7]);
  }
  Part wp = part(std::move(wall), 0.6f);
  wp.pattern = Pattern::Tiles;
  wp.pattern_colour = hex(0xfafafa);
  wp.pattern_scale = 36;
  m.parts.push_back(std::move(wp));
  Mesh fl = disc(kR, 84, hex(0xffffff));
  for (auto& v : fl.v) {
    float a = std::atan2(v.pos.z, v.pos.x) / (2 * kPi) + 0.5f;
    v.col = hex(cols[static_cast<int>(a * 7) % 7]) * 0.9f + glm::vec4(0.1f);
    v.par = {0, 0};
  }
  fl.transform(at({0, kFloor, 0}));
  Part fp = part(std::move(fl), 0.2f);
  fp.caustic = true;
  m.parts.push_back(std::move(fp));
  return m;
}

Model pool_golden(Fit fit) {
  Model m;
  Part wall = part(round_wall(kR, 0.7f, fit.rim(0.5f), hex(0xe6b93d), 64), 1.0f);
  wall.pattern = Pattern::Sparkle;
  wall.pattern_colour = hex(0xfff3c0);
  m.parts.push_back(std::move(wall));
  Mesh gems;
  const uint32_t gc[] = {0xff6f91, 0x64b5f6, 0x81c784, 0xba68c8};
  for (int k = 0; k < 16; ++k) {
    float a = 2 * kPi * k / 16;
    Mesh g = sphere(0.18f, 6, 3, hex(gc[k % 4]));
    g.transform(at({std::cos(a) * (kR + 0.35f), 0.55f, std::sin(a) * (kR + 0.35f)}));
    gems.append(g);
  }
  Part gp = part(std::move(gems), 1.0f);
  gp.emissive = 0.35f;
  m.parts.push_back(std::move(gp));
  Mesh crown;
  for (int k = 0; k < 24; ++k) {
    float a = 2 * kPi * k / 24;
    Mesh c = lathe({{0.25f, 0}, {0.01f, 0.7f}}, 6, hex(0xf2c94c), false, true);
    c.transform(at({std::cos(a) * (kR + 0.7f), 0.5f, std::sin(a) * (kR + 0.7f)}));
    crown.append(c);
  }
  m.parts.push_back(part(std::move(crown), 1.0f));
  Part fl = floor_disc(kR, hex(0xf3d27a), Pattern::Sparkle, hex(0xfff6d0));
  m.parts.push_back(std::move(fl));
  return m;
}

}  // namespace

Model build_pool(int kind, bool sunk) {
  const Fit fit{sunk};
  Model m;
  switch (std::clamp(kind, 1, 12)) {
    case 1: m = pool_blue_tile(fit); break;
    case 2: m = pool_wooden_tub(fit); break;
    case 3: m = pool_glass_tank(fit); break;
    case 4: m = pool_rock(fit); break;
    case 5: m = pool_coral_reef(fit); break;
    case 6: m = pool_sandy_lagoon(fit); break;
    case 7: m = pool_ice(fit); break;
    case 8: m = pool_bamboo(fit); break;
    case 9: m = pool_marble(fit); break;
    case 10: m = pool_night_lanterns(fit); break;
    case 11: m = pool_rainbow(fit); break;
    default: m = pool_golden(fit); break;
  }
  m.radius = kR + (sunk ? 2.5f : 3.0f);
  return m;
}

}  // namespace q::desk
