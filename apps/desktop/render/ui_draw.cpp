#include "render/ui_draw.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "render/fingerprint.h"
#include "render/gl_util.h"
#include "render/models.h"
#include "render/pictures.h"
#include "render/text.h"
#include "render/wrap.h"

namespace q::desk {

namespace {
// Corners of a quad as two triangles: x, y, inner flag, u, v.
void push_quad(std::vector<float>& out, glm::vec2 lo, glm::vec2 hi, float inner = 0, bool flip_v = false) {
  float v0 = flip_v ? 1.0f : 0.0f, v1 = flip_v ? 0.0f : 1.0f;
  out.insert(out.end(), {lo.x, lo.y, inner, 0, v0, hi.x, lo.y, inner, 1, v0, hi.x, hi.y, inner, 1, v1,
                         lo.x, lo.y, inner, 0, v0, hi.x, hi.y, inner, 1, v1, lo.x, hi.y, inner, 0, v1});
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

struct UiPainter::Impl {
  Program prog;
  Program pictures;  // the shop's painted pictures
  Program layer;     // the UI layer put over the scene
  GLuint vao = 0, vbo = 0;

  // A pass is gathered first and drawn at its end: straight onto the frame as it
  // comes, or, when it is the same as the frame before, into a UI layer that later
  // frames put over the scene as it is, until the UI changes again.
  struct Op {
    enum class Kind { Shape, Texture, Flat, Picture } kind = Kind::Shape;
    GLuint tex = 0;
    glm::vec2 centre{0}, half{0};
    float radius = 0, border = 0, alpha = 1;
    glm::vec4 fill{0}, fill2{0}, edge{0}, tint{0};
    int pic_kind = 0, pic_index = 0;
    float time = 0, seed = 0;
    size_t first = 0, count = 0;  // vertices in `verts`
    glm::vec2 lo{0}, hi{0};       // the pixels its quads reach
    uint64_t print = 0;
  };
  std::vector<Op> ops;
  std::vector<float> verts;
  bool changing = false;  // something in the pass moves by itself (a picture) or is not ours to know
  std::string key;        // what the next texture op shows (a text or a photo's file)

  // The layer: premultiplied colour and coverage, so that putting it over the scene
  // gives what drawing each element over it would, within rounding. Eight bits a
  // channel round as the frame's own blending does, closer than half floats would.
  bool layer_on = true;
  GLuint fbo = 0, tex = 0;
  int lw = 0, lh = 0;
  bool layer_ready = false;
  uint64_t layer_print = 0, last_print = 0;
  std::vector<Op> layer_ops;  // what the layer holds
  int redraws = 0;

  void release_layer() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (tex) glDeleteTextures(1, &tex);
    fbo = tex = 0;
    lw = lh = 0;
    layer_ready = false;
    layer_ops.clear();
  }
  bool ensure_layer(int w, int h) {
    if (fbo && lw == w && lh == h) return true;
    release_layer();
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      release_layer();
      return false;
    }
    lw = w;
    lh = h;
    return true;
  }

  // Records one op whose quads were just appended to `verts`.
  void record(Op op, size_t from) {
    op.first = from / 5;
    op.count = (verts.size() - from) / 5;
    op.lo = glm::vec2(std::numeric_limits<float>::max());
    op.hi = glm::vec2(std::numeric_limits<float>::lowest());
    for (size_t i = from; i < verts.size(); i += 5) {
      op.lo = glm::min(op.lo, glm::vec2(verts[i], verts[i + 1]));
      op.hi = glm::max(op.hi, glm::vec2(verts[i], verts[i + 1]));
    }
    Fingerprint f;
    f.add(op.kind);
    f.add(op.tex);
    f.add(op.centre);
    f.add(op.half);
    f.add(op.radius);
    f.add(op.border);
    f.add(op.alpha);
    f.add(op.fill);
    f.add(op.fill2);
    f.add(op.edge);
    f.add(op.tint);
    f.add(op.pic_kind);
    f.add(op.pic_index);
    f.add(op.time);
    f.add(op.seed);
    f.add(key);
    f.add(verts.data() + from, (verts.size() - from) * sizeof(float));
    op.print = f.h;
    if (op.kind == Op::Kind::Picture) changing = true;
    key.clear();
    ops.push_back(op);
  }

