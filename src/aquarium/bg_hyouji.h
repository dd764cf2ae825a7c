#pragma once
// On the background list: for each of the nine backgrounds shows its bought mark
// or its price, from the record's bg1..bg9.
#include "platform/core/world.h"

namespace q {

class score;

class bg_hyouji : public Component {
 public:
  Ref<q::score> score;
  Ref<Object> k_1, k_1_2, k_2, k_2_2, k_3, k_3_2, k_4, k_4_2, k_5, k_5_2, k_6, k_6_2, k_7, k_7_2, k_8, k_8_2, k_9,
      k_9_2;

  void on_start() override;
  // kou 0 (not bought): ac off, dac on; above 0: ac on, dac off; below 0: nothing.
  void keisan(int kou, const Ref<Object>& ac, const Ref<Object>& dac);
  static void describe(TypeBuilder<bg_hyouji>& t);
};

}  // namespace q
