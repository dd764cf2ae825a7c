#pragma once
// The UI pass: soft rounded translucent panels, buttons with pressed and disabled
// looks, gauges, text fields and text, over the 3D scene, in framebuffer pixels.
// A pass that is the same as the last frame's is kept in a layer and put down
// whole, so a still UI costs one textured quad per row of its tiles.
#include <memory>
#include <string>
#include <vector>

#include "render/draw_list.h"

namespace q::desk {

class TextCache;

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  bool init(std::string* why);
  // Starts a pass over a framebuffer of w x h pixels.
  void begin(int w, int h, float time);
  void draw(const std::vector<UiRect>& rects, TextCache& text);
  void draw(const UiRect& r, TextCache& text);
  // Screen-pixel primitives for the desktop's own overlays (origin bottom-left).
  void box(glm::vec2 centre, glm::vec2 half, float radius, glm::vec4 top, glm::vec4 bottom, glm::vec4 edge,
           float border = 1.5f, float alpha = 1);
  void text_at(const std::string& s, glm::vec2 pos, int px, glm::vec4 tint, int align, TextCache& text, int wrap = 0);
  void image(unsigned tex, glm::vec2 centre, glm::vec2 half, float alpha = 1);
  void full_screen(glm::vec4 colour);
  // Draws the pass: as it comes, or through the UI layer when it held still.
  void end();
  // The UI layer on (the default) or off, for comparing pictures.
  void set_layer(bool on);
  int layer_redraws() const;  // how often the layer was drawn anew
  // IME caret rectangle of the last focused field drawn (x, y, w, h in pixels).
  glm::vec4 caret() const { return caret_; }

 private:
  int text_px(const UiRect& r, TextCache& text) const;
  bool picture(const std::string& name, glm::vec2 c, glm::vec2 half, glm::vec4 col, float k);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int w_ = 0, h_ = 0;
  float time_ = 0;
  glm::vec4 caret_{0};
};

}  // namespace q::desk
