#pragma once
// The water-surface rig on a background's "pool" object: a plain holder of the
// parts the aquarium manager switches between the far and the near view, with the
// twelve pool models and three effects. It has no behaviour of its own.
#include "platform/core/world.h"

namespace q {

class suimen : public Component {
 public:
  Ref<Object> suimen_omote;                    // the water surface seen in the far view
  Ref<Object> suimen_omote2;                   // the water surface seen in the near view
  Ref<Object> col1, col2, col1_hit, col2_hit;  // 1 far view, 2 near view
  Ref<Object> p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12;
  Ref<Object> po1_1, po1_2, po2_1, po2_2, po3_1, po3_2, po4_1, po4_2, po5_1, po5_2, po6_1, po6_2;
  Ref<Object> po7_1, po7_2, po8_1, po8_2, po9_1, po9_2, po10_1, po10_2, po11_1, po11_2, po12_1, po12_2;
  Ref<Object> eff1, eff2, eff3;

  // Each shows its effect and hides the other two.
  void eff1_on();
  void eff2_on();
  void eff3_on();

  // The numbered families by number (1-based); null outside 1..12.
  Ref<Object>* p(int n);
  Ref<Object>* po(int n, int part);  // part 1 far view, 2 near view

  static void describe(TypeBuilder<suimen>& t);
};

}  // namespace q
