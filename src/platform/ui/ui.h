#pragma once
// UI data components: canvas, panel, image, label, button, bar, text input, and the
// layout that places them on any screen.
//
// Canvas. Canvas pixels have their origin at the screen centre, +y up. One canvas
// pixel is canvas_scale screen pixels, chosen so the reference layout (reference_width
// x reference_height, 1280x720) fits both the screen's width and height; the canvas
// itself covers the whole screen, so on a screen of another aspect it is wider or
// taller than the reference and corner elements follow the real corners.
//
// Layout. Every object under a canvas gets a rectangle. Its box is the size of its
// first Button, TextInput, Panel, Image, Bar or Label, in that order, times its scale;
// the other components on it share the box's centre. It is placed on its parent's
// rectangle by two object keys of content (also allowed on an instance node):
//
//   "anchor": a point or a stretch on the parent's rectangle:
//       "top_left" "top" "top_right" "left" "center" "right"
//       "bottom_left" "bottom" "bottom_right"        (a point; "center" by default)
//       "stretch"                                    (both axes, e.g. a full-screen tint)
//       "stretch_top" "stretch_bottom" "stretch_x"   (full width at the top, bottom, middle)
//       "stretch_left" "stretch_right" "stretch_y"   (full height at the left, right, middle)
//     or [x0, y0, x1, y1], fractions of the parent's rectangle (0 = left/bottom,
//     1 = right/top); x0 == x1 (or y0 == y1) is a point on that axis.
//   "position": [x, y, z], the offset in canvas pixels, +y up. On a point axis it goes
//     from the anchor to the same point of the element's own box, so with
//     "anchor": "top_left", "position": [24, -16] puts the element's top-left corner
//     24 px right of and 16 px below its parent's top-left corner; with the default
//     centre it is the old centre-to-centre offset. On a stretched axis the element
//     spans the parent between the two anchors, moved by the offset.
//
// An object without a box and without an anchor (a plain group) passes its parent's
// rectangle on, moved by its offset, so its children can anchor to the screen's
// corners; one with a point anchor is an empty box at that point.
//
// A modal window (a Panel with `modal`) fits its canvas's window area: the screen less
// the canvas's `window_top` and `window_bottom` and a small margin all round. One too big for
// it shrinks (its whole subtree with it, never growing); one that reaches past it
// moves in. So on any screen a window stays whole and clear of the HUD's values.
//
// Headless these are plain data that tests and the runner read; the desktop renderer
// draws them in tree order (a parent before its children, siblings in order), canvas
// by canvas in their draw order (see Canvas::order). The pointer finds them in the same
// order, so what is drawn on top is what a tap meets.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/math/math.h"

namespace q {

class Canvas : public Component {
 public:
  float reference_width = 1280;
  float reference_height = 720;
  // Canvas pixels at the top and bottom that modal windows keep clear of (the HUD's
  // values, the banner).
  float window_top = 0;
  float window_bottom = 0;
  // Canvases are drawn lowest order first, canvases of one order in creation order.
  // An overlay that sits with the game (the speech bubble over the shark) takes one
  // below the scene's UI, so the HUD, every window and a window's veil lie over it.
  int order = 0;
  static void describe(TypeBuilder<Canvas>& t);
};

class Panel : public Component {
 public:
  Vec2 size{200, 200};
  Color color{0.043f, 0.239f, 0.431f, 0.85f};  // translucent deep blue
  float corner_radius = 16;
  // A window that holds the player until it closes: while one is up, a soft veil
  // dims what lies behind it and the whole screen belongs to the UI.
  bool modal = false;
  static void describe(TypeBuilder<Panel>& t);
};

class Image : public Component {
 public:
  Vec2 size{100, 100};
  Color color{1, 1, 1, 1};  // tint
  std::string sprite;       // a picture drawn by our own code, by name
  static void describe(TypeBuilder<Image>& t);
};

// Where text sits in its box. Content gives the number 0..8 or the name.
enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct Codec<Align> {
  static constexpr FieldKind kind = FieldKind::Int;
  static void get(const Align& a, Json& out);
  static std::string set(Align& a, const Json& j, const BindContext&);
};

class Label : public Component {
 public:
  std::string text;
  float font_size = 24;
  Color color{0.96f, 0.95f, 0.91f, 1};  // off-white
  Vec2 size{320, 48};
  Align align = Align::Center;
  std::string size_group;  // labels of one group (a list's names) are drawn at one size
  void set_text(const std::string& s) { text = s; }
  static void describe(TypeBuilder<Label>& t);
};

// Sends click and press(bool) to every component on its object, in component order,
// through the world. An inactive object's button, a disabled button or one that is
// not interactable gets nothing.
class Button : public Component {
 public:
  Vec2 size{200, 64};
  Color color{1.0f, 0.541f, 0.396f, 1};  // coral
  bool interactable = true;

  void click();
  void press(bool down);
  bool pressed() const { return pressed_; }  // for the pressed look
  void on_deactivate() override { pressed_ = false; }
  static void describe(TypeBuilder<Button>& t);

 private:
  bool pressed_ = false;
};

// A gauge. `value` (the game's "bar size") reads clamped to 0..1; content field
// "size" is the bar's box in canvas pixels.
class Bar : public Component {
 public:
  Vec2 dimensions{300, 24};
  Color color{1.0f, 0.835f, 0.31f, 1};  // gold fill
  Color background{0.043f, 0.239f, 0.431f, 0.6f};

  float value() const { return clamp01(value_); }
  void set_value(float v) { value_ = clamp01(v); }
  float size() const { return value(); }
  void set_size(float v) { set_value(v); }
  static void describe(TypeBuilder<Bar>& t);

