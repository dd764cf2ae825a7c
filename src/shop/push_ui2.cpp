/*
 * Takes the record from a link cached at start or on first need, and a click that passes the
 * checks locks the menu, spawns the sound and swaps com for kura_name.
 */
#include "shop/push_ui2.h"

#include "state/score.h"

namespace q {

void push_ui2::on_start() { record(); }

q::score* push_ui2::record() {
  if (!score_) score_ = ref_to(q::score::of(world()));
  return score_.get();
}

void push_ui2::on_click() {
  q::score* s = record();
  if (!s || s->state().b_rock2 || !s->tutorial_at(TutorialStep::finished)) return;
  // Comes after the checks, so a refused click leaves the menu unlocked.
  s->set_menu_lock(true);
  if (open_se)
    if (Object* o = world().spawn(open_se)) se_i = o->ref();
  if (kura_name) kura_name->set_active(true);
  if (com) com->set_active(false);
}

void push_ui2::describe(TypeBuilder<push_ui2>& t) {
  t.field("kura_name", &push_ui2::kura_name)
      .field("com", &push_ui2::com)
      .field("open_se", &push_ui2::open_se)
      .field("se_i", &push_ui2::se_i);
}

}  // namespace q
