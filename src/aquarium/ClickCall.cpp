/*
 * Turns a click into a call by name on another object's components, looked up afresh at each
 * click.
 */
#include "aquarium/ClickCall.h"

#include "platform/core/log.h"

namespace q {

void ClickCall::on_click() {
  // A set target wins over target_name; when neither gives an object, the click ends silently.
  Object* o = target ? target.get() : target_name.empty() ? nullptr : world().find(target_name);
  if (!o || call.empty()) return;
  for (const auto& c : o->components())
    if (!c->doomed() && c->call(call)) return;
  log_line("ClickCall", "\"" + o->name() + "\" has no method \"" + call + "\"");
}

void ClickCall::describe(TypeBuilder<ClickCall>& t) {
  t.field("target", &ClickCall::target).field("target_name", &ClickCall::target_name);
  t.method_name("call", &ClickCall::call);
}

}  // namespace q
