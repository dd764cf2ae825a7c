// The aquarium manager's set-up half: what a new game builds, the pool-to-effect
// table, placing the shark, the rig parts by number, the odd nearest-object rule,
// level changes and the level-up window, the ad reward.
#include <gtest/gtest.h>

#include <cmath>

#include "aquarium/aquarium_fixture.h"
#include "aquarium/suimen.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace q::test {
namespace {

void expect_euler(Vec3 got, Vec3 want) {
  // Compare rotations, not angle triples (several triples name one rotation).
  EXPECT_LT(angle_between(euler(got), euler(want)), 0.01f) << got.x << " " << got.y << " " << got.z;
}

TEST(Aquarium, NewGameBuildsPoolOneAndAYoungSharkAtTheSurface) {
  Aquarium a;
  a.enter();  // first run: tutorial 0, pool 1 equipped, fullness 60
  haichi& h = a.manager();
  EXPECT_TRUE(a.active("bg1(Clone)"));
  suimen* rig = h.suimen.get();
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->p1->active());
  EXPECT_FALSE(rig->p2->active());
  EXPECT_TRUE(rig->eff1->active());
  EXPECT_FALSE(rig->eff2->active());
  EXPECT_TRUE(rig->col1->active());
  EXPECT_FALSE(rig->col2->active());
  EXPECT_TRUE(rig->col1_hit->active());
  EXPECT_FALSE(rig->col2_hit->active());
  EXPECT_TRUE(rig->po1_1->active());
  EXPECT_FALSE(rig->po1_2->active());
  EXPECT_EQ(h.umidashi_tyuu, 2);

  Object* shark = a.shark();
  ASSERT_NE(shark, nullptr);
  EXPECT_EQ(shark->name(), "k_01(Clone)");
  EXPECT_FLOAT_EQ(shark->position().y, rig->suimen_omote->position().y);
  EXPECT_EQ(shark->get<Rigidbody>()->constraints(), 116);
  EXPECT_TRUE(shark->get<k_ai1>()->f_move_on);
  const float speed = shark->get<Animator>()->speed();
  EXPECT_GE(speed, 0.4f);
  EXPECT_LE(speed, 1.0f);
  EXPECT_EQ(h.hukidashi_m, 1);
  EXPECT_EQ(h.scal_on, 1);
  // Spawned nose down a little, facing the far camera.
  EXPECT_GT(std::abs(glm::dot(shark->rotation(), euler(Vec3(-38, 180, 0)))), 0.999f);

  // The tutorial's start: gauge hidden, banner removed, prompt 1 after 0.7 s.
  EXPECT_FALSE(h.slider->active_self());
  EXPECT_FALSE(h.gauge_bar->enabled());
  EXPECT_EQ(a.services.log.count("ads.banner_destroy"), 1u);
  EXPECT_FALSE(h.tuto1->active());
  a.run(0.7);
  EXPECT_TRUE(h.tuto1->active());
  EXPECT_FALSE(a.services.multitouch.enabled());
}

TEST(Aquarium, SpawnRotationFollowsFullness) {
  Aquarium a;
  a.enter();
  haichi& h = a.manager();
  expect_euler(a.shark()->euler_angles(), Vec3(-38, 180, 0));

  // A starving shark lies turned over, free and still.
  a.world().destroy(a.shark());
  a.rec().state().manpuku_dosu = 0;
  h.umidashi();
  Object* dead = a.shark();
  ASSERT_NE(dead, nullptr);
  expect_euler(dead->euler_angles(), Vec3(180, 100, 0));
  Object* plain = a.world().spawn(TemplateRef{"k_01"});
  EXPECT_EQ(dead->get<Rigidbody>()->constraints(), plain->get<Rigidbody>()->constraints());  // as the template has it
  a.world().destroy(plain);
  EXPECT_FALSE(dead->get<k_ai1>()->f_move_on);
}

