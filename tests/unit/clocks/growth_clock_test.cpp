// The growth clock: body length, level and scale from whole seconds since the
// stored start, in single precision and the fixed grouping; the catch-up after a
// long absence; the point award chain.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"
#include "feeding/jinbei.h"
#include "platform/ui/ui.h"

namespace q::test {
namespace {

constexpr double kDay = 86400;

TimeSpan days(double d) { return TimeSpan::from_seconds(d * kDay); }

Label& length_label(Aquarium& a) { return *a.world().find("taicyou")->get<Label>(); }

TEST(GrowthFormulas, LengthAtTheWeeksAndBeyond) {
  Aquarium a;
  a.launch();
  const GameState& s = a.rec().state();
  struct Case {
    double day;
    float l0, l1, lx;
  } cases[] = {
      {0, 300.0f, 0.0f, 10000.0f},      {7, 2500.0f, 2500.0f, 10125.0f},   {14, 4700.0f, 5000.0f, 10250.0f},
      {21, 6900.0f, 7500.0f, 10375.0f}, {28, 9100.0f, 10000.0f, 10500.0f},
  };
  for (const Case& c : cases) {
    const float t = static_cast<float>(c.day * kDay);
    EXPECT_EQ(growth::L0(s, t), c.l0) << c.day;
    EXPECT_EQ(growth::L1(s, t), c.l1) << c.day;
    EXPECT_EQ(growth::Lx(s, t), c.lx) << c.day;
  }
  // One day in: the values a saved game holds, digit for digit.
  EXPECT_EQ(growth::L0(s, 86401.0f), 614.289368f);
  EXPECT_EQ(growth::S(s, 86401.0f, 0), 0.328571767f);
  // Scales just after each level-up: k = 1/2, 1/3 (a division by 3), 1/4.
  EXPECT_EQ(growth::S(s, 604801.0f, 1), 0.400000155f);
  EXPECT_EQ(growth::S(s, 1209601.0f, 2), 0.433333457f);
  EXPECT_EQ(growth::S(s, 1814401.0f, 3), 0.450000107f);
}

TEST(GrowthClock, LengthShownAndSavedThroughTheClock) {
  struct Case {
    double away_days;
    int level;
    float stored, length;
    const char* text;
  } cases[] = {
      {1, 0, 300, 614.285767f, "614.28577"},
      {14, 1, 2600, 5000.0f, "5000.00000"},  // at level 1 the length reaches 5000 ...
      {28, 3, 9000, 10000.0f, "10000.00000"},
      {600, 3, 20000, 20000.0f, "20000.0000"},  // the cap holds, in four decimals
  };
  for (const Case& c : cases) {
    Aquarium a;
    a.finished_save(TimeSpan::from_seconds(60), days(c.away_days) - TimeSpan::from_seconds(1), c.level, c.stored);
    a.enter();
    a.run(1.0);  // the first whole second since the visit began
    EXPECT_EQ(a.rec().state().taicyou_h, c.length) << c.away_days;
    EXPECT_EQ(length_label(a).text, c.text) << c.away_days;
    EXPECT_EQ(a.store.get_float("taicyou_h"), c.length) << c.away_days;
    EXPECT_TRUE(a.rec().state().taicyou_known);
  }
}

TEST(GrowthClock, AfterFourWeeksTheLengthJumpsAndShowsFourDecimals) {
  Aquarium a;
  a.finished_save(TimeSpan::from_seconds(60), days(28) - TimeSpan::from_seconds(1), 3, 9999);
  a.enter();
  a.run(1.0);
  EXPECT_EQ(a.rec().state().taicyou, 2419200.0f);
  EXPECT_EQ(a.rec().state().taicyou_h, 10000.0f);  // linear growth, exactly at 28 days
  a.run(1.0);
  EXPECT_EQ(a.rec().state().taicyou_h, 10500.0f);  // late growth: 1.05 x 10000
  EXPECT_EQ(length_label(a).text, "10500.0000");
  EXPECT_EQ(a.rec().state().taicyou_s, 0.5f);
}

// The shark of the feeding scene grows from 0.05 to 0.15 over four weeks, then keeps
// the grown size.
TEST(GrowthClock, FeedingSceneSharkGrowsOverFourWeeks) {
  struct Case {
    double age_days;
    int level;
    float length, size;
  } cases[] = {
      {1, 0, 614, 0.0535714f}, {7, 1, 2500, 0.075f},    {14, 2, 5000, 0.1f},
      {21, 3, 7500, 0.125f},   {27.99, 3, 9990, 0.15f}, {40, 3, 11000, 0.15f},
  };
  for (const Case& c : cases) {
    Aquarium a;
    a.finished_save(TimeSpan::from_seconds(60), days(c.age_days) - TimeSpan::from_seconds(1), c.level, c.length);
    a.enter();
    a.run(1.0);
    EXPECT_NEAR(a.rec().state().taicyou_esa, c.size, 1e-4) << c.age_days;
    ASSERT_TRUE(a.world().load_scene_now("esa"));
    a.run(0.5);
    jinbei* shark = a.world().find_component<jinbei>();
    ASSERT_NE(shark, nullptr) << c.age_days;
    EXPECT_NEAR(shark->object().local_scale().x, c.size, 1e-4) << c.age_days;
  }
}

TEST(GrowthClock, ScaleFallsAtTheLevelUpAndTheAquariumRebuildsOnce) {
  Aquarium a;
  a.finished_save(TimeSpan::from_seconds(60), days(7) - TimeSpan::from_seconds(2), 0, 2400);
  a.enter();
  a.run(1.0);
  EXPECT_EQ(a.rec().state().j_lv, 0);
  EXPECT_LT(a.rec().state().taicyou_s, 0.5f);
  a.rec().state().b_rock = a.rec().state().b_rock2 = false;  // the growth popup's lock
  a.run(1.0);                                                // 7 days: 2500, level 1
  EXPECT_EQ(a.rec().state().j_lv, 1);
  EXPECT_EQ(a.store.get_int("j_lv"), 1);
  EXPECT_EQ(a.rec().state().taicyou_s, 0.5f);
  a.frames(2);
  EXPECT_EQ(a.rec().state().old_j_lv, 1);  // the manager has rebuilt for it
  EXPECT_TRUE(a.active("bg2(Clone)"));
  EXPECT_FALSE(a.active("bg1(Clone)"));
  EXPECT_TRUE(a.active("tezema_w"));
  a.run(1.0);
  EXPECT_EQ(a.rec().state().taicyou_s, 0.400000155f);
}

TEST(GrowthClock, LongAbsenceCatchesUpOneLevelPerUpdate) {
  Aquarium a;
  a.finished_save(TimeSpan::from_seconds(60), days(30), 0, 2400);
  a.enter();
  a.rec().state().esa_modori = true;  // level-ups then also owe the level-up window
  int levels[3];
  for (int& lv : levels) {
    lv = a.rec().state().j_lv;
    a.run(1.0);
  }
  EXPECT_EQ(levels[0], 1);  // the first update ran with the first frame
  EXPECT_EQ(levels[1], 2);
  EXPECT_EQ(levels[2], 3);
  EXPECT_EQ(a.rec().state().j_lv, 3);
  EXPECT_TRUE(a.active("bg4(Clone)"));
  EXPECT_TRUE(a.active("k_02(Clone)"));
}

TEST(GrowthClock, TheFirstLevelUpIsNotClampedBetweenUpdates) {
  Aquarium a;
  a.finished_save(TimeSpan::from_seconds(60), days(30), 0, 2400);
  a.enter();
  EXPECT_EQ(a.rec().state().j_lv, 1);
  EXPECT_GT(a.rec().state().taicyou_s, a.rec().state().taicyou_saidai);  // S(t, 1) past one week
}

TEST(GrowthClock, OnePointASecondHeldWhileTheShopIsOpen) {
  Aquarium a;
  a.grown_save();
  a.enter();
  const int start = a.rec().state().score_point;
  a.run(5.0);
  EXPECT_EQ(a.rec().state().score_point - start, 5);
  EXPECT_EQ(a.store.get_int("score_point"), a.rec().state().score_point);
  EXPECT_GE(a.count("score_ti(Clone)"), 1);  // the "+1" popups under the points

  a.growth().ones = 2;  // the shop window is open
  a.run(1.0);
  const int held = a.rec().state().score_point;
  a.run(10.0);
  EXPECT_EQ(a.rec().state().score_point, held);
  a.growth().ones = 0;  // closed: the next update starts the chain again
  a.run(3.0);
  EXPECT_GE(a.rec().state().score_point - held, 2);
  EXPECT_EQ(a.count("score_ti(Clone)"), 1);  // each popup goes after 0.7 s
}

TEST(GrowthClock, DuringTheTutorialTheLengthIsHeldAtItsStart) {
  Aquarium a;
  a.enter();  // first run, tutorial 0
  a.rec().state().taicyou_h = 999;
  a.frames(1);
  EXPECT_EQ(a.rec().state().taicyou_h, 300.0f);
  EXPECT_FALSE(a.rec().state().taicyou_known);
  EXPECT_EQ(length_label(a).text, "300.00000");  // the scene's own text, never written
}

}  // namespace
}  // namespace q::test
