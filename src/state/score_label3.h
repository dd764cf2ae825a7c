#pragma once
// The label holder of the "+N" popup templates: whoever spawns a popup takes this
// component and writes the text into its label.
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class score;

class score_label3 : public Component {
 public:
  Ref<Label> label;  // the popup's text

  static void describe(TypeBuilder<score_label3>& t);

 private:
  Ref<q::score> score;  // kept for the record, never used
};

}  // namespace q