 private:
  float value_ = 1;
};

// A one-line text entry. The text is kept within character_limit user-perceived
// characters (0 = no limit; graphemes.h: a cut never splits a letter from its
// accents, a flag or an emoji sequence), holds no control characters, and
// is mirrored into `label` when one is set. `composing` is what an input method is
// still composing: shown at the caret, not part of the text.
//
// Editing happens at the caret; the selection runs from the anchor to the caret
// (empty when they meet). Both are byte offsets on character boundaries. Typing
// replaces the selection; setting or filling the text puts the caret at its end.
class TextInput : public Component {
 public:
  Vec2 size{400, 56};
  Color color{0.043f, 0.239f, 0.431f, 0.85f};
  int character_limit = 0;
  std::string placeholder;
  bool focused = false;
  Ref<Label> label;
  std::string composing;

  const std::string& text() const { return text_; }
  void set_text(const std::string& s);
  // A stored text shown whole, even past the limit, so nothing of it is lost by
  // showing it; typing then adds nothing until erasing brings it within the limit.
  void fill(const std::string& s);
  void insert(const std::string& typed);  // at the caret, over the selection, as typing does
  void erase_last();                      // the selection, or the character (grapheme) before the caret (backspace)
  void erase_next();                      // the selection, or the character after the caret (delete)
  void erase_word();                      // the selection, or back to the start of the word (ctrl+backspace)

  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  bool has_selection() const { return caret_ != anchor_; }
  std::string selection() const;
  // Moves the caret by whole characters (or words), to a byte offset, or to either end;
  // `extend` keeps the anchor, so the selection grows or shrinks, else it collapses.
  void move(int chars, bool extend);
  void move_word(int dir, bool extend);
  void move_to(size_t byte, bool extend);
  void home(bool extend) { move_to(0, extend); }
  void end(bool extend) { move_to(text_.size(), extend); }
  void select_all();

  void on_create() override { set_text(text_); }
  void on_deactivate() override { composing.clear(); }
  static void describe(TypeBuilder<TextInput>& t);

 private:
  void replace_selection(const std::string& with);
  std::string text_;
  size_t caret_ = 0, anchor_ = 0;
};

namespace ui {

// Reads a content "anchor" value; empty on success, else what was expected.
std::string read_anchor(const Json& j, UiAnchor& out);

// An axis-aligned rectangle, lo the bottom-left corner.
struct Box {
  Vec2 lo{0, 0}, hi{0, 0};
  Vec2 centre() const { return (lo + hi) * 0.5f; }
  Vec2 size() const { return hi - lo; }
};

// The live outermost canvases in draw order (nested ones are drawn with their outer one).
std::vector<Canvas*> canvases(const World& world);

// Screen pixels per canvas pixel on a screen of w x h pixels.
float canvas_scale(const Canvas& canvas, int w, int h);
float canvas_scale(const World& world, const Canvas& canvas);
// The canvas origin in screen pixels: the screen's centre, in whole pixels.
Vec2 canvas_origin(int w, int h);
// The whole screen in the canvas's pixels.
Box canvas_box(const World& world, const Canvas& canvas);

// The object's box size before scale (see Layout above); false when it has none.
bool element_size(const Object& o, Vec2& size);
// One object placed on its parent's rectangle: its own rectangle and the scale its
// subtree's sizes and offsets are multiplied by.
struct Placed {
  Box box;
  Vec2 scale{1, 1};
};
Placed place(const Object& o, const Box& parent, Vec2 parent_scale);
// The size a component of own_size (before scale) is drawn at on a placed object: its
// own size times the scale, but the box's extent on a stretched axis.
Vec2 component_size(const Object& o, const Placed& p, Vec2 own_size);
// The object's rectangle in its outermost canvas's pixels, or in screen pixels (origin
// bottom-left). False when it is not under a live canvas.
bool canvas_rect(const Object& o, Box& out);
bool screen_rect(const Object& o, Box& out);

// A screen point (pixels, origin bottom-left) in a canvas's pixels (origin at the centre).
Vec2 screen_to_canvas(const World& world, const Canvas& canvas, Vec2 screen_px);
// The topmost live UI element under a screen point: an object whose Button,
// TextInput, Panel or Image covers it. Labels and bars let the pointer through; while
// a modal window is up, what is drawn before it lies under its veil and is not found.
Object* element_at(World& world, Vec2 screen_px);
// The button that takes a pointer at that point: the topmost element's own button or
// its nearest ancestor's, if interactable. A panel or image above covers what is below.
Button* hit_test(World& world, Vec2 screen_px);

// The frontmost modal window that is up (a live Panel with `modal` set, under a live
// canvas): one on the canvas drawn last, the last created of them, or none.
Object* front_modal(World& world);
// Whether the UI takes a pointer that goes down at that point, so the world's touch
// input never hears of it: a modal window is up, or the topmost element there is a
// box with a background (a panel, image, text field or button that is drawn). A
// clear element and one stretched over both axes (the aquarium's drag area, the near
// view's tint) are no box: a touch there reaches the water.
bool takes_pointer(World& world, Vec2 screen_px);

// Feeds touches into the world's input, leaving out those the UI takes: a touch that
// begins over the UI belongs to it until it ends, wherever it moves meanwhile. Both
// the desktop and the runner put their touches through one of these.
class PointerCapture {
 public:
  // True when the UI took the touch.
  bool begin(World& world, int id, Vec2 at);
  void move(World& world, int id, Vec2 at);
  void end(World& world, int id, Vec2 at, bool canceled = false);
  bool taken(int id) const;
  void clear() { taken_.clear(); }

 private:
  std::vector<int> taken_;
};
}  // namespace ui

}  // namespace q