TEST(Aquarium, EquippedPoolPicksItsModelEffectAndParts) {
  Aquarium a;
  a.enter();
  haichi& h = a.manager();
  score& s = a.rec();
  const int effect_of[13] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 1};
  for (int n = 1; n <= 12; ++n) {
    for (int k = 1; k <= 12; ++k) *s.pool_p(k) = k == n ? 2 : 1;
    h.poolseisa();
    suimen& rig = *h.suimen;
    for (int k = 1; k <= 12; ++k) EXPECT_EQ((*rig.p(k))->active_self(), k == n) << "pool " << n;
    const Ref<Object>* eff[] = {&rig.eff1, &rig.eff2, &rig.eff3};
    for (int e = 1; e <= 3; ++e) EXPECT_EQ((*eff[e - 1])->active_self(), e == effect_of[n]) << "pool " << n;
    EXPECT_TRUE(rig.po(n, 1)->get()->active_self());
    EXPECT_FALSE(rig.po(n, 2)->get()->active_self());
  }
  // None equipped: no pool shown, the effects as they were, pool 1's parts.
  for (int k = 1; k <= 12; ++k) *s.pool_p(k) = 1;
  h.poolseisa();
  suimen& rig = *h.suimen;
  for (int k = 1; k <= 12; ++k) EXPECT_FALSE((*rig.p(k))->active_self());
  EXPECT_TRUE(rig.eff1->active_self());  // left from pool 12
}

// Each view shows its own surface, colliders, tap planes and the equipped pool's part
// for it, and hides the other view's.
TEST(Aquarium, EachViewShowsItsOwnPartsOfTheRig) {
  for (int pool : {1, 3, 12}) {
    SCOPED_TRACE("pool " + std::to_string(pool));
    Aquarium a;
    a.grown_save();
    a.store.set_int("pool_p1", pool == 1 ? 2 : 1);
    a.store.set_int("pool_p" + std::to_string(pool), 2);
    a.enter();
    a.run(1.0);
    haichi& h = a.manager();
    auto expect_view = [&](bool near, const char* when) {
      suimen& rig = *h.suimen;
      SCOPED_TRACE(when);
      EXPECT_EQ(rig.suimen_omote->active_self(), !near);
      EXPECT_EQ(rig.suimen_omote2->active_self(), near);
      EXPECT_EQ(rig.col1->active_self(), !near);
      EXPECT_EQ(rig.col2->active_self(), near);
      EXPECT_EQ(rig.col1_hit->active_self(), !near);
      EXPECT_EQ(rig.col2_hit->active_self(), near);
      EXPECT_EQ(rig.po(pool, 1)->get()->active_self(), !near);
      EXPECT_EQ(rig.po(pool, 2)->get()->active_self(), near);
      EXPECT_TRUE(rig.p(pool)->get()->active_self());
    };
    expect_view(false, "on arrival");
    ASSERT_TRUE(h.toggle_view());
    a.run(0.5);
    expect_view(true, "near");
    ASSERT_TRUE(h.toggle_view());
    a.run(0.5);
    expect_view(false, "far again");

    // A background rebuilt mid-visit: the next switch works on the new rig.
    suimen* old_rig = h.suimen.get();
    h.bg_henkou2();
    ASSERT_NE(h.bg_top->get<suimen>(), old_rig);
    ASSERT_TRUE(h.toggle_view());
    a.run(0.5);
    EXPECT_EQ(h.suimen.get(), h.bg_top->get<suimen>());
    expect_view(true, "near on the new background");
  }
}

TEST(Aquarium, LevelPicksTheBackgroundAndTheShark) {
  struct Case {
    int level;
    const char* bg;
    const char* shark;
  } cases[] = {{0, "bg1(Clone)", "k_01(Clone)"},
               {1, "bg2(Clone)", "k_01(Clone)"},
               {2, "bg3(Clone)", "k_02(Clone)"},
               {3, "bg4(Clone)", "k_02(Clone)"}};
  for (const Case& c : cases) {
    Aquarium a;
    a.finished_save(TimeSpan::from_seconds(60), TimeSpan::from_seconds(30), c.level, 300);
    a.enter();
    EXPECT_EQ(a.count(c.bg), 1) << c.level;
    ASSERT_NE(a.shark(), nullptr);
    EXPECT_EQ(a.shark()->name(), c.shark) << c.level;
    EXPECT_EQ(a.count("k_01(Clone)") + a.count("k_02(Clone)"), 1);
  }
}

