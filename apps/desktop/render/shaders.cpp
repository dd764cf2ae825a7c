// The shaders. GLSL 3.30 kept to what GLSL ES 3.00 also has, so a phone build only
// swaps the first line for "#version 300 es" and a precision line.
//   mesh:       posed meshes with the soft light, patterns, floor light and depth fog
//               (CAUSTIC 1 with the floor light, 2 the floor light alone, to add)
//   background: the water gradient with slow light shafts
//   sprite:     billboard particles and 3D texts
//   ui:         rounded translucent panels, bars and text quads
//   layer:      the still layer's colour and depth, put back pixel for pixel
//   ui layer:   the kept UI, premultiplied, put over the scene
#include "render/gl_util.h"

namespace q::desk {

// Starts with no version line, so whoever compiles it must put one in front, along with DEFORM and
// FANCY; FANCY must match kMeshFS, since with it on v_light and v_fog carry only neutral values.
// a_par changes meaning with DEFORM: place along the body and jaw weight for 1, bell and sway
// weights for 2, wave weight for 3, ring for 5. In the swim, slope is the derivative of the wave
// and bend in side, so change them together or the shading drifts off the shape. env grows from
// 0.03 at the nose to 1.39 at the tail. v_mpos keeps the unposed position, so patterns built on it
// stay fixed to the body.
const char* const kMeshVS = R"(
in vec3 a_pos; in vec3 a_nrm; in vec4 a_col; in vec2 a_uv; in vec2 a_par;
uniform mat4 u_model, u_view, u_proj;
uniform vec4 u_pose0;   // phase, amplitude, bend, droop
uniform vec4 u_pose1;   // wobble, mouth, pulse, age
uniform float u_time;
uniform vec3 u_cam_pos;
uniform vec3 u_light_dir;   // unit length
out vec3 v_wpos; out vec3 v_nrm; out vec4 v_col; out vec2 v_uv; out vec2 v_par; out vec3 v_mpos; out float v_fade;
out vec3 v_light;
out float v_fog;
uniform float u_fog;

void main() {
  vec3 p = a_pos, n = a_nrm;
  v_fade = 1.0;
#if DEFORM == 1
  {
    // Swim: an S-wave that grows toward the tail, plus turn bend, droop, shake and jaw.
    float t = a_par.x;
    float env = (0.18 + t) * (0.18 + t);
    float k = 7.0;
    float side = u_pose0.y * env * sin(u_pose0.x - k * t);
    float slope = u_pose0.y * (2.0 * (0.18 + t) * sin(u_pose0.x - k * t) - env * k * cos(u_pose0.x - k * t));
    side += u_pose0.z * 0.35 * (t - 0.35) * (t - 0.35) - u_pose0.z * 0.04;
    slope += u_pose0.z * 0.7 * (t - 0.35);
    side += u_pose1.x * 0.025 * sin(u_time * 23.0 + t * 5.0) * (0.4 + t);
    p.x += side;
    float head = max(0.0, 0.45 - t) / 0.45;
    p.y -= u_pose0.w * 0.06 * head * head;
    p.y -= u_pose1.y * 0.035 * a_par.y;
    p.z -= u_pose1.y * 0.01 * a_par.y;
    // Body coordinates run from +Z (t = 0) to -Z, so d(side)/dz = -slope.
    float a = atan(slope);
    float c = cos(a), s = sin(a);
    n = vec3(c * n.x + s * n.z, n.y, -s * n.x + c * n.z);
  }
#elif DEFORM == 2
  {
    // Pulse: the bell margin draws in, the bell rises; arms and tentacles sway behind.
    float pulse = u_pose1.z;
    float w = a_par.x;
    p.xz *= 1.0 - 0.16 * pulse * w;
    p.y += 0.05 * pulse * (1.0 - w) - 0.03 * pulse * w;
    float sw = a_par.y;
    p.x += sw * sw * 0.12 * sin(u_time * 1.1 + p.y * 3.0 + u_pose0.x);
    p.z += sw * sw * 0.10 * cos(u_time * 0.9 + p.y * 2.5 + u_pose0.x);
  }
#elif DEFORM == 3
  {
    // Waves on the water surface.
    float w = a_par.x;
    float h1 = sin(p.x * 0.9 + u_time * 0.8) * 0.05 + sin(p.z * 1.3 - u_time * 0.6) * 0.04 +
               sin((p.x + p.z) * 2.1 + u_time * 1.3) * 0.015;
    p.y += h1 * w;
    vec3 g = vec3(cos(p.x * 0.9 + u_time * 0.8) * 0.045 + cos((p.x + p.z) * 2.1 + u_time * 1.3) * 0.03, 0.0,
                  cos(p.z * 1.3 - u_time * 0.6) * 0.05 + cos((p.x + p.z) * 2.1 + u_time * 1.3) * 0.03);
    n = normalize(n - g * w * sign(n.y));
  }
#elif DEFORM == 4
  {
    // Spin about the vertical axis, with a gentle bob.
    float a = u_time * 2.6;
    float c = cos(a), s = sin(a);
    p = vec3(c * p.x + s * p.z, p.y + 0.04 * sin(u_time * 3.0), -s * p.x + c * p.z);
    n = vec3(c * n.x + s * n.z, n.y, -s * n.x + c * n.z);
  }
#elif DEFORM == 5
  {
    // Grow and fade over the first second of life.
    float age = u_pose1.w;
    float g = clamp(age / 1.0, 0.0, 1.0);
    float ring = a_par.x;
    p.xz *= 0.3 + 1.6 * (1.0 - (1.0 - g) * (1.0 - g)) * (1.0 + 0.25 * ring);
    p.y += a_par.x > 0.99 ? 0.9 * g * (1.0 - g) * 2.0 * (a_par.x - 0.5) : 0.0;
    v_fade = 1.0 - smoothstep(0.35, 1.0, g - ring * 0.08);
  }
#endif
  vec4 w = u_model * vec4(p, 1.0);
  v_wpos = w.xyz;
  v_nrm = normalize(mat3(u_model) * n);
  v_col = a_col;
  v_uv = a_uv;
  v_par = a_par;
  v_mpos = a_pos;
#if !FANCY
  // Matte parts are lit per vertex: a soft key light from above, a wrap so nothing
  // goes black, and a sky fill, on the side that faces the eye.
  vec3 ln = v_nrm;
  if (dot(ln, u_cam_pos - w.xyz) < 0.0) ln = -ln;
  float diff = max(0.0, dot(ln, u_light_dir) * 0.6 + 0.4);
  vec3 sky = mix(vec3(0.58, 0.70, 0.80), vec3(1.0, 1.0, 0.98), ln.y * 0.5 + 0.5);
  v_light = (diff * 0.62 + 0.42) * sky;
  // Matte parts take their depth fog per vertex too; it changes slowly across a face.
  float fd = length(w.xyz - u_cam_pos) * u_fog;
  v_fog = 1.0 - exp(-fd * fd * (w.y < 0.05 ? 1.0 : 0.12));
#else
  v_light = vec3(1.0);
  v_fog = 0.0;
#endif
  gl_Position = u_proj * u_view * w;
}
)";

