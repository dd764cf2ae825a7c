/*
 * Sets the shark's scale and its visible jellyfish once at the start, then waits for bites. Food
 * that is touched reaches the body through jinbei2::of and calls eat_f, which raises the
 * animator's "eat" flag until eat_f2 lowers it. Without a game state the object keeps the scale it
 * already had.
 */
#include "feeding/jinbei.h"

#include "platform/core/log.h"
#include "state/score.h"

namespace q {

void jinbei::on_start() {
  score = ref_to(q::score::of(world()));
  if (score) {
    // Before the growth clock has run once the feeding size is still unset; the
    // smallest size keeps the shark visible and able to eat.
    float k = score->state().taicyou_esa > 0 ? score->state().taicyou_esa : score->state().taicyou_esa_s;
    // Written as a negated test so that NaN falls back to 0.05 as well as zero and negative sizes.
    if (!(k > 0)) k = 0.05f;
    object().set_local_scale(Vec3(k, k, k));
  }
  obj_seisa();
  anim = ref_to(object().get<Animator>());
}

void jinbei::obj_seisa() {
  show_kurage_in_use(score.get(), {&po1, &po2, &po3, &po4, &po5, &po6, &po7, &po8, &po9, &po10, &po11, &po12});
}

void jinbei::eat_f() {
  if (anim) anim->set_bool("eat", true);
  log_line("jinbei", "eat");
  invoke("eat_f2", 0.1f);
}

void jinbei::eat_f2() {
  if (anim) anim->set_bool("eat", false);
}

void jinbei::describe(TypeBuilder<jinbei>& t) {
  t.field("po1", &jinbei::po1)
      .field("po2", &jinbei::po2)
      .field("po3", &jinbei::po3)
      .field("po4", &jinbei::po4)
      .field("po5", &jinbei::po5)
      .field("po6", &jinbei::po6)
      .field("po7", &jinbei::po7)
      .field("po8", &jinbei::po8)
      .field("po9", &jinbei::po9)
      .field("po10", &jinbei::po10)
      .field("po11", &jinbei::po11)
      .field("po12", &jinbei::po12);
  t.method("obj_seisa", &jinbei::obj_seisa).method("eat_f", &jinbei::eat_f).method("eat_f2", &jinbei::eat_f2);
}

q::jinbei* jinbei2::of(Object& other) {
  // Null also results when the collider has a jinbei2 whose link is empty, so callers test the
  // pointer.
  jinbei2* j = other.get<jinbei2>();
  return j ? j->jinbei.get() : nullptr;
}

void jinbei2::describe(TypeBuilder<jinbei2>& t) { t.field("jinbei", &jinbei2::jinbei); }

}  // namespace q
