#pragma once
// Text rendered by SDL2_ttf with a font found through fontconfig that covers
// Japanese (VL Gothic first), cached as GL textures by text and size.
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
  // Drops textures not used for a while; call once per frame.
  void end_frame();
  const std::string& font_path() const { return path_; }

 private:
  void* font(int px);  // TTF_Font*
  struct Entry {
    TextTexture t;
    uint64_t used = 0;
  };
  std::string path_;
  void* face_ = nullptr;  // TTF_Font*, sized on use
  int face_px_ = 0;
  bool face_failed_ = false;
  std::map<std::tuple<std::string, int, bool, int, int>, Entry> cache_;
  std::string wrap_text(void* font, const std::string& text, int width);
  uint64_t frame_ = 0;
  TextTexture none_;
};

}  // namespace q::desk
