// Text: the fonts, lines mixed from the main font and the emoji font, cutting a
// text to what fits, and the cache of drawn textures.
#include "render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/graphemes.h"
#include "render/wrap.h"

namespace q::desk {

namespace {

// Far more than any label shows; a longer text is cut before anything measures it.
constexpr size_t kMaxTextBytes = 16384;
constexpr size_t kMaxFitChars = 4096;
// No texture is drawn wider or taller than this; a label wider than any screen is
// of no use anyway.
constexpr int kMaxTexturePx = 4096;

// A font file for `pattern` that has `probe` (a code point) and, when `lang` is set,
// covers that language; "" when there is none.
std::string match_font(const char* pattern, FcChar32 probe, const char* lang) {
  std::string out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  if (match) {
    FcChar8* file = nullptr;
    FcLangSet* langs = nullptr;
    FcCharSet* chars = nullptr;
    bool ok = !lang || (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) == FcLangEqual);
    ok = ok && (!probe ||
                (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, probe)));
    if (ok && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

// A font file that covers Japanese: VL Gothic by name, else any font fontconfig
// says covers "ja".
std::string find_font() {
  if (!FcInit()) return {};
  std::string out = match_font("VL PGothic:lang=ja", 0, "ja");
  if (out.empty()) out = match_font("VL Gothic:lang=ja", 0, "ja");
  if (out.empty()) out = match_font(":lang=ja", 0, "ja");
  return out;
}

// An outline font with emoji (drawn in the text's own colour, as the rest of it):
// Symbola, else any font that has the whale (U+1F40B).
std::string find_emoji_font() {
  std::string out = match_font("Symbola", 0x1F40B, nullptr);
  if (out.empty()) out = match_font(":charset=1f40b:scalable=true:color=false", 0x1F40B, nullptr);
  return out;
}

// The code point at s[i] and its length in bytes; a stray byte reads as U+FFFD.
uint32_t next_code_point(const std::string& s, size_t i, size_t* len) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) {
    *len = 1;
    return 0xFFFD;
  }
  uint32_t cp = n == 1 ? c : c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      *len = 1;
      return 0xFFFD;
    }
    cp = cp << 6 | (b(i + k) & 0x3F);
  }
  *len = n;
  return cp;
}

// Marks that only steer how the characters around them join (joiners, variation
// selectors, tags): never worth an empty box when no font draws them.
bool joins_only(uint32_t cp) {
  return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0xE0000 && cp <= 0xE007F) || cp == 0x034F;
}

// Byte length of the first `n` code points of s.
size_t code_point_prefix(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t seen = 0; i < s.size() && seen < n; ++seen) {
    size_t len = 1;
    next_code_point(s, i, &len);
    i += len;
  }
  return i;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

struct Run {
  std::string text;
  bool emoji = false;
};

// The line in pieces of one font each: the main font where it has the glyph, else
// the emoji font where that has it; joining marks neither draws are left out.
std::vector<Run> runs_of(const std::string& line, TTF_Font* main, TTF_Font* emoji) {
  std::vector<Run> runs;
  for (size_t i = 0; i < line.size();) {
    size_t len = 1;
    const uint32_t cp = next_code_point(line, i, &len);
    const bool in_main = TTF_GlyphIsProvided32(main, cp) != 0;
    const bool in_emoji = !in_main && emoji && TTF_GlyphIsProvided32(emoji, cp) != 0;
    if (!in_main && !in_emoji && joins_only(cp)) {
      i += len;
      continue;
    }
    if (runs.empty() || runs.back().emoji != in_emoji) runs.push_back({{}, in_emoji});
    runs.back().text.append(line, i, len);
    i += len;
  }
  return runs;
}

}  // namespace

TextCache::~TextCache() {
  for (auto& [k, e] : cache_)
    if (e.t.tex) glDeleteTextures(1, &e.t.tex);
  if (face_) TTF_CloseFont(static_cast<TTF_Font*>(face_));
  if (emoji_) TTF_CloseFont(static_cast<TTF_Font*>(emoji_));
  if (TTF_WasInit()) TTF_Quit();
}

