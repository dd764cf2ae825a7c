#pragma once
// On a jellyfish price label of the shop scenes ("kakaku1n".."kakaku8n"): shows that
// jellyfish's price from the record once, at start-up.
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class label_m : public Component {
 public:
  Ref<Label> label;
  Ref<q::score> score;

  void on_start() override;
  void label_k();

  static void describe(TypeBuilder<label_m>& t);
};

}  // namespace q
