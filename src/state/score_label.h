#pragma once
// Keeps the label on its own object showing the points.
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class score_label : public Component {
 public:
  Ref<Label> label;
  Ref<q::score> score;

  void on_start() override;
  void on_update() override;
  static void describe(TypeBuilder<score_label>& t);
};

}  // namespace q