bool TextCache::init() {
  if (TTF_Init() != 0) {
    log_line("text", std::string("the font library did not start: ") + TTF_GetError());
    return false;
  }
  path_ = find_font();
  if (path_.empty()) {
    log_line("text", "no font with Japanese found; install fonts-vlgothic (make deps)");
    return false;
  }
  emoji_path_ = find_emoji_font();
  if (emoji_path_.empty())
    log_line("text", "no emoji font found; emoji show as boxes (make deps installs fonts-symbola)");
  return true;
}

void* TextCache::font(int px) {
  // One face for every size: each open face keeps its own tables and glyph cache.
  if (!face_ && !path_.empty() && !face_failed_) {
    face_ = TTF_OpenFont(path_.c_str(), px);
    if (face_) TTF_SetFontHinting(static_cast<TTF_Font*>(face_), TTF_HINTING_LIGHT);
    face_failed_ = !face_;
    face_px_ = px;
  }
  if (face_ && px != face_px_ && TTF_SetFontSize(static_cast<TTF_Font*>(face_), px) == 0) face_px_ = px;
  if (emoji_) fallback(px);  // both at one size, so a line mixes them evenly
  return face_;
}

void* TextCache::fallback(int px) {
  if (!emoji_ && !emoji_path_.empty() && !emoji_failed_) {
    emoji_ = TTF_OpenFont(emoji_path_.c_str(), px);
    emoji_failed_ = !emoji_;
    emoji_px_ = px;
  }
  if (emoji_ && px != emoji_px_ && TTF_SetFontSize(static_cast<TTF_Font*>(emoji_), px) == 0) emoji_px_ = px;
  return emoji_;
}

bool TextCache::needs_fallback(const std::string& text) {
  auto* f = static_cast<TTF_Font*>(face_);
  if (!f || !fallback(face_px_)) return false;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const uint32_t cp = next_code_point(text, i, &len);
    i += len;
    if (cp != '\n' && !TTF_GlyphIsProvided32(f, cp)) return true;
  }
  return false;
}

int TextCache::width_of(const std::string& line) {
  auto* f = static_cast<TTF_Font*>(face_);
  if (!f || line.empty()) return 0;
  int w = 0, h = 0;
  if (!needs_fallback(line)) {
    TTF_SizeUTF8(f, line.c_str(), &w, &h);
    return w;
  }
  int total = 0;
  for (const Run& r : runs_of(line, f, static_cast<TTF_Font*>(emoji_))) {
    w = 0;
    TTF_SizeUTF8(r.emoji ? static_cast<TTF_Font*>(emoji_) : f, r.text.c_str(), &w, &h);
    total += w;
  }
  return total;
}

void* TextCache::render_line(const std::string& line) {
  auto* f = static_cast<TTF_Font*>(face_);
  auto* e = static_cast<TTF_Font*>(emoji_);
  const SDL_Color white{255, 255, 255, 255};
  const int height = TTF_FontHeight(f), ascent = TTF_FontAscent(f);
  std::vector<SDL_Surface*> parts;
  std::vector<int> lift;
  int width = 0;
  for (const Run& r : runs_of(line, f, e)) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(r.emoji ? e : f, r.text.c_str(), white);
    if (!s) continue;
    parts.push_back(s);
    lift.push_back(ascent - TTF_FontAscent(r.emoji ? e : f));  // on the main font's baseline
    width += s->w;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
  if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  int x = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (out) {
      SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
      SDL_Rect at{x, lift[i], parts[i]->w, parts[i]->h};
      SDL_BlitSurface(parts[i], nullptr, out, &at);
    }
    x += parts[i]->w;
    SDL_FreeSurface(parts[i]);
  }
  return out;
}

int TextCache::measure(const std::string& text, int px) {
  if (!font(px) || text.empty()) return 0;
  if (text.size() > kMaxTextBytes) return width_of(text.substr(0, code_point_prefix(text, kMaxTextBytes / 4)));
  return width_of(text);
}