  void draw_op(const Op& op, glm::vec2 screen) {
    Program& p = prog;
    switch (op.kind) {
      case Op::Kind::Flat:
        p.set("u_mode", 2);
        p.set("u_fill", op.fill);
        p.set("u_alpha", op.alpha);
        break;
      case Op::Kind::Shape:
        p.set("u_mode", 0);
        p.set("u_centre", op.centre);
        p.set("u_half", op.half);
        p.set("u_radius", op.radius);
        p.set("u_border", op.border);
        p.set("u_fill", op.fill);
        p.set("u_fill2", op.fill2);
        p.set("u_edge", op.edge);
        p.set("u_alpha", op.alpha);
        break;
      case Op::Kind::Texture:
        p.set("u_mode", 1);
        p.set("u_alpha", op.alpha);
        p.set("u_tint", op.tint);
        glBindTexture(GL_TEXTURE_2D, op.tex);
        break;
      case Op::Kind::Picture: {
        Program& q = pictures;
        q.use();
        q.set("u_screen", screen);
        q.set("u_centre", op.centre);
        q.set("u_half", op.half);
        q.set("u_radius", op.radius);
        q.set("u_kind", op.pic_kind);
        q.set("u_index", op.pic_index);
        q.set("u_time", op.time);
        q.set("u_seed", op.seed);
        q.set("u_alpha", op.alpha);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(op.first), static_cast<GLsizei>(op.count));
        prog.use();
        return;
      }
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(op.first), static_cast<GLsizei>(op.count));
  }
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
  impl_->release_layer();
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
  if (!impl_->layer.build(kUiVS, kUiLayerFS, why)) return false;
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
  impl_->ops.clear();
  impl_->verts.clear();
  impl_->changing = false;
  impl_->key.clear();
}

void UiPainter::end() {
  Impl& d = *impl_;
  const glm::vec2 screen(w_, h_);
  if (!d.verts.empty())
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.verts.size() * sizeof(float)), d.verts.data(),
                 GL_STREAM_DRAW);
  Fingerprint f;
  f.add(w_);
  f.add(h_);
  for (const Impl::Op& op : d.ops) f.add(op.print);
  // The pixels the pass reaches, in tiles: the layer is put down over those only.
  const int tile = 16, tw = (w_ + tile - 1) / tile, th = (h_ + tile - 1) / tile;
  std::vector<uint8_t> cover(static_cast<size_t>(std::max(0, tw * th)), 0);
  double drawn = 0;
  for (const Impl::Op& op : d.ops) {
    const glm::vec2 lo = glm::max(op.lo, glm::vec2(0)), hi = glm::min(op.hi, screen);
    if (hi.x <= lo.x || hi.y <= lo.y) continue;
    drawn += static_cast<double>(hi.x - lo.x) * (hi.y - lo.y);
    const int x0 = static_cast<int>(lo.x) / tile, x1 = std::min(tw - 1, static_cast<int>(std::ceil(hi.x)) / tile);
    const int y0 = static_cast<int>(lo.y) / tile, y1 = std::min(th - 1, static_cast<int>(std::ceil(hi.y)) / tile);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cover[static_cast<size_t>(y) * tw + x] = 1;
  }
  const double covered = static_cast<double>(std::count(cover.begin(), cover.end(), 1)) * tile * tile;
  // The layer pays for itself when the tiles it is put down on are not much more
  // than the elements cover (a plain texel each, against their shading), for a UI
  // that held still since the frame before. The layer is drawn again only where
  // elements changed, so a small change (a number counting, a popup rising) goes
  // through the layer even while it keeps changing.
  const bool kept = d.layer_ready && d.layer_print == f.h;
  bool part = d.layer_ready;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  if (part) {
    // The elements the two passes share at their start and at their end are drawn
    // the same way in the same order; everything between lies in the rectangle of
    // the elements between, the old ones and the new.
    const std::vector<Impl::Op>& was = d.layer_ops;
    size_t head = 0, tail = 0;
    while (head < was.size() && head < d.ops.size() && was[head].print == d.ops[head].print) ++head;
    while (tail < was.size() - head && tail < d.ops.size() - head &&
           was[was.size() - 1 - tail].print == d.ops[d.ops.size() - 1 - tail].print)
      ++tail;
    for (size_t i = head; i + tail < was.size(); ++i) lo = glm::min(lo, was[i].lo), hi = glm::max(hi, was[i].hi);
    for (size_t i = head; i + tail < d.ops.size(); ++i) lo = glm::min(lo, d.ops[i].lo), hi = glm::max(hi, d.ops[i].hi);
  }
  const bool small = part && hi.x > lo.x && (hi.x - lo.x) * (hi.y - lo.y) < 0.1 * covered;
  bool use = d.layer_on && !d.changing && !d.ops.empty() && covered < 1.5 * drawn &&
             (kept || small || d.last_print == f.h);
  d.last_print = f.h;
  if (use && !kept) {
    if (!d.ensure_layer(w_, h_) || !d.layer_ready) part = false;
    use = d.fbo != 0;
    if (use) {
      GLint target = 0;
      glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
      glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
      glClearColor(0, 0, 0, 0);
      if (part) {
        const glm::ivec2 a = glm::max(glm::ivec2(glm::floor(lo)) - 1, glm::ivec2(0));
        const glm::ivec2 b = glm::min(glm::ivec2(glm::ceil(hi)) + 1, glm::ivec2(w_, h_));
        glEnable(GL_SCISSOR_TEST);
        glScissor(a.x, a.y, std::max(0, b.x - a.x), std::max(0, b.y - a.y));
        glClear(GL_COLOR_BUFFER_BIT);
        for (const Impl::Op& op : d.ops)
          if (op.hi.x >= a.x && op.lo.x <= b.x && op.hi.y >= a.y && op.lo.y <= b.y) d.draw_op(op, screen);
        glDisable(GL_SCISSOR_TEST);
      } else {
        glClear(GL_COLOR_BUFFER_BIT);
        for (const Impl::Op& op : d.ops) d.draw_op(op, screen);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
      d.layer_ready = true;
      d.layer_print = f.h;
      d.layer_ops = d.ops;
      ++d.redraws;
    }
  }
  if (use) {
    // Premultiplied over the scene, over the tiles the pass reaches.
    std::vector<float> q;
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw;) {
        if (!cover[static_cast<size_t>(y) * tw + x]) {
          ++x;
          continue;
        }
        int e = x;
        while (e < tw && cover[static_cast<size_t>(y) * tw + e]) ++e;
        push_quad(q, glm::vec2(x * tile, y * tile), glm::min(glm::vec2(e * tile, (y + 1) * tile), screen));
        x = e;
      }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.size() * sizeof(float)), q.data(), GL_STREAM_DRAW);
    d.layer.use();
    d.layer.set("u_screen", screen);
    d.layer.set("u_layer", 0);
    glBindTexture(GL_TEXTURE_2D, d.tex);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(q.size() / 5));
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.prog.use();
  } else {
    for (const Impl::Op& op : d.ops) d.draw_op(op, screen);
  }
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void UiPainter::set_layer(bool on) { impl_->layer_on = on; }

