#pragma once
// The naming button of the menu: opens the naming window over the menu while no
// panel is open and the tutorial is finished.
#include "platform/core/world.h"

namespace q {

class score;

class push_ui2 : public Component {
 public:
  Ref<Object> kura_name;  // the naming window
  Ref<Object> com;        // hidden while the naming window is open
  TemplateRef open_se;
  Ref<Object> se_i;  // the last spawned sound

  void on_start() override;
  void on_click() override;
  static void describe(TypeBuilder<push_ui2>& t);

 private:
  q::score* record();
  Ref<q::score> score_;
};

}  // namespace q
