#pragma once
// A tutorial prompt's component. On a prompt panel it closes the panel when the
// manager or the food manager moves the tutorial on (`toji`); on a prompt's button
// its click runs the step named by the button's object ("tu1", "ok_tutio10",
// "ok_tutio11"), always with the open sound first and the panel's "close" last.
#include "platform/core/world.h"

namespace q {

class score;
class haichi;
class tes_timer3;
class tes_timer4;

class tuto : public Component {
 public:
  Ref<q::haichi> haichi;  // the aquarium manager (none in the feeding scene)
  Ref<Object> oya;        // the panel this component closes
  TemplateRef open_se;
  Ref<Object> se_i;     // the last sound spawned
  Ref<Object> tuto6_y;  // hidden by nex6
  Ref<Object> tuto9_y;  // hidden by nex9
  Ref<Object> tuto11;   // shown by nex9
  Ref<q::tes_timer3> tes_timer3;
  // Kept for the scene; no behaviour.
  Ref<Object> tuto5, tuto5_y, tuto6, setu;
  Ref<q::tes_timer4> tes_timer4;
  // The prompt's action counted: once the tutorial reaches kanryo_step (0: this
  // prompt asks for no action), the tick kanryo shows on the panel and kanryo_se
  // chimes at once, while the panel itself stays up as long as the steps time it.
  Ref<Object> kanryo;
  TemplateRef kanryo_se;
  int kanryo_step = 0;

  void on_start() override;
  void on_update() override;
  void on_click() override;
  void open_s();
  void toji();
  void nex2();
  void nex6();
  void nex9();
  Task fal_k(Ref<Object> fal, float time, bool bo);

  static void describe(TypeBuilder<tuto>& t);

 private:
  q::score* link();
  Ref<q::score> score;
  bool kanryo_shown = false;
};

}  // namespace q
