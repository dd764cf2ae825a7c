#pragma once
// The shark's name on a label: read from the save at the label's first frame and
// again whenever a new name has been stored.
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class k_name : public Component {
 public:
  void on_start() override { name_henkou(); }
  // Reads "k_name1_1" into the record and shows it.
  void name_henkou();

  static void describe(TypeBuilder<k_name>& t);

 private:
  Ref<score> score_;
  Ref<Label> label;
};

}  // namespace q
