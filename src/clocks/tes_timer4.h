#pragma once
// The growth clock. One start date-time in the store; the whole seconds since then
// are the growth time, from which it computes the body length, the level and the
// shark's scales, shows the length on its own label and saves it. While it runs it
// awards one point per second with a "+1" popup.
//
// The length formulas are single precision in a fixed grouping (the saved lengths
// depend on it); they are free functions here so they can be checked on their own.
#include <string>

#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"
#include "state/aquarium_control.h"
#include "state/game_state.h"

namespace q {

class score;
class auto_p;
class tes_timer3;

namespace growth {
float L0(const GameState& g, float t);         // level 0: 300 .. 2500 over the first week
float L1(const GameState& g, float t);         // levels 1..3: 2500 per week
float Lx(const GameState& g, float t);         // after four weeks: 1.05 x 10000 on, slowly
float S(const GameState& g, float t, int lv);  // aquarium scale for a level's k (1, 1/2, 1/3, 1/4)
}  // namespace growth

class tes_timer4 : public Component {
 public:
  int t_timer_on_c = 0;         // 0 not started, 1 started (stored), 2 started and looked up here
  Ref<AquariumControl> haichi;  // the aquarium manager
  TemplateRef score_ti;         // the "+1" popup
  Ref<Object> score_t_pos;
  int ones = 0;  // point awards: 0 start them, 1 running, 2 held (shop open)
  Ref<q::auto_p> auto_p;
  int tuto_lock_t4 = 0;  // 1 once the growth clock has ever been started
  Ref<q::tes_timer3> tes_timer3;

  void on_start() override;
  void on_update() override;
  void time_serch();
  void reset();

  DateTime end_date_time() const { return endDateTime; }
  double last_update() const { return ti2; }
  static void describe(TypeBuilder<tes_timer4>& t);

 private:
  q::score* record();
  void grow_for_level(q::score& s, float t);  // one level's linear step
  void level_up(q::score& s, int n);
  void show_length(int decimals);
  Task score_t();
  Task dest(Ref<Object> mode, float time);

  DateTime startDateTime, endDateTime, oldDateTime;
  Ref<Label> label;
  TimeSpan ts5, ts3, ts2, ts1, ts;
  std::string datetimeString;
  Ref<q::score> score;
  double ti = 0;
  double ti2 = 0;
  std::int64_t last_sample = -1;  // the latest hourly row in the history; -1 not read yet
  Ref<Object> score_t_i;
  float tai = 0, tai2 = 0;
};

}  // namespace q