int TextCache::line_height(int px) {
  auto* f = static_cast<TTF_Font*>(font(px));
  return f ? TTF_FontLineSkip(f) : 0;
}

std::string TextCache::fit(const std::string& text, int px, int width, int max_lines, bool wrap) {
  if (text.empty() || width <= 0 || max_lines <= 0 || !font(px)) return text;
  // Only as much as could ever show: no glyph is narrower than a sixth of the size.
  const size_t budget = std::min(kMaxFitChars, static_cast<size_t>(max_lines) * (width / std::max(1, px / 6) + 8));
  std::string head = text.substr(0, code_point_prefix(text, budget));
  const bool cut = head.size() < text.size();
  if (cut) {
    // The last character may go on past the cut: leave it out whole.
    const std::vector<size_t> bounds = grapheme_bounds(head);
    head.resize(bounds.size() > 1 ? bounds[bounds.size() - 2] : 0);
  }
  const auto key = std::make_tuple(head, cut, px, width, max_lines, wrap);
  if (auto it = fitted_.find(key); it != fitted_.end()) {
    it->second.used = frame_;
    return cut || it->second.text != head ? it->second.text : text;
  }
  font(px);
  auto measure = [this](const std::string& s) { return width_of(s); };
  // The longest start of `line` that fits with "…" after it.
  auto shorten = [&](const std::string& line) {
    const std::string dots = "…";
    const std::vector<size_t> bounds = grapheme_bounds(line);
    size_t lo = 0, hi = bounds.size() - 1;
    while (lo < hi) {
      const size_t mid = (lo + hi + 1) / 2;
      if (measure(line.substr(0, bounds[mid]) + dots) <= width)
        lo = mid;
      else
        hi = mid - 1;
    }
    std::string kept = line.substr(0, bounds[lo]);
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept + dots;
  };
  std::vector<std::string> lines;
  bool more = cut, changed = cut;
  for (const std::string& para : split_lines(head)) {
    std::vector<std::string> ls = wrap ? wrap_lines(para, width, measure) : std::vector<std::string>{para};
    for (std::string& l : ls) {
      if (static_cast<int>(lines.size()) == max_lines) {
        more = changed = true;
        break;
      }
      if (!wrap && measure(l) > width) {
        l = shorten(l);
        changed = true;
      }
      lines.push_back(std::move(l));
    }
    if (more && static_cast<int>(lines.size()) == max_lines) break;
  }
  if (more && !lines.empty()) lines.back() = shorten(lines.back());
  std::string out;
  if (changed) {
    for (const std::string& l : lines) out += l + "\n";
    if (!out.empty()) out.pop_back();
  } else {
    out = head;
  }
  fitted_[key] = {out, frame_};
  return changed ? out : text;
}

std::string TextCache::wrap_text(void*, const std::string& text, int width) {
  std::string out;
  for (const std::string& line : wrap_lines(text, width, [this](const std::string& s) { return width_of(s); }))
    out += line + "\n";
  if (!out.empty()) out.pop_back();
  return out;
}