int UiPainter::layer_redraws() const { return impl_->redraws; }

void UiPainter::box(glm::vec2 c, glm::vec2 half, float radius, glm::vec4 top, glm::vec4 bottom, glm::vec4 edge,
                    float border, float alpha) {
  Impl& d = *impl_;
  std::vector<float>& q = d.verts;
  const size_t from = q.size();
  Impl::Op op;
  op.alpha = alpha;
  op.fill = top;
  if (radius <= 0.5f && border <= 0.0f && top == bottom) {
    op.kind = Impl::Op::Kind::Flat;
    push_quad(q, c - half, c + half);
    d.record(op, from);
    return;
  }
  op.kind = Impl::Op::Kind::Shape;
  op.centre = c;
  op.half = half;
  op.radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  op.border = border;
  op.fill2 = bottom;
  op.edge = edge;
  // The quad reaches past the shape for the soft shadow, which is gone 8 pixels out.
  // Well inside the border the pixel is the plain fill, so that middle is drawn as
  // its own quad the shader fills without working out the shape; only the frame
  // round it pays for the edge.
  const float m = 9;
  const glm::vec2 lo = c - half - m, hi = c + half + m;
  const float inset = std::max(std::clamp(radius, 0.0f, std::min(half.x, half.y)), border + 0.75f) + 1.0f;
  const glm::vec2 ilo = glm::ceil(c - half + inset), ihi = glm::floor(c + half - inset);
  if (ihi.x - ilo.x < 8 || ihi.y - ilo.y < 8) {
    push_quad(q, lo, hi);
    d.record(op, from);
    return;
  }
  push_quad(q, lo, {hi.x, ilo.y});              // below
  push_quad(q, {lo.x, ihi.y}, hi);              // above
  push_quad(q, {lo.x, ilo.y}, {ilo.x, ihi.y});  // left
  push_quad(q, {ihi.x, ilo.y}, {hi.x, ihi.y});  // right
  push_quad(q, ilo, ihi, 1);                    // the plain middle
  d.record(op, from);
}

