#pragma once
// A one-finger drag turns the object it sits on (the aquarium's camera rig) about
// the world vertical axis and raises or lowers it.
#include "platform/core/world.h"

namespace q {

class CameraAxis : public Component {
 public:
  float RotateSpeed = 0.1f;   // degrees per pixel of horizontal drag
  float UpDownSpeed = 0.01f;  // units per pixel of vertical drag

  void on_update() override;
  static void describe(TypeBuilder<CameraAxis>& t);
};

}  // namespace q
