/*
 * Registers the UI components' fields, edits one-line text, lays elements out on their canvas and
 * decides which element a pointer hits. Layout runs from the outermost live canvas down the object
 * tree, each step turning the parent's box and scale into the child's; hit testing walks the tree
 * with the same place() function, so a hit area agrees with canvas_rect(). Boxes are in canvas
 * pixels, measured from the screen centre with y upward, and canvas_scale() with canvas_origin()
 * converts them to and from screen pixels. Text edits funnel through a caret and an anchor, both
 * byte offsets into the text. PointerCapture decides at a touch's start whether the UI or the
 * world's input gets it, and holds to that until the touch ends.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/graphemes.h"

namespace q {

// ---- field declarations ----

void Canvas::describe(TypeBuilder<Canvas>& t) {
  // window_top and window_bottom are canvas pixels that fit_window() keeps free of modal windows;
  // order is what canvases() sorts by, the higher one later and so in front.
  t.field("reference_width", &Canvas::reference_width)
      .field("reference_height", &Canvas::reference_height)
      .field("window_top", &Canvas::window_top)
      .field("window_bottom", &Canvas::window_bottom)
      .field("order", &Canvas::order);
}

void Panel::describe(TypeBuilder<Panel>& t) {
  t.field("size", &Panel::size)
      .field("color", &Panel::color)
      .field("corner_radius", &Panel::corner_radius)
      .field("modal", &Panel::modal);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("size", &Image::size).field("color", &Image::color).field("sprite", &Image::sprite);
}

void Label::describe(TypeBuilder<Label>& t) {
  t.field("text", &Label::text)
      .field("font_size", &Label::font_size)
      .field("color", &Label::color)
      .field("size", &Label::size)
      .field("align", &Label::align)
      .field("size_group", &Label::size_group);
  t.method("set_text", &Label::set_text);
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("size", &Button::size).field("color", &Button::color).field("interactable", &Button::interactable);
  t.method("click", &Button::click);
}

void Bar::describe(TypeBuilder<Bar>& t) {
  // The key is "size", as for the other elements, though the member behind it is dimensions.
  t.field("size", &Bar::dimensions)
      .field("value", &Bar::value_)
      .field("color", &Bar::color)
      .field("background", &Bar::background);
}

void TextInput::describe(TypeBuilder<TextInput>& t) {
  // The field names the stored text_ itself; filtering, the limit and the copy to the label are
  // the work of set_text below.
  t.field("text", &TextInput::text_)
      .field("size", &TextInput::size)
      .field("color", &TextInput::color)
      .field("character_limit", &TextInput::character_limit)
      .field("placeholder", &TextInput::placeholder)
      .field("focused", &TextInput::focused)
      .field("label", &TextInput::label);
  t.method("set_text", &TextInput::set_text);
}

// ---- alignment ----

namespace {
// The order must match the values of Align: both codec directions cast between the enum and an
// index here, so a name out of place would silently change an alignment.
constexpr const char* kAlignNames[] = {"top_left", "top",         "top_right", "left",        "center",
                                       "right",    "bottom_left", "bottom",    "bottom_right"};
constexpr int kAlignCount = static_cast<int>(std::size(kAlignNames));
}  // namespace

void Codec<Align>::get(const Align& a, Json& out) { out = kAlignNames[static_cast<int>(a)]; }

// Takes an index or a name and returns "" on success. On an error the text says what was expected
// and the old alignment stays as it was.
std::string Codec<Align>::set(Align& a, const Json& j, const BindContext&) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v < 0 || v >= kAlignCount) return "expected an alignment 0..8";
    a = static_cast<Align>(v);
    return {};
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (int i = 0; i < kAlignCount; ++i)
      if (s == kAlignNames[i]) {
        a = static_cast<Align>(i);
        return {};
      }
  }
  return "expected an alignment 0..8 or one of top_left, top, top_right, left, center, right, bottom_left, bottom, "
         "bottom_right";
}

// ---- button ----

void Button::click() {
  // A disabled or no longer live button swallows the click here, so callers need not check first.
  if (!interactable || !live()) return;
  world().send_click(object());
}

void Button::press(bool down) {
  if (!interactable || !live()) return;
  pressed_ = down;
  world().send_press(object(), down);
}

// ---- text input ----

namespace {
// The text without control characters (U+0000..U+001F, U+007F, U+0080..U+009F): a
// one-line field has no use for tabs, line breaks or escapes, pasted or typed.
std::string without_controls(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == 0x7F) continue;
    if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}
}  // namespace

namespace {
// Caret moves, erasing and the limit go by user-perceived characters (grapheme
// clusters), so no edit leaves half a flag or an emoji sequence behind.
size_t char_count(const std::string& s) { return grapheme_count(s); }
// The character boundary at or before byte i.
size_t boundary(const std::string& s, size_t i) {
  // The bounds begin with 0, so there is an entry to step back to. With a letter and a two-byte
  // accent followed by "x", the bounds are {0, 3, 4}, and byte 2 gives 0.
  const std::vector<size_t> b = grapheme_bounds(s);
  return *std::prev(std::upper_bound(b.begin(), b.end(), std::min(i, s.size())));
}
// lower_bound makes the result lie strictly before i, even when i is itself a boundary: with
// bounds {0, 3, 4}, 3 gives 0 and 4 gives 3. Zero returns early because nothing precedes the first
// bound.
size_t prev_char(const std::string& s, size_t i) {
  if (i == 0) return 0;
  const std::vector<size_t> b = grapheme_bounds(s);
  return *std::prev(std::lower_bound(b.begin(), b.end(), std::min(i, s.size())));
}
size_t next_char(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  const std::vector<size_t> b = grapheme_bounds(s);
  // The last bound is the text's size and i is below it, so upper_bound finds an entry.
  return *std::upper_bound(b.begin(), b.end(), i);
}
// Knows the ASCII space and the ideographic space, which is three bytes in UTF-8; compare()
// shortens its range near the end of the text, so i may be within the last two bytes.
bool is_space(const std::string& s, size_t i) { return s[i] == ' ' || s.compare(i, 3, "\u3000") == 0; }
// Where a word before byte i starts: back over spaces, then over the word.
size_t word_start(const std::string& s, size_t i) {
  while (i > 0 && is_space(s, prev_char(s, i))) i = prev_char(s, i);
  while (i > 0 && !is_space(s, prev_char(s, i))) i = prev_char(s, i);
  // From byte 6 of "ab cd " the first loop steps over the space to 5 and the second over "cd" to
  // 3.
  return i;
}
// Where the word after byte i ends: over spaces, then over the word.
size_t word_end(const std::string& s, size_t i) {
  while (i < s.size() && is_space(s, i)) i = next_char(s, i);
  while (i < s.size() && !is_space(s, i)) i = next_char(s, i);
  // From byte 2 of "ab cd " this gives 5: over the space to 3, then over "cd".
  return i;
}
}  // namespace

// Control characters go first, so they don't use up the limit. A limit of 0 or less means none.
// The caret ends after the text with nothing selected.
void TextInput::set_text(const std::string& typed) {
  const std::string s = without_controls(typed);
  // Cut between user-perceived characters: never half a flag or an emoji sequence.
  text_ = character_limit > 0 ? s.substr(0, grapheme_prefix(s, static_cast<size_t>(character_limit))) : s;
  caret_ = anchor_ = text_.size();
  if (Label* l = label.get()) l->text = text_;
}

// Like set_text() but without the character limit, so the text may end up longer than insert()
// would allow.
void TextInput::fill(const std::string& s) {
  text_ = without_controls(s);
  caret_ = anchor_ = text_.size();
  if (Label* l = label.get()) l->text = text_;
}

std::string TextInput::selection() const {
  // The caret may lie on either side of the anchor, so the two are put in order. The range
  // excludes b and is empty when they are equal.
  const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  return text_.substr(a, b - a);
}

// The one step behind typing and erasing: an empty selection makes it a plain insertion, an empty
// string an erasure. In "hello" with caret 1 and anchor 3, "X" gives "hXlo" and caret 2. It
// applies neither the filter nor the limit; insert() does that beforehand.
void TextInput::replace_selection(const std::string& with) {
  const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  text_ = text_.substr(0, a) + with + text_.substr(b);
  caret_ = anchor_ = a + with.size();
  if (Label* l = label.get()) l->text = text_;
}

void TextInput::insert(const std::string& typed) {
  std::string add = without_controls(typed);
  if (character_limit > 0) {
    // Room left once the selection is gone; a text already past the limit takes nothing.
    const size_t kept = char_count(text_) - char_count(selection());
    const size_t limit = static_cast<size_t>(character_limit);
    // Returning here leaves the selection in place too, and it keeps the unsigned subtraction
    // below from wrapping. With a limit of 5 and two characters of "hello" selected, 3 are kept
    // and a pasted "abc" is cut to "ab".
    if (kept >= limit) return;
    add = add.substr(0, grapheme_prefix(add, limit - kept));
  }
  replace_selection(add);
}

void TextInput::erase_last() {
  // With nothing selected, the character before the caret becomes the selection and is then
  // removed. At the start of the text prev_char() returns 0, the selection stays empty and the
  // text doesn't change.
  if (!has_selection()) anchor_ = prev_char(text_, caret_);
  replace_selection("");
}

void TextInput::erase_next() {
  if (!has_selection()) anchor_ = next_char(text_, caret_);
  replace_selection("");
}

void TextInput::erase_word() {
  // Selects back to the start of the word, along with any spaces between it and the caret; an
  // existing selection is erased instead.
  if (!has_selection()) anchor_ = word_start(text_, caret_);
  replace_selection("");
}

// Moves by characters, left when negative. With caret 1 and anchor 3, one step right without
// extending lands on 3, not 2, however large the count. A count of 0 without extending drops the
// selection at the caret.
void TextInput::move(int chars, bool extend) {
  size_t c = caret_;
  if (!extend && has_selection() && chars != 0) {
    // An arrow with a selection lands on its side.
    c = chars < 0 ? std::min(caret_, anchor_) : std::max(caret_, anchor_);
  } else {
    for (; chars < 0; ++chars) c = prev_char(text_, c);
    for (; chars > 0; --chars) c = next_char(text_, c);
  }
  move_to(c, extend);
}

// Starts from the caret even when there is a selection, and treats a dir of 0 as forward.
void TextInput::move_word(int dir, bool extend) {
  move_to(dir < 0 ? word_start(text_, caret_) : word_end(text_, caret_), extend);
}

void TextInput::move_to(size_t byte, bool extend) {
  // Any byte offset will do: one past the end becomes the text's size, and one inside a character
  // goes back to its start. Leaving the anchor alone is what makes the selection grow or shrink.
  caret_ = boundary(text_, byte);
  if (!extend) anchor_ = caret_;
}

void TextInput::select_all() {
  anchor_ = 0;
  // With the caret at the end, a following extended move changes the selection from its right
  // side.
  caret_ = text_.size();
}

// ---- layout ----

namespace ui {

namespace {
// Fractions of the parent's box, with y = 1 at the top. Equal values on an axis pin the element to
// a point there; different ones stretch it between the two, so "stretch_top" spans the width and
// is pinned to the top edge.
struct NamedAnchor {
  const char* name;
  float x0, y0, x1, y1;
};
constexpr NamedAnchor kAnchors[] = {
    {"top_left", 0, 1, 0, 1},        {"top", 0.5f, 1, 0.5f, 1},          {"top_right", 1, 1, 1, 1},
    {"left", 0, 0.5f, 0, 0.5f},      {"center", 0.5f, 0.5f, 0.5f, 0.5f}, {"right", 1, 0.5f, 1, 0.5f},
    {"bottom_left", 0, 0, 0, 0},     {"bottom", 0.5f, 0, 0.5f, 0},       {"bottom_right", 1, 0, 1, 0},
    {"stretch", 0, 0, 1, 1},         {"stretch_top", 0, 1, 1, 1},        {"stretch_bottom", 0, 0, 1, 0},
    {"stretch_x", 0, 0.5f, 1, 0.5f}, {"stretch_left", 0, 0, 0, 1},       {"stretch_right", 1, 0, 1, 1},
    {"stretch_y", 0.5f, 0, 0.5f, 1},
};

bool live_on(const Component* c) { return c && c->live(); }
// Sizes are taken from components by this test, which asks only that they are not doomed; catching
// the pointer asks for live() instead.
template <class T>
const T* present(const Object& o) {
  const T* c = o.get<T>();
  return c && !c->doomed() ? c : nullptr;
}
}  // namespace

// Returns "" and writes out on success; on an error out is untouched. An unknown name falls
// through to the message listing the names in the table.
std::string read_anchor(const Json& j, UiAnchor& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (const NamedAnchor& a : kAnchors)
      if (s == a.name) {
        out = UiAnchor{Vec2(a.x0, a.y0), Vec2(a.x1, a.y1), true};
        return {};
      }
  } else if (j.is_array() && j.size() == 4) {
    float v[4];
    for (int i = 0; i < 4; ++i) {
      if (!j[i].is_number()) return "expected four numbers [x0, y0, x1, y1]";
      v[i] = j[i].get<float>();
      // Written as a negated range test so that NaN, which fails both comparisons, is refused as
      // well.
      if (!(v[i] >= 0 && v[i] <= 1)) return "expected fractions from 0 to 1";
    }
    if (v[0] > v[2] || v[1] > v[3]) return "expected x0 <= x1 and y0 <= y1";
    out = UiAnchor{Vec2(v[0], v[1]), Vec2(v[2], v[3]), true};
    return {};
  }
  std::string names;
  for (const NamedAnchor& a : kAnchors) names += std::string(names.empty() ? "" : ", ") + a.name;
  return "expected one of " + names + ", or [x0, y0, x1, y1] fractions";
}

// The smaller ratio wins, so the reference area fits the window both ways: 800x600 in a 1600x900
// window gives min(2, 1.5) = 1.5. Without a reference width the height alone decides; without a
// reference height kh is 1, which then caps the scale.
float canvas_scale(const Canvas& canvas, int w, int h) {
  const float kh = canvas.reference_height > 0 && h > 0 ? static_cast<float>(h) / canvas.reference_height : 1.0f;
  const float kw = canvas.reference_width > 0 && w > 0 ? static_cast<float>(w) / canvas.reference_width : kh;
  return std::min(kw, kh);
}

float canvas_scale(const World& world, const Canvas& canvas) {
  return canvas_scale(canvas, world.screen_width(), world.screen_height());
}

// The floor keeps the centre on a whole pixel: a width of 1281 gives 640.
Vec2 canvas_origin(int w, int h) { return Vec2(std::floor(w / 2.0f), std::floor(h / 2.0f)); }

Box canvas_box(const World& world, const Canvas& canvas) {
  const int w = world.screen_width(), h = world.screen_height();
  const float k = canvas_scale(canvas, w, h);
  const Vec2 o = canvas_origin(w, h);
  // With an odd screen size the box is not symmetric: 1281 pixels at scale 1 run from -640 to 641.
  return Box{-o / k, (Vec2(static_cast<float>(w), static_cast<float>(h)) - o) / k};
}

// The first component found in this order gives the size, so a Button and a Label on one object
// take the button's. With none of them it returns false and leaves size alone.
bool element_size(const Object& o, Vec2& size) {
  if (auto* b = present<Button>(o))
    size = b->size;
  else if (auto* t = present<TextInput>(o))
    size = t->size;
  else if (auto* p = present<Panel>(o))
    size = p->size;
  else if (auto* i = present<Image>(o))
    size = i->size;
  else if (auto* bar = present<Bar>(o))
    size = bar->dimensions;
  else if (auto* l = present<Label>(o))
    size = l->size;
  else
    return false;
  return true;
}

namespace {
constexpr float kWindowMargin = 12;  // canvas pixels between a window and the screen's edge

Placed place_plain(const Object& o, const Box& parent, Vec2 parent_scale);

// The box that o's window and the active windows inside it take together.
void windows_within(const Object& o, const Placed& at, Box& all) {
  for (const Object* c : o.children()) {
    if (!c->active_self()) continue;
    // Placed without fitting: place() would shrink the inner window on its own, and the group
    // could not be measured at its natural size.
    const Placed p = place_plain(*c, at.box, at.scale);
    if (const Panel* w = present<Panel>(*c); w && w->modal) {
      all.lo = glm::min(all.lo, glm::min(p.box.lo, p.box.hi));
      all.hi = glm::max(all.hi, glm::max(p.box.lo, p.box.hi));
    }
    windows_within(*c, p, all);
  }
}

// A modal window into its canvas's window area (see Layout in the header). A window
// opened inside it (the shop inside the menu) counts too, so the two shrink together
// and the inner one still covers the outer.
void fit_window(const Object& o, Placed& out) {
  const Object* canvas = nullptr;
  for (const Object* a = o.parent(); a; a = a->parent())
    if (live_on(a->get<Canvas>())) canvas = a;
  // The loop runs to the root without stopping, so this is the outermost live canvas, the one
  // whose pixels out.box is in.
  if (!canvas) return;
  const Canvas& c = *canvas->get<Canvas>();
  Box area = canvas_box(o.world(), c);
  area.lo += Vec2(kWindowMargin, kWindowMargin + std::max(0.0f, c.window_bottom));
  area.hi -= Vec2(kWindowMargin, kWindowMargin + std::max(0.0f, c.window_top));
  Box all = out.box;
  windows_within(o, out, all);
  const Vec2 room = area.size(), size = all.size();
  // Guards the divisions below; when the margins leave no room, the window keeps its plain
  // placement.
  if (room.x <= 0 || room.y <= 0 || size.x <= 0 || size.y <= 0) return;
  // The 1 keeps a small window from being enlarged. A group 400 wide in a room of 300 gives 0.75.
  const float k = std::min({1.0f, room.x / size.x, room.y / size.y});
  // Shrunk about the window's centre, then moved in as little as it takes.
  const Vec2 centre = out.box.centre();
  // Scaling the group about the outer window's centre, not the group's own, matches how the inner
  // windows will follow once that window shrinks.
  all = Box{centre + (all.lo - centre) * k, centre + (all.hi - centre) * k};
  Vec2 shift(0, 0);
  for (int i = 0; i < 2; ++i) {
    // After scaling the group is no larger than the area, so it can stick out on one side of an
    // axis at most. An area ending at 388 and a group from 300 to 400 give a shift of -12.
    if (all.lo[i] < area.lo[i])
      shift[i] = area.lo[i] - all.lo[i];
    else if (all.hi[i] > area.hi[i])
      shift[i] = area.hi[i] - all.hi[i];
  }
  const Vec2 half = out.box.size() * 0.5f * k;
  out.box = Box{centre + shift - half, centre + shift + half};
  // Children take their sizes and offsets from this scale, so it must shrink along with the box or
  // they would spill out of it.
  out.scale *= k;
}
}  // namespace

// The placement to use for layout and hit testing alike; parents must be placed first, since their
// box and scale come in as arguments.
Placed place(const Object& o, const Box& parent, Vec2 parent_scale) {
  Placed out = place_plain(o, parent, parent_scale);
  if (const Panel* p = present<Panel>(o); p && p->modal) fit_window(o, out);
  return out;
}

namespace {
Placed place_plain(const Object& o, const Box& parent, Vec2 parent_scale) {
  const Vec3 lp = o.local_position(), ls = o.local_scale();
  const Vec2 offset = parent_scale * Vec2(lp.x, lp.y);
  Placed out;
  out.scale = parent_scale * Vec2(ls.x, ls.y);
  Vec2 size;
  const bool sized = element_size(o, size);
  const UiAnchor& a = o.anchor();
  if (!sized && !a.set) {
    // An object with neither a size nor an anchor acts as a plain group: its children see the
    // parent's box, moved by the offset.
    out.box = Box{parent.lo + offset, parent.hi + offset};
    return out;
  }
  // A negative scale mirrors the element, but its box still needs a positive extent. An anchored
  // object without a size gets a box of no extent on its pinned axes.
  const Vec2 extent = sized ? glm::abs(size * out.scale) : Vec2(0, 0);
  const Vec2 span = parent.size();
  for (int i = 0; i < 2; ++i) {
    if (a.min[i] == a.max[i]) {
      const float at = parent.lo[i] + a.min[i] * span[i] + offset[i];
      // In a parent from -100 to 100, an element 50 wide pinned at 1 with offset -10 has its point
      // at 90 and its box from 40 to 90, so its right edge sits 10 inside the parent's.
      out.box.lo[i] = at - a.min[i] * extent[i];  // the element's own point of the same fraction
      out.box.hi[i] = out.box.lo[i] + extent[i];
    } else {
      // Stretched axes ignore the element's own size, and the offset moves both edges alike:
      // -100..100 with offset 5 becomes -95..105.
      out.box.lo[i] = parent.lo[i] + a.min[i] * span[i] + offset[i];
      out.box.hi[i] = parent.lo[i] + a.max[i] * span[i] + offset[i];
    }
  }
  return out;
}
}  // namespace

// For a component whose own size may differ from the one that set the box, such as a label on a
// button. A pinned axis keeps the sign of the scale, unlike the box; a stretched axis takes the
// box's extent.
Vec2 component_size(const Object& o, const Placed& p, Vec2 own_size) {
  Vec2 s = own_size * p.scale;
  const UiAnchor& a = o.anchor();
  for (int i = 0; i < 2; ++i)
    if (a.min[i] != a.max[i]) s[i] = p.box.size()[i];
  return s;
}

bool canvas_rect(const Object& o, Box& out) {
  // The chain from the outermost live canvas down to the object.
  std::vector<const Object*> chain;
  const Object* canvas = nullptr;
  for (const Object* a = &o; a; a = a->parent()) {
    chain.push_back(a);
    if (live_on(a->get<Canvas>())) canvas = a;
  }
  if (!canvas) return false;
  while (chain.back() != canvas) chain.pop_back();
  const Canvas& c = *canvas->get<Canvas>();
  const Vec3 cs = canvas->local_scale();
  Placed p{canvas_box(o.world(), c), Vec2(cs.x, cs.y)};
  // Starts one below the canvas, which already has its box, and ends at the object itself. For the
  // canvas object the loop doesn't run and the result is the whole canvas box.
  for (size_t i = chain.size() - 1; i-- > 0;) p = place(*chain[i], p.box, p.scale);
  out = p.box;
  return true;
}

bool screen_rect(const Object& o, Box& out) {
  const Object* canvas = nullptr;
  for (const Object* a = &o; a; a = a->parent())
    if (live_on(a->get<Canvas>())) canvas = a;
  Box b;
  if (!canvas || !canvas_rect(o, b)) return false;
  const World& w = o.world();
  const float k = canvas_scale(w, *canvas->get<Canvas>());
  const Vec2 origin = canvas_origin(w.screen_width(), w.screen_height());
  // The inverse of screen_to_canvas(): on a 1280x720 screen at scale 2, canvas point (10, 10)
  // becomes (660, 380).
  out = Box{origin + b.lo * k, origin + b.hi * k};
  return true;
}

}  // namespace ui

// ---- hit testing ----

namespace ui {

namespace {

struct Walk {
  Vec2 point;  // in the canvas's pixels
  Object* top = nullptr;
  const Object* veil = nullptr;  // the front modal window: what comes before it is under its veil
};

// Whether the object catches the pointer at all: a Button, TextInput, Panel or Image
// (and those come first in element_size, so its box is theirs).
bool catches_pointer(const Object& o) {
  return live_on(o.get<Button>()) || live_on(o.get<TextInput>()) || live_on(o.get<Panel>()) || live_on(o.get<Image>());
}

// Tree order is draw order, so the last element that covers the point is on top.
void walk(Object& o, const Placed& parent, Walk& w, bool is_canvas) {
  if (!o.active()) return;
  // Forgets hits on elements drawn before the modal window; the window, its children and whatever
  // is drawn after it can still be hit.
  if (&o == w.veil) w.top = nullptr;
  Placed here = parent;
  if (!is_canvas) {
    here = place(o, parent.box, parent.scale);
    const Box& b = here.box;
    if (catches_pointer(o) && w.point.x >= std::min(b.lo.x, b.hi.x) && w.point.x <= std::max(b.lo.x, b.hi.x) &&
        w.point.y >= std::min(b.lo.y, b.hi.y) && w.point.y <= std::max(b.lo.y, b.hi.y))
      w.top = &o;
  }
  // Children are tried even when the point misses the parent, since a child's box may reach
  // outside it.
  for (Object* c : o.children()) walk(*c, here, w, false);
}

// The outermost live canvas object above o.
const Object* canvas_of(const Object& o) {
  const Object* canvas = nullptr;
  for (const Object* a = &o; a; a = a->parent())
    if (live_on(a->get<Canvas>())) canvas = a;
  return canvas;
}

// Starts at the parent, so a canvas doesn't count as being under itself.
bool under_canvas(const Object& o) {
  for (const Object* a = o.parent(); a; a = a->parent())
    if (live_on(a->get<Canvas>())) return true;
  return false;
}

}  // namespace

Vec2 screen_to_canvas(const World& world, const Canvas& canvas, Vec2 screen_px) {
  return (screen_px - canvas_origin(world.screen_width(), world.screen_height())) / canvas_scale(world, canvas);
}

std::vector<Canvas*> canvases(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : world.find_components<Canvas>())
    if (c->live() && !under_canvas(c->object())) out.push_back(c);
  // A stable sort keeps canvases of equal order in the sequence find_components() gave. Nested
  // canvases were left out above because walk() reaches them through the outer one.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->order < b->order; });
  return out;
}

Object* element_at(World& world, Vec2 screen_px) {
  Object* top = nullptr;
  const Object* veil = front_modal(world);
  for (Canvas* c : canvases(world)) {
    // Canvases can differ in scale, so the point is converted for each one.
    Walk w{screen_to_canvas(world, *c, screen_px)};
    w.veil = veil;
    if (veil && canvas_of(*veil) == &c->object()) top = nullptr;  // earlier canvases are under the veil too
    const Vec3 cs = c->object().local_scale();
    walk(c->object(), Placed{canvas_box(world, *c), Vec2(cs.x, cs.y)}, w, true);
    // A miss on this canvas keeps the hit from an earlier one, unless the veil has just cleared
    // it.
    if (w.top) top = w.top;
  }
  return top;
}

// Climbs from the top element, so a press on an image inside a button finds the button. A disabled
// button ends the search with null instead of passing the press to a button further out, and a
// live canvas ends it as well.
Button* hit_test(World& world, Vec2 screen_px) {
  for (Object* o = element_at(world, screen_px); o; o = o->parent()) {
    if (live_on(o->get<Canvas>())) break;
    if (Button* b = o->get<Button>(); live_on(b)) return b->interactable ? b : nullptr;
  }
  return nullptr;
}

namespace {
// Below this the renderer draws nothing: the element is a hit area only.
constexpr float kClear = 0.004f;

bool drawn_box(const Object& o) {
  const UiAnchor& a = o.anchor();
  // Stretched on both axes, so it doesn't count as drawn and the pointer can pass through to the
  // world.
  if (a.set && a.min.x != a.max.x && a.min.y != a.max.y) return false;  // a backdrop or catcher
  if (auto* b = present<Button>(o)) return b->color.a >= kClear;
  if (auto* t = present<TextInput>(o)) return t->color.a >= kClear;
  if (auto* p = present<Panel>(o)) return p->color.a >= kClear;
  if (auto* i = present<Image>(o)) return i->color.a >= kClear;
  return false;
}
}  // namespace

Object* front_modal(World& world) {
  Object* front = nullptr;
  int front_order = 0;
  for (Panel* p : world.find_components<Panel>()) {
    if (!p->modal || !p->live() || !p->object().active()) continue;
    const Object* canvas = canvas_of(p->object());
    if (!canvas) continue;
    // Creation order within a draw order; windows of one canvas open in tree order.
    const int order = canvas->get<Canvas>()->order;
    // Ties go to the later window: draw orders 1, 5, 5, 2 give the second 5.
    if (front && order < front_order) continue;
    front = &p->object();
    front_order = order;
  }
  return front;
}

bool takes_pointer(World& world, Vec2 screen_px) {
  // An open modal window claims the whole screen, including the area outside its box.
  if (front_modal(world)) return true;
  Object* top = element_at(world, screen_px);
  return top && drawn_box(*top);
}

// Returns true when the UI takes the touch. A repeated begin for a taken id changes nothing, even
// if the UI under the point has gone since.
bool PointerCapture::begin(World& world, int id, Vec2 at) {
  if (taken(id)) return true;
  if (takes_pointer(world, at)) {
    taken_.push_back(id);
    return true;
  }
  world.input().touch_begin(id, at);
  return false;
}

void PointerCapture::move(World& world, int id, Vec2 at) {
  // Ownership comes from begin(), not from the present position: a touch that began in the world
  // still reaches it while passing over a button.
  if (!taken(id)) world.input().touch_move(id, at);
}

void PointerCapture::end(World& world, int id, Vec2 at, bool canceled) {
  if (taken(id)) {
    // Forgetting the id lets a later touch with the same number be judged afresh; the world's
    // input isn't told, as it saw no beginning.
    std::erase(taken_, id);
    return;
  }
  world.input().touch_end(id, at, canceled);
}

bool PointerCapture::taken(int id) const { return std::find(taken_.begin(), taken_.end(), id) != taken_.end(); }

}  // namespace ui
}  // namespace q
