/*
 * Reads nine background counters from the record once, at start, and switches a pair of objects
 * for each; a counter that changes later is not picked up here.
 */
#include "aquarium/bg_hyouji.h"

#include <string>

#include "platform/core/numbered.h"
#include "state/score.h"

namespace q {

namespace {
using Pair = Ref<Object> bg_hyouji::*;
// Entry n - 1 belongs to background n. Both tables must keep the same order, because on_start and
// describe index them together.
constexpr Pair kShown[] = {&bg_hyouji::k_1, &bg_hyouji::k_2, &bg_hyouji::k_3, &bg_hyouji::k_4, &bg_hyouji::k_5,
                           &bg_hyouji::k_6, &bg_hyouji::k_7, &bg_hyouji::k_8, &bg_hyouji::k_9};
constexpr Pair kOther[] = {&bg_hyouji::k_1_2, &bg_hyouji::k_2_2, &bg_hyouji::k_3_2,
                           &bg_hyouji::k_4_2, &bg_hyouji::k_5_2, &bg_hyouji::k_6_2,
                           &bg_hyouji::k_7_2, &bg_hyouji::k_8_2, &bg_hyouji::k_9_2};
}  // namespace

void bg_hyouji::on_start() {
  score = ref_to(q::score::of(world()));
  // Without a record, both objects of each pair stay as they were.
  if (!score) return;
  for (int n = 1; n <= 9; ++n) keisan(*score->bg(n), this->*kShown[n - 1], this->*kOther[n - 1]);
}

void bg_hyouji::keisan(int kou, const Ref<Object>& ac, const Ref<Object>& dac) {
  if (kou == 0) {
    if (ac) ac->set_active(false);
    if (dac) dac->set_active(true);
  } else if (kou > 0) {
    if (ac) ac->set_active(true);
    if (dac) dac->set_active(false);
  }
}

void bg_hyouji::describe(TypeBuilder<bg_hyouji>& t) {
  // For n = 3 this registers k_3 and k_3_2.
  for (int n = 1; n <= 9; ++n) {
    t.field(numbered("k_", n), kShown[n - 1]);
    t.field(numbered("k_", n, "_2"), kOther[n - 1]);
  }
}

}  // namespace q
