#pragma once
// A jellyfish's colour state: plays the colour chosen by the record's sui1_bg, and
// replays it every 2 s while the record's colour pulse is on.
#include "platform/anim/animator.h"
#include "platform/core/world.h"

namespace q {

class score;

class kurage_col : public Component {
 public:
  Ref<q::score> score;
  Ref<Animator> anim;
  bool col_henka = false;  // a colour refresh is running

  void on_start() override;
  void on_update() override;
  void col_kensaku();
  void col_kensaku2(int hikaku);
  void col_henka_f();
  static void describe(TypeBuilder<kurage_col>& t);
};

}  // namespace q
