#pragma once
// On the confirm button of a background panel in the shop scene: starts the
// background purchase of its own push_ui with the price and number set in content.
#include "platform/core/world.h"

namespace q {

class bg_kounyu_b : public Component {
 public:
  int kakaku = 0;  // price in points
  int syurui = 0;  // background 1..9

  void on_click() override;
  static void describe(TypeBuilder<bg_kounyu_b>& t);
};

}  // namespace q
