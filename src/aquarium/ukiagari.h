#pragma once
// The look of a "+N" popup on the overlay: it drifts up and, after a moment, fades
// its label out, always wholly on the screen. Whoever spawned it removes it.
#include "platform/core/world.h"

namespace q {

class ukiagari : public Component {
 public:
  float speed = 90;    // canvas pixels per second
  float hold = 0.25f;  // seconds fully opaque
  float fade = 0.45f;  // seconds to fade out after that

  void on_create() override { born = world().time_precise(); }
  void on_update() override;
  static void describe(TypeBuilder<ukiagari>& t);

 private:
  void keep_on_screen();
  double born = 0;
};

}  // namespace q
