/*
 * Passes presses and releases on the drag area to the aquarium manager as its start-camera flag,
 * and lets one press during the tutorial advance it and bring up the next prompt.
 */
#include "cameras/camera_dor.h"

#include "state/score.h"

namespace q {

void camera_dor::on_start() { score = ref_to(q::score::of(world())); }

void camera_dor::on_press(bool isDown) {
  q::score* s = score.get();
  AquariumControl* h = haichi.get();
  if (!s || !h) return;
  if (isDown && to_int(s->state().tutorial) > 2) {
    h->set_start_cam(false);
    // Reaching the next step makes this test fail afterwards, so later presses do not ask for the
    // prompt again.
    if (s->tutorial_at(TutorialStep::gauge_shown)) {
      s->reach_tutorial_step(TutorialStep::camera_dragged);
      h->prompt_after_drag();
    }
    return;
  }
  // Reached on release, and also by a press while the tutorial is at step 2 or earlier.
  h->set_start_cam(true);
}

void camera_dor::describe(TypeBuilder<camera_dor>& t) { t.field("haichi", &camera_dor::haichi); }

}  // namespace q
