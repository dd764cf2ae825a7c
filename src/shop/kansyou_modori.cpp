/*
 * Turns a click, or a short and nearly still tap, into one action that swaps two objects' active
 * state. A tap spans updates: the press stores its time and place, and the release is judged
 * against them.
 */
#include "shop/kansyou_modori.h"

#include "platform/ui/ui.h"

namespace q {

namespace {

constexpr float kTapSeconds = 0.4f;  // longer is a look around, not a tap
constexpr float kTapSlop = 16.0f;    // pixels a tap may wander

Object* named(World& w, const char* name) {
  for (Object* o : w.objects())
    if (o->name() == name && !o->doomed()) return o;
  return nullptr;
}

}  // namespace

// Forgets a press left from before deactivation, so a later release cannot complete it as a tap.
void kansyou_modori::on_activate() { pressed_ = false; }

void kansyou_modori::on_update() {
  if (!taps) return;
  Input& in = world().input();
  if (in.pointer_down()) {
    pressed_ = true;
    press_time_ = world().time();
    press_at_ = in.pointer_position();
  }
  if (!in.pointer_up() || !pressed_) return;
  pressed_ = false;
  const Vec2 d = in.pointer_position() - press_at_;
  // Distances are compared squared: a drift of (10, 12) gives 244, within 256, but (12, 12) gives
  // 288 and is no tap.
  if (world().time() - press_time_ > kTapSeconds || d.x * d.x + d.y * d.y > kTapSlop * kTapSlop) return;
  // Over a control the control decides; the full-screen drag area counts as water.
  Button* b = ui::hit_test(world(), in.pointer_position());
  if (b && b->size.x < static_cast<float>(world().screen_width()) * 0.9f) return;
  modoru();
}

void kansyou_modori::on_click() { modoru(); }

void kansyou_modori::modoru() {
  // A reference already set wins; a name lookup runs only while it is empty, and its result is
  // kept.
  if (!ui_top)
    if (Object* o = named(world(), "ui_top")) ui_top = o->ref();
  if (!cap)
    if (Object* o = named(world(), "cap")) cap = o->ref();
  if (open_se) world().spawn(open_se);
  if (ui_top) ui_top->set_active(true);
  if (cap) cap->set_active(false);
}

void kansyou_modori::describe(TypeBuilder<kansyou_modori>& t) {
  t.field("ui_top", &kansyou_modori::ui_top)
      .field("cap", &kansyou_modori::cap)
      .field("open_se", &kansyou_modori::open_se)
      .field("taps", &kansyou_modori::taps)
      .method("modoru", &kansyou_modori::modoru);
}

}  // namespace q
