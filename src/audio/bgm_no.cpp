/*
 * Replaces the playing track with the one the record names and updates the marks to match. This
 * runs at start and again whenever keisan is called, removing old tracks before spawning the new
 * one so that they do not overlap. The score is looked up on demand, so keisan does not depend on
 * on_start having run.
 */
#include "audio/bgm_no.h"

#include "state/score.h"

namespace q {

score* bgm_no::record() {
  if (!score_) score_ = ref_to(score::of(world()));
  return score_.get();
}

void bgm_no::on_start() {
  record();
  keisan();
}

void bgm_no::keisan() {
  score* s = record();
  // Tested before anything is destroyed, so a value outside the range keeps the current music; it
  // also bounds the index into tracks.
  if (!s || s->state().bgm_no < 0 || s->state().bgm_no > 3) return;
  const int chosen = s->state().bgm_no;
  // Goes by tag and not by bgm_i, so tracks spawned elsewhere are removed too. It has to precede
  // the spawn, or the new track would be caught as well.
  for (Object* o : world().find_all_with_tag("bgm")) world().destroy(o);
  const TemplateRef* tracks[] = {&bgm1, &bgm2, &bgm3, &bgm4};
  Object* spawned = *tracks[chosen] ? world().spawn(*tracks[chosen]) : nullptr;
  bgm_i = spawned ? spawned->ref() : Ref<Object>();
  Ref<Object>* picked[] = {&bgm1s, &bgm2s, &bgm3s, &bgm4s};
  Ref<Object>* other[] = {&bgm1n, &bgm2n, &bgm3n, &bgm4n};
  for (int i = 0; i < 4; ++i) {
    // With chosen at 2, bgm3s shows and bgm3n hides; the other three pairs are the reverse.
    if (Object* o = picked[i]->get()) o->set_active(i == chosen);
    if (Object* o = other[i]->get()) o->set_active(i != chosen);
  }
}

void bgm_no::describe(TypeBuilder<bgm_no>& t) {
  t.field("bgm1", &bgm_no::bgm1).field("bgm2", &bgm_no::bgm2).field("bgm3", &bgm_no::bgm3).field("bgm4", &bgm_no::bgm4);
  t.field("bgm1n", &bgm_no::bgm1n)
      .field("bgm2n", &bgm_no::bgm2n)
      .field("bgm3n", &bgm_no::bgm3n)
      .field("bgm4n", &bgm_no::bgm4n);
  t.field("bgm1s", &bgm_no::bgm1s)
      .field("bgm2s", &bgm_no::bgm2s)
      .field("bgm3s", &bgm_no::bgm3s)
      .field("bgm4s", &bgm_no::bgm4s);
  t.field("bgm_i", &bgm_no::bgm_i);
  t.method("keisan", &bgm_no::keisan);
}

}  // namespace q
