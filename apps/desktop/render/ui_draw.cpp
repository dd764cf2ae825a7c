#include "render/ui_draw.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "render/gl_util.h"
#include "render/text.h"
#include "stb.h"

namespace q::desk {

struct UiPainter::Impl {
  Program prog;
  GLuint vao = 0, vbo = 0;
  // Photos shown as pictures ("photo:" and the file), read once each; 0 when unreadable.
  struct Photo {
    GLuint tex = 0;
    int w = 0, h = 0;
  };
  std::map<std::string, Photo> photos;

  const Photo& photo(const std::string& path) {
    auto it = photos.find(path);
    if (it != photos.end()) return it->second;
    Photo p;
    // Only a plain file of a sane size: a name from a save must never block on a FIFO.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (64 << 20)) {
      int n = 0;
      if (unsigned char* px = stbi_load(path.c_str(), &p.w, &p.h, &n, 4)) {
        glGenTextures(1, &p.tex);
        glBindTexture(GL_TEXTURE_2D, p.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        stbi_image_free(px);
      }
    }
    return photos.emplace(path, p).first->second;
  }
};

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}

UiPainter::~UiPainter() {
  for (auto& [path, p] : impl_->photos)
    if (p.tex) glDeleteTextures(1, &p.tex);
  if (impl_->vao) {
    glDeleteVertexArrays(1, &impl_->vao);
    glDeleteBuffers(1, &impl_->vbo);
  }
}

bool UiPainter::init(std::string* why) {
  if (!impl_->prog.build(kUiVS, kUiFS, why)) return false;
  glGenVertexArrays(1, &impl_->vao);
  glBindVertexArray(impl_->vao);
  glGenBuffers(1, &impl_->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 5 * 6, nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 5, nullptr);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 5, reinterpret_cast<void*>(sizeof(float) * 3));
  glBindVertexArray(0);
  return true;
}

void UiPainter::begin(int w, int h, float time) {
  w_ = w;
  h_ = h;
  time_ = time;
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  impl_->prog.use();
  impl_->prog.set("u_screen", glm::vec2(w, h));
  impl_->prog.set("u_tex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(impl_->vao);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->vbo);
}

void UiPainter::end() {
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

namespace {
// Corners of a quad as two triangles: x, y, inner flag, u, v.
void push_quad(std::vector<float>& out, glm::vec2 lo, glm::vec2 hi, float inner = 0, bool flip_v = false) {
  float v0 = flip_v ? 1.0f : 0.0f, v1 = flip_v ? 0.0f : 1.0f;
  out.insert(out.end(), {lo.x, lo.y, inner, 0, v0, hi.x, lo.y, inner, 1, v0, hi.x, hi.y, inner, 1, v1,
                         lo.x, lo.y, inner, 0, v0, hi.x, hi.y, inner, 1, v1, lo.x, hi.y, inner, 0, v1});
}

void draw_quads(const std::vector<float>& q) {
  // Fresh storage each draw: rewriting storage the last draw still reads makes a
  // software rasteriser finish everything queued first.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.size() * sizeof(float)), q.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(q.size() / 5));
}

void quad(glm::vec2 lo, glm::vec2 hi, bool flip_v = false) {
  std::vector<float> q;
  q.reserve(30);
  push_quad(q, lo, hi, 0, flip_v);
  draw_quads(q);
}

glm::vec4 lighten(glm::vec4 c, float k) { return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), k), c.w); }
glm::vec4 darken(glm::vec4 c, float k) { return glm::vec4(glm::vec3(c) * (1 - k), c.w); }
}  // namespace

