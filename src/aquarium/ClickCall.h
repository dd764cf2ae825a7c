#pragma once
// A button's binding in the scene: its click calls one registered no-argument
// method on the target's components (the first that declares it). The target is
// an object of the same file, or, for a template placed in a scene, a scene object
// found by name at the click ("Main Camera").
#include <string>

#include "platform/core/world.h"

namespace q {

class ClickCall : public Component {
 public:
  Ref<Object> target;
  std::string target_name;  // used when no target is set
  std::string call;

  void on_click() override;
  static void describe(TypeBuilder<ClickCall>& t);
};

}  // namespace q
