#pragma once
// A food pellet: when the shark's mouth touches it, the shark eats it, the food
// manager credits the meal and brings a pellet back to the same point later.
#include "platform/core/world.h"

namespace q {

class esa_m;

class esa_m_c : public Component {
 public:
  Ref<Object> pt;  // kept for the scene data, never used

  static constexpr int kPoints = 50;

  void on_start() override;
  void on_trigger_enter(Object& other) override;

  static void describe(TypeBuilder<esa_m_c>& t);

 private:
  Ref<q::esa_m> esa_m;
};

}  // namespace q
