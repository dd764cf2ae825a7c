#include "platform/ui/ui.h"

#include <cmath>
#include <iterator>

#include "platform/core/world.h"

namespace q {

// ---- field declarations ----

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("reference_height", &Canvas::reference_height); }

void Panel::describe(TypeBuilder<Panel>& t) {
  t.field("size", &Panel::size).field("color", &Panel::color).field("corner_radius", &Panel::corner_radius);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("size", &Image::size).field("color", &Image::color).field("sprite", &Image::sprite);
}

void Label::describe(TypeBuilder<Label>& t) {
  t.field("text", &Label::text)
      .field("font_size", &Label::font_size)
      .field("color", &Label::color)
      .field("size", &Label::size)
      .field("align", &Label::align);
  t.method("set_text", &Label::set_text);
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("size", &Button::size).field("color", &Button::color).field("interactable", &Button::interactable);
  t.method("click", &Button::click);
}

void Bar::describe(TypeBuilder<Bar>& t) {
  t.field("size", &Bar::dimensions)
      .field("value", &Bar::value_)
      .field("color", &Bar::color)
      .field("background", &Bar::background);
}

void TextInput::describe(TypeBuilder<TextInput>& t) {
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
constexpr const char* kAlignNames[] = {"top_left", "top",         "top_right", "left",        "center",
                                       "right",    "bottom_left", "bottom",    "bottom_right"};
constexpr int kAlignCount = static_cast<int>(std::size(kAlignNames));
}  // namespace

Json Codec<Align>::get(const Align& a) { return kAlignNames[static_cast<int>(a)]; }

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
// Byte length of the first `chars` UTF-8 characters of s (all of it when shorter).
size_t utf8_prefix(const std::string& s, size_t chars) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool starts_char = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    if (starts_char && seen++ == chars) return i;
  }
  return s.size();
}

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

void TextInput::set_text(const std::string& typed) {
  const std::string s = without_controls(typed);
  text_ = character_limit > 0 ? s.substr(0, utf8_prefix(s, static_cast<size_t>(character_limit))) : s;
  if (Label* l = label.get()) l->text = text_;
}

void TextInput::fill(const std::string& s) {
  text_ = without_controls(s);
  if (Label* l = label.get()) l->text = text_;
}

void TextInput::insert(const std::string& typed) {
  if (character_limit > 0 && utf8_prefix(text_, static_cast<size_t>(character_limit)) < text_.size()) return;
  set_text(text_ + typed);
}

void TextInput::erase_last() {
  if (text_.empty()) return;
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  fill(text_.substr(0, i));
}

// ---- hit testing ----

namespace ui {

namespace {

struct Walk {
  Vec2 point;          // in the canvas's pixels
  Object* top = nullptr;
};

bool live_on(const Component* c) { return c && c->live(); }

// The box an object covers, if it catches the pointer at all.
bool pointer_box(const Object& o, Vec2& size) {
  if (auto* b = o.get<Button>(); live_on(b))
    size = b->size;
  else if (auto* t = o.get<TextInput>(); live_on(t))
    size = t->size;
  else if (auto* p = o.get<Panel>(); live_on(p))
    size = p->size;
  else if (auto* i = o.get<Image>(); live_on(i))
    size = i->size;
  else
    return false;
  return true;
}

// Tree order is draw order, so the last element that covers the point is on top.
void walk(Object& o, Vec2 origin, Vec2 scale, Walk& w, bool is_canvas) {
  if (!o.active()) return;
  Vec2 here = origin, s = scale;
  if (!is_canvas) {
    const Vec3 lp = o.local_position(), ls = o.local_scale();
    here = origin + scale * Vec2(lp.x, lp.y);
    s = scale * Vec2(ls.x, ls.y);
    Vec2 size;
    if (pointer_box(o, size)) {
      const Vec2 half = glm::abs(size * s) * 0.5f;
      const Vec2 d = glm::abs(w.point - here);
      if (d.x <= half.x && d.y <= half.y) w.top = &o;
    }
  }
  for (Object* c : o.children()) walk(*c, here, s, w, false);
}

bool under_canvas(const Object& o) {
  for (const Object* a = o.parent(); a; a = a->parent())
    if (live_on(a->get<Canvas>())) return true;
  return false;
}

}  // namespace

Vec2 screen_to_canvas(const World& world, const Canvas& canvas, Vec2 screen_px) {
  const float w = static_cast<float>(world.screen_width()), h = static_cast<float>(world.screen_height());
  const float scale = canvas.reference_height > 0 && h > 0 ? h / canvas.reference_height : 1.0f;
  return Vec2(screen_px.x - std::floor(w / 2), screen_px.y - std::floor(h / 2)) / scale;
}

Object* element_at(World& world, Vec2 screen_px) {
  Object* top = nullptr;
  for (Canvas* c : world.find_components<Canvas>()) {
    if (!c->live() || under_canvas(c->object())) continue;  // nested canvases are drawn with their outer one
    Walk w{screen_to_canvas(world, *c, screen_px)};
    walk(c->object(), Vec2(0, 0), Vec2(1, 1), w, true);
    if (w.top) top = w.top;
  }
  return top;
}

Button* hit_test(World& world, Vec2 screen_px) {
  for (Object* o = element_at(world, screen_px); o; o = o->parent()) {
    if (live_on(o->get<Canvas>())) break;
    if (Button* b = o->get<Button>(); live_on(b)) return b->interactable ? b : nullptr;
  }
  return nullptr;
}

}  // namespace ui
}  // namespace q
