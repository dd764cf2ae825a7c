#pragma once
// The master volume from the record's sound switch: 0 on (volume 1), 1 off
// (volume 0); any other value leaves the volume alone. On "Main Camera" of every
// scene, so each scene start applies it again.
#include "platform/core/world.h"

namespace q {

class score;

class sound_onoff : public Component {
 public:
  void on_start() override { s_onoff(); }
  void s_onoff();
  void s_on();
  void s_off();

  static void describe(TypeBuilder<sound_onoff>& t);

 private:
  Ref<score> score_;
};

}  // namespace q
