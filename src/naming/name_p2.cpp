/*
 * Closes the naming window on a confirming click: the close animation starts at once, and oya_f
 * hides the window after a delay, so the animation can be seen.
 */
#include "naming/name_p2.h"

#include "platform/anim/animator.h"
#include "state/score.h"

namespace q {

void name_p2::on_start() { record(); }

// A click can come in the frame the button appeared, before its first frame.
score* name_p2::record() {
  if (!score_) score_ = ref_to(score::of(world()));
  return score_.get();
}

void name_p2::on_click() {
  score* s = record();
  if (!s || object().name() != "ok_name2" || s->state().n_f != NamingWindow::confirmable) return;
  if (Object* w = oya.get())
    if (Animator* a = w->get<Animator>()) a->play("close");
  open_s();
  invoke("oya_f", 1.0f);
  // Leaving confirmable makes a second click during the delay stop at the check above.
  s->set_naming_state(NamingWindow::open);
}

void name_p2::oya_f() {
  if (Object* w = oya.get()) w->set_active(false);
}

void name_p2::open_s() {
  // With no template set or nothing spawned, se_i becomes an empty reference.
  Object* o = open_se ? world().spawn(open_se) : nullptr;
  se_i = o ? o->ref() : Ref<Object>();
}

void name_p2::describe(TypeBuilder<name_p2>& t) {
  t.field("oya", &name_p2::oya).field("open_se", &name_p2::open_se).field("se_i", &name_p2::se_i);
  t.method("oya_f", &name_p2::oya_f).method("open_s", &name_p2::open_s);
}

}  // namespace q
