/*
 * Copies the record's fullness to the gauge and number label on every update, skipping whichever
 * is unset.
 */
#include "state/label_onaka.h"

#include "platform/services/services.h"
#include "state/score.h"

namespace q {

void label_onaka::on_start() { score = ref_to(q::score::of(world())); }

void label_onaka::on_update() {
  if (gauge_bar && score) gauge_bar->set_size(static_cast<float>(score->state().manpuku_dosu) * 0.01f);
  if (number && score) {
    const BuildSettings* s = world().services().settings;
    // Without settings, or with any value but "true", the label is emptied.
    const bool shown = s && s->get("show_numbers") == "true";
    number->set_text(shown ? std::to_string(score->state().manpuku_dosu) + " %" : std::string());
  }
}

void label_onaka::describe(TypeBuilder<label_onaka>& t) {
  t.field("gauge_bar", &label_onaka::gauge_bar).field("number", &label_onaka::number);
}

}  // namespace q
