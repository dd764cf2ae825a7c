#pragma once
// The speech bubble: floats 100 canvas pixels above the shark on the screen overlay,
// seen through "Main Camera".
#include "platform/core/world.h"
#include "platform/media/camera.h"

namespace q {

class hukidashi : public Component {
 public:
  Ref<Object> kurage_target;  // the shark it follows
  Ref<Camera> camera;

  void on_start() override;
  void on_update() override;
  static void describe(TypeBuilder<hukidashi>& t);
};

}  // namespace q