void UiPainter::box(glm::vec2 c, glm::vec2 half, float radius, glm::vec4 top, glm::vec4 bottom, glm::vec4 edge,
                    float border, float alpha) {
  Program& p = impl_->prog;
  if (radius <= 0.5f && border <= 0.0f && top == bottom) {
    p.set("u_mode", 2);
    p.set("u_fill", top);
    p.set("u_alpha", alpha);
    quad(c - half, c + half);
    return;
  }
  p.set("u_mode", 0);
  p.set("u_centre", c);
  p.set("u_half", half);
  p.set("u_radius", std::clamp(radius, 0.0f, std::min(half.x, half.y)));
  p.set("u_border", border);
  p.set("u_fill", top);
  p.set("u_fill2", bottom);
  p.set("u_edge", edge);
  p.set("u_alpha", alpha);
  // The quad reaches past the shape for the soft shadow, which is gone 8 pixels out.
  // Well inside the border the pixel is the plain fill, so that middle is drawn as
  // its own quad the shader fills without working out the shape; only the frame
  // round it pays for the edge.
  const float m = 9;
  const glm::vec2 lo = c - half - m, hi = c + half + m;
  const float inset = std::max(std::clamp(radius, 0.0f, std::min(half.x, half.y)), border + 0.75f) + 1.0f;
  const glm::vec2 ilo = glm::ceil(c - half + inset), ihi = glm::floor(c + half - inset);
  if (ihi.x - ilo.x < 8 || ihi.y - ilo.y < 8) {
    quad(lo, hi);
    return;
  }
  std::vector<float> q;
  q.reserve(150);
  push_quad(q, lo, {hi.x, ilo.y});                  // below
  push_quad(q, {lo.x, ihi.y}, hi);                  // above
  push_quad(q, {lo.x, ilo.y}, {ilo.x, ihi.y});      // left
  push_quad(q, {ihi.x, ilo.y}, {hi.x, ihi.y});      // right
  push_quad(q, ilo, ihi, 1);                        // the plain middle
  draw_quads(q);
}

void UiPainter::image(unsigned tex, glm::vec2 c, glm::vec2 half, float alpha) {
  Program& p = impl_->prog;
  p.set("u_mode", 1);
  p.set("u_alpha", alpha);
  p.set("u_tint", glm::vec4(1));
  glBindTexture(GL_TEXTURE_2D, tex);
  quad(c - half, c + half, true);
}

// A jellyfish that pulses and sways, or a pool seen from above; false for other names.
bool UiPainter::item_glyph(const std::string& name, glm::vec2 c, glm::vec2 half, glm::vec4 col, float k) {
  const bool jelly = name.rfind("jellyfish_", 0) == 0, pool = name.rfind("pool_", 0) == 0;
  if (!jelly && !pool) return false;
  const float s = std::min(half.x, half.y), seed = static_cast<float>(std::hash<std::string>{}(name) % 97);
  const glm::vec4 edge = lighten(col, 0.5f);
  if (jelly) {
    const float pulse = 1.0f + 0.05f * std::sin(time_ * 1.8f + seed);
    for (int i = 0; i < 4; ++i) {  // the oral arms and tentacles, swaying under the bell
      float x = (i - 1.5f) * s * 0.26f;
      float sway = std::sin(time_ * 1.3f + seed + i * 0.9f) * s * 0.06f;
      glm::vec4 arm = glm::vec4(glm::vec3(lighten(col, 0.3f)), col.w * 0.75f);
      box(c + glm::vec2(x + sway, -s * 0.36f), {s * 0.05f, s * 0.46f}, s * 0.05f, arm, arm, arm, 0, 1);
    }
    glm::vec2 bell = c + glm::vec2(0, s * 0.22f);
    box(bell, {s * 0.82f * pulse, s * 0.5f / pulse}, s * 0.5f, lighten(col, 0.35f), glm::vec4(glm::vec3(col), col.w * 0.85f),
        edge, 2.0f * k, 1);
    box(bell + glm::vec2(0, s * 0.1f), {s * 0.26f, s * 0.16f}, s * 0.16f, lighten(col, 0.7f), lighten(col, 0.5f),
        glm::vec4(0), 0, 0.8f);  // the bright heart
  } else {
    const glm::vec4 water{0.37f, 0.83f, 0.88f, col.w};
    box(c, {s * 0.95f, s * 0.62f}, s * 0.62f, lighten(col, 0.2f), darken(col, 0.15f), edge, 2.0f * k, 1);  // the rim
    box(c + glm::vec2(0, -s * 0.03f), {s * 0.74f, s * 0.44f}, s * 0.44f, lighten(water, 0.2f), darken(water, 0.25f),
        glm::vec4(0), 0, 1);
    float drift = std::sin(time_ * 0.7f + seed) * s * 0.12f;  // light on the water
    box(c + glm::vec2(drift - s * 0.2f, s * 0.12f), {s * 0.22f, s * 0.05f}, s * 0.05f, glm::vec4(1, 1, 1, 0.55f * col.w),
        glm::vec4(1, 1, 1, 0.55f * col.w), glm::vec4(0), 0, 1);
  }
  return true;
}

