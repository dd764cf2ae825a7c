// The status labels: points, the fullness bar, and the growth popup after an absence.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"
#include "platform/ui/ui.h"
#include "state/auto_p.h"
#include "state/label_onaka.h"
#include "state/score_label.h"

namespace q::test {
namespace {

TEST(StatusLabels, PointsAndFullnessFollowTheRecord) {
  Aquarium a;
  a.launch();
  a.frames(1);  // the record's first frame (a first play resets the points)
  Object& points = a.world().create("points");
  Label* text = points.add<Label>();
  points.add<score_label>();
  Object& gauge = a.world().create("gauge");
  Bar* bar = gauge.add<Bar>();
  gauge.add<label_onaka>()->gauge_bar = ref_to(bar);
  a.rec().state().score_point = 12345;
  a.rec().state().manpuku_dosu = 37;
  a.frames(1);
  EXPECT_EQ(text->text, "12345");
  EXPECT_FLOAT_EQ(bar->size(), 0.37f);
}

TEST(StatusLabels, GrowthPopupMeasuresFromTheLastPause) {
  struct Case {
    int level;
    float now, last_pause, growth_time, length;
    const char* text;
  } cases[] = {
      {0, 86400, 300, 86400, 600, "313.19446"},  // the first run stores 300 as the last growth time
      {1, 700000, 690000, 700000, 3000, "41.33598"},
      {0, 1000, 4600, 1000, 400, "0.00000"},              // clock set back: never negative
      {2, 2500000, 2400000, 2500000, 10100, "20.66799"},  // late growth, 0.05 of the rate
      {2, 2419200, 2400000, 2419200, 9999, "0.00000"},    // exactly four weeks: the last value (none yet)
  };
  for (const Case& c : cases) {
    Aquarium a;
    a.launch();
    Object& holder = a.world().create("popup_holder");
    Object& window = a.world().create("window");
    window.set_active(false);
    Label* value = window.add<Label>();
    auto_p* p = holder.add<auto_p>();
    p->au_p = window.ref();
    p->label2 = ref_to(value);
    score& s = a.rec();
    s.state().j_lv = c.level;
    s.state().taicyou_p = c.now;
    s.state().old_taicyou = c.last_pause;
    s.state().taicyou = c.growth_time;
    s.state().taicyou_h = c.length;
    p->tai_hyouji();
    EXPECT_EQ(value->text, c.text) << c.level << " " << c.now;
    EXPECT_EQ(p->tai, c.now - c.last_pause);
    EXPECT_TRUE(window.active_self());
    EXPECT_EQ(s.state().saisyo, 1);
    EXPECT_TRUE(s.state().b_rock && s.state().b_rock2);
  }
}

TEST(StatusLabels, GrowthPopupOpensOnceOnTheFirstUpdateOfAVisit) {
  Aquarium a;
  a.finished_save(TimeSpan::from_seconds(60), TimeSpan::from_seconds(86400.0 * 2), 0, 500);
  a.store.set_float("old_taicyou", 86400);
  a.enter();
  haichi& h = a.manager();
  EXPECT_TRUE(h.autop_w->active());
  EXPECT_TRUE(a.rec().state().b_rock);
  EXPECT_EQ(a.world().find("value")->get<Label>()->text, "314.28574");  // one day's growth at level 0
  h.autop_w->set_active(false);
  a.run(3.0);
  EXPECT_FALSE(h.autop_w->active());
}

}  // namespace
}  // namespace q::test