// Works in a fixed order: pattern, light, floor light, fog, alpha. GLINT sits inside LIT, so it
// does nothing without it, and the rim borrows u_pattern_colour. Fog stops at 0.92: with distance
// times u_fog at 2, the raw value 0.98 is cut to 0.92 under water but is only 0.38 above it. The
// matte path gets the same formula from kMeshVS, so keep the 0.05 and 0.12 equal in both. CAUSTIC
// 2 outputs light * (1 - fog) because mixing lit + light toward the water leaves exactly that
// share of the light; adding it over an opaque still part therefore matches CAUSTIC 1.
const char* const kMeshFS = R"(
in vec3 v_wpos; in vec3 v_nrm; in vec4 v_col; in vec2 v_uv; in vec2 v_par; in vec3 v_mpos; in float v_fade;
in vec3 v_light;
in float v_fog;
uniform vec4 u_colour;
uniform vec2 u_tex_offset;
uniform vec3 u_cam_pos;
uniform vec3 u_light_dir;
uniform vec4 u_pattern_colour;
uniform float u_pattern_scale;
uniform float u_rim, u_shine, u_emissive;
uniform vec2 u_caustic_offset;
uniform sampler2D u_caustics;
uniform float u_fog;
uniform vec4 u_view_rect;   // viewport x, y, w, h in pixels
uniform float u_additive;
uniform float u_time;
out vec4 o_col;

vec3 water(float y) {
  return mix(vec3(0.043, 0.239, 0.431), vec3(0.373, 0.827, 0.878), smoothstep(0.0, 1.0, y));
}

// A hash without sine: a few multiplies, much cheaper on a software rasteriser.
float hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}

