// The game-state record: first run, later runs, one instance, pause and resume, ad events.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "state/ad_reward.h"
#include "state/score.h"
#include "support/game_fixture.h"

namespace q {
namespace {

using test::GameFixture;

// Launches the app on a prepared save, drives it with frames, pauses, ad events and quits, and
// compares the record's state with the store and the service log. Saves, language and links are
// set before the record is created, because that is when it reads them. rec() looks the record up
// again at each call and checks nothing on the way, so it needs a launched app, and a reference
// from it must not be kept across quit(). saved_game() sets the marker that makes the next launch
// a later run.
struct Record : GameFixture {
  score& rec() { return *world().find("score")->get<score>(); }
  void saved_game(int tutorial) {
    store.set_int("st_start01", 1);
    store.set_int("tutorial", tutorial);
  }
};

TEST_F(Record, FirstRunWritesExactlyTheDefaults) {
  services.language.set("English");
  launch();
  std::map<std::string, std::string> want = {{"k_name1_1", "s:Nameless Whale shark"},
                                             {"name_f", "i:0"},
                                             {"old_taicyou", "f:300"},
                                             {"taicyou_h", "f:0"},
                                             {"j_lv", "i:0"},
                                             {"old_j_lv", "i:0"},
                                             {"manpuku_dosu", "i:0"},
                                             {"tutorial", "i:0"},
                                             {"bgm_no", "i:0"},
                                             {"sui1_bg", "i:0"},
                                             {"timmer_on", "i:0"},
                                             {"st_start01", "i:1"},
                                             {"score_point", "i:0"},
                                             {"sound_sw", "i:0"},
                                             {"k_startDateTime", "s:639028548000000000"},
                                             {"pool_p1", "i:2"}};
  // These loops add 9, 12 and 11 keys to the 16 above, 48 in all. The last starts at 2 because
  // pool_p1 is listed above with its own default, 2.
  for (int n = 1; n <= 9; ++n) want["bg" + std::to_string(n)] = "i:0";
  for (int n = 1; n <= 12; ++n) want["kurage" + std::to_string(n) + "_1_pn"] = "i:0";
  for (int n = 2; n <= 12; ++n) want["pool_p" + std::to_string(n)] = "i:0";
  std::map<std::string, std::string> got;
  // Each entry becomes a type letter and a value, so an int 2 reads "i:2" and the same number kept
  // as a float would read "f:2" and fail. Comparing whole maps also catches a missing or an extra
  // key. Floats lose their fraction here: 300.7 would still pass as "f:300".
  for (const PrefEntry& e : store.entries())
    got[e.key] = e.type == PrefEntry::Type::Int     ? "i:" + std::to_string(e.i)
                 : e.type == PrefEntry::Type::Float ? "f:" + std::to_string(static_cast<int>(e.f))
                                                    : "s:" + e.s;
  EXPECT_EQ(got, want);
}

TEST_F(Record, JapaneseFirstRunNamesTheSharkInJapanese) {
  services.language.set("Japanese");
  launch();
  EXPECT_EQ(store.get_string("k_name1_1"), "名無しのジンベイザメ");
}

TEST_F(Record, ASecondRunLoadsAndWritesNothingAtCreation) {
  launch();
  rec().state().score_point = 0;
  store.set_int("score_point", 1234);
  store.set_int("tutorial", 100);
  store.set_int("pool_p3", 2);
  store.set_string("k_name1_1", "Mochi");
  quit();
  // Counted after quit(), because closing can write too, as it does with old_taicyou once growth
  // is known. Any difference after the next launch() then belongs to that launch.
  const int before = store.changes();
  launch();
  EXPECT_EQ(store.changes(), before) << "the creation step of a later run only reads";
  EXPECT_EQ(rec().state().score_point, 1234);
  EXPECT_EQ(to_int(rec().state().tutorial), 100);
  // Keys count from 1 and the array from 0, so pool_p3 is read into pool_p[2].
  EXPECT_EQ(rec().state().pool_p[2], 2);
  EXPECT_EQ(rec().state().k_name1_1, "Mochi");
}

TEST_F(Record, AMarkerWithoutTheOtherKeysLoadsZerosAndAnEmptyName) {
  // The marker alone decides between a first and a later run. With it set, the first-run defaults
  // are not filled in: pool_p1 reads 0 here, not 2, and the store keeps its single entry.
  store.set_int("st_start01", 1);
  launch();
  EXPECT_EQ(rec().state().pool_p[0], 0);
  EXPECT_EQ(rec().state().k_name1_1, "");
  EXPECT_EQ(store.entries().size(), 1u) << "nothing is repaired";
}

TEST_F(Record, ASceneWithItsOwnRecordLeavesTheFirst) {
  launch();
  run(0.05);
  score* first = &rec();
  first->state().score_point = 77;  // not saved: a second record loading the store would show 0
  ASSERT_TRUE(world().load_scene_now("title"));
  // The count is taken after some frames, so a record that came with the scene has had time to go.
  // The pointer and the 77 together show that the survivor is the old record with its values in
  // memory, not a new one.
  run(0.1);
  auto all = world().find_components<score>(true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(all[0]->state().score_point, 77);
}

// Two games alive at once, each on its own save: each world finds its own record, and
// closing one leaves the other's record and values as they were.
TEST_F(Record, TwoWorldsAliveAtOnceEachHaveTheirOwnRecord) {
  launch();
  run(0.05);
  MemoryStore other_store;
  FakeServices other_services;
  other_services.ads.load_outcome = FakeAdBanner::Outcome::pending;
  // Declared after the store and services it points to, so it is destroyed before them even when
  // an ASSERT leaves the test early.
  auto other = std::make_unique<GameApp>(GameAppConfig{}, WorldLinks{&other_store, &clock, &other_services.services});
  ASSERT_TRUE(other->launch());
  for (int i = 0; i < 3; ++i) other->frame(1.0f / 60.0f);
  score* mine = score::of(world());
  score* theirs = score::of(other->world());
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(&mine->world(), &world());
  EXPECT_EQ(&theirs->world(), &other->world());
  EXPECT_EQ(&mine->state(), &app->state()) << "the record works on the state its app owns";
  EXPECT_EQ(&theirs->state(), &other->state());
  mine->add_points(5);
  theirs->add_points(9);
  EXPECT_EQ(store.get_int("score_point"), 5);
  EXPECT_EQ(other_store.get_int("score_point"), 9);
  // The second app goes while the first still runs. The frames and the lookup after it would show
  // a record shared between worlds, and the last add_points checks that the first still saves to
  // its own store: 5 + 1 = 6.
  other.reset();
  run(0.05);
  ASSERT_EQ(score::of(world()), mine) << "the first world keeps its record";
  EXPECT_EQ(mine->state().score_point, 5);
  mine->add_points(1);
  EXPECT_EQ(store.get_int("score_point"), 6);
}

// The names content and the runner use reach the world's state, both ways.
TEST_F(Record, RegisteredFieldsReadAndWriteTheWorldsState) {
  launch();
  // Values are checked through the app's own state, so a setter that wrote to a copy would fail
  // here.
  GameState& g = app->state();
  const FieldInfo* points = rec().type()->field("score_point");
  const FieldInfo* pool = rec().type()->field("pool_p3");
  const FieldInfo* step = rec().type()->field("tutorial");
  ASSERT_TRUE(points && pool && step);
  // set() needs a context for looking up objects and templates. This one finds none, which is
  // enough for fields that hold plain numbers.
  struct NoObjects : BindContext {
    Object* find_object(std::string_view) const override { return nullptr; }
    bool has_template(std::string_view) const override { return false; }
  } ctx;
  // set() answers with an empty text on success and with a message when it refuses the value,
  // which is why "many" must give something other than "".
  EXPECT_EQ(points->set(rec(), Json(41), ctx), "");
  EXPECT_EQ(pool->set(rec(), Json(2), ctx), "");
  EXPECT_EQ(step->set(rec(), Json(5), ctx), "");
  EXPECT_EQ(g.score_point, 41);
  EXPECT_EQ(g.pool_p[2], 2);
  EXPECT_EQ(g.tutorial, TutorialStep::water_tapped);
  EXPECT_NE(points->set(rec(), Json("many"), ctx), "");
  EXPECT_EQ(g.score_point, 41) << "a refused value changes nothing";
  g.bg[3] = 1;
  EXPECT_EQ(rec().type()->field("bg4")->get(rec()), Json(1));
}

// A bare world given no state (a test's own world): the record provides one it owns,
// and takes it back when it goes, so nothing is left pointing at it.
TEST_F(Record, ABareWorldGetsTheRecordsOwnState) {
  World bare;
  bare.links() = WorldLinks{&store, &clock, &services.services};
  Object& o = bare.create("score");
  score* r = o.add<score>();
  ASSERT_EQ(bare.provided<GameState>(), &r->state());
  EXPECT_EQ(r->state().p_nprice[1], 2000);
  r->add_points(3);
  EXPECT_EQ(bare.provided<GameState>()->score_point, 3);
  bare.destroy(&o);
  // A frame is run after destroy() so that the removal has been carried out when the lookups are
  // made. Neither o nor r may be used from here on.
  bare.frame(1.0f / 60.0f);
  EXPECT_EQ(score::of(bare), nullptr);
  EXPECT_EQ(bare.provided<GameState>(), nullptr);
}

// The marker is set but the tutorial is still at 0, so play counts as not yet begun: the saved 500
// points are dropped to 0 and manpuku_dosu starts at 60. Each call to the second network must come
// exactly once.
TEST_F(Record, FirstPlayResetsPointsAndStartsTheSecondNetwork) {
  saved_game(0);
  store.set_int("score_point", 500);
  launch();
  run(0.05);
  EXPECT_EQ(store.get_int("score_point"), 0);
  EXPECT_EQ(rec().state().manpuku_dosu, 60);
  EXPECT_TRUE(rec().state().taicyo_hyouji);
  for (const char* op : {"ads2.start", "ads2.interstitial_preload", "ads2.rewarded_load", "ads2.set_receiver"})
    EXPECT_EQ(calls(op), 1u) << op;
}

TEST_F(Record, PauseSchedulesBothNotificationsOnlyOnceTheTutorialBegan) {
  for (int tutorial : {0, 1, 8, 100}) {
    // Emptied for each case so that calls from the previous launch are not counted; a pause then
    // adds either no call or two.
    services.log = ServiceLog();
    saved_game(tutorial);
    launch();
    run(0.05);
    app->pause(true);
    const size_t want = tutorial == 0 ? 0 : 2;
    EXPECT_EQ(calls("notifications.schedule"), want) << "tutorial " << tutorial;
    quit();
  }
}

TEST_F(Record, NotificationTextsFollowTheLanguage) {
  saved_game(100);
  services.language.set("Japanese");
  launch();
  run(0.05);
  app->pause(true);
  ASSERT_EQ(services.notifications.pending().size(), 2u);
  const Notification& a = services.notifications.pending()[0];
  const Notification& b = services.notifications.pending()[1];
  // One day, and below it two and a half days (216000 / 86400 = 2.5), both counted from the pause.
  EXPECT_EQ(a.delay_seconds, 86400);
  EXPECT_EQ(b.delay_seconds, 216000);
  EXPECT_EQ(a.title, "ジンベイザメ");
  EXPECT_EQ(a.message, "ジンベイザメが寂しそうです。");
  EXPECT_EQ(b.message, "ジンベイザメがお腹を空かせています。");
  EXPECT_EQ(a.ticker, "Ticker");
  EXPECT_EQ(a.large_icon, "app_icon");
  EXPECT_EQ(a.small_icon_color, (Color{0, 0.5f, 0, 1}));
  EXPECT_NE(a.id, b.id);
  app->pause(false);
  EXPECT_TRUE(services.notifications.pending().empty()) << "a handled resume cancels them";
}

// The flags carry over from step to step, so the order matters. Two ordinary pauses schedule two
// notifications each, giving 4, and the count must stay there once the interstitial has been
// shown.
TEST_F(Record, EverySecondResumeShowsAnInterstitialWhosePauseSchedulesNothing) {
  saved_game(100);
  launch();
  run(0.05);
  app->pause(true);
  app->pause(false);  // first resume: counter to 1
  EXPECT_EQ(calls("ads2.interstitial_show"), 0u);
  app->pause(true);
  EXPECT_EQ(calls("notifications.schedule"), 4u);
  app->pause(false);  // second resume: the interstitial
  EXPECT_EQ(calls("ads2.interstitial_show"), 1u);
  EXPECT_TRUE(rec().state().koukoku);
  app->pause(true);  // the interstitial takes the screen
  EXPECT_EQ(calls("notifications.schedule"), 4u);
  // The pause caused by the ad uses up inter, while koukoku is what keeps later pauses of this run
  // from scheduling.
  EXPECT_FALSE(rec().state().inter);
  app->pause(false);  // its return counts as a resume
  // It reads 1 and not 3 because the count started again from 0 when the interstitial was shown.
  EXPECT_EQ(rec().state().inter_kaisu, 1);
  app->pause(true);
  EXPECT_EQ(calls("notifications.schedule"), 4u) << "an ad was shown in this run";
}

TEST_F(Record, AResumeAfterAnOutsideScreenIsSkippedOnce) {
  saved_game(100);
  launch();
  run(0.05);
  app->pause(true);
  // Set while paused, the flag makes the next resume do nothing but clear it: the two
  // notifications stay and the count stays 0. Because it is cleared, the resume after that is
  // handled as usual.
  rec().state().tap_action = true;
  app->pause(false);
  EXPECT_EQ(services.notifications.pending().size(), 2u) << "skipped resume leaves them pending";
  EXPECT_EQ(rec().state().inter_kaisu, 0);
  EXPECT_FALSE(rec().state().tap_action);
}

// Stands where the aquarium manager will: counts reward grants.
struct RewardProbe : Component, AdReward {
  int grants = 0;
  void grant_ad_reward() override { ++grants; }
};

TEST_F(Record, AdEventsTakeTheFirstMatchingText) {
  saved_game(100);
  launch();
  run(0.05);
  auto* probe = world().create("manager").add<RewardProbe>();
  // The record reaches the manager through the AdReward the world provides, so the probe has to be
  // registered before any event is sent and withdrawn at the end.
  world().provide<AdReward>(*probe);
  struct Case {
    const char* event;
    bool reward;
    const char* op;  // the call it makes, if any
    int grants;
    bool reward_after;  // whether a reward is still owed after the event
  } cases[] = {
      {"HIDDENREWARDED", false, "ads2.rewarded_load", 0, false},
      {"HIDDENREWARDED", true, "ads2.rewarded_load", 0, false},  // left early: the bonus lapses
      {"xxDISPLAYEDINTERxx", true, nullptr, 1, true},
      {"DISPLAYEDINTER", false, nullptr, 0, false},
      {"HIDDENREWARDED DISPLAYEDINTER", true, "ads2.rewarded_load", 0, false},
      {"LOADEDREWARDED HIDDENINTER", false, nullptr, 0, false},
      {"HIDDENINTER", false, "ads2.interstitial_preload", 0, false},
      {"SOMETHINGELSE", true, nullptr, 0, true},
  };
  // Texts are matched anywhere in the event, hence the "xx" row. When two fit, the first in the
  // record's own order wins: "HIDDENREWARDED DISPLAYEDINTER" reloads the rewarded ad and grants
  // nothing, and "LOADEDREWARDED HIDDENINTER" makes no call although HIDDENINTER alone would
  // preload.
  for (const auto& c : cases) {
    rec().state().reward_inter = c.reward;
    probe->grants = 0;
    // The log already holds the calls made at launch, so only what is added after this mark
    // belongs to the event.
    const size_t before = services.log.all().size();
    ASSERT_TRUE(services.ads2.emit(c.event));
    auto made = services.log.since(before);
    if (c.op) {
      ASSERT_EQ(made.size(), 1u) << c.event;
      EXPECT_EQ(made[0].operation, c.op) << c.event;
    } else {
      EXPECT_TRUE(made.empty()) << c.event;
    }
    EXPECT_EQ(probe->grants, c.grants) << c.event;
    EXPECT_EQ(rec().state().reward_inter, c.reward_after) << c.event;
  }
  // A bonus card closed before its end pays nothing, then or at the next interstitial.
  rec().state().reward_inter = true;
  probe->grants = 0;
  ASSERT_TRUE(services.ads2.emit("HIDDENREWARDED"));
  // With the reward still owed this event would grant 1, as in the third row; the event before it
  // has cleared the flag.
  ASSERT_TRUE(services.ads2.emit("DISPLAYEDINTER"));
  EXPECT_EQ(probe->grants, 0);
  world().withdraw<AdReward>(*probe);
}

TEST_F(Record, QuitBeforeAnyGrowthKeepsTheSavedGrowthTime) {
  saved_game(100);
  store.set_float("old_taicyou", 5000);
  launch();
  run(0.05);
  quit();
  EXPECT_EQ(store.get_float("old_taicyou"), 5000) << "the growth clock never ran in this visit";
  launch();
  rec().state().taicyou = 6000;
  // Quitting saves the growth time only when this flag is set. In the first visit it was not, so
  // the 5000 in the store was kept instead of being replaced by a value that had not been worked
  // out.
  rec().state().taicyou_known = true;
  quit();
  EXPECT_EQ(store.get_float("old_taicyou"), 6000);
}

// Every award and price goes through add_points: near the ends of an int the total
// stops there, in memory and in the save, instead of wrapping round.
TEST_F(Record, PointsStopAtTheEndsOfAnInt) {
  launch();
  struct Case {
    int start, add, want;
  } cases[] = {{10, 5, 15},
               {INT_MAX - 2, 3, INT_MAX},
               {INT_MAX - 2, 5000, INT_MAX},
               {INT_MAX, INT_MAX, INT_MAX},
               {INT_MIN + 1, -5, INT_MIN},
               {INT_MAX, -1, INT_MAX - 1}};
  for (const Case& c : cases) {
    // The start is put in memory only, so the store can match the wanted total only if add_points
    // saves what it has just computed. INT_MAX - 2 plus 3 would be one past the end and stops at
    // INT_MAX; the last row shows that a total at the end can still come down.
    rec().state().score_point = c.start;
    rec().add_points(c.add);
    EXPECT_EQ(rec().state().score_point, c.want) << c.start << " + " << c.add;
    EXPECT_EQ(store.get_int("score_point"), c.want) << c.start << " + " << c.add;
  }
}

}  // namespace
}  // namespace q
