#pragma once
// The fullness clock. One start date-time in the store: the shark is full at that
// moment and empty manpuku_time seconds (three days) later; every frame the time
// left becomes the fullness percentage. It also drives the gauge, builds the
// aquarium on the first frame of a visit while the shark lives, and stages the
// death when fullness reaches 0.
#include <string>

#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "state/aquarium_control.h"

namespace q {

class score;

class tes_timer3 : public Component {
 public:
  int t_timer_on_m = 0;         // 0 restart wanted, 1 running (stored), 2 running and looked up here
  Ref<AquariumControl> haichi;  // the aquarium manager
  Ref<Object> auto_p;
  Ref<Bar> gauge_bar;
  bool umiok = false;  // the shark has been built (or the death staged) in this visit

  void on_start() override;
  void on_update() override;
  void time_serch();  // clock start
  void reset();       // revival: restart full, fullness 50 until the next frame
  void tuto_end();    // end of the tutorial: restart full, tutorial finished

  DateTime end_date_time() const { return endDateTime; }
  bool shibou_done() const { return shibou; }
  static void describe(TypeBuilder<tes_timer3>& t);

 private:
  q::score* record();
  bool restart_at(int fullness);

  DateTime startDateTime, endDateTime, oldDateTime;
  TimeSpan ts5, ts4, ts3, ts2, ts1, ts;
  int tim = 0;
  std::string datetimeString;
  Ref<q::score> score;
  bool shibou = false;
  bool start_aro = false;
  bool started = false;  // a clock start has run in this visit
};

}  // namespace q
