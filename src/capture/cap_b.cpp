#include "capture/cap_b.h"

#include "capture/CaptureAndShareImage.h"
#include "state/aquarium_control.h"
#include "state/score.h"

namespace q {

score* cap_b::record() {
  if (!score_) score_ = ref_to(score::of(world()));
  return score_.get();
}

void cap_b::on_create() { world().provide(*this); }

void cap_b::on_destroy() { world().withdraw(*this); }

void cap_b::on_start() { record(); }

void cap_b::on_click() {
  score* s = record();
  if (!s || s->state().cap) return;
  s->set_photo_lock(true);
  yobi();
}

void cap_b::yobi() {
  // The manager hides this button (so it is not in the picture) and frees `cap` in 2 s.
  if (AquariumControl* h = haichi.get()) h->call("cap_f");
  if (class CaptureAndShareImage* c = CaptureAndShareImage.get()) c->Shoot();
}

void cap_b::describe(TypeBuilder<cap_b>& t) {
  t.field("CaptureAndShareImage", &cap_b::CaptureAndShareImage).field("haichi", &cap_b::haichi);
  t.method("yobi", &cap_b::yobi);
}

}  // namespace q
