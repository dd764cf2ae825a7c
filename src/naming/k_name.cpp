/*
 * Copies the saved name into the score record and the label on its own object; if either is
 * absent, the other is still updated.
 */
#include "naming/k_name.h"

#include "platform/store/store.h"
#include "state/save_keys.h"
#include "state/score.h"

namespace q {

void k_name::name_henkou() {
  score_ = ref_to(score::of(world()));
  label = ref_to(object().get<Label>());
  const std::string name = world().store().get_string(key::k_name1_1);
  if (score* s = score_.get()) s->set_shark_name(name);
  if (Label* l = label.get()) l->set_text(name);
}

void k_name::describe(TypeBuilder<k_name>& t) { t.method("name_henkou", &k_name::name_henkou); }

}  // namespace q
