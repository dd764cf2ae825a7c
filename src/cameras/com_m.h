#pragma once
// The near/far button: switches the aquarium manager between its two views.
#include "platform/core/world.h"
#include "state/aquarium_control.h"

namespace q {

class score;

class com_m : public Component {
 public:
  Ref<AquariumControl> haichi;  // the aquarium manager
  Ref<q::score> score;

  void on_click() override;
  void n_tuto6();
  void chikai() {}
  void tooi() {}
  static void describe(TypeBuilder<com_m>& t);
};

}  // namespace q
