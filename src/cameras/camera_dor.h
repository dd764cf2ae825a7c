#pragma once
// The press handler of the camera drag area: pressing it at tutorial step 3 moves
// the tutorial on.
#include "platform/core/world.h"
#include "state/aquarium_control.h"

namespace q {

class score;

class camera_dor : public Component {
 public:
  Ref<AquariumControl> haichi;  // the aquarium manager

  void on_start() override;
  void on_press(bool isDown) override;
  static void describe(TypeBuilder<camera_dor>& t);

 private:
  Ref<q::score> score;
};

}  // namespace q
