// The loading scenes: the bar and percentage follow the background load; only "load2"
// with the tutorial finished shows an interstitial.
#include <gtest/gtest.h>

#include "platform/ui/format.h"
#include "platform/ui/ui.h"
#include "state/score.h"
#include "support/game_fixture.h"

namespace q {
namespace {

// Starts the app on a save that is already past its first run, jumps straight into a loading scene
// and watches the bar, the label and the ad calls while frames run. enter() writes the save before
// launch() because the record reads it at creation, then reports the ad load as finished, so a
// missing interstitial comes from the game's choice.
struct Loading : test::GameFixture {
  void enter(const char* scene, int tutorial) {
    store.set_int("st_start01", 1);
    store.set_int("tutorial", tutorial);
    launch();
    run(0.05);
    ASSERT_TRUE(world().load_scene_now(scene));
    services.ads.finish_load(true);
  }
};

TEST_F(Loading, TheBarAndPercentFollowTheLoadIntoTheAquarium) {
  enter("load", 100);
  run(0.25);
  Bar* bar = world().find("bar")->get<Bar>();
  Label* pct = world().find("percent")->get<Label>();
  EXPECT_GT(bar->size(), 0.3f);
  EXPECT_LT(bar->size(), 0.7f);
  EXPECT_EQ(pct->text, format_fixed(bar->size() * 100.0f, 0));
  run(0.5);
  EXPECT_EQ(world().scene_name(), "main_s");
  EXPECT_EQ(calls("ads.interstitial_show"), 0u) << "\"load\" never shows an ad";
}

TEST_F(Loading, OnlyLoad2AfterTheTutorialShowsAnInterstitial) {
  struct Case {
    const char* scene;
    int tutorial;
    size_t shows;
  } cases[] = {{"load2", 100, 1}, {"load2", 5, 0}, {"load", 100, 0}};
  for (const auto& c : cases) {
    // The log is emptied for each case, so the count covers this entry alone; quit() at the end
    // lets the next case launch again with its own save.
    services.log = ServiceLog();
    enter(c.scene, c.tutorial);
    run(0.1);
    EXPECT_EQ(calls("ads.interstitial_show"), c.shows) << c.scene << " " << c.tutorial;
    score* rec = world().find("score")->get<score>();
    EXPECT_EQ(rec->state().tap_action, c.shows == 1);
    EXPECT_FALSE(rec->state().b_rock);
    quit();
  }
}

// Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3". A value that rounds to nothing
// loses its minus sign, so -0.0001 gives "0".
TEST(FixedFormat, RoundsLikeTheLabelsExpect) {
  struct Case {
    double v;
    int d;
    const char* want;
  } cases[] = {{90.0000014, 0, "90"},    {0.5, 0, "1"},    {2.5, 0, "3"},
               {-2.5, 0, "-3"},          {99.6, 0, "100"}, {300, 5, "300.00000"},
               {0.123456, 5, "0.12346"}, {-0.0001, 0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(format_fixed(c.v, c.d), c.want) << c.v;
}

}  // namespace
}  // namespace q
