#pragma once
// A slow cruise for a creature that is only scenery (the title screen's shark): it
// follows a wide, flat loop around its start point, facing the way it swims, with a
// gentle rise and fall. It reads no game state and changes none.
#include "platform/core/world.h"

namespace q {

class title_swim : public Component {
 public:
  Vec3 radius{9, 1.2f, 4};  // half widths of the loop: across, up and down, in depth
  float speed = 0.12f;      // radians of the loop per second
  float phase = 0;          // where on the loop it starts

  void on_start() override;
  void on_update() override;
  static void describe(TypeBuilder<title_swim>& t);

 private:
  Vec3 centre_{};
  float angle_ = 0;
  Vec3 at(float a) const;
};

}  // namespace q
