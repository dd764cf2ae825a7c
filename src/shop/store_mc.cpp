/*
 * Switches the shop window between its two lists: the object name picks the direction, one list is
 * hidden before the other is shown and refreshed, and the buttons swap so that only the one
 * leading back stays visible.
 */
#include "shop/store_mc.h"

#include "shop/store_o.h"
#include "state/kounyu.h"
#include "state/score.h"

namespace q {

void store_mc::open_s() {
  Object* o = open_se ? world().spawn(open_se) : nullptr;
  se_i = o ? o->ref() : Ref<Object>();
}

void store_mc::on_click() {
  score = ref_to(kounyu::record(world()));
  if (!score || score->state().b_rock2) return;
  const std::string& name = object().name();
  const bool to_pools = name == "pool_f_r";
  if (!to_pools && name != "pool_f_l") return;
  Object* show = (to_pools ? obj_t2 : obj_t).get();
  Object* hide = (to_pools ? obj_t : obj_t2).get();
  if (hide) hide->set_active(false);
  if (show) {
    show->set_active(true);
    // Rewrites prices and marks and returns the list to its scrolling view, so a detail view left
    // open earlier does not reappear.
    if (auto* list = show->get<store_o>()) list->open_r();
  }
  if (pool_f_l) pool_f_l->set_active(to_pools);
  if (pool_f_r) pool_f_r->set_active(!to_pools);
  open_s();
}

void store_mc::describe(TypeBuilder<store_mc>& t) {
  t.field("obj_t", &store_mc::obj_t)
      .field("obj_t2", &store_mc::obj_t2)
      .field("pool_f_r", &store_mc::pool_f_r)
      .field("pool_f_l", &store_mc::pool_f_l)
      .field("open_se", &store_mc::open_se)
      .field("se_i", &store_mc::se_i);
  t.method("open_s", &store_mc::open_s);
}

}  // namespace q
