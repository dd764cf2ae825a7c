/*
 * Finds the score at start and uses the record's value for the jellyfish numbered in its object's
 * name to choose which of two objects is active. The same method is registered by name, so the
 * display can be refreshed later too.
 */
#include "aquarium/sumi.h"

#include "state/score.h"

namespace q {

void sumi::on_start() {
  score = ref_to(q::score::of(world()));
  n_meirei();
}

void sumi::n_meirei() {
  if (!score) return;
  const std::string& name = object().name();
  // "kura1n" .. "kura8n" exactly.
  if (name.size() != 6 || name.compare(0, 4, "kura") != 0 || name[5] != 'n' || name[4] < '1' || name[4] > '8') return;
  // The digit becomes the number: "kura3n" gives '3' - '0' = 3. The name check above keeps it
  // within 1..8 before the result is dereferenced.
  const int flag = *score->kurage_pn(name[4] - '0');
  // A negative value matches neither branch and leaves both objects as they are.
  if (flag == 0) {
    if (nedan) nedan->set_active(true);
    if (sumi_g) sumi_g->set_active(false);
  } else if (flag > 0) {
    if (nedan) nedan->set_active(false);
    if (sumi_g) sumi_g->set_active(true);
  }
}

void sumi::describe(TypeBuilder<sumi>& t) {
  t.field("nedan", &sumi::nedan).field("sumi_g", &sumi::sumi_g);
  t.method("n_meirei", &sumi::n_meirei);
}

}  // namespace q
