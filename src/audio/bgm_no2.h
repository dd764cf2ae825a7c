#pragma once
// One music button: "bgm1".."bgm4" choose a track, "bgm5".."bgm8" store 4..7, which
// play none from the next scene on. The choice is saved at once.
#include "platform/core/world.h"

namespace q {

class score;
class bgm_no;

class bgm_no2 : public Component {
 public:
  Ref<class bgm_no> bgm_no;  // the scene's music player; unset: the first one found

  void on_start() override;
  void on_click() override;

  static void describe(TypeBuilder<bgm_no2>& t);

 private:
  score* record();
  Ref<score> score_;
};

}  // namespace q
