/*
 * Switches two objects by the language service's answer, so that at most one of them is active.
 */
#include "aquarium/UISpriteLocalize.h"

#include "platform/services/services.h"

namespace q {

void UISpriteLocalize::on_activate() {
  // Read anew on each call, since relocalize comes through here too.
  const bool japanese = world().services().language->is_japanese();
  if (objJPN) objJPN->set_active(japanese);
  if (objENG) objENG->set_active(!japanese);
}

void UISpriteLocalize::describe(TypeBuilder<UISpriteLocalize>& t) {
  t.field("objJPN", &UISpriteLocalize::objJPN).field("objENG", &UISpriteLocalize::objENG);
  t.method("relocalize", &UISpriteLocalize::relocalize);
}

}  // namespace q
