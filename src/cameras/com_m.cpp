/*
 * Asks the aquarium manager to change view on a click, unless the record holds a lock or the
 * tutorial is not far enough along. A successful change at the water_tapped step also advances the
 * tutorial and schedules the manager's next prompt.
 */
#include "cameras/com_m.h"

#include "state/score.h"

namespace q {

void com_m::on_click() {
  score = ref_to(q::score::of(world()));
  q::score* s = score.get();
  AquariumControl* h = haichi.get();
  if (!s || !h) return;
  const bool locked = s->state().b_rock || s->state().b_rock2 || !s->tutorial_reached(TutorialStep::water_tapped);
  // The locks are tested first, so a locked click does not reach toggle_view; a refused toggle
  // leaves the tutorial step alone.
  if (locked || !h->toggle_view()) return;
  if (s->tutorial_at(TutorialStep::water_tapped)) {
    s->reach_tutorial_step(TutorialStep::view_switched);
    invoke("n_tuto6", 2.0f);
  }
}

void com_m::n_tuto6() {
  // Tested again because two seconds have passed since the click, and the manager may be gone by
  // now.
  if (haichi) haichi->prompt_after_view_switch();
}

void com_m::describe(TypeBuilder<com_m>& t) {
  t.field("haichi", &com_m::haichi);
  t.method("n_tuto6", &com_m::n_tuto6).method("chikai", &com_m::chikai).method("tooi", &com_m::tooi);
}

}  // namespace q