// Pale round spots in a loose offset grid, with faint stripes between the columns.
float shark_spots(vec2 c, float stripes) {
  vec2 id = floor(c);
  vec2 f = fract(c) - 0.5;
  float h = hash(id);
  f += (vec2(hash(id + 3.1), hash(id + 7.7)) - 0.5) * 0.35;
  float r = 0.16 + 0.1 * h;
  float d = length(f);
  float aa = fwidth(d) * 1.2 + 0.01;
  float spot = 1.0 - smoothstep(r - aa, r + aa, d);
  float fx = fract(c.x);
  float ld = min(fx, 1.0 - fx);
  float line = 1.0 - smoothstep(0.025, 0.025 + fwidth(c.x) * 1.5, ld);
  return max(spot * step(0.15, h), line * stripes * 0.35);
}

void main() {
  vec4 base = v_col * u_colour;
  vec3 col = base.rgb;
  vec3 n = normalize(v_nrm);
#if FANCY
  vec3 V = normalize(u_cam_pos - v_wpos);
#if TWO_SIDED
  // Two-sided: light the side that faces the eye, whatever the winding.
  if (dot(n, V) < 0.0) n = -n;
#endif
#endif

#if PATTERN == 1
  {
    float k;
    if (u_pattern_scale > 0.0) {
      float a = v_uv.x * 6.2831853;
      float back = smoothstep(-0.2, 0.3, sin(a));
      float t = v_par.x;
      // Denser, smaller spots on the head: a second grid faded in over the first.
      float head = 1.0 - smoothstep(0.14, 0.2, t);
      vec2 c = vec2(t * 38.0, v_uv.x * 32.0);
      c.y += floor(c.x) * 0.5;
      vec2 ch = vec2(t * 60.0, v_uv.x * 50.0);
      ch.y += floor(ch.x) * 0.5;
      float stripes = smoothstep(0.2, 0.3, t) * (1.0 - smoothstep(0.65, 0.75, t));
      k = mix(shark_spots(c, stripes), shark_spots(ch, 0.0) * 0.9, head) * back;
    } else {
      vec2 c = vec2(v_mpos.z * 34.0, (v_mpos.y + abs(v_mpos.x)) * 34.0);
      c.y += floor(c.x) * 0.5;
      k = shark_spots(c, 0.0) * 0.5 * step(0.0, n.y + 0.3);
    }
    col = mix(col, u_pattern_colour.rgb, k * 0.85);
  }
#elif PATTERN == 2
  {
    // Tiles: thin grout lines on a grid of the surface's own coordinates.
    vec2 g = v_uv * u_pattern_scale;
    if (abs(n.y) > 0.7) g = v_wpos.xz * u_pattern_scale * 0.1;
    else g.y = v_wpos.y * u_pattern_scale * 0.06;
    vec2 f = abs(fract(g) - 0.5);
    float w = fwidth(g.x) + fwidth(g.y);
    float line = 1.0 - smoothstep(0.44 - w, 0.47, max(f.x, f.y));
    col = mix(u_pattern_colour.rgb, col, line);
    col *= 0.94 + 0.06 * hash(floor(g));
  }
#elif PATTERN == 3
  {
    // Planks: long boards with a soft grain and dark seams.
    vec2 g = v_uv * vec2(u_pattern_scale, 1.0);
    if (abs(n.y) > 0.7) g = vec2(v_wpos.x * 0.9, v_wpos.z * 0.18) * (u_pattern_scale / 40.0);
    float seam = 1.0 - smoothstep(0.0, 0.06 + fwidth(g.x), abs(fract(g.x) - 0.5) - 0.44);
    float grain = 0.5 + 0.5 * sin(fract(g.x) * 26.0 + sin(g.y * 2.3 + floor(g.x) * 1.7) * 2.0);
    col = mix(col, u_pattern_colour.rgb, grain * 0.16);
    col *= 0.9 + 0.15 * hash(vec2(floor(g.x), 0.0));
    col = mix(col, u_pattern_colour.rgb * 0.7, 1.0 - seam);
  }
#elif PATTERN == 4
  {
    // Stripes around (jellyfish bands, marble veins, glass wave bands).
    float s = 0.5 + 0.5 * sin(v_uv.x * u_pattern_scale * 6.2831853 + v_uv.y * 3.0 + sin(v_wpos.y * 2.0));
    col = mix(col, u_pattern_colour.rgb, smoothstep(0.55, 0.9, s) * 0.6);
  }
#elif PATTERN == 5
  {
    // Sparkle: small bright dots that glint with time.
    vec2 g = (abs(n.y) > 0.7 ? v_wpos.xz : vec2(v_uv.x * 60.0, v_wpos.y)) * 3.0;
    if (u_pattern_scale == 1.0 && abs(n.y) <= 0.7) g = v_uv * vec2(40.0, 8.0);
    vec2 id = floor(g);
    float d = length(fract(g) - 0.5);
    float tw = 0.5 + 0.5 * sin(u_time * 2.0 + hash(id) * 30.0);
    col = mix(col, u_pattern_colour.rgb, (1.0 - smoothstep(0.1, 0.2, d)) * step(0.5, hash(id + 2.0)) * tw);
  }
#endif

#if FANCY
  // Shiny and see-through parts are lit per pixel, with a highlight and a rim. A term
  // the part cannot show (no shine, no rim, wholly emissive) is left out of its variant.
#if LIT
  vec3 L = u_light_dir;
  float diff = max(0.0, dot(n, L) * 0.6 + 0.4);
  vec3 sky = mix(vec3(0.58, 0.70, 0.80), vec3(1.0, 1.0, 0.98), n.y * 0.5 + 0.5);
  vec3 lit = col * (diff * 0.62 + 0.42) * sky;
#if GLINT
  vec3 H = normalize(L + V);
  // A soft highlight: the cosine to the 32nd power by squaring, cheaper than pow.
  float glint = max(0.0, dot(n, H));
  glint *= glint;
  glint *= glint;
  glint *= glint;
  glint *= glint;
  glint *= glint * u_shine;
  lit += vec3(glint * 0.6);
#endif
  lit = mix(lit, col, u_emissive);
#else
  vec3 lit = col;
#endif
#if RIM
  float fres = 1.0 - max(0.0, dot(n, V));
  lit += u_rim * fres * fres * u_pattern_colour.rgb * 0.6;
#endif
#else
  vec3 lit = mix(col * v_light, col, u_emissive);
  n.y = abs(n.y);
#endif

#if CAUSTIC
  vec3 light = vec3(0.0);
  {
    // The floor light falls through the pool's water: full over its middle, fading
    // softly toward its wall (pools and places share their centre in model space),
    // with only a faint glimmer beyond. Open-water floors (par.y = 1) take it all over.
    float edge = max(v_par.y, mix(0.18, 1.0, 1.0 - smoothstep(3.6, 5.4, length(v_mpos.xz))));
    vec2 uv = v_wpos.xz * 0.09 + u_caustic_offset;
    float c1 = texture(u_caustics, uv).r;
    float c2 = texture(u_caustics, v_wpos.xz * 0.13 - u_caustic_offset * 1.3 + vec2(0.37, 0.11)).r;
    float c = min(c1, c2) * 1.6 + (c1 + c2) * 0.1;
    light = vec3(0.75, 0.95, 1.0) * c * 0.42 * max(0.0, n.y) * edge;
  }
#if CAUSTIC == 1
  lit += light;
#endif
#endif

  // Depth fog toward the water colour behind this pixel, lighter above the surface.
#if FANCY
  float dist = length(v_wpos - u_cam_pos);
  float under = v_wpos.y < 0.05 ? 1.0 : 0.12;
  float fd = dist * u_fog;
  float fog = 1.0 - exp(-fd * fd * under);
#else
  float fog = v_fog;
#endif
  float sy = (gl_FragCoord.y - u_view_rect.y) / u_view_rect.w;
  lit = mix(lit, water(sy), clamp(fog, 0.0, 0.92));
#if CAUSTIC == 2
  // The floor light alone, added over the part drawn without it (the still layer
  // keeps the part, the light moves): what the fog leaves of it, as above.
  o_col = vec4(light * (1.0 - clamp(fog, 0.0, 0.92)), 0.0);
  return;
#endif

  float alpha = base.a * v_fade;
  if (u_additive > 0.5) {
    o_col = vec4(lit * alpha * (1.0 - fog * 0.7), alpha);
  } else {
    o_col = vec4(lit, alpha);
  }
}
)";

