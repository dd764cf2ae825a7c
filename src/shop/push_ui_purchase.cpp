// The purchase sequences of the item panels: a jellyfish ("kura1_yn".."kura8_yn")
// or a background (the confirm button of the background panel). They only buy; a
// jellyfish is put into use in the shop window.
#include "platform/anim/animator.h"
#include "shop/kounyu.h"
#include "shop/push_ui.h"
#include "state/score.h"

namespace q {

namespace {

Task set_active_after(Ref<Object> o, float t, bool on) {
  co_await seconds(t);
  if (o) o->set_active(on);
}

// The panel being left plays "close" and goes after 0.4 s; the next shows at 0.3 s.
void swap_panels(push_ui& self, const Ref<Object>& from, const Ref<Object>& to) {
  if (from)
    if (Animator* a = from->get<Animator>()) a->play("close");
  self.start_sequence(set_active_after(from, 0.4f, false));
  self.start_sequence(set_active_after(to, 0.3f, true));
}

Task kurage_sequence(push_ui& self, int price, int syurui) {
  if (score* s = kounyu::record(self.world())) {
    const kounyu::Result r = kounyu::buy(self.world(), *s, kounyu::Kind::jellyfish, syurui, price);
    if (r == kounyu::Result::too_few_points) {
      self.close_s();
      swap_panels(self, self.k_o_pane, self.kura_tarinai);
    } else if (r == kounyu::Result::bought) {
      if (self.sumi)
        for (const auto& c : self.sumi->components())
          if (!c->doomed()) c->call("n_meirei");
      self.open_s();
      swap_panels(self, self.k_o_pane, self.kura_kounyu);
    }
  }
  co_await next_frame();
}

Task bg_sequence(push_ui& self, int price, int syurui) {
  if (score* s = kounyu::record(self.world())) {
    const kounyu::Result r = kounyu::buy(self.world(), *s, kounyu::Kind::background, syurui, price);
    if (r == kounyu::Result::too_few_points) {
      swap_panels(self, self.k_o_pane, self.kura_tarinai);
    } else if (r == kounyu::Result::bought) {
      self.open_s();
      if (self.k_o_pane2)
        if (push_ui* b = self.k_o_pane2->get<push_ui>()) b->call("bg_kakunin");
      swap_panels(self, self.k_o_pane, self.kura_kounyu);
    }
  }
  co_await next_frame();
}

}  // namespace

void push_ui::kurage_kounyu2(int price, int syurui) {
  start_sequence("kurage_kounyu2", kurage_sequence(*this, price, syurui));
}

void push_ui::bg_kounyu(int price, int syurui) { start_sequence("bg_kounyu", bg_sequence(*this, price, syurui)); }

void push_ui::describe_purchase(TypeBuilder<push_ui>& t) {
  t.field("k_o_pane", &push_ui::k_o_pane)
      .field("k_o_pane2", &push_ui::k_o_pane2)
      .field("kura_tarinai", &push_ui::kura_tarinai)
      .field("kura_kounyu", &push_ui::kura_kounyu)
      .field("sumi", &push_ui::sumi);
}

}  // namespace q
