// The fullness clock: whole seconds left of three days as a truncated percentage,
// the death of a starved shark, revival, and the two odd starts it guards against.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"

namespace q::test {
namespace {

TimeSpan secs(double s) { return TimeSpan::from_seconds(s); }

TEST(FullnessClock, PercentIsTheWholeSecondsLeftTruncated) {
  struct Case {
    double elapsed;
    int percent;
  } cases[] = {
      {0, 100},                  // full at the start
      {1, 99},                   // one second on: 99.9996 truncates
      {2592, 99},                // exactly 99 % left
      {2593, 98},  {256608, 1},  // 2592 s left
      {256609, 0},               // below 2592 s left: dead
      {400000, 0},               // long past: the remaining time stops at zero
  };
  for (const Case& c : cases) {
    Aquarium a;
    a.finished_save(secs(c.elapsed), secs(30));
    a.enter();
    EXPECT_EQ(a.rec().state().manpuku_dosu, c.percent) << c.elapsed << " s after the start";
    EXPECT_EQ(a.store.get_int("manpuku_dosu"), c.percent);
  }
}

TEST(FullnessClock, RestartIsFullAndFallsAfterOneSecond) {
  Aquarium a;
  a.finished_save(secs(0), secs(30));
  a.store.set_int("t_timer_on_m", 0);  // restart wanted
  a.enter();
  EXPECT_EQ(a.rec().state().manpuku_dosu, 100);
  EXPECT_EQ(a.store.get_int("t_timer_on_m"), 1);
  EXPECT_EQ(a.store.get_string("startDateTime_m"), to_tick_string(aquarium_start()));
  a.run(1.0);
  EXPECT_EQ(a.rec().state().manpuku_dosu, 99);
  Bar* gauge = a.world().find("gauge_bar")->get<Bar>();
  EXPECT_FLOAT_EQ(gauge->size(), 0.99f);
}

TEST(FullnessClock, StarvedSharkIsFoundDeadOnceAndRevivalRefillsIt) {
  Aquarium a;
  a.finished_save(TimeSpan::from_seconds(3 * 86400.0), secs(86400));
  a.enter();
  haichi& h = a.manager();
  EXPECT_EQ(a.rec().state().manpuku_dosu, 0);
  EXPECT_TRUE(a.fullness().shibou_done());
  EXPECT_TRUE(a.rec().state().b_rock);
  EXPECT_TRUE(a.active("shibou_ui"));
  EXPECT_TRUE(a.active("bg1(Clone)"));
  a.frames(2);
  EXPECT_EQ(a.shark(), nullptr);  // removed by des_aro
  EXPECT_EQ(h.hukidashi_m, 0);

  // The death runs once: closing the window by hand, it stays closed.
  a.world().find("shibou_ui")->set_active(false);
  a.run(1.0);
  EXPECT_FALSE(a.active("shibou_ui"));

  // Revival: 50 stored at once, the clock restarted, 100 on the next frame.
  a.fullness().reset();
  EXPECT_EQ(a.store.get_int("manpuku_dosu"), 50);
  EXPECT_EQ(a.rec().state().saisyo, 1);
  a.frames(1);
  EXPECT_EQ(a.rec().state().manpuku_dosu, 100);
}

TEST(FullnessClock, TutorialStepsLeaveTheGaugeToTheRecord) {
  Aquarium a;  // a first run: tutorial 0, fullness 60 in memory
  a.enter();
  Bar* gauge = a.manager().gauge_bar.get();
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->enabled());  // hidden until the tutorial shows it
  EXPECT_EQ(to_int(a.rec().state().tutorial), 0);
  EXPECT_FLOAT_EQ(gauge->size(), 0.6f);
  a.rec().state().tutorial = tutorial_step(3);
  a.rec().state().manpuku_dosu = 20;
  a.frames(1);
  EXPECT_FLOAT_EQ(gauge->size(), 0.6f);  // steps 1..8 leave it alone
}

// The tutorial can end by a prompt button that starts no clock; the clock then
// starts itself before its first reading instead of measuring from year one.
TEST(FullnessClock, TutorialFinishedMidVisitStartsTheClockFirst) {
  Aquarium a;
  a.enter();
  a.run(2.0);
  a.rec().state().tutorial = tutorial_step(100);
  a.store.set_int("tutorial", 100);
  a.frames(1);
  EXPECT_EQ(a.rec().state().manpuku_dosu, 100);
  EXPECT_FALSE(a.fullness().shibou_done());
  EXPECT_FALSE(a.active("shibou_ui"));
  EXPECT_EQ(a.store.get_int("t_timer_on_m"), 1);
  EXPECT_TRUE(parse_tick_string(a.store.get_string("startDateTime_m")).has_value());
  a.run(1.0);
  EXPECT_EQ(a.rec().state().manpuku_dosu, 99);
}

TEST(LifeClocks, StoredStartThatIsNoNumberLogsOnceAndRestartsFromNow) {
  Aquarium a;
  a.finished_save(secs(600), secs(86400));
  a.store.set_string("startDateTime_m", "yesterday");
  a.store.set_string("startDateTime_c", "12x");
  Logged log;
  a.enter();
  a.run(2.0);
  EXPECT_EQ(log.count_with("fullness: stored start \"yesterday\""), 1);
  EXPECT_EQ(log.count_with("growth: stored start \"12x\""), 1);
  EXPECT_EQ(a.rec().state().manpuku_dosu, 99);  // full two seconds ago
  EXPECT_EQ(a.store.get_string("startDateTime_m"), to_tick_string(aquarium_start()));
  EXPECT_EQ(a.store.get_string("startDateTime_c"), to_tick_string(aquarium_start()));
  EXPECT_EQ(a.rec().state().taicyou, 2.0f);  // growth counts from the restart
}

}  // namespace
}  // namespace q::test
