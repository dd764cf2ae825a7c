/*
 * A click starts the "bg_kounyu" sequence on the push_ui of the same object; without one the click
 * does nothing.
 */
#include "shop/bg_kounyu_b.h"

#include "shop/push_ui.h"

namespace q {

void bg_kounyu_b::on_click() {
  if (push_ui* p = object().get<push_ui>()) p->start_sequence("bg_kounyu", p->bg_kounyu(kakaku, syurui));
}

void bg_kounyu_b::describe(TypeBuilder<bg_kounyu_b>& t) {
  t.field("kakaku", &bg_kounyu_b::kakaku).field("syurui", &bg_kounyu_b::syurui);
}

}  // namespace q
