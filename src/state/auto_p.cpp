#include "state/auto_p.h"

#include "platform/ui/format.h"
#include "state/score.h"

namespace q {

void auto_p::tai_hyouji() {
  q::score* s = q::score::of(world());
  if (!s) return;
  s->state().saisyo = 1;
  tai = s->state().taicyou_p - s->state().old_taicyou;
  // The rate of the current level, in single precision and this grouping.
  if (s->state().j_lv == 0) {
    const float rate = s->state().taicyou_h_m1 / s->state().taicyou_max;
    tai2 = tai * rate;
  } else if (s->state().taicyou < s->state().taicyou_max2) {
    const float rate = s->state().taicyou_lv2 / s->state().taicyou_max;
    tai2 = tai * rate;
  } else if (s->state().taicyou > s->state().taicyou_max2 && s->state().taicyou_h < s->state().taicyou_h_max2) {
    const float rate = s->state().taicyou_lv2 / s->state().taicyou_max;
    const float slow = rate * s->state().o_bairitu;
    tai2 = tai * slow;
  }
  // Growth since the last visit is never negative, even when the clock went back.
  if (!(tai2 > 0.0f)) tai2 = 0.0f;
  if (label2) label2->set_text(format_fixed(tai2, 5));
  s->set_menu_lock(true);
  s->set_panel_lock(true);
  if (au_p) au_p->set_active(true);
}

void auto_p::describe(TypeBuilder<auto_p>& t) {
  t.field("au_p", &auto_p::au_p)
      .field("tai", &auto_p::tai)
      .field("tai2", &auto_p::tai2)
      .field("label2", &auto_p::label2)
      .field("tai_all", &auto_p::tai_all);
  t.method("tai_hyouji", &auto_p::tai_hyouji);
}

}  // namespace q
