// The shop's pictures, painted per pixel so they stay crisp at card size and large:
// the jellyfish (the same bell, arms, tentacles and pattern as their models), the
// pools seen from above, the nine backdrop cards and the three shop fronts of the
// shop street. Everything moves slowly: bells pulse, water shimmers, stars twinkle.
//
// Sections of the shader: helpers; jellyfish; pools; backdrops; shop fronts; main.
#include "render/pictures.h"

#include <cstring>
#include <string>

namespace q::desk {

// Paints the pictures in one fragment shader and, below it, turns picture names into a kind and
// number. The shader's main measures each pixel from u_centre in units of the shorter half side
// and sets AA to one pixel in those units before any shape is drawn, because fill softens edges by
// it; jellyfish rescales AA while it draws and then restores it. Layers go back to front into a
// premultiplied accumulator, which is divided by its alpha at the end. Backdrops bypass it and
// return early. Shop fronts reuse jellyfish or backdrop in their windows, so kind 4 can need the
// u_j arrays too.
const char* const kPictureFS = R"(#version 330 core
in vec2 v_px; in vec2 v_uv; in float v_inner;
uniform vec2 u_centre, u_half;   // the picture's rectangle in pixels
uniform float u_radius;          // its corner radius (backdrops fill their rectangle)
uniform int u_kind;              // 1 jellyfish, 2 pool, 3 backdrop, 4 shop front
uniform int u_index;             // 1-based
uniform float u_time, u_alpha, u_seed;
uniform vec4 u_jc[12], u_jr[12], u_js[12], u_jt[12];  // jellyfish looks: colour, rim, shape, strands
out vec4 o_col;

const float PI = 3.14159265;
float AA;  // one pixel in picture units

// ---- helpers ----
float hash1(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
vec2 hash2(vec2 p) { return fract(sin(vec2(dot(p, vec2(127.1, 311.7)), dot(p, vec2(269.5, 183.3)))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash1(i), hash1(i + vec2(1, 0)), u.x), mix(hash1(i + vec2(0, 1)), hash1(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
  float s = 0.0, a = 0.5;
  for (int i = 0; i < 5; ++i) { s += a * noise(p); p = p * 2.03 + vec2(1.7, 9.2); a *= 0.5; }
  return s;
}
float fill(float d) { return 1.0 - smoothstep(-AA, AA, d); }
float circle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
float ellipse(vec2 p, vec2 c, vec2 r) { return (length((p - c) / r) - 1.0) * min(r.x, r.y); }
float rbox(vec2 p, vec2 c, vec2 h, float r) {
  vec2 q = abs(p - c) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float tri(vec2 p, vec2 a, vec2 b, vec2 c) {  // signed distance to a triangle
  vec2 e0 = b - a, e1 = c - b, e2 = a - c, v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
vec3 hue(float h) {
  vec3 c = clamp(abs(mod(h * 6.0 + vec3(0, 4, 2), 6.0) - 3.0) - 1.0, 0.0, 1.0);
  return c;
}
// Premultiplied layering: paint colour c with coverage a over acc.
void over(inout vec4 acc, vec3 c, float a) { acc = vec4(acc.rgb * (1.0 - a) + c * a, acc.a * (1.0 - a) + a); }
void glow(inout vec4 acc, vec3 c, float a) { acc.rgb += c * a; acc.a = max(acc.a, min(1.0, a)); }

float caustic(vec2 p, float t) {
  float c = 0.0;
  for (int i = 0; i < 3; ++i) {
    vec2 q = p * (3.0 + float(i) * 1.7) + vec2(t * 0.3 * float(i + 1), -t * 0.2);
    c += abs(sin(q.x + sin(q.y * 1.3 + t * 0.5)) * sin(q.y + sin(q.x * 1.1 - t * 0.4)));
  }
  return pow(1.0 - c / 3.0, 4.0);
}
vec3 water(vec2 p, float t, vec3 deep, vec3 shallow) {
  vec3 c = mix(deep, shallow, clamp(0.6 - p.y * 0.4 - length(p) * 0.3, 0.0, 1.0));
  return c + vec3(0.85, 0.97, 1.0) * caustic(p, t) * 0.35;
}

// ---- jellyfish: p in [-1, 1], +y up ----
void jellyfish(inout vec4 acc, vec2 p, int k, float t) {
  vec3 col = u_jc[k].rgb, rim = u_jr[k].rgb;
  float height = u_js[k].x, flare = u_js[k].y, lobes = u_js[k].z, depth = u_js[k].w;
  float strands = u_jt[k].x, tlen = u_jt[k].y, pattern = u_jt[k].z, glowing = u_jt[k].w;
  bool rainbow = k == 11;
  float pulse = 1.0 + 0.05 * sin(t * 1.8 + u_seed);
  float w = 0.6 * pulse, h = clamp(0.55 * height, 0.22, 0.8) / pulse;
  float len = 0.6 * tlen * 0.75, alen = 0.5 * (0.9 + 0.25 * height) * 0.9;
  // Fit the whole animal, bell to the tips of its tentacles, and centre it.
  float low = max(len, alen - h * 0.35);
  float fit = min(1.7 / (h + low), 0.9 / (w * (1.0 + flare)));
  float aa0 = AA;
  AA = aa0 / fit;
  p /= fit;
  float my = (low - h) * 0.5;
  vec2 q = p - vec2(0.0, my);
  float wm = w * (1.0 + flare);  // the margin's half width

  // The glow of a glowing kind, behind everything.
  if (glowing > 0.5) glow(acc, col, 0.35 * (0.8 + 0.2 * sin(t * 1.3)) * exp(-3.0 * max(0.0, length(q / vec2(wm, h + 0.2)) - 0.6)));

  // Tentacles: thin threads from the margin, swaying more toward their ends.
  for (int i = 0; i < 24; ++i) {
    if (float(i) >= strands) break;
    float fx = (float(i) + 0.5) / strands * 2.0 - 1.0;
    float x0 = fx * wm * 0.86;
    float s = clamp(-q.y / len, 0.0, 1.0);
    float x = x0 * (1.0 - 0.15 * s) + sin(t * 1.2 + float(i) * 1.7 + s * 5.0) * 0.07 * s;
    float d = abs(q.x - x) - mix(0.012, 0.005, s);
    float a = fill(max(d, -AA * 0.5)) * step(q.y, 0.0) * step(-len * (0.85 + 0.3 * hash1(vec2(float(i), float(k)))), q.y);
    vec3 c = rainbow ? mix(vec3(1.0), hue(fx * 0.5 + 0.5), 0.5) : rim;
    over(acc, c, a * 0.55 * (1.0 - 0.6 * s));
  }

  // Four frilled oral arms under the middle of the bell.
  for (int i = 0; i < 4; ++i) {
    float x0 = (float(i) - 1.5) * w * 0.16;
    float s = clamp((h * 0.35 - q.y) / alen, 0.0, 1.0);
    float x = x0 * (1.0 + s) + sin(t * 1.3 + float(i) * 0.9 + s * 4.0) * 0.05 * s;
    float wid = 0.045 * (1.0 - 0.6 * s) * (1.0 + 0.45 * sin(q.y * 55.0 + t * 2.0 + float(i)));
    float a = fill(abs(q.x - x) - wid) * step(q.y, h * 0.35) * step(h * 0.35 - alen, q.y);
    vec3 c = rainbow ? mix(vec3(1.0), hue(float(i) / 4.0), 0.55) : mix(col, rim, 0.5);
    over(acc, c, a * 0.6);
  }

  // The bell: a dome whose margin turns out, scalloped for lobed kinds.
  float v = clamp(q.y / h, 0.0, 1.0);
  float wy = w * (1.0 + flare * pow(1.0 - v, 3.0));
  float e = length(vec2(q.x / wy, max(q.y, 0.0) / h));
  float bottom = -0.03;
  if (lobes > 0.5) bottom += depth * 0.6 * (1.0 - pow(abs(cos(q.x / wm * lobes * PI * 0.5)), 0.5));
  float dbell = max((e - 1.0) * min(wy, h), bottom - q.y);
  float inside = fill(dbell);
  if (inside > 0.0) {
    vec3 bc = rainbow ? mix(vec3(1.0), hue(q.x * 0.5 + 0.5 + t * 0.03), 0.55) : col;
    // Translucent at the top, denser toward the margin, as the model's bell.
    float alpha = 0.55 + 0.25 * (1.0 - v);
    vec3 c = mix(bc * 1.1, bc * 0.85, v * 0.6);
    // Pattern, on the bell's surface.
    float lon = q.x / max(wy * sqrt(max(1.0 - v * v, 0.02)), 0.01);
    if (pattern > 3.5 && pattern < 4.5) {  // stripes: meridians (a fan of ribs on the golden kind)
      float n = k == 9 ? 7.0 : 8.0;
      float st = smoothstep(0.55, 0.8, 0.5 + 0.5 * cos(asin(clamp(lon, -1.0, 1.0)) * n * 2.0));
      c = mix(c, rim, st * 0.7);
    } else if (pattern > 4.5) {  // sparkles: bright specks that twinkle
      vec2 g = q * 14.0;
      vec2 id = floor(g), o = hash2(id);
      float sp = 1.0 - smoothstep(0.05, 0.16, length(fract(g) - 0.25 - o * 0.5));
      sp *= 0.6 + 0.4 * sin(t * 2.0 + o.x * 20.0);
      c = mix(c, rim, sp * 0.9);
      if (glowing > 0.5) c += rim * sp * 0.4;
    } else if (pattern > 1.5 && pattern < 2.5) {  // four rings showing through
      float rr = min(w * 0.11, h * 0.3);
      for (int r = 0; r < 4; ++r) {
        vec2 rc = vec2((float(r) - 1.5) * w * 0.36, h * 0.38);
        float ring = abs(length((q - rc) / vec2(1.0, 0.8)) - rr) - 0.022;
        c = mix(c, rim * 1.05, fill(ring) * 0.9);
      }
    }
    // The bright heart, a highlight and the brighter rim.
    c = mix(c, mix(bc, vec3(1.0), 0.6), exp(-pow(length((q - vec2(0.0, h * 0.45)) / vec2(w * 0.35, h * 0.25)), 2.0)) * 0.5);
    c += vec3(1.0) * 0.35 * exp(-pow(length((q - vec2(-w * 0.35, h * 0.7)) / vec2(w * 0.18, h * 0.12)), 2.0));
    float edge = 1.0 - smoothstep(0.0, 0.035, -dbell);
    c = mix(c, rainbow ? vec3(1.0) : rim, edge * 0.8);
    over(acc, c, inside * mix(alpha, 0.95, edge));
  }
  AA = aa0;
}

// ---- pools seen from above: p in [-1, 1] ----
void pool(inout vec4 acc, vec2 p, int k, float t) {
  vec3 deep = vec3(0.16, 0.52, 0.74), shallow = vec3(0.45, 0.86, 0.91);
  float r = length(p), a = atan(p.y, p.x);
  if (k == 1) {  // blue tile round pool with a white coping stone ring and a ladder
    over(acc, vec3(0.9, 0.92, 0.9), fill(r - 0.92));
    float tiles = step(0.92, max(fract(p.x * 8.0), fract(p.y * 8.0)));
    over(acc, mix(vec3(0.28, 0.6, 0.86), vec3(0.85, 0.93, 1.0), tiles * 0.5), fill(r - 0.8));
    over(acc, water(p, t, vec3(0.2, 0.55, 0.85), shallow), fill(r - 0.74) * 0.75);
    float lad = min(segment(p, vec2(0.55, 0.48), vec2(0.68, 0.32)), segment(p, vec2(0.45, 0.4), vec2(0.58, 0.24)));
    over(acc, vec3(0.85, 0.88, 0.9), fill(lad - 0.015));
  } else if (k == 2) {  // wooden tub: staves and dark iron hoops
    float stave = smoothstep(0.0, 0.06, abs(fract(a / (2.0 * PI) * 24.0) - 0.5));
    vec3 wood = mix(vec3(0.55, 0.36, 0.2), vec3(0.78, 0.58, 0.38), stave) * (0.9 + 0.1 * noise(p * 30.0));
    over(acc, wood, fill(r - 0.92));
    over(acc, vec3(0.25, 0.24, 0.26), fill(abs(r - 0.88) - 0.025));
    over(acc, vec3(0.25, 0.24, 0.26), fill(abs(r - 0.76) - 0.02));
    over(acc, water(p, t, vec3(0.14, 0.42, 0.55), vec3(0.4, 0.75, 0.75)), fill(r - 0.72));
  } else if (k == 3) {  // glass tank: a square in a slim silver frame, gravel and a plant
    over(acc, vec3(0.78, 0.82, 0.86), fill(rbox(p, vec2(0), vec2(0.86), 0.04)));
    over(acc, vec3(0.72, 0.9, 0.95), fill(rbox(p, vec2(0), vec2(0.8), 0.02)));
    vec3 wc = water(p, t, vec3(0.25, 0.6, 0.78), vec3(0.6, 0.9, 0.95));
    float grav = step(0.55, noise(p * 22.0)) * smoothstep(-0.2, -0.6, p.y);
    wc = mix(wc, vec3(0.9, 0.85, 0.75), grav * 0.6);
    over(acc, wc, fill(rbox(p, vec2(0), vec2(0.76), 0.02)));
    for (int i = 0; i < 5; ++i) {
      float fi = float(i);
      vec2 c = vec2(-0.45 + 0.08 * sin(fi * 2.0), -0.4) + vec2(cos(fi * 1.3 + 0.5), sin(fi * 1.3 + 0.5)) * 0.16;
      over(acc, vec3(0.35, 0.7, 0.4), fill(ellipse(p, c, vec2(0.12, 0.05))) * 0.9);
    }
    over(acc, vec3(1.0), fill(segment(p, vec2(-0.7, 0.6), vec2(-0.3, 0.75)) - 0.012) * 0.6);
  } else if (k == 4) {  // rock pool: lumpy grey rocks round a clear pool
    float edge = 0.78 + 0.08 * (noise(vec2(a * 3.0, 1.0)) - 0.5) + 0.05 * sin(a * 5.0);
    float rocks = 0.95 + 0.06 * sin(a * 7.0);
    float cell = noise(p * 9.0);
    over(acc, mix(vec3(0.44, 0.43, 0.41), vec3(0.7, 0.68, 0.64), cell), fill(r - rocks));
    over(acc, vec3(0.35, 0.34, 0.33), fill(abs(fract(noise(p * 6.0) * 3.0) - 0.5) * 0.1 - 0.01) * fill(r - rocks) * 0.5);
    over(acc, water(p, t, vec3(0.12, 0.4, 0.5), vec3(0.4, 0.75, 0.75)), fill(r - edge));
  } else if (k == 5) {  // coral reef: corals of many colours round the water
    over(acc, water(p, t, vec3(0.1, 0.45, 0.7), shallow), fill(r - 0.95));
    for (int i = 0; i < 14; ++i) {
      float fi = float(i), ang = fi / 14.0 * 2.0 * PI + 0.2 * sin(fi * 3.1);
      vec2 c = vec2(cos(ang), sin(ang)) * (0.78 + 0.06 * sin(fi * 2.3));
      vec3 cc = vec3[5](vec3(1.0, 0.54, 0.4), vec3(1.0, 0.75, 0.8), vec3(0.98, 0.85, 0.4), vec3(0.7, 0.5, 0.9),
                        vec3(0.5, 0.85, 0.7))[i % 5];
      float d = circle(p, c, 0.1 + 0.03 * sin(fi));
      float lumps = circle(p, c + vec2(0.06 * cos(fi * 5.0), 0.06 * sin(fi * 5.0)), 0.07);
      over(acc, cc * (0.85 + 0.15 * noise(p * 40.0)), fill(min(d, lumps)));
    }
  } else if (k == 6) {  // sandy lagoon: a beach round a shallow bay
    over(acc, vec3(0.96, 0.85, 0.65), fill(r - 0.95));
    float bay = 0.72 + 0.05 * sin(a * 3.0 + 1.0);
    vec3 wc = mix(vec3(0.3, 0.8, 0.85), vec3(0.1, 0.55, 0.75), smoothstep(bay, 0.1, r));
    over(acc, wc + caustic(p, t) * 0.25, fill(r - bay));
    over(acc, vec3(1.0), fill(abs(r - bay - 0.015 * sin(t + a * 6.0)) - 0.012) * 0.7);
    over(acc, vec3(1.0, 0.8, 0.75), fill(circle(p, vec2(0.6, -0.6), 0.05)));
    over(acc, vec3(0.95, 0.95, 0.9), fill(circle(p, vec2(-0.7, 0.5), 0.04)));
  } else if (k == 7) {  // ice: pale water, a snow bank and clear ice blocks
    over(acc, vec3(0.93, 0.97, 1.0), fill(r - 0.95 - 0.02 * sin(a * 9.0)));
    over(acc, water(p, t, vec3(0.45, 0.72, 0.88), vec3(0.8, 0.95, 1.0)), fill(r - 0.72));
    for (int i = 0; i < 8; ++i) {
      float ang = float(i) / 8.0 * 2.0 * PI + 0.3;
      vec2 c = vec2(cos(ang), sin(ang)) * 0.8;
      vec2 q = mat2(cos(ang), sin(ang), -sin(ang), cos(ang)) * (p - c);
      over(acc, vec3(0.75, 0.9, 1.0), fill(rbox(q, vec2(0), vec2(0.09, 0.07), 0.02)) * 0.9);
      over(acc, vec3(1.0), fill(rbox(q, vec2(-0.03, 0.03), vec2(0.03, 0.012), 0.01)) * 0.7);
    }
  } else if (k == 8) {  // bamboo: a ring of green poles with a rope band
    over(acc, vec3(0.45, 0.6, 0.4), fill(r - 0.95));
    over(acc, water(p, t, vec3(0.12, 0.42, 0.45), vec3(0.4, 0.72, 0.62)), fill(r - 0.76));
    for (int i = 0; i < 20; ++i) {
      float ang = float(i) / 20.0 * 2.0 * PI;
      vec2 c = vec2(cos(ang), sin(ang)) * 0.85;
      float d = circle(p, c, 0.085);
      over(acc, mix(vec3(0.45, 0.68, 0.3), vec3(0.75, 0.88, 0.45), smoothstep(0.08, -0.05, length(p - c - 0.03))), fill(d));
      over(acc, vec3(0.35, 0.5, 0.25), fill(abs(d + 0.03) - 0.008));
    }
    over(acc, vec3(0.85, 0.75, 0.55), fill(abs(r - 0.85) - 0.015) * 0.9);
  } else if (k == 9) {  // marble: a white octagon with soft veins and a gold inlay
    float oct = max(max(abs(p.x), abs(p.y)), (abs(p.x) + abs(p.y)) * 0.7071);
    float vein = smoothstep(0.02, 0.0, abs(fbm(p * 3.0) - 0.5));
    over(acc, mix(vec3(0.92, 0.9, 0.87), vec3(0.7, 0.68, 0.7), vein * 0.6), fill(oct - 0.92));
    over(acc, vec3(0.95, 0.78, 0.35), fill(abs(oct - 0.79) - 0.015));
    over(acc, water(p, t, vec3(0.25, 0.58, 0.78), shallow), fill(oct - 0.74));
  } else if (k == 10) {  // lantern night: dark water, paper lanterns and candle boats
    over(acc, vec3(0.18, 0.15, 0.2), fill(r - 0.94));
    vec3 wc = water(p, t * 0.6, vec3(0.03, 0.1, 0.25), vec3(0.1, 0.22, 0.4)) * 0.7;
    over(acc, wc, fill(r - 0.8));
    for (int i = 0; i < 8; ++i) {
      float ang = float(i) / 8.0 * 2.0 * PI + 0.4;
      vec2 c = vec2(cos(ang), sin(ang)) * 0.87;
      float fl = 0.85 + 0.15 * sin(t * 3.0 + float(i) * 2.0);
      glow(acc, vec3(1.0, 0.6, 0.25), 0.6 * fl * exp(-pow(length(p - c) / 0.18, 2.0)));
      over(acc, vec3(1.0, 0.72, 0.35) * fl, fill(circle(p, c, 0.06)));
    }
    for (int i = 0; i < 3; ++i) {
      vec2 c = vec2(sin(t * 0.1 + float(i) * 2.1), cos(t * 0.08 + float(i) * 2.1)) * 0.4;
      over(acc, vec3(0.95, 0.9, 0.8), fill(ellipse(p, c, vec2(0.07, 0.035))));
      glow(acc, vec3(1.0, 0.75, 0.35), 0.5 * exp(-pow(length(p - c) / 0.1, 2.0)));
    }
  } else if (k == 11) {  // rainbow tiles: rings of tiles in seven colours
    float seg = floor((a / (2.0 * PI) + 0.5) * 28.0);
    vec3 tile = mix(hue(mod(seg, 7.0) / 7.0), vec3(1.0), 0.35);
    float grout = step(0.9, fract((a / (2.0 * PI) + 0.5) * 28.0)) + step(0.86, fract(r * 10.0));
    over(acc, mix(tile, vec3(0.95), min(1.0, grout) * 0.6), fill(r - 0.93));
    over(acc, water(p, t, vec3(0.25, 0.5, 0.85), shallow), fill(r - 0.72));
  } else {  // golden pool: a shining gold rim and sparkles on the water
    float shine = 0.5 + 0.5 * sin(a * 3.0 + t * 0.6);
    over(acc, mix(vec3(0.75, 0.55, 0.15), vec3(1.0, 0.9, 0.5), shine), fill(r - 0.93));
    over(acc, vec3(0.6, 0.42, 0.1), fill(abs(r - 0.78) - 0.015));
    over(acc, water(p, t, vec3(0.2, 0.5, 0.7), vec3(0.6, 0.85, 0.8)), fill(r - 0.75));
    vec2 g = p * 7.0, id = floor(g), o = hash2(id);
    float sp = (1.0 - smoothstep(0.0, 0.08, length(fract(g) - o))) * (0.5 + 0.5 * sin(t * 2.5 + o.y * 30.0));
    glow(acc, vec3(1.0, 0.9, 0.55), sp * fill(r - 0.72));
  }
}

// ---- backdrops: u in [0, 1]^2, asp the width over the height ----
vec3 sky(float y, vec3 low, vec3 high) { return mix(low, high, smoothstep(0.0, 1.0, y)); }
// A cloud bank: soft fbm puffs around height y0.
float clouds(vec2 u, float y0, float spread, float t) {
  float n = fbm(vec2(u.x * 3.0 + t * 0.02, u.y * 6.0));
  return smoothstep(0.5, 0.75, n - abs(u.y - y0) / spread * 0.6);
}
float puff(vec2 u, vec2 c, float s) {  // a cumulus: round tops on a flat base
  float d = min(min(circle(u, c, s), circle(u, c + vec2(s * 0.9, -s * 0.3), s * 0.75)),
                min(circle(u, c - vec2(s * 0.95, s * 0.35), s * 0.65), circle(u, c + vec2(s * 0.2, s * 0.35), s * 0.7)));
  return max(d, c.y - s * 0.6 - u.y);
}

vec3 backdrop(vec2 u, float asp, int k, float t) {
  vec2 w = vec2(u.x * asp, u.y);  // square units
  vec3 c;
  if (k == 1) {  // Sunset Sky: a low sun, glowing clouds, the sea below
    float hz = 0.3;
    c = sky((u.y - hz) / (1.0 - hz), vec3(1.0, 0.62, 0.4), vec3(0.45, 0.3, 0.55));
    vec2 sun = vec2(0.5 * asp, hz + 0.06);
    c += vec3(1.0, 0.6, 0.3) * 0.5 * exp(-length(w - sun) * 4.0);
    c = mix(c, vec3(1.0, 0.88, 0.6), fill(circle(w, sun, 0.1)) * step(hz, u.y));
    for (int i = 0; i < 3; ++i) {
      float y0 = 0.55 + float(i) * 0.13;
      float cl = clouds(u + vec2(float(i) * 0.3, 0.0), y0, 0.06, t);
      vec3 lit = mix(vec3(1.0, 0.75, 0.55), vec3(0.85, 0.5, 0.6), float(i) * 0.4);
      c = mix(c, lit, cl * 0.8);
    }
    if (u.y < hz) {
      float d = (hz - u.y) / hz;
      c = mix(vec3(0.85, 0.5, 0.45), vec3(0.3, 0.25, 0.45), d);
      float ref = exp(-abs(w.x - sun.x) * 12.0 / (0.3 + d)) * step(0.5, noise(vec2(w.x * 30.0, u.y * 90.0 + t * 0.5)));
      c += vec3(1.0, 0.8, 0.5) * ref * 0.6 * (1.0 - d);
    }
  } else if (k == 2) {  // Starry Night: stars, a crescent moon, dark hills
    c = sky(u.y, vec3(0.16, 0.22, 0.45), vec3(0.04, 0.06, 0.2));
    c += vec3(0.3, 0.3, 0.5) * 0.25 * exp(-pow((u.y - 0.3 - u.x * 0.5) * 5.0, 2.0)) * fbm(w * 6.0);
    for (int l = 0; l < 2; ++l) {
      float sc = l == 0 ? 14.0 : 30.0;
      vec2 g = w * sc, id = floor(g), o = hash2(id + float(l) * 7.0);
      float tw = 0.6 + 0.4 * sin(t * (1.0 + o.x * 2.0) + o.y * 30.0);
      float s = (1.0 - smoothstep(0.0, l == 0 ? 0.09 : 0.06, length(fract(g) - o))) * step(0.55, hash1(id + 3.0));
      c += vec3(1.0, 0.97, 0.85) * s * tw;
    }
    vec2 moon = vec2(0.78 * asp, 0.78);
    c += vec3(0.9, 0.9, 0.7) * 0.2 * exp(-length(w - moon) * 6.0);
    c = mix(c, vec3(1.0, 0.96, 0.8), fill(max(circle(w, moon, 0.08), -circle(w, moon + vec2(0.04, 0.03), 0.07))));
    float hill = 0.18 + 0.06 * sin(w.x * 3.0 + 1.0) + 0.03 * sin(w.x * 7.0);
    c = mix(c, vec3(0.05, 0.08, 0.16), fill(u.y - hill));
  } else if (k == 3) {  // Spring Blossoms: a branch of pink blossom and falling petals
    c = sky(u.y, vec3(0.95, 0.9, 0.95), vec3(0.6, 0.8, 0.95));
    float hill = 0.15 + 0.04 * sin(w.x * 4.0);
    c = mix(c, vec3(0.65, 0.82, 0.55), fill(u.y - hill));
    // The branch from the top left, and its twigs.
    float br = segment(w, vec2(-0.05, 0.95), vec2(0.55 * asp, 0.72)) - 0.018;
    br = min(br, segment(w, vec2(0.25 * asp, 0.82), vec2(0.35 * asp, 0.6)) - 0.01);
    br = min(br, segment(w, vec2(0.42 * asp, 0.76), vec2(0.6 * asp, 0.9)) - 0.009);
    c = mix(c, vec3(0.4, 0.28, 0.25), fill(br));
    for (int i = 0; i < 16; ++i) {
      float fi = float(i), s = fi / 15.0;
      vec2 bc = mix(vec2(0.02, 0.92), vec2(0.58 * asp, 0.72), s) + (hash2(vec2(fi, 2.0)) - 0.5) * vec2(0.12, 0.12);
      float d = circle(w, bc, 0.035 + 0.02 * hash1(vec2(fi, 5.0)));
      vec3 pk = mix(vec3(1.0, 0.72, 0.82), vec3(1.0, 0.9, 0.94), hash1(vec2(fi, 9.0)));
      c = mix(c, pk, fill(d) * 0.95);
      c = mix(c, vec3(1.0, 0.5, 0.65), fill(circle(w, bc, 0.008)));
    }
    for (int i = 0; i < 14; ++i) {  // petals on the wind
      float fi = float(i);
      vec2 o = hash2(vec2(fi, 1.0));
      vec2 pc = vec2(fract(o.x + t * 0.02 * (0.5 + o.y)) * asp, fract(o.y - t * 0.03 * (0.6 + o.x)));
      float ang = t * (0.5 + o.x) + fi;
      vec2 q = mat2(cos(ang), sin(ang), -sin(ang), cos(ang)) * (w - pc);
      c = mix(c, vec3(1.0, 0.78, 0.86), fill(ellipse(q, vec2(0), vec2(0.018, 0.01))));
    }
  } else if (k == 4) {  // Summer Clouds: tall white clouds over a blue sea
    float hz = 0.26;
    c = sky((u.y - hz) / (1.0 - hz), vec3(0.62, 0.85, 1.0), vec3(0.2, 0.5, 0.9));
    for (int i = 0; i < 4; ++i) {
      float fi = float(i);
      vec2 pc = vec2(fract(0.15 + fi * 0.29 + t * 0.004) * (asp + 0.6) - 0.3, hz + 0.14 + 0.12 * hash1(vec2(fi, 4.0)));
      float s = 0.12 + 0.07 * hash1(vec2(fi, 7.0));
      float d = puff(w, pc, s) + (fbm(w * 10.0 + fi) - 0.5) * 0.05;
      vec3 cc = mix(vec3(0.8, 0.85, 0.92), vec3(1.0), smoothstep(pc.y - s * 0.5, pc.y + s, u.y));
      c = mix(c, cc, fill(d));
    }
    if (u.y < hz) {
      c = mix(vec3(0.2, 0.55, 0.8), vec3(0.08, 0.35, 0.65), (hz - u.y) / hz);
      c += vec3(1.0) * 0.3 * step(0.8, noise(vec2(w.x * 40.0, u.y * 120.0 + t)));
    }
  } else if (k == 5) {  // Autumn Woods: trees in red and gold, leaves falling
    c = sky(u.y, vec3(1.0, 0.85, 0.6), vec3(0.7, 0.8, 0.9));
    for (int row = 0; row < 3; ++row) {
      float fr = float(row);
      float base = 0.45 - fr * 0.14;
      float sc = 9.0 - fr * 2.5;
      float id = floor(w.x * sc + fr * 0.5);
      float cx = (id + 0.5 + (hash1(vec2(id, fr)) - 0.5) * 0.4) / sc;
      float ht = (0.16 + 0.08 * hash1(vec2(id, fr + 9.0))) * (1.0 + fr * 0.3);
      vec3 leaf = vec3[4](vec3(0.9, 0.45, 0.2), vec3(0.95, 0.7, 0.25), vec3(0.8, 0.3, 0.22), vec3(0.7, 0.55, 0.25))[int(mod(id + fr, 4.0))];
      leaf *= 0.75 + 0.1 * fr + 0.15 * fbm(w * 20.0);
      float crown = ellipse(w, vec2(cx, base + ht * 0.65), vec2(0.5 / sc * 0.9, ht * 0.5));
      float trunk = rbox(w, vec2(cx, base + ht * 0.1), vec2(0.008 + 0.004 * fr, ht * 0.3), 0.003);
      float ground = u.y - base;
      c = mix(c, mix(vec3(0.55, 0.42, 0.3), vec3(0.85, 0.6, 0.35), 1.0 - fr * 0.3), fill(ground));
      c = mix(c, vec3(0.35, 0.25, 0.2), fill(trunk));
      c = mix(c, leaf, fill(crown));
    }
    for (int i = 0; i < 10; ++i) {
      float fi = float(i);
      vec2 o = hash2(vec2(fi, 3.0));
      vec2 pc = vec2(fract(o.x + sin(t * 0.3 + fi) * 0.02) * asp, fract(o.y - t * 0.025 * (0.6 + o.x)));
      float ang = t * 0.7 + fi;
      vec2 q = mat2(cos(ang), sin(ang), -sin(ang), cos(ang)) * (w - pc);
      c = mix(c, vec3(0.95, 0.55, 0.2), fill(ellipse(q, vec2(0), vec2(0.016, 0.009))));
    }
  } else if (k == 6) {  // Snowy Day: white hills, snowy pines and falling snow
    c = sky(u.y, vec3(0.85, 0.9, 0.95), vec3(0.65, 0.75, 0.88));
    float far = 0.42 + 0.06 * sin(w.x * 3.0 + 2.0);
    c = mix(c, vec3(0.86, 0.9, 0.96), fill(u.y - far));
    for (int i = 0; i < 5; ++i) {
      float fi = float(i);
      vec2 b = vec2((0.12 + fi * 0.2 + 0.05 * sin(fi * 3.0)) * asp, 0.3 + 0.05 * hash1(vec2(fi, 1.0)));
      float s = 0.14 + 0.05 * hash1(vec2(fi, 2.0));
      float tr = min(tri(w, b + vec2(-s * 0.45, 0.0), b + vec2(s * 0.45, 0.0), b + vec2(0.0, s * 0.9)),
                     tri(w, b + vec2(-s * 0.35, s * 0.4), b + vec2(s * 0.35, s * 0.4), b + vec2(0.0, s * 1.3)));
      vec3 pine = mix(vec3(0.25, 0.42, 0.38), vec3(0.95, 0.97, 1.0), step(0.6, fract((u.y - b.y) / s * 2.5)) * 0.85);
      c = mix(c, pine, fill(tr));
    }
    float near = 0.25 + 0.05 * sin(w.x * 2.0 + 0.5);
    c = mix(c, vec3(0.97, 0.98, 1.0), fill(u.y - near));
    c = mix(c, vec3(0.8, 0.86, 0.95), fill(u.y - near + 0.02) * 0.3 * (1.0 - fill(u.y - near + 0.06)));
    for (int l = 0; l < 2; ++l) {
      float sc = l == 0 ? 8.0 : 16.0;
      vec2 g = vec2(w.x * sc + sin(t * 0.5 + w.y * 4.0) * 0.3, w.y * sc + t * (l == 0 ? 0.6 : 0.35));
      vec2 id = floor(g), o = hash2(id);
      float s = 1.0 - smoothstep(0.03, l == 0 ? 0.09 : 0.06, length(fract(g) - o));
      c = mix(c, vec3(1.0), s * step(0.4, hash1(id + 5.0)));
    }
  } else if (k == 7) {  // Aurora: curtains of green and violet light over snowy hills
    c = sky(u.y, vec3(0.06, 0.12, 0.25), vec3(0.02, 0.05, 0.15));
    vec2 g = w * 30.0, id = floor(g), o = hash2(id);
    c += vec3(1.0) * (1.0 - smoothstep(0.0, 0.07, length(fract(g) - o))) * step(0.7, hash1(id));
    for (int i = 0; i < 3; ++i) {
      float fi = float(i);
      float y0 = 0.45 + fi * 0.1 + 0.07 * sin(w.x * (2.0 + fi) + t * 0.15 + fi * 2.0);
      float dy = u.y - y0;
      // A curtain: a bright lower hem fading slowly upward, in fine vertical rays.
      float band = dy < 0.0 ? exp(-pow(dy / 0.025, 2.0)) : exp(-dy / (0.09 + 0.03 * fi));
      float rays = 0.7 + 0.3 * sin(w.x * 50.0 + fbm(vec2(w.x * 4.0, t * 0.1)) * 10.0);
      vec3 ac = mix(vec3(0.3, 1.0, 0.65), vec3(0.65, 0.4, 1.0), clamp(fi * 0.35 + dy * 3.0, 0.0, 1.0));
      c += ac * band * rays * 0.45 * (1.0 - smoothstep(0.75, 1.0, u.y));
    }
    float m = 0.25 + 0.1 * abs(fract(w.x * 1.3) - 0.5) * 2.0 + 0.04 * sin(w.x * 9.0);
    c = mix(c, vec3(0.75, 0.82, 0.92), fill(u.y - m));
    c = mix(c, vec3(0.85, 0.9, 0.96), fill(u.y - 0.12 - 0.02 * sin(w.x * 3.0)));
  } else if (k == 8) {  // The Deep: dark blue, light from far above, drifting specks
    c = sky(u.y, vec3(0.01, 0.05, 0.15), vec3(0.06, 0.25, 0.45));
    float rays = 0.0;
    for (int i = 0; i < 4; ++i) {
      float fi = float(i), x = (0.2 + fi * 0.22) * asp + (u.y - 1.0) * 0.3;
      rays += exp(-pow((w.x - x) / (0.04 + 0.03 * u.y), 2.0)) * (0.6 + 0.4 * sin(t * 0.3 + fi * 2.0));
    }
    c += vec3(0.3, 0.6, 0.8) * rays * 0.25 * u.y * u.y;
    for (int l = 0; l < 2; ++l) {
      float sc = l == 0 ? 10.0 : 22.0;
      vec2 gg = vec2(w.x * sc, w.y * sc - t * (l == 0 ? 0.08 : 0.04));
      vec2 id = floor(gg), o = hash2(id);
      float s = 1.0 - smoothstep(0.0, 0.08, length(fract(gg) - o));
      c += vec3(0.5, 0.8, 0.9) * s * step(0.6, hash1(id + 2.0)) * (0.4 + 0.3 * sin(t + o.x * 9.0));
    }
    // A far glowing jellyfish and rising bubbles.
    vec2 jc = vec2(0.7 * asp, 0.4 + 0.02 * sin(t * 0.5));
    c += vec3(0.4, 0.9, 1.0) * 0.5 * exp(-length((w - jc) / vec2(1.0, 0.8)) * 14.0);
    c = mix(c, vec3(0.5, 0.95, 1.0), fill(max(ellipse(w, jc, vec2(0.05, 0.035)), jc.y - 0.005 - w.y)) * 0.6);
    for (int i = 0; i < 6; ++i) {
      float fi = float(i);
      vec2 bc = vec2((0.15 + 0.1 * fi) * asp * 0.5 + 0.05 * sin(t + fi), fract(hash1(vec2(fi, 1.0)) + t * 0.04));
      c = mix(c, vec3(0.7, 0.9, 1.0), fill(abs(circle(w, bc, 0.012)) - 0.003) * 0.7);
    }
  } else {  // Rainbow Bridge: a rainbow over calm water, clouds at its feet
    float hz = 0.25;
    c = sky((u.y - hz) / (1.0 - hz), vec3(0.85, 0.93, 1.0), vec3(0.45, 0.7, 0.95));
    vec2 ctr = vec2(0.5 * asp, hz - 0.1);
    float rr = length(w - ctr);
    float b = (rr - 0.45) / 0.18;
    if (b > 0.0 && b < 1.0 && u.y > hz) c = mix(c, mix(hue(b * 0.8), vec3(1.0), 0.25), 0.75);
    for (int i = 0; i < 2; ++i) {
      vec2 pc = ctr + vec2((i == 0 ? -1.0 : 1.0) * 0.54, 0.13);
      float d = puff(w, pc, 0.08) + (fbm(w * 12.0 + float(i)) - 0.5) * 0.03;
      c = mix(c, mix(vec3(0.88, 0.9, 0.96), vec3(1.0), smoothstep(pc.y - 0.05, pc.y + 0.08, u.y)), fill(d));
    }
    if (u.y < hz) {
      vec2 m = vec2(w.x + sin(u.y * 200.0 + t) * 0.004, 2.0 * hz - u.y);
      float mr = length(m - ctr), mb = (mr - 0.45) / 0.18;
      c = mix(vec3(0.45, 0.75, 0.9), vec3(0.25, 0.55, 0.8), (hz - u.y) / hz);
      if (mb > 0.0 && mb < 1.0) c = mix(c, hue(mb * 0.8), 0.35);
    }
  }
  return c;
}

// ---- shop fronts of the shop street: p in [-1, 1], a little house with an awning ----
void shop_front(inout vec4 acc, vec2 p, int k, float t) {
  vec3 awn = k == 1 ? vec3(1.0, 0.62, 0.78) : k == 2 ? vec3(0.45, 0.85, 0.7) : vec3(1.0, 0.54, 0.4);
  vec3 wall = k == 3 ? vec3(0.96, 0.86, 0.68) : vec3(0.93, 0.9, 0.84);
  // The sea floor it stands on, the house and its roof.
  over(acc, vec3(0.96, 0.85, 0.65), fill(ellipse(p, vec2(0.0, -0.86), vec2(0.98, 0.12))));
  over(acc, wall, fill(rbox(p, vec2(0.0, -0.15), vec2(0.7, 0.62), 0.05)));
  over(acc, mix(awn, vec3(0.3), 0.35), fill(tri(p, vec2(-0.82, 0.45), vec2(0.82, 0.45), vec2(0.0, 0.95))));
  // A round sign in the roof.
  over(acc, vec3(1.0, 0.84, 0.3), fill(circle(p, vec2(0.0, 0.63), 0.12)));
  if (k == 3) over(acc, vec3(0.95, 0.55, 0.35), fill(circle(p, vec2(0.0, 0.63), 0.06)));
  else over(acc, awn, fill(max(ellipse(p, vec2(0.0, 0.64), vec2(0.08, 0.06)), 0.62 - p.y)));
  // The striped, scalloped awning.
  float sc = p.y - 0.22 + 0.04 * (1.0 - abs(sin((p.x + 0.8) * PI * 5.0)));
  float aw = max(max(abs(p.x) - 0.8, p.y - 0.44), -sc);
  vec3 stripe = mix(awn, vec3(1.0, 0.97, 0.93), step(0.5, fract((p.x + 0.8) * 2.5)));
  over(acc, stripe, fill(aw));
  // The window, showing what the shop sells.
  vec2 wc = vec2(-0.25, -0.22);
  vec2 wh = vec2(0.33, 0.3);
  float win = rbox(p, wc, wh, 0.04);
  over(acc, vec3(0.55, 0.4, 0.3), fill(win - 0.03));
  if (fill(win) > 0.0) {
    vec4 inner = vec4(water((p - wc) * 2.0, t, vec3(0.1, 0.4, 0.7), vec3(0.4, 0.85, 0.9)), 1.0);
    if (k == 3) {
      for (int i = 0; i < 2; ++i) {
        vec2 fc = wc + vec2(i == 0 ? -0.14 : 0.14, i == 0 ? 0.05 : -0.06);
        vec2 fh = vec2(0.12, 0.1);
        float fr = rbox(p, fc, fh, 0.01);
        over(inner, vec3(0.95, 0.8, 0.4), fill(fr));
        vec2 lu = (p - fc + fh * 0.85) / (fh * 1.7);
        if (max(abs(lu.x - 0.5), abs(lu.y - 0.5)) < 0.5)
          over(inner, backdrop(lu, fh.x / fh.y, i == 0 ? 1 : 2, t), 1.0);
      }
    } else {
      int a = k == 1 ? 0 : 4, b = k == 1 ? 1 : 5;
      jellyfish(inner, (p - wc - vec2(-0.15, 0.0)) / 0.22, a, t);
      jellyfish(inner, (p - wc - vec2(0.15, -0.02)) / 0.24, b, t + 1.7);
    }
    inner.rgb = mix(inner.rgb, vec3(1.0), 0.25 * fill(segment(p, wc + vec2(-0.25, 0.25), wc + vec2(-0.05, 0.05)) - 0.02));
    over(acc, inner.rgb / max(inner.a, 0.001), fill(win));
  }
  // The door, with a round porthole.
  vec2 dc = vec2(0.37, -0.37);
  over(acc, vec3(0.35, 0.55, 0.75), fill(rbox(p, dc, vec2(0.17, 0.38), 0.08)));
  over(acc, vec3(0.6, 0.85, 0.95), fill(circle(p, dc + vec2(0.0, 0.15), 0.07)));
  over(acc, vec3(1.0, 0.84, 0.3), fill(circle(p, dc + vec2(0.11, -0.05), 0.02)));
  // Bubbles rising past it.
  for (int i = 0; i < 4; ++i) {
    float fi = float(i);
    vec2 bc = vec2(0.85 + 0.05 * sin(t + fi * 2.0), -0.6 + fract(fi * 0.27 + t * 0.05) * 1.5);
    over(acc, vec3(0.85, 0.95, 1.0), fill(abs(circle(p, bc, 0.03 + 0.01 * fi)) - 0.006) * 0.8);
  }
}

void main() {
  vec2 d = v_px - u_centre;
  float s = min(u_half.x, u_half.y);
  AA = 1.0 / s;
  vec4 acc = vec4(0.0);
  if (u_kind == 3) {
    // A backdrop fills its rounded rectangle, with a soft light frame.
    vec2 q = abs(d) - u_half + u_radius;
    float sd = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - u_radius;
    float inside = 1.0 - smoothstep(-0.75, 0.75, sd);
    vec2 u = d / (2.0 * u_half) + 0.5;
    vec3 c = backdrop(u, u_half.x / u_half.y, u_index, u_time);
    c = mix(c, vec3(0.96, 0.95, 0.91), (1.0 - smoothstep(0.0, 2.0, -sd - 1.0)) * 0.7);
    o_col = vec4(c, inside * u_alpha);
    return;
  }
  vec2 p = d / s;
  if (u_kind == 1) {
    // A soft pool of light behind the jellyfish, so it reads on any card.
    float r = length(p * vec2(0.9, 1.0));
    over(acc, vec3(0.45, 0.82, 0.9), 0.2 * (1.0 - smoothstep(0.6, 0.98, r)) * exp(-pow(r / 0.6, 2.0)));
    jellyfish(acc, p, clamp(u_index, 1, 12) - 1, u_time);
  } else if (u_kind == 2) {
    pool(acc, p, u_index, u_time);
  } else {
    shop_front(acc, p, u_index, u_time);
  }
  if (acc.a <= 0.001) discard;
  o_col = vec4(acc.rgb / acc.a, min(acc.a, 1.0) * u_alpha);
}
)";

// Splits a name into a prefix that selects a table row and a decimal number that is checked
// against that row's count. For pool_7 the second row matches, the digit loop reads 7, 7 lies
// within 1 to 12, and the result is Pool with 7. Every rejected name gives the same
// value-initialised PictureRef, so a caller can't tell an unknown prefix from a bad number.
// Nothing is remembered between calls and the name is only read, so lookups may come in any order
// and repeating one gives the same answer.
PictureRef picture_for(const std::string& name) {
  // One row of the lookup table, declared inside the function because only the loop below reads
  // it. It is a plain aggregate and the rows are filled by position, so the order of the fields is
  // part of the table's format: moving a field means rewriting each row to match. A further family
  // of pictures needs a row here and also a branch in the shader's main, which treats any u_kind
  // other than 1, 2 or 3 as a shop front.
  struct Prefix {
    // Must be a non-null, NUL-terminated string, since its length is taken with strlen. The string
    // literals used below live as long as the program, so the row can hold a bare pointer and owns
    // nothing. The trailing underscore belongs to the prefix: it leaves only digits after the
    // match, and it keeps a longer word such as poolside_3 from being taken for a pool.
    const char* text;
    // Copied unchanged into the result when the number passes its checks. It is what keeps equal
    // numbers apart: pool_3 and backdrop_3 both carry 3 and differ only in this field, so a number
    // means nothing without its kind.
    PictureKind kind;
    // The highest number accepted, inclusive, as numbering starts at 1. It has to agree with the
    // shader, where the last picture of the pools, backdrops and shop fronts is a plain else.
    // Raising the backdrop count to 10 without a new branch would make backdrop_10 draw the same
    // rainbow as backdrop_9. For jellyfish the uniform arrays hold 12 entries and main clamps the
    // index to 12, so a 13th would need longer arrays and a wider clamp as well. Counts above 99
    // could not be reached, because names are limited to two digits.
    int count;
  };
  // Constant data shared by all calls, with no copies of the strings made. The order of the rows
  // does not affect the result, since no prefix is the beginning of another and a name can match
  // one row at most. Keep it so when adding rows: with both pool_ and a longer prefix starting
  // with pool_, a name meant for the longer one would match the short row first and be rejected at
  // its first letter, before the longer row was tried.
  static const Prefix kPrefixes[] = {
      {"jellyfish_", PictureKind::Jellyfish, 12},
      {"pool_", PictureKind::Pool, 12},
      {"backdrop_", PictureKind::Backdrop, 9},
      {"shopfront_", PictureKind::ShopFront, 3},
  };
  // A linear scan is enough for so few rows. A row whose prefix and length both fit settles the
  // answer inside the body, with either a picture or an empty result, so the scan goes on only
  // past rows that were skipped. For shopfront_2 the first three rows are skipped and the fourth
  // returns.
  for (const Prefix& pre : kPrefixes) {
    // The prefix length without the terminating NUL, which is also the index of the first digit: 5
    // for pool_, 9 for backdrop_, 10 for jellyfish_ and shopfront_. Taking it from the text,
    // instead of storing it in the row, means an edited prefix can't disagree with its length.
    const size_t n = std::strlen(pre.text);
    // Skips the row unless the name is the prefix plus one or two more characters. Comparing from
    // position 0 is valid even for an empty name, and a name shorter than the prefix simply
    // compares unequal. The match is case-sensitive, so Pool_3 fits no row. A bare pool_ has
    // length n and is dropped here; otherwise it would reach the number check with no digits read.
    // The upper limit turns away pool_100 and pool_3.png, and keeps the number below small enough
    // that it can't overflow. Skipped names run out of rows and end at the final return.
    if (name.compare(0, n, pre.text) != 0 || name.size() == n || name.size() > n + 2) continue;
    // Starts at 0, which is outside the accepted range, so a number made only of zeros, such as
    // pool_0 or pool_00, is turned down by the range check without a case of its own. With at most
    // two digits to come, the largest value it can reach is 99.
    int v = 0;
    // Begins just after the prefix and runs to the end of the name, so each remaining character
    // has to be a digit and nothing can trail behind the number. The length check above guarantees
    // one or two passes. For jellyfish_12 it visits positions 10 and 11.
    for (size_t i = n; i < name.size(); ++i) {
      // Rejects the whole name at the first character that is not a plain decimal digit, including
      // signs, spaces and letters: pool_-1 stops at the minus, and pool_3a at the a. Returning at
      // once, instead of trying further rows, is right because no other prefix could match this
      // name. Comparing with the character range avoids any dependence on the locale, and a byte
      // outside ASCII fails one side of the test whether char is signed or not.
      if (name[i] < '0' || name[i] > '9') return {};
      // Shifts the digits read so far one decimal place and adds the new one; subtracting '0'
      // turns the character into its value. For 12 the value goes from 0 to 1 and then to 1 * 10 +
      // 2 = 12. A leading zero changes nothing, so pool_07 goes from 0 to 0 to 7 and names the
      // same picture as pool_7. Code that uses names as keys should expect two spellings for one
      // picture.
      v = v * 10 + (name[i] - '0');
    }
    // Both ends are inclusive: shopfront_3 passes and shopfront_4 does not. The check matters
    // because the shader does not report a bad index: a pool numbered 0 or 13 would fall through
    // to the golden pool, and a jellyfish numbered 0 would be clamped to the first. The number is
    // returned as written, still 1-based. The shader's main takes one off for jellyfish only, so
    // jellyfish_12 reads slot 11 of the look arrays, the slot that gets the rainbow colours, while
    // pools, backdrops and shop fronts compare the number directly.
    if (v >= 1 && v <= pre.count) return {pre.kind, v};
    // The prefix was right but the number is out of range, as in backdrop_10 with a count of 9.
    // The value is not clamped to the nearest picture, so a wrong name does not quietly show a
    // different one. The search stops here for the same reason as at a bad digit: the remaining
    // rows have other prefixes.
    return {};
  }
  // Reached when every row was skipped: the name is empty, has an unknown prefix, has nothing
  // after its prefix, or has more than two characters there. The result equals the one for a bad
  // digit or an out-of-range number, so all failures look alike to the caller.
  return {};
}

}  // namespace q::desk
