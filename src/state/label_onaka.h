#pragma once
// Keeps the fullness gauge's bar at the fullness (0..100 shown as 0..1), and, when the
// player's "show_numbers" setting is on, its number label at "72 %".
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class label_onaka : public Component {
 public:
  Ref<Bar> gauge_bar;
  Ref<Label> number;

  void on_start() override;
  void on_update() override;
  static void describe(TypeBuilder<label_onaka>& t);

 private:
  Ref<q::score> score;
};

}  // namespace q