void UiPainter::full_screen(glm::vec4 colour) {
  box({w_ * 0.5f, h_ * 0.5f}, {w_ * 0.5f + 20, h_ * 0.5f + 20}, 0, colour, colour, colour, 0, 1);
}

void UiPainter::text_at(const std::string& s, glm::vec2 pos, int px, glm::vec4 tint, int align, TextCache& text, int wrap) {
  if (s.empty() || tint.w <= 0.001f) return;
  int col3 = align % 3;
  const TextTexture& t = text.get(s, px, true, wrap, col3 == 0 ? -1 : col3 == 2 ? 1 : 0);
  if (!t.tex) return;
  // align: 0..8 as in a 3x3 grid; pos is the anchor point on that side.
  int col = align % 3, row = align / 3;
  glm::vec2 lo(pos.x - (col == 0 ? 0.0f : col == 1 ? t.w * 0.5f : static_cast<float>(t.w)),
               pos.y - (row == 2 ? 0.0f : row == 1 ? t.h * 0.5f : static_cast<float>(t.h)));
  lo = glm::floor(lo + 0.5f);
  Program& p = impl_->prog;
  p.set("u_mode", 1);
  p.set("u_alpha", 1.0f);
  p.set("u_tint", tint);
  glBindTexture(GL_TEXTURE_2D, t.tex);
  quad(lo, lo + glm::vec2(t.w, t.h));
}

void UiPainter::draw(const std::vector<UiRect>& rects, TextCache& text) {
  for (const UiRect& r : rects) draw(r, text);
}