// Makes its corners from gl_VertexID alone, so a draw of three vertices needs no vertex data. They
// are (-1,-1), (3,-1) and (-1,3): one triangle larger than the screen, which leaves no diagonal
// seam, and v_uv still runs from 0 to 1 over the visible part. Depth 0.999 lies just in front of
// the far plane, so the background passes a less-than test against a depth buffer cleared to 1 and
// yet stays behind nearly everything else.
const char* const kBackVS = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* const kBackFS = R"(#version 330 core
in vec2 v_uv;
uniform float u_time;
uniform float u_look;   // how far the view looks up (-1 down .. 1 up)
uniform float u_aspect;
out vec4 o_col;
void main() {
  float y = clamp(v_uv.y + u_look * 0.35, 0.0, 1.0);
  vec3 deep = vec3(0.043, 0.239, 0.431), shallow = vec3(0.373, 0.827, 0.878);
  vec3 col = mix(deep, shallow, smoothstep(0.0, 1.0, y));
  // Slow slanted shafts of light from the surface, strongest near the top.
  float x = v_uv.x * u_aspect + v_uv.y * 0.35;
  float rays = 0.0;
  rays += 0.5 + 0.5 * sin(x * 5.0 + u_time * 0.11);
  rays *= 0.5 + 0.5 * sin(x * 11.3 - u_time * 0.07 + 1.7);
  rays += 0.3 * (0.5 + 0.5 * sin(x * 2.7 + u_time * 0.05));
  col += vec3(0.55, 0.85, 0.9) * rays * 0.10 * smoothstep(0.25, 1.0, y);
  // A gentle vignette keeps the edges calm.
  vec2 d = v_uv - 0.5;
  col *= 1.0 - dot(d, d) * 0.35;
  o_col = vec4(col, 1.0);
}
)";

