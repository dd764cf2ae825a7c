/*
 * Turns a touch by the shark's mouth into one meal, then removes the pellet.
 */
#include "feeding/esa_m_c.h"

#include "feeding/esa_m.h"
#include "feeding/jinbei.h"

namespace q {

void esa_m_c::on_start() { esa_m = ref_to(q::esa_m::of(world())); }

void esa_m_c::on_trigger_enter(Object& other) {
  // A pellet already marked for destruction is ignored, so a second contact credits nothing.
  if (other.tag() != "Player" || object().doomed()) return;
  if (jinbei* j = jinbei2::of(other)) j->eat_f();
  if (esa_m) esa_m->saiumidashi(object().name(), kPoints, "saiumidashi_c");
  world().destroy(&object());
}

void esa_m_c::describe(TypeBuilder<esa_m_c>& t) { t.field("pt", &esa_m_c::pt); }

}  // namespace q
