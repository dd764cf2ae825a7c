#include "render/ui_draw.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "render/gl_util.h"
#include "render/models.h"
#include "render/pictures.h"
#include "render/text.h"
#include "render/wrap.h"

namespace q::desk {

struct UiPainter::Impl {
  Program prog;
  Program pictures;  // the shop's painted pictures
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
      p.tex = png_texture(path, &p.w, &p.h);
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
  if (!impl_->pictures.build(kUiVS, kPictureFS, why)) return false;
  {
    // The jellyfish looks, once: the cards paint the same bells as the models.
    float col[48], rim[48], shape[48], strands[48];
    for (int k = 1; k <= 12; ++k) {
      const JellyLook& j = jelly_look(k);
      const glm::vec4 c = hex(j.colour), r = hex(j.rim);
      float* o = &col[(k - 1) * 4];
      o[0] = c.x, o[1] = c.y, o[2] = c.z, o[3] = 1;
      o = &rim[(k - 1) * 4];
      o[0] = r.x, o[1] = r.y, o[2] = r.z, o[3] = 1;
      o = &shape[(k - 1) * 4];
      o[0] = j.height, o[1] = j.flare, o[2] = static_cast<float>(j.lobes), o[3] = j.lobe_depth;
      o = &strands[(k - 1) * 4];
      o[0] = static_cast<float>(j.tentacles), o[1] = j.tentacle_len, o[2] = static_cast<float>(j.pattern),
      o[3] = j.glow ? 1.0f : 0.0f;
    }
    Program& p = impl_->pictures;
    p.use();
    glUniform4fv(p.loc("u_jc"), 12, col);
    glUniform4fv(p.loc("u_jr"), 12, rim);
    glUniform4fv(p.loc("u_js"), 12, shape);
    glUniform4fv(p.loc("u_jt"), 12, strands);
  }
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

// Light text gets a soft dark halo so it reads over bright water; dark text (on the
// sand-coloured buttons) gets none, which would only smear it.
bool halo_for(glm::vec4 tint) { return 0.2126f * tint.x + 0.7152f * tint.y + 0.0722f * tint.z > 0.45f; }
// How many lines of text at `p` pixels a box of half height `half_y` holds.
int box_lines(float half_y, int p, TextCache& text) {
  const float pad = 2.0f * std::max(2, p / 12);
  return std::max(1, static_cast<int>((2 * half_y + p * 0.3f - pad) / std::max(1, text.line_height(p))));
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

// The shop's painted pictures (render/pictures.h); false for other names.
bool UiPainter::picture(const std::string& name, glm::vec2 c, glm::vec2 half, glm::vec4 col, float k) {
  const PictureRef pic = picture_for(name);
  if (!pic) return false;
  Program& p = impl_->pictures;
  p.use();
  p.set("u_screen", glm::vec2(w_, h_));
  p.set("u_centre", c);
  p.set("u_half", half);
  p.set("u_radius", std::min(12.0f * k, std::min(half.x, half.y)));
  p.set("u_kind", static_cast<int>(pic.kind));
  p.set("u_index", pic.index);
  p.set("u_time", time_);
  p.set("u_seed", static_cast<float>(std::hash<std::string>{}(name) % 97));
  p.set("u_alpha", col.w);
  quad(c - half, c + half);
  impl_->prog.use();
  return true;
}

void UiPainter::full_screen(glm::vec4 colour) {
  box({w_ * 0.5f, h_ * 0.5f}, {w_ * 0.5f + 20, h_ * 0.5f + 20}, 0, colour, colour, colour, 0, 1);
}

void UiPainter::text_at(const std::string& s_in, glm::vec2 pos, int px, glm::vec4 tint, int align, TextCache& text, int wrap) {
  if (s_in.empty() || tint.w <= 0.001f) return;
  // Never more than the screen holds: a line no wider than it, no more lines than fit.
  const std::string s = wrap > 0 ? text.fit(s_in, px, wrap, std::max(1, h_ / std::max(1, text.line_height(px))), true)
                                 : text.fit(s_in, px, std::max(1, w_), std::max(1, h_ / std::max(1, text.line_height(px))), false);
  int col3 = align % 3;
  const TextTexture& t = text.get(s, px, halo_for(tint), wrap, col3 == 0 ? -1 : col3 == 2 ? 1 : 0);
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
  // Texts of one size group (a list's names) are drawn at the size the longest fits.
  std::vector<std::string> groups;
  std::vector<int> fitted;
  for (const UiRect& r : rects) {
    const bool grouped = r.kind == UiRect::Kind::Text && !r.size_group.empty() && r.colour.w > 0.001f;
    groups.push_back(grouped ? r.size_group : std::string());
    fitted.push_back(grouped ? text_px(r, text) : 0);
  }
  if (std::all_of(groups.begin(), groups.end(), [](const std::string& g) { return g.empty(); })) {
    for (const UiRect& r : rects) draw(r, text);
    return;
  }
  const std::vector<int> px = shared_px(groups, fitted);
  for (size_t i = 0; i < rects.size(); ++i) {
    if (groups[i].empty()) {
      draw(rects[i], text);
      continue;
    }
    UiRect r = rects[i];
    r.shared_px = px[i];
    draw(r, text);
  }
}

// The pixel size a text is drawn at: its own, shrunk rather than spill out of its box.
int UiPainter::text_px(const UiRect& r, TextCache& text) const {
  const float k = r.scale;
  const glm::vec2 half = r.size * k * 0.5f;
  const int col = r.align % 3;
  const int wrap = static_cast<int>(2 * half.x);
  // One line more than the box holds is enough to tell whether the text fits.
  return fit_px(std::max(8, static_cast<int>(std::lround(r.font_px * k))), 2 * half.y, [&](int px) {
    const std::string shown = text.fit(r.text, px, wrap, box_lines(half.y, px, text) + 1, true);
    const TextTexture& t = text.get(shown, px, halo_for(r.colour), wrap, col == 0 ? -1 : col == 2 ? 1 : 0);
    // A word too long to wrap (a number) counts as spilling too.
    return t.w <= 2 * half.x + 2 ? t.h : std::numeric_limits<int>::max() / 2;
  });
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
      // Quarter marks across the bar, so its level reads without telling colours apart.
      for (int q = 1; q < 4; ++q) {
        const glm::vec4 tick(0.95f, 0.97f, 1.0f, 0.45f * a);
        const float x = c.x - half.x + inset + (2 * half.x - 2 * inset) * (q / 4.0f);
        box({x, c.y}, {std::max(0.75f, 0.75f * k), half.y - inset}, 0, tick, tick, tick, 0, 1);
      }
      break;
    }
    case UiRect::Kind::Image: {
      // Pictures are drawn: the shop's painted pictures (render/pictures.h), else a
      // soft rounded tile in the image's tint.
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
      if (picture(r.image, c, half, col, k)) break;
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
      // One line inside the field's margins: a stored name longer than that shows its start.
      const int inner = std::max(1, static_cast<int>(2 * half.x - 28 * k));
      const std::string s = text.fit(r.text.empty() ? r.placeholder : r.text, px, inner, 1, false);
      glm::vec4 tint = r.text.empty() ? glm::vec4(0.8f, 0.85f, 0.9f, 0.6f * a) : glm::vec4(0.96f, 0.95f, 0.91f, a);
      // Measured on what is shown: a text that was cut to the field is never measured whole.
      const auto width_to = [&](int byte) {
        const size_t b = std::min(static_cast<size_t>(std::max(byte, 0)), s.size());
        return b == 0 || r.text.empty() ? 0.0f : static_cast<float>(text.measure(s.substr(0, b), px));
      };
      if (r.focused && r.sel_to > r.sel_from) {
        // The selection: a soft gold band behind its characters.
        const float x0 = x + width_to(r.sel_from), x1 = x + width_to(r.sel_to);
        const glm::vec4 band(1.0f, 0.84f, 0.31f, 0.45f * a);
        box({(x0 + x1) * 0.5f, c.y}, {(x1 - x0) * 0.5f + 1.0f, px * 0.55f}, 3.0f * k, band, band, band, 0, 1);
      }
      text_at(s, {x, c.y}, px, tint, 3, text);
      if (r.focused) {
        float tw = r.caret >= 0 ? width_to(r.caret) : width_to(static_cast<int>(r.text.size()));
        float blink = 0.5f + 0.5f * std::cos(time_ * 5.0f);
        glm::vec2 cc(x + tw + 3 * k, c.y);
        box(cc, {1.0f * k, px * 0.45f}, 0, glm::vec4(1, 0.95f, 0.85f, blink * a), glm::vec4(1, 0.95f, 0.85f, blink * a),
            glm::vec4(0), 0, 1);
        caret_ = {cc.x, cc.y - px * 0.5f, 2, static_cast<float>(px)};
      }
      break;
    }
    case UiRect::Kind::Text: {
      int col = r.align % 3, row = r.align / 3;
      glm::vec2 anchor(col == 0 ? c.x - half.x : col == 1 ? c.x : c.x + half.x,
                       row == 0 ? c.y + half.y : row == 1 ? c.y : c.y - half.y);
      // Text wraps within its box, and shrinks rather than spill out of it; what still
      // does not fit is cut, so a label never draws more than its box holds.
      int wrap = static_cast<int>(2 * half.x);
      const int px = r.shared_px > 0 ? r.shared_px : text_px(r, text);
      text_at(text.fit(r.text, px, wrap, box_lines(half.y, px, text), true), anchor, px, r.colour, r.align, text, wrap);
      break;
    }
  }
}

}  // namespace q::desk
