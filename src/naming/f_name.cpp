/*
 * Looks up the text input on its own object, keeps the saved name in a member and fills the input
 * if there is one.
 */
#include "naming/f_name.h"

#include "platform/store/store.h"
#include "state/save_keys.h"

namespace q {

void f_name::name_v() {
  name_input = ref_to(object().get<TextInput>());
  names = world().store().get_string(key::k_name1_1);
  if (TextInput* t = name_input.get()) t->fill(names);
}

void f_name::describe(TypeBuilder<f_name>& t) {
  t.field("names", &f_name::names);
  t.method("name_v", &f_name::name_v);
}

}  // namespace q
