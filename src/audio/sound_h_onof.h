#pragma once
// The sound switch on the music page: shows the on or off mark, flips the record's
// `sound_sw` (0 on, 1 off) when pressed, saves it and sets the master volume.
#include "platform/core/world.h"

namespace q {

class score;
class sound_onoff;

class sound_h_onof : public Component {
 public:
  Ref<Object> on_f;   // shown while sound is on
  Ref<Object> off_f;  // shown while sound is off
  TemplateRef open_se;

  void on_start() override;
  void on_click() override;
  void open_s();

  static void describe(TypeBuilder<sound_h_onof>& t);

 private:
  score* record();
  void marks(bool on);
  Ref<class sound_onoff> sound_onoff_;
  Ref<score> score_;
  Ref<Object> se_i;
};

}  // namespace q
