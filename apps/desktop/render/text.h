#pragma once
// Text rendered by SDL2_ttf with a font found through fontconfig that covers
// Japanese (VL Gothic first), and an emoji font (Symbola) for what that one lacks,
// cached as GL textures by text and size. Nothing unbounded is ever rendered: a text
// is cut to a few thousand characters and to what a texture can hold.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace q::desk {

struct TextTexture {
  unsigned tex = 0;  // GL texture name; 0 when nothing could be drawn
  int w = 0, h = 0;  // pixels
};

class TextCache {
 public:
  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Finds the font; false (after one log line) when there is none, and text is then skipped.
  bool init();
  // Off-white text with a soft dark outline, `px` pixels high; cached. With a wrap
  // width, lines break at spaces (or between any two characters in text without
  // spaces, as Japanese is written) and at newlines; `align` places the lines
  // (-1 left, 0 centre, 1 right).
  const TextTexture& get(const std::string& text, int px, bool outline = false, int wrap = 0, int align = 0);
  // Pixel width the text would take, without drawing it.
  int measure(const std::string& text, int px);
  // The text cut to what `max_lines` lines of `width` pixels hold at `px`: lines
  // break at newlines, and wrap at `width` when `wrap` (as get() wraps) or are cut
  // there when not. A cut falls between characters and ends in "…"; a text that
  // fits comes back as it is.
  std::string fit(const std::string& text, int px, int width, int max_lines, bool wrap);
  // The distance from one line to the next at `px` (0 without a font).
  int line_height(int px);
  // Drops textures not used for a while; call once per frame.
  void end_frame();
  const std::string& font_path() const { return path_; }
  const std::string& emoji_font_path() const { return emoji_path_; }  // "" without one

 private:
  void* font(int px);      // TTF_Font*
  void* fallback(int px);  // TTF_Font* for what font() lacks; null without one
  // A line drawn with the fallback font where the main one has no glyph.
  void* render_line(const std::string& line);  // SDL_Surface*, owned by the caller
  int width_of(const std::string& line);       // with the fonts as sized last
  bool needs_fallback(const std::string& text);
  struct Entry {
    TextTexture t;
    uint64_t used = 0;
  };
  std::string path_;
  void* face_ = nullptr;  // TTF_Font*, sized on use
  int face_px_ = 0;
  bool face_failed_ = false;
  std::string emoji_path_;
  void* emoji_ = nullptr;  // TTF_Font*
  int emoji_px_ = 0;
  bool emoji_failed_ = false;
  struct Fitted {
    std::string text;
    uint64_t used = 0;
  };
  std::map<std::tuple<std::string, bool, int, int, int, bool>, Fitted> fitted_;  // text, cut, px, width, lines, wrap
  std::map<std::tuple<std::string, int, bool, int, int>, Entry> cache_;
  std::string wrap_text(void* font, const std::string& text, int width);
  uint64_t frame_ = 0;
  TextTexture none_;
};

}  // namespace q::desk
