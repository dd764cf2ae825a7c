#pragma once
// The way back from viewing mode. Viewing mode hides the aquarium controls and shows
// `cap`; nothing else brings the controls back, so `cap` carries this: on its small
// return button a click, and on `cap` itself (with `taps` set) a short tap on the open
// water, hides `cap` and shows the controls again.
#include "platform/core/world.h"

namespace q {

class kansyou_modori : public Component {
 public:
  Ref<Object> ui_top;  // the aquarium controls; the scene object "ui_top" when unset
  Ref<Object> cap;     // the viewing-mode controls; the scene object "cap" when unset
  TemplateRef open_se;
  bool taps = false;  // a tap on the water also returns

  void on_activate() override;
  void on_update() override;
  void on_click() override;
  void modoru();  // back to the controls
  static void describe(TypeBuilder<kansyou_modori>& t);

 private:
  bool pressed_ = false;
  float press_time_ = 0;
  Vec2 press_at_{0, 0};
};

}  // namespace q
