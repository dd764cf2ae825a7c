#pragma once
// The naming window's own close on the confirm button "ok_name2": it acts only in
// the window state 2 that a scene may start the record with; in play the button's
// dispatcher closes the window by switching its pages.
#include "platform/core/world.h"

namespace q {

class score;

class name_p2 : public Component {
 public:
  Ref<Object> oya;  // the naming window
  TemplateRef open_se;
  Ref<Object> se_i;

  void on_start() override;
  void on_click() override;
  void oya_f();
  void open_s();

  static void describe(TypeBuilder<name_p2>& t);

 private:
  score* record();
  Ref<score> score_;
};

}  // namespace q
