#pragma once
// On a jellyfish purchase button ("kura1n" .. "kura8n"): shows the price while the
// jellyfish is not bought and the bought mark once it is.
#include "platform/core/world.h"

namespace q {

class score;

class sumi : public Component {
 public:
  Ref<Object> nedan;   // the price
  Ref<Object> sumi_g;  // the bought mark
  Ref<q::score> score;

  void on_start() override;
  void n_meirei();
  static void describe(TypeBuilder<sumi>& t);
};

}  // namespace q
