#pragma once
// The press handler of the camera drag area: pressing it at tutorial step 3 moves
// the tutorial on.
#include "platform/core/world.h"

namespace q {

class haichi;
class score;

class camera_dor : public Component {
 public:
  Ref<q::haichi> haichi;

  void on_start() override;
  void on_press(bool isDown) override;
  static void describe(TypeBuilder<camera_dor>& t);

 private:
  Ref<q::score> score;
};

}  // namespace q