// There is no model matrix: the corners must arrive in world space, already turned to the camera.
// The shape number travels per vertex, so one draw can mix dots, bubbles and hearts, but every
// corner of a quad must carry the same number; otherwise interpolation would sweep through other
// shapes across the quad.
const char* const kSpriteVS = R"(#version 330 core
in vec3 a_pos; in vec4 a_col; in vec2 a_uv; in vec2 a_par;
uniform mat4 u_view, u_proj;
out vec4 v_col; out vec2 v_uv; out float v_shape;
void main() {
  v_col = a_col;
  v_uv = a_uv;
  v_shape = a_par.x;
  gl_Position = u_proj * u_view * vec4(a_pos, 1.0);
}
)";

// Picks the shape by thresholds halfway between whole numbers, so small interpolation errors do no
// harm: 0 soft dot, 1 bubble, 2 four-pointed sparkle, 3 heart, 4 and up text. For the drawn shapes
// v_uv must span 0 to 1 over the quad, while for text it is the place in u_tex. The bubble's ring
// is full between r = 0.8 and 0.85, and its centre keeps a film of 0.15. The final clamp matters
// at both ends: that film goes negative in the quad's corners, where r is up to 1.41, and the
// sparkle's sum passes 1 at its centre. Colour is not multiplied by alpha.
const char* const kSpriteFS = R"(#version 330 core
in vec4 v_col; in vec2 v_uv; in float v_shape;
uniform sampler2D u_tex;
out vec4 o_col;
void main() {
  vec2 p = v_uv * 2.0 - 1.0;
  float r = length(p);
  float a;
  if (v_shape < 0.5) {
    a = (1.0 - smoothstep(0.2, 1.0, r));
  } else if (v_shape < 1.5) {
    a = smoothstep(0.55, 0.8, r) * (1.0 - smoothstep(0.85, 1.0, r)) + 0.15 * (1.0 - r) +
        0.7 * (1.0 - smoothstep(0.0, 0.18, length(p - vec2(-0.35, 0.35))));
  } else if (v_shape < 2.5) {
    float s = max(1.0 - abs(p.x) * 6.0 - abs(p.y), 1.0 - abs(p.y) * 6.0 - abs(p.x));
    a = clamp(s, 0.0, 1.0) + (1.0 - smoothstep(0.0, 0.35, r)) * 0.6;
  } else if (v_shape < 3.5) {
    vec2 q = vec2(abs(p.x), p.y * 1.1 + 0.25);
    float h = pow(q.x, 2.0) + pow(q.y - pow(q.x, 0.66), 2.0);
    a = 1.0 - smoothstep(0.55, 0.65, h);
  } else {
    // Text: the glyph coverage from the texture.
    vec4 t = texture(u_tex, v_uv);
    o_col = vec4(v_col.rgb * t.rgb, v_col.a * t.a);
    return;
  }
  o_col = vec4(v_col.rgb, v_col.a * clamp(a, 0.0, 1.0));
}
)";