// The best distance starts at 0 and 0 counts as "none yet", so an object exactly
// at the point is replaced by the next one in the list, however far.
TEST(Aquarium, NearestObjectRuleTreatsZeroAsNone) {
  Aquarium a;
  a.launch();
  ASSERT_TRUE(a.world().load_scene_now("main_s"));
  haichi& h = a.manager();
  struct Case {
    std::vector<float> xs;  // objects on the x axis, in creation order
    int want;               // index of the one returned
  } cases[] = {
      {{0, 5, 3}, 2}, {{5, 3, 0}, 2}, {{0, 7}, 1}, {{4}, 0}, {{6, 2, 9}, 1},
  };
  for (const Case& c : cases) {
    std::vector<Object*> made;
    for (float x : c.xs) {
      Object& o = a.world().create("probe");
      o.set_tag("probe_tag");
      o.set_position(Vec3(x, 0, 0));
      made.push_back(&o);
    }
    EXPECT_EQ(h.serchTag(Vec3(0, 0, 0), "probe_tag"), made[c.want]);
    for (Object* o : made) a.world().destroy(o);
  }
  EXPECT_EQ(h.serchTag(Vec3(0, 0, 0), "no_such_tag"), nullptr);
}

TEST(Aquarium, LevelChangeWaitsForFullnessAndOpensTheWindowOnce) {
  Aquarium a;
  a.grown_save();
  a.enter();
  haichi& h = a.manager();
  score& s = a.rec();
  s.state().tutorial = tutorial_step(5);  // neither clock acts: only the manager's check moves
  s.state().manpuku_dosu = 0;
  s.state().j_lv = 2;
  a.frames(3);
  EXPECT_EQ(s.state().old_j_lv, 3);
  EXPECT_TRUE(a.active("bg4(Clone)"));

  h.con_w->set_active(true);  // a window the player had open goes
  s.state().manpuku_dosu = 1;
  a.frames(1);
  EXPECT_EQ(s.state().old_j_lv, 2);
  EXPECT_EQ(a.store.get_int("old_j_lv"), 2);
  a.frames(1);
  EXPECT_EQ(a.count("bg3(Clone)"), 1);
  EXPECT_EQ(a.count("bg4(Clone)"), 0);
  EXPECT_EQ(a.count("k_02(Clone)"), 1);
  // The level-up window shows, alone.
  EXPECT_EQ(a.count("tezema_w"), 1);
  for (const Ref<Object>* w : {&h.store_w, &h.con_w, &h.autop_w}) EXPECT_FALSE(*w && (*w)->active());
  EXPECT_EQ(h.tezema_f, 0);
  EXPECT_TRUE(s.state().b_rock && s.state().b_rock2);
  // Closed with its button, it stays closed: one window for one change.
  Object* ok = a.world().find("tezema");
  ASSERT_TRUE(ok && ok->get<Button>());
  ok->get<Button>()->click();
  a.run(0.6);  // it closes with a half-second animation
  EXPECT_FALSE(a.active("tezema_w"));
  a.run(3.0);
  EXPECT_FALSE(a.active("tezema_w"));
  EXPECT_EQ(a.count("k_02(Clone)"), 1);
}

TEST(Aquarium, OwedWindowIsNotOpenedByALaterChange) {
  Aquarium a;
  a.grown_save();
  a.store.set_int("tuto_lock_t4", 0);
  a.enter();
  haichi& h = a.manager();
  score& s = a.rec();
  s.state().j_lv = 0;  // a level change that bg_henkou sees first leaves the window owed
  h.bg_henkou();
  EXPECT_EQ(h.tezema_f, 3);
  EXPECT_EQ(s.state().old_j_lv, 0);
  EXPECT_EQ(a.store.get_int("old_j_lv"), 0);
  s.state().j_lv = 1;
  a.frames(2);
  EXPECT_EQ(s.state().old_j_lv, 1);
  EXPECT_TRUE(a.active("bg2(Clone)"));
  EXPECT_EQ(a.count("bg2(Clone)") + a.count("bg1(Clone)") + a.count("bg4(Clone)"), 1);
  EXPECT_FALSE(a.active("tezema_w"));
  EXPECT_TRUE(s.state().b_rock);
  EXPECT_EQ(h.tezema_f, 3);
}

