// A wall clock set back or far forward between two visits: the shark is never more
// than full, never shrinks on the growth popup, and a century away is a century
// away, not a wrapped number. The stored starts are left as they were.
#include <gtest/gtest.h>

#include <cmath>

#include "aquarium/aquarium_fixture.h"
#include "platform/ui/ui.h"
#include "state/auto_p.h"

namespace q::test {
namespace {

TimeSpan days(double d) { return TimeSpan::from_seconds(d * 86400.0); }

// The last visit: fed an hour before it, born five days before it; `jump` is how
// far the clock moved since (negative: set back).
struct Visit {
  const char* what;
  double jump_days;
};

class ClockJump : public ::testing::TestWithParam<Visit> {};

TEST_P(ClockJump, FullnessAndGrowthReadSensibly) {
  const double jump = GetParam().jump_days;
  Aquarium a;
  a.finished_save(days(jump) + TimeSpan::from_seconds(3600), days(5 + jump));
  a.store.set_float("old_taicyou", 5 * 86400.0f);
  const std::string fed = a.store.get_string("startDateTime_m");
  const std::string born = a.store.get_string("startDateTime_c");
  a.enter();
  a.run(2.0);
  score& s = a.rec();

  if (jump < 0) {
    EXPECT_EQ(s.state().manpuku_dosu, 100);
    EXPECT_EQ(a.store.get_int("manpuku_dosu"), 100);
    EXPECT_FLOAT_EQ(a.world().find("gauge_bar")->get<Bar>()->size(), 1.0f);
    // The popup owed after an absence shows no negative growth. (A year back, the
    // growth time stays at zero until real time passes the start, so it waits.)
    if (jump > -2) {
      EXPECT_TRUE(a.active("autop_w"));
    }
    if (a.active("autop_w")) {
      EXPECT_EQ(a.world().find("growth_popup")->get<auto_p>()->label2->text, "0.00000");
    }
    EXPECT_GE(s.state().taicyou, 0.0f);
    EXPECT_GE(s.state().taicyou_h, s.state().taicyou_h_b);
  } else {
    EXPECT_EQ(s.state().manpuku_dosu, 0);  // found dead
    EXPECT_TRUE(a.fullness().shibou_done());
    EXPECT_TRUE(a.active("shibou_ui"));
  }
  EXPECT_TRUE(std::isfinite(s.state().taicyou_h));
  EXPECT_LE(s.state().taicyou_h, s.state().taicyou_h_max2);
  EXPECT_EQ(a.store.get_string("startDateTime_m"), fed);
  EXPECT_EQ(a.store.get_string("startDateTime_c"), born);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ClockJump,
                         ::testing::Values(Visit{"BackADay", -1}, Visit{"BackAYear", -365}, Visit{"On600Days", 600},
                                           Visit{"On100Years", 36525}),
                         [](const auto& i) { return std::string(i.param.what); });

// Far forward on a grown shark that is still fed: the growth time holds at the end
// of its range and the length at its cap.
TEST(ClockJumpGrowth, ACenturyOfGrowthEndsFullyGrown) {
  for (double d : {600.0, 36525.0}) {
    Aquarium a;
    a.finished_save(TimeSpan::from_seconds(60), days(d), 3, 9000);
    a.enter();
    a.run(3.0);
    score& s = a.rec();
    EXPECT_GT(s.state().taicyou, 0.0f) << d;
    EXPECT_FLOAT_EQ(s.state().taicyou_h, s.state().taicyou_h_max2) << d;
    EXPECT_EQ(s.state().j_lv, 3) << d;
  }
}

}  // namespace
}  // namespace q::test
