#pragma once
// On effect templates: dele() removes the effect (an animation's last event).
#include "platform/core/world.h"

namespace q {

class anim_delete : public Component {
 public:
  void dele() { world().destroy(&object()); }
  static void describe(TypeBuilder<anim_delete>& t) { t.method("dele", &anim_delete::dele); }
};

}  // namespace q
