#pragma once
// On the two switch buttons of the shop window: "pool_f_r" shows the pool list,
// "pool_f_l" the jellyfish list. Refused while a purchase panel is open (b_rock2).
#include "platform/core/world.h"

namespace q {

class score;

class store_mc : public Component {
 public:
  Ref<Object> obj_t;   // the jellyfish list
  Ref<Object> obj_t2;  // the pool list
  Ref<Object> pool_f_r, pool_f_l;
  Ref<q::score> score;
  TemplateRef open_se;
  Ref<Object> se_i;

  void on_click() override;
  void open_s();

  static void describe(TypeBuilder<store_mc>& t);
};

}  // namespace q
