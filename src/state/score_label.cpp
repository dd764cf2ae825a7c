/*
 * Looks up the Label on its own object and the world's score once at start, then rewrites the text
 * on every update while both references hold.
 */
#include "state/score_label.h"

#include <string>

#include "state/score.h"

namespace q {

void score_label::on_start() {
  label = ref_to(object().get<Label>());
  score = ref_to(q::score::of(world()));
}

void score_label::on_update() {
  if (label && score) label->set_text(std::to_string(score->state().score_point));
}

void score_label::describe(TypeBuilder<score_label>& t) { t.field("label", &score_label::label); }

}  // namespace q
