#pragma once
// Removes its object a set time after its first frame: sound copies that have played.
#include "platform/core/world.h"

namespace q {

class jikan_kesu : public Component {
 public:
  float time = 1;  // seconds

  void on_start() override { invoke("kesu", time); }
  void kesu() { world().destroy(&object()); }
  static void describe(TypeBuilder<jikan_kesu>& t) {
    t.field("time", &jikan_kesu::time);
    t.method("kesu", &jikan_kesu::kesu);
  }
};

}  // namespace q
