#pragma once
// A crab on the sand of the feeding scene: it walks sideways along x, easing a tiny
// share of the way toward a point ten units off each frame, and turns back after 1
// to 5 s. When the shark's mouth touches it, the shark eats it and the food manager
// brings a crab back to the same point later.
#include "platform/core/world.h"

namespace q {

class esa_m;

class kani_ai : public Component {
 public:
  Ref<q::esa_m> esa_m;
  Vec3 target_pos{0, 0, 0};
  float hayasa = 0;  // easing rate of this leg
  float h_time = 0;  // length of this leg in seconds
  int dochi = 0;     // 0..99: the first leg goes to +x up to 49, to -x from 50

  static constexpr int kPoints = 100;
  static constexpr float kPlaneZ = -4.5f;

  void on_start() override;
  void on_update() override;
  void on_trigger_enter(Object& other) override;

  void hajime(int first);  // the first leg for a drawn number
  void idou1();            // a leg toward +x
  void idou2();            // a leg toward -x

  static void describe(TypeBuilder<kani_ai>& t);

 private:
  void leg(float dx, const char* next);
};

}  // namespace q
