/*
 * Writes one price from the purchase record into the label on its own object, picking it by the
 * digit in the object's name.
 */
#include "shop/label_m.h"

#include "state/kounyu.h"
#include "state/score.h"

namespace q {

void label_m::on_start() {
  label = ref_to(object().get<Label>());
  score = ref_to(kounyu::record(world()));
  label_k();
}

void label_m::label_k() {
  if (!label || !score) return;
  const std::string& name = object().name();
  // "kakaku1n" .. "kakaku8n" exactly.
  if (name.size() != 8 || name.compare(0, 6, "kakaku") != 0 || name[7] != 'n' || name[6] < '1' || name[6] > '8') return;
  // For "kakaku3n", '3' - '0' asks for price 3.
  label->set_text(std::to_string(score->k_nprice(name[6] - '0')));
}

void label_m::describe(TypeBuilder<label_m>& t) { t.method("label_k", &label_m::label_k); }

}  // namespace q
