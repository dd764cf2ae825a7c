#pragma once
// On the coin template: end() removes the coin (an animation's last event).
#include "platform/core/world.h"

namespace q {

class coin : public Component {
 public:
  void end() { world().destroy(&object()); }
  static void describe(TypeBuilder<coin>& t) { t.method("end", &coin::end); }
};

}  // namespace q