const TextTexture& TextCache::get(const std::string& text_in, int px, bool outline, int wrap, int align) {
  px = std::clamp(px, 6, 200);
  // A text past any sensible length is cut before it becomes a key or a texture.
  std::string cut_copy;
  const bool too_long = text_in.size() > kMaxTextBytes;
  if (too_long) cut_copy = text_in.substr(0, code_point_prefix(text_in, kMaxTextBytes / 4));
  const std::string& text = too_long ? cut_copy : text_in;
  auto key = std::make_tuple(text, px, outline, wrap, align);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.used = frame_;
    return it->second.t;
  }
  auto* f = static_cast<TTF_Font*>(font(px));
  if (!f || text.empty()) return none_;
  // Never wider or taller than a texture may be.
  const int skip = std::max(1, TTF_FontLineSkip(f));
  const std::string shown = fit(text, px, wrap > 0 ? std::min(wrap, kMaxTexturePx) : kMaxTexturePx,
                                std::max(1, kMaxTexturePx / skip - 1), wrap > 0);
  font(px);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  const bool lines = wrap > 0 || shown.find('\n') != std::string::npos;
  if (needs_fallback(shown)) {
    // Emoji from the second font: each line drawn in runs, then the lines stacked.
    std::vector<SDL_Surface*> rows;
    int w = 1;
    for (const std::string& l : split_lines(wrap > 0 ? wrap_text(f, shown, wrap) : shown)) {
      rows.push_back(static_cast<SDL_Surface*>(render_line(l)));
      if (rows.back()) w = std::max(w, rows.back()->w);
    }
    s = SDL_CreateRGBSurfaceWithFormat(0, w, std::max(1, skip * static_cast<int>(rows.size() - 1) + TTF_FontHeight(f)),
                                       32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i]) continue;
      if (s) {
        SDL_SetSurfaceBlendMode(rows[i], SDL_BLENDMODE_NONE);
        const int x = align < 0 ? 0 : align > 0 ? w - rows[i]->w : (w - rows[i]->w) / 2;
        SDL_Rect at{x, static_cast<int>(i) * skip, rows[i]->w, rows[i]->h};
        SDL_BlitSurface(rows[i], nullptr, s, &at);
      }
      SDL_FreeSurface(rows[i]);
    }
  } else if (lines) {
    std::string wrapped = wrap > 0 ? wrap_text(f, shown, wrap) : shown;
    TTF_SetFontWrappedAlign(f, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                           : TTF_WRAPPED_ALIGN_CENTER);
    s = TTF_RenderUTF8_Blended_Wrapped(f, wrapped.c_str(), white, 0);
  } else {
    s = TTF_RenderUTF8_Blended(f, shown.c_str(), white);
  }
  if (!s) return none_;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return none_;
  int pad = outline ? std::max(2, px / 12) : 0;
  int w = rgba->w + 2 * pad, h = rgba->h + 2 * pad;
  std::vector<uint8_t> px_buf(static_cast<size_t>(w) * h * 4, 0);
  // Glyph coverage, then a soft dark halo around it so it reads over bright water.
  std::vector<uint8_t> a(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < rgba->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) a[(y + pad) * w + x + pad] = row[x * 4 + 3];
  }
  SDL_FreeSurface(rgba);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t c = a[y * w + x];
      int halo = 0;
      if (pad)
        for (int dy = -pad; dy <= pad; ++dy)
          for (int dx = -pad; dx <= pad; ++dx) {
            int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= w || yy >= h || dx * dx + dy * dy > pad * pad) continue;
            halo = std::max(halo, static_cast<int>(a[yy * w + xx]));
          }
      float ca = c / 255.0f, ha = halo / 255.0f * 0.55f;
      float out_a = ca + ha * (1 - ca);
      float lum = out_a > 0 ? ca / out_a : 0;
      uint8_t* p = &px_buf[(static_cast<size_t>(h - 1 - y) * w + x) * 4];  // GL rows go bottom-up
      // Off-white over a deep blue halo.
      p[0] = static_cast<uint8_t>(20 + lum * (250 - 20));
      p[1] = static_cast<uint8_t>(40 + lum * (250 - 40));
      p[2] = static_cast<uint8_t>(70 + lum * (245 - 70));
      p[3] = static_cast<uint8_t>(out_a * 255);
    }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px_buf.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  Entry& e = cache_[key];
  e.t = {tex, w, h};
  e.used = frame_;
  return e.t;
}

void TextCache::end_frame() {
  ++frame_;
  if (frame_ % 120 != 0) return;
  for (auto it = fitted_.begin(); it != fitted_.end();)
    it = frame_ - it->second.used > 600 ? fitted_.erase(it) : std::next(it);
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.used > 600) {
      if (it->second.t.tex) glDeleteTextures(1, &it->second.t.tex);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace q::desk
