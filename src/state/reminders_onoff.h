#pragma once
// The reminders switch on the music page: shows the on or off mark and flips the
// player's "reminders" setting when pressed. The setting lives with the desktop's
// settings, not in the save, so it holds for every save on this computer.
#include "platform/core/world.h"

namespace q {

class reminders_onoff : public Component {
 public:
  Ref<Object> on_f;   // shown while reminders are on
  Ref<Object> off_f;  // shown while reminders are off
  TemplateRef open_se;

  void on_start() override { marks(); }
  void on_click() override;
  bool on() const;

  static void describe(TypeBuilder<reminders_onoff>& t);

 private:
  void marks();
};

}  // namespace q
