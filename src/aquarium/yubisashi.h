#pragma once
// A prompt's pointer: it nudges back and forth along the way it points, so the eye
// finds it and follows it to the thing to touch.
#include "platform/core/world.h"

namespace q {

class yubisashi : public Component {
 public:
  Vec2 direction{0, -1};  // the way it points, in canvas pixels
  float amplitude = 12;   // pixels
  float period = 1.1f;    // seconds for one nudge

  void on_activate() override;
  void on_update() override;
  static void describe(TypeBuilder<yubisashi>& t);

 private:
  bool placed_ = false;
  Vec3 home_{0, 0, 0};
  float since_ = 0;
};

}  // namespace q