void UiPainter::draw(const UiRect& r, TextCache& text) {
  const float k = r.scale;
  // The canvas origin is the screen centre in whole pixels, as the layout has it.
  glm::vec2 c = glm::floor(glm::vec2(w_, h_) * 0.5f) + r.centre * k;
  glm::vec2 half = r.size * k * 0.5f;
  float a = r.colour.w;
  // A fully clear element is a hit area only (a catcher over the screen): nothing to draw.
  if (a < 0.004f && r.kind != UiRect::Kind::Text && r.kind != UiRect::Kind::Bar) return;
  switch (r.kind) {
    case UiRect::Kind::Panel: {
      bool backdrop = r.radius <= 0.5f;  // a square backdrop wants no border and no shading
      glm::vec4 top = r.colour, bottom = backdrop ? r.colour : darken(r.colour, 0.12f);
      glm::vec4 edge = lighten(r.colour, 0.45f);
      edge.w = std::min(1.0f, r.colour.w + 0.1f);
      box(c, half, r.radius * k, top, bottom, edge, backdrop ? 0.0f : 1.5f * k, 1);
      break;
    }
    case UiRect::Kind::Button: {
      glm::vec4 col = r.colour;
      if (r.disabled) col = glm::vec4(glm::mix(glm::vec3(col), glm::vec3(0.55f, 0.6f, 0.66f), 0.65f), col.w * 0.6f);
      else if (r.pressed) col = darken(col, 0.18f);
      else if (r.hovered) col = lighten(col, 0.08f);
      float s = r.pressed ? 0.96f : 1.0f;
      glm::vec2 off = r.pressed ? glm::vec2(0, -1.5f * k) : glm::vec2(0);
      if (r.focused) {
        // The keyboard focus: a gold ring just outside the button.
        const float g = 5.0f * k;
        const glm::vec4 gold(1.0f, 0.835f, 0.31f, 0.0f);
        box(c + off, half * s + glm::vec2(g), r.radius * k * s + g, gold, gold, glm::vec4(glm::vec3(gold), col.w),
            3.0f * k, 1);
      }
      box(c + off, half * s, r.radius * k * s, lighten(col, 0.1f), darken(col, 0.08f), lighten(col, 0.5f), 1.5f * k, 1);
      break;
    }
    case UiRect::Kind::Bar: {
      glm::vec4 bg = r.background;
      if (bg.w <= 0) bg = {0.043f, 0.239f, 0.431f, 0.6f * a};
      box(c, half, half.y, bg, darken(bg, 0.1f), glm::vec4(0.9f, 0.95f, 1.0f, 0.5f * a), 1.5f * k, 1);
      float inset = std::max(2.0f, half.y * 0.18f);
      float fw = (2 * half.x - 2 * inset) * std::clamp(r.fill, 0.0f, 1.0f);
      if (fw > 0.5f) {
        glm::vec2 fh(fw * 0.5f, half.y - inset);
        glm::vec2 fc(c.x - half.x + inset + fh.x, c.y);
        box(fc, fh, fh.y, lighten(r.colour, 0.25f), r.colour, r.colour, 0, 1);
      }
      break;
    }
    case UiRect::Kind::Image: {
      // Pictures are drawn shapes: a soft rounded tile in the image's tint, or the
      // shop's item pictures ("jellyfish_N", "pool_N") drawn as little glyphs.
      glm::vec4 col = r.colour;
      if (r.image.rfind("photo:", 0) == 0) {
        const Impl::Photo& p = impl_->photo(r.image.substr(6));
        if (p.tex != 0 && p.h > 0) {
          // The whole picture, as large as fits, on the tile.
          const float aspect = static_cast<float>(p.w) / static_cast<float>(p.h);
          glm::vec2 h2 = half;
          if (h2.x / h2.y > aspect) h2.x = h2.y * aspect; else h2.y = h2.x / aspect;
          image(p.tex, c, h2, a);
          break;
        }
      }
      if (item_glyph(r.image, c, half, col, k)) break;
      float rad = std::min(half.x, half.y) * (r.image == "circle" || r.image == "coin" ? 1.0f : 0.3f);
      box(c, half, rad, lighten(col, 0.1f), col, lighten(col, 0.4f), 1.0f * k, 1);
      break;
    }
    case UiRect::Kind::Field: {
      glm::vec4 col = r.colour;
      glm::vec4 edge = r.focused ? glm::vec4(1.0f, 0.84f, 0.31f, a) : glm::vec4(0.9f, 0.95f, 1.0f, 0.6f * a);
      box(c, half, r.radius * k, col, darken(col, 0.1f), edge, (r.focused ? 2.5f : 1.5f) * k, 1);
      int px = static_cast<int>(std::lround(r.font_px));
      float x = c.x - half.x + 14 * k;
      const std::string& s = r.text.empty() ? r.placeholder : r.text;
      glm::vec4 tint = r.text.empty() ? glm::vec4(0.8f, 0.85f, 0.9f, 0.6f * a) : glm::vec4(0.96f, 0.95f, 0.91f, a);
      text_at(s, {x, c.y}, px, tint, 3, text);
      if (r.focused) {
        float tw = r.text.empty() ? 0.0f : static_cast<float>(text.measure(r.text, px));
        float blink = 0.5f + 0.5f * std::cos(time_ * 5.0f);
        glm::vec2 cc(x + tw + 3 * k, c.y);
        box(cc, {1.0f * k, px * 0.45f}, 0, glm::vec4(1, 0.95f, 0.85f, blink * a), glm::vec4(1, 0.95f, 0.85f, blink * a),
            glm::vec4(0), 0, 1);
        caret_ = {cc.x, cc.y - px * 0.5f, 2, static_cast<float>(px)};
      }
      break;
    }
    case UiRect::Kind::Text: {
      int px = std::max(8, static_cast<int>(std::lround(r.font_px * k)));
      int col = r.align % 3, row = r.align / 3;
      glm::vec2 anchor(col == 0 ? c.x - half.x : col == 1 ? c.x : c.x + half.x,
                       row == 0 ? c.y + half.y : row == 1 ? c.y : c.y - half.y);
      // Text wraps within its box, and shrinks rather than spill out of it.
      int wrap = static_cast<int>(2 * half.x);
      for (int tries = 0; tries < 3 && half.y > 4; ++tries) {
        const TextTexture& t = text.get(r.text, px, true, wrap, col == 0 ? -1 : col == 2 ? 1 : 0);
        if (t.h <= 2 * half.y + px * 0.3f || px <= 10) break;
        px = std::max(10, static_cast<int>(px * 0.85f));
      }
      text_at(r.text, anchor, px, r.colour, r.align, text, wrap);
      break;
    }
  }
}

}  // namespace q::desk