TEST(Aquarium, AdRewardAddsFiveThousandEachTime) {
  Aquarium a;
  a.grown_save();
  a.store.set_int("tuto_lock_t4", 0);  // no points a second here
  a.enter();
  haichi& h = a.manager();
  score& s = a.rec();
  h.store_w->set_active(true);
  h.tezema->set_active(true);
  s.state().koukoku = s.state().inter = s.state().reward_inter = s.state().tap_action = true;
  const int before = s.state().score_point;
  h.amount_f();
  a.run(0.9);
  EXPECT_EQ(s.state().score_point, before);
  a.run(0.2);
  EXPECT_EQ(s.state().score_point, before + 5000);
  EXPECT_EQ(a.store.get_int("score_point"), before + 5000);
  EXPECT_TRUE(h.amount->active());
  EXPECT_FALSE(h.store_w->active());
  EXPECT_FALSE(h.tezema->active());
  EXPECT_TRUE(s.state().b_rock && s.state().b_rock2);
  EXPECT_FALSE(s.state().koukoku || s.state().inter || s.state().reward_inter || s.state().tap_action);
  h.amount_f();
  a.run(1.1);
  EXPECT_EQ(s.state().score_point, before + 10000);
}

TEST(Aquarium, TheAdNetworksDisplayedEventReachesTheReward) {
  Aquarium a;
  a.grown_save();
  a.store.set_int("tuto_lock_t4", 0);
  a.enter();
  a.rec().state().reward_inter = true;
  const int before = a.rec().state().score_point;
  ASSERT_TRUE(a.services.ads2.emit("DISPLAYEDINTER"));
  a.run(1.2);
  EXPECT_EQ(a.rec().state().score_point, before + 5000);
}

TEST(Aquarium, ListlessSharkGetsABubbleThatTheNearViewHides) {
  Aquarium a;
  // Fed 0.6 x three days ago: fullness 40, below the lively line of 50.
  a.finished_save(TimeSpan::from_seconds(0.6 * 259200), TimeSpan::from_seconds(600.0 * 86400), 3, 20000, 40);
  a.enter();
  haichi& h = a.manager();
  EXPECT_LT(a.rec().state().manpuku_dosu, 50);
  a.frames(1);
  EXPECT_EQ(h.hukidashi_m, 2);
  EXPECT_EQ(a.count("hukidashi(Clone)"), 1);
  EXPECT_EQ(a.shark()->get<Animator>()->current_state(), "jin_s_fw_genkinai");

  h.to_tikai = 1;
  h.cam_tikai();
  EXPECT_EQ(a.count("hukidashi(Clone)"), 0);
  h.to_tikai = 0;
  h.cam_tooi();
  EXPECT_EQ(a.count("hukidashi(Clone)"), 1);  // a fresh one

  // Death removes the shark and every bubble.
  h.des_aro();
  a.frames(1);
  EXPECT_EQ(a.count("hukidashi(Clone)"), 0);
  EXPECT_EQ(a.shark(), nullptr);
  EXPECT_EQ(h.hukidashi_m, 0);
}

TEST(Aquarium, BubbleFloatsAboveTheSharkOnTheScreen) {
  Aquarium a;
  a.finished_save(TimeSpan::from_seconds(0.6 * 259200), TimeSpan::from_seconds(600.0 * 86400), 3, 20000, 40);
  a.enter();
  a.frames(3);
  Object* bubble = nullptr;
  for (Object* o : a.world().objects())
    if (o->name() == "bubble" && o->active()) bubble = o;
  ASSERT_NE(bubble, nullptr);
  Vec2 s = a.screen_of(a.shark()->position());
  Vec3 at = bubble->local_position();
  EXPECT_NEAR(at.x, s.x - 640, 0.01);
  EXPECT_NEAR(at.y, s.y - 360 + 100, 0.01);
  EXPECT_EQ(at.z, 1);

  // It sits with the game: the menu and its veil lie over it.
  ui::Box r;
  ASSERT_TRUE(ui::screen_rect(*bubble, r));
  Object* menu_button = a.world().find("config");
  ASSERT_NE(menu_button, nullptr);
  menu_button->get<Button>()->click();
  a.frames(1);
  ASSERT_NE(ui::front_modal(a.world()), nullptr);
  EXPECT_NE(ui::element_at(a.world(), r.centre()), bubble);
  EXPECT_EQ(ui::canvases(a.world()).front(), bubble->parent()->get<Canvas>());
}

}  // namespace
}  // namespace q::test
