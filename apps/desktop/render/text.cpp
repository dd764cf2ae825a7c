#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>

#include <vector>

#include "platform/core/log.h"
#include "wrap.h"

namespace q::desk {

namespace {

// A font file that covers Japanese: VL Gothic by name, else any font fontconfig
// says covers "ja".
std::string find_font() {
  if (!FcInit()) return {};
  std::string out;
  auto try_pattern = [&](const char* name) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
      FcChar8* file = nullptr;
      FcLangSet* langs = nullptr;
      bool ja = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
      if (ja && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  };
  try_pattern("VL PGothic:lang=ja");
  if (out.empty()) try_pattern("VL Gothic:lang=ja");
  if (out.empty()) try_pattern(":lang=ja");
  return out;
}

}  // namespace

TextCache::~TextCache() {
  for (auto& [k, e] : cache_)
    if (e.t.tex) glDeleteTextures(1, &e.t.tex);
  if (face_) TTF_CloseFont(static_cast<TTF_Font*>(face_));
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
  return face_;
}

int TextCache::measure(const std::string& text, int px) {
  auto* f = static_cast<TTF_Font*>(font(px));
  int w = 0, h = 0;
  if (f && !text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
  return w;
}

std::string TextCache::wrap_text(void* fp, const std::string& text, int width) {
  auto* f = static_cast<TTF_Font*>(fp);
  auto measure = [f](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
  };
  std::string out;
  for (const std::string& line : wrap_lines(text, width, measure)) out += line + "\n";
  if (!out.empty()) out.pop_back();
  return out;
}

const TextTexture& TextCache::get(const std::string& text, int px, bool outline, int wrap, int align) {
  px = std::clamp(px, 6, 200);
  auto key = std::make_tuple(text, px, outline, wrap, align);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.used = frame_;
    return it->second.t;
  }
  auto* f = static_cast<TTF_Font*>(font(px));
  if (!f || text.empty()) return none_;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (wrap > 0 || text.find('\n') != std::string::npos) {
    std::string lines = wrap > 0 ? wrap_text(f, text, wrap) : text;
    TTF_SetFontWrappedAlign(f, align < 0 ? TTF_WRAPPED_ALIGN_LEFT : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
    s = TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), white, 0);
  } else {
    s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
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
