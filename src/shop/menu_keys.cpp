#include "shop/menu_keys.h"

#include <algorithm>
#include <string_view>

#include "platform/anim/animator.h"
#include "shop/push_ui.h"

namespace q::menu_keys {

namespace {

// The buttons that close or step back out of the window that holds them.
constexpr std::string_view kCloseNames[] = {"retun",        "retun2",   "retun3",   "retun_store", "retun_kou",
                                            "bg_retun",     "k_retun1", "k_retun2", "k_modo",      "ipai",
                                            "amount",       "tezema",   "hukatu",   "ok_poi",      "kura_n",
                                            "sai_no",       "kou_ok",   "ok_play",  "cap_modori",  "no_o",
                                            "no_coin",      "soubi_no", "ok_name2", "name_no",     "set_retun",
                                            "journal_close"};

bool closes(const Object& o) {
  return std::find(std::begin(kCloseNames), std::end(kCloseNames), o.name()) != std::end(kCloseNames);
}

bool full_screen(const World& w, const Button& b) {
  return b.size.x >= static_cast<float>(w.screen_width()) * 0.9f &&
         b.size.y >= static_cast<float>(w.screen_height()) * 0.9f;
}

bool usable(const Button* b) { return b && b->live() && b->interactable; }

template <class F>
void each_in_draw_order(Object& o, F&& f) {
  if (!o.active()) return;
  f(o);
  for (Object* c : o.children()) each_in_draw_order(*c, f);
}

template <class F>
void each_under_canvases(World& w, F&& f) {
  for (Canvas* c : ui::canvases(w)) each_in_draw_order(c->object(), f);
}

// A button of the window that the pointer would reach at its centre: not covered by
// another page or panel of the same window drawn above it (the shop over the menu's
// first page). What lies above the window itself is the window order's business.
bool reachable(World& w, Object& window, Button& b) {
  ui::Box box;
  if (!ui::screen_rect(b.object(), box)) return false;
  for (Object* o = ui::element_at(w, box.centre()); o; o = o->parent()) {
    if (o == &b.object()) return true;
    if (o == &window) return false;
  }
  return true;
}

std::vector<Button*> buttons_in(World& w, Object* root) {
  std::vector<Button*> out;
  auto take = [&](Object& o) {
    Button* b = o.get<Button>();
    if (usable(b) && !full_screen(w, *b) && (!root || reachable(w, *root, *b))) out.push_back(b);
  };
  if (root)
    each_in_draw_order(*root, take);
  else
    each_under_canvases(w, take);
  return out;
}

// With no window open, the buttons that belong to no window.
std::vector<Button*> loose_buttons(World& w) {
  std::vector<Button*> all = buttons_in(w, nullptr);
  std::erase_if(all, [](Button* b) {
    for (Object* p = b->object().parent(); p; p = p->parent())
      if (p->get<Panel>() && p->get<Animator>()) return true;
    return false;
  });
  return all;
}

}  // namespace

// A window playing "close" is on its way out and no longer counts.
Object* front_window(World& world) {
  Object* front = nullptr;
  each_under_canvases(world, [&](Object& o) {
    Animator* a = o.get<Animator>();
    if (a && o.get<Panel>() && a->current_state() != "close") front = &o;
  });
  return front;
}

bool escape(World& world) {
  if (Object* w = front_window(world)) {
    // The last close button drawn is the one of the page on top.
    Button* close = nullptr;
    for (Button* b : buttons_in(world, w))
      if (closes(b->object())) close = b;
    if (!close) return false;
    close->click();
    return true;
  }
  // Viewing mode, then the menu button.
  for (Button* b : loose_buttons(world))
    if (b->object().name() == "cap_modori") {
      b->click();
      return true;
    }
  for (Button* b : loose_buttons(world))
    if (b->object().name() == "config") {
      b->click();
      return true;
    }
  return false;
}

std::vector<Button*> focus_order(World& world) {
  Object* w = front_window(world);
  return w ? buttons_in(world, w) : loose_buttons(world);
}

Button* next_focus(World& world, const Button* current, bool backwards) {
  std::vector<Button*> order = focus_order(world);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), current);
  if (it == order.end()) return backwards ? order.back() : order.front();
  const size_t i = static_cast<size_t>(it - order.begin());
  const size_t n = order.size();
  return order[backwards ? (i + n - 1) % n : (i + 1) % n];
}

}  // namespace q::menu_keys