// The same oversized triangle as kBackVS, drawn with three vertices. It passes no coordinates on,
// because kLayerFS and kUiLayerFS find their texel from gl_FragCoord. The depth of 0 is only a
// filler where the fragment shader writes gl_FragDepth itself.
const char* const kLayerVS = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Pixel (300, 200) of the target reads texel (300, 200), with no filtering and no scaling, so both
// textures must share the target's size and origin; a fetch outside a texture is undefined.
// Restoring depth along with colour lets moving things drawn afterwards be hidden by the still
// ones. That needs the depth test on, with a function that lets these fragments pass, and depth
// writes enabled, since GL writes no depth while the test is off. u_depth must have its compare
// mode off to be read as plain values.
const char* const kLayerFS = R"(#version 330 core
uniform sampler2D u_colour;
uniform sampler2D u_depth;
out vec4 o_col;
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  o_col = texelFetch(u_colour, at, 0);
  gl_FragDepth = texelFetch(u_depth, at, 0).r;
}
)";

// Takes positions in framebuffer pixels with y going up: on a 1920 wide screen x = 960 lands at 0,
// the middle. a_pos.z is a flag and not a depth, so drawing order alone decides what lies on top.
// Give all corners of a triangle the same flag, or the switch in kUiFS would fall somewhere inside
// it.
const char* const kUiVS = R"(#version 330 core
in vec3 a_pos; in vec2 a_uv;
uniform vec2 u_screen;   // framebuffer size in pixels
out vec2 v_px; out vec2 v_uv; out float v_inner;
void main() {
  v_px = a_pos.xy;
  v_uv = a_uv;
  v_inner = a_pos.z;   // 1 inside a box's plain middle
  gl_Position = vec4(a_pos.xy / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// d is the signed distance to the rounded outline, negative inside. With half size (100, 20) and
// radius 8, a pixel 100 to the right of the centre has q = (8, -12) and d = 0, so inside is 0.5;
// with a border of 2, a pixel at 97 has d = -3 and shows pure fill. v_inner may be set only where
// d is below -(u_border + 0.75), or the shortcut would eat into the border. The shadow fades out
// at d = 8, so the quad must reach 8 pixels past the box or the shadow is cut off. The radius
// should not exceed the smaller half size.
const char* const kUiFS = R"(#version 330 core
in vec2 v_px; in vec2 v_uv; in float v_inner;
uniform int u_mode;          // 0 rounded box, 1 texture (text or image)
uniform vec2 u_centre, u_half;
uniform float u_radius, u_border;
uniform vec4 u_fill, u_edge, u_fill2;  // fill top, border, fill bottom
uniform float u_alpha;
uniform sampler2D u_tex;
uniform vec4 u_tint;
out vec4 o_col;
void main() {
  if (u_mode == 2) {
    // A flat backdrop: no corners, no border, no shadow.
    o_col = vec4(u_fill.rgb, u_fill.a * u_alpha);
    return;
  }
  if (u_mode == 1) {
    vec4 t = texture(u_tex, v_uv);
    o_col = vec4(u_tint.rgb * t.rgb, u_tint.a * t.a * u_alpha);
    return;
  }
  float k = clamp((v_px.y - (u_centre.y - u_half.y)) / max(1.0, 2.0 * u_half.y), 0.0, 1.0);
  vec4 fill = mix(u_fill2, u_fill, k);
  if (v_inner > 0.5) {
    // Well inside the border: the fill alone, as the full path below gives there.
    o_col = vec4(fill.rgb, fill.a * u_alpha);
    return;
  }
  vec2 q = abs(v_px - u_centre) - u_half + u_radius;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - u_radius;
  float inside = 1.0 - smoothstep(-0.75, 0.75, d);
  float edge = (1.0 - smoothstep(-0.75, 0.75, d + u_border)) ;
  vec4 c = mix(u_edge, fill, edge);
  // A faint soft shadow below the shape.
  float sh = (1.0 - smoothstep(0.0, 10.0, d + 2.0)) * 0.18 * (1.0 - inside);
  o_col = vec4(mix(vec3(0.02, 0.06, 0.12), c.rgb, inside), (c.a * inside + sh) * u_alpha);
}
)";

// Passes the stored colour on as it is, already multiplied by alpha, so it must be blended with
// factors ONE and ONE_MINUS_SRC_ALPHA. Blending by source alpha would apply it twice: white at
// half cover is stored as 0.5 and would add only 0.25. Unlike kLayerFS it writes no depth. The
// layer must match the target's size, since texels are taken one to one.
const char* const kUiLayerFS = R"(#version 330 core
uniform sampler2D u_layer;
out vec4 o_col;
void main() {
  o_col = texelFetch(u_layer, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace q::desk