void UiPainter::image(unsigned tex, glm::vec2 c, glm::vec2 half, float alpha) {
  Impl& d = *impl_;
  // A texture not ours to know may change under the same name: never kept in the layer.
  if (d.key.empty()) d.changing = true;
  const size_t from = d.verts.size();
  Impl::Op op;
  op.kind = Impl::Op::Kind::Texture;
  op.alpha = alpha;
  op.tint = glm::vec4(1);
  op.tex = tex;
  push_quad(d.verts, c - half, c + half, 0, true);
  d.record(op, from);
}

// The shop's painted pictures (render/pictures.h); false for other names.
bool UiPainter::picture(const std::string& name, glm::vec2 c, glm::vec2 half, glm::vec4 col, float k) {
  const PictureRef pic = picture_for(name);
  if (!pic) return false;
  Impl& d = *impl_;
  const size_t from = d.verts.size();
  Impl::Op op;
  op.kind = Impl::Op::Kind::Picture;  // painted with the clock: drawn anew each frame
  op.centre = c;
  op.half = half;
  op.radius = std::min(12.0f * k, std::min(half.x, half.y));
  op.pic_kind = static_cast<int>(pic.kind);
  op.pic_index = pic.index;
  op.time = time_;
  op.seed = static_cast<float>(std::hash<std::string>{}(name) % 97);
  op.alpha = col.w;
  push_quad(d.verts, c - half, c + half);
  d.record(op, from);
  return true;
}

void UiPainter::full_screen(glm::vec4 colour) {
  box({w_ * 0.5f, h_ * 0.5f}, {w_ * 0.5f + 20, h_ * 0.5f + 20}, 0, colour, colour, colour, 0, 1);
}

void UiPainter::text_at(const std::string& s_in, glm::vec2 pos, int px, glm::vec4 tint, int align, TextCache& text,
                        int wrap) {
  if (s_in.empty() || tint.w <= 0.001f) return;
  // Never more than the screen holds: a line no wider than it, no more lines than fit.
  const std::string s = wrap > 0 ? text.fit(s_in, px, wrap, std::max(1, h_ / std::max(1, text.line_height(px))), true)
                                 : text.fit(s_in, px, std::max(1, w_),
                                            std::max(1, h_ / std::max(1, text.line_height(px))), false);
  int col3 = align % 3;
  const TextTexture& t = text.get(s, px, halo_for(tint), wrap, col3 == 0 ? -1 : col3 == 2 ? 1 : 0);
  if (!t.tex) return;
  // align: 0..8 as in a 3x3 grid; pos is the anchor point on that side.
  int col = align % 3, row = align / 3;
  glm::vec2 lo(pos.x - (col == 0   ? 0.0f
                        : col == 1 ? t.w * 0.5f
                                   : static_cast<float>(t.w)),
               pos.y - (row == 2   ? 0.0f
                        : row == 1 ? t.h * 0.5f
                                   : static_cast<float>(t.h)));
  lo = glm::floor(lo + 0.5f);
  Impl& d = *impl_;
  const size_t from = d.verts.size();
  Impl::Op op;
  op.kind = Impl::Op::Kind::Texture;
  op.alpha = 1.0f;
  op.tint = tint;
  op.tex = t.tex;
  // The texture's text is what the layer keeps: a cached one may come back under another name.
  d.key = s + '\0' + std::to_string(px) + (halo_for(tint) ? "h" : "") + '\0' + std::to_string(wrap) + '\0' +
          std::to_string(col3);
  push_quad(d.verts, lo, lo + glm::vec2(t.w, t.h));
  d.record(op, from);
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
      if (r.disabled)
        col = glm::vec4(glm::mix(glm::vec3(col), glm::vec3(0.55f, 0.6f, 0.66f), 0.65f), col.w * 0.6f);
      else if (r.pressed)
        col = darken(col, 0.18f);
      else if (r.hovered)
        col = lighten(col, 0.08f);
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
          if (h2.x / h2.y > aspect)
            h2.x = h2.y * aspect;
          else
            h2.y = h2.x / aspect;
          impl_->key = r.image;  // a photo's file is read once: its texture stays what it shows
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
      glm::vec2 anchor(col == 0   ? c.x - half.x
                       : col == 1 ? c.x
                                  : c.x + half.x,
                       row == 0   ? c.y + half.y
                       : row == 1 ? c.y
                                  : c.y - half.y);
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
