// Taps on the aquarium: a press and a release within 0.4 s, cast through the
// current view's camera; the water tap's effect, points popup and sound; a tap on
// the shark; the conditions that turn taps into nothing; the near and far views.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"
#include "aquarium/suimen.h"
#include "platform/media/camera.h"
#include "platform/media/render.h"
#include "state/score_label3.h"

namespace q::test {
namespace {

// A fully grown shark with its growth clock off, so the points only move by taps.
void quiet_visit(Aquarium& a) {
  a.grown_save();
  // Must come after grown_save, which sets this key to 1, and before enter, which launches the
  // game on the store.
  a.store.set_int("tuto_lock_t4", 0);
  a.enter();
  // A visit that began locked would swallow the taps, and the tests would then fail for the wrong
  // reason.
  ASSERT_FALSE(a.rec().state().b_rock);
}

// Skips hidden and doomed objects, as Aquarium::count does, and gives null when none is left. With
// several clones of one name, the last in the world's order wins.
Object* last_named(Aquarium& a, const std::string& name) {
  Object* found = nullptr;
  for (Object* o : a.world().objects())
    if (o->active() && !o->doomed() && o->name() == name) found = o;
  return found;
}

TEST(AquariumTaps, WaterTapShowsEffectPopupAndSoundAndEarnsThree) {
  Aquarium a;
  quiet_visit(a);
  haichi& h = a.manager();
  const int before = a.rec().state().score_point;
  a.tap(a.water_px());
  EXPECT_EQ(h.hit.object->tag(), "kin");
  EXPECT_EQ(a.rec().state().score_point, before + 3);
  // The points reach the store within the tap itself, with no separate save step.
  EXPECT_EQ(a.store.get_int("score_point"), before + 3);

  Object* effect = last_named(a, "tuch_eff(Clone)");
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(effect->local_scale().x, 0.7f);
  EXPECT_LT(distance(effect->position(), h.hit.point), 1e-4f);
  EXPECT_EQ(a.count("tap_se(Clone)"), 1);

  // score_t_i reads as empty once the popup is gone, which the end of this test relies on.
  Object* popup = h.score_t_i.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->parent(), h.uih_pos.get());
  EXPECT_EQ(popup->get<score_label3>()->label->text, "+3");
  EXPECT_FLOAT_EQ(popup->local_scale().x, 1.5f);
  // Placed at the shark's screen point, as an offset from the screen centre.
  const Vec2 s = a.screen_of(a.shark()->position());
  // 640 and 360 are the screen centre, so a shark drawn at x = 700 puts the popup at local x = 60.
  // The popup is already moving up, so y has only a lower bound, with one pixel of slack.
  EXPECT_NEAR(popup->local_position().x, s.x - 640, 3.0);  // it rises, so only roughly in y
  EXPECT_GT(popup->local_position().y, s.y - 360 - 1.0f);

  a.run(0.7);
  EXPECT_FALSE(h.score_t_i);
  EXPECT_EQ(a.count("tap_se(Clone)"), 0);
}

TEST(AquariumTaps, ConditionsThatTurnATapIntoNothing) {
  // The holds become whole frames: 0.38 s is 23 frames, or 0.383 s, just inside the limit, and 0.5
  // s is 30 frames. Fullness is tried on both sides of its line, 49 and 50.
  struct Case {
    const char* what;
    int tutorial, fullness;
    bool locked, master;
    double hold;
    bool earns;
  } cases[] = {
      {"a plain tap", 5, 90, false, false, 0.1, true},
      {"a release just inside 0.4 s", 5, 90, false, false, 0.38, true},
      {"a press held past 0.4 s", 5, 90, false, false, 0.5, false},
      {"before tutorial step 4", 3, 90, false, false, 0.1, false},
      {"at step 4", 4, 90, false, false, 0.1, true},
      {"a listless shark", 5, 49, false, false, 0.1, false},
      {"at the lively line", 5, 50, false, false, 0.1, true},
      {"the game locked", 5, 90, true, false, 0.1, false},
      {"a move still running", 5, 90, false, true, 0.1, false},
  };
  // A new game for each case, so no lock, timer or sound carries over to the next.
  for (const Case& c : cases) {
    Aquarium a;
    quiet_visit(a);
    score& s = a.rec();
    s.state().tutorial = tutorial_step(c.tutorial);  // not 100: the clocks leave the fullness as set
    s.state().manpuku_dosu = c.fullness;
    a.frames(1);
    // Set after the frame above, right before the tap, so the press itself meets the lock.
    s.state().b_rock = c.locked;
    a.manager().master_tuch = c.master;
    const int before = s.state().score_point;
    a.tap(a.water_px(), c.hold);
    EXPECT_EQ(s.state().score_point - before, c.earns ? 3 : 0) << c.what;
    EXPECT_EQ(a.count("tap_se(Clone)"), c.earns ? 1 : 0) << c.what;
    // Holds for refused taps too: no press may stay pending after the release, or it could pair
    // with a later one.
    EXPECT_FALSE(a.manager().isClick) << c.what;
  }
}

TEST(AquariumTaps, FirstWaterTapAtStepFourMovesTheTutorialOn) {
  Aquarium a;
  quiet_visit(a);
  haichi& h = a.manager();
  score& s = a.rec();
  s.state().tutorial = tutorial_step(4);
  // The step was set by hand, so its prompt has to be opened by hand too.
  h.tuto4->set_active(true);
  a.tap(a.water_px());
  EXPECT_EQ(to_int(s.state().tutorial), 5);
  // The waits add up from the tap: 2.8 s, 3.1 s, 3.7 s and 4.2 s. They bracket the prompt's
  // closing at 3 s, its hiding once the "close" animation is over, and the next prompt at 4 s.
  a.run(2.8);
  EXPECT_TRUE(h.tuto4->active());
  a.run(0.3);  // 3 s: prompt 4 closes
  EXPECT_EQ(h.tuto4->get<Animator>()->current_state(), "close");
  a.run(0.6);
  EXPECT_FALSE(h.tuto4->active());
  EXPECT_FALSE(h.tuto5->active());
  a.run(0.5);  // 4 s: prompt 5 opens
  EXPECT_TRUE(h.tuto5->active());
  EXPECT_TRUE(h.tuto5y->active());
}

TEST(AquariumTaps, APressWhileLockedStartsNoTap) {
  Aquarium a;
  quiet_visit(a);
  score& s = a.rec();
  const int before = s.state().score_point;
  s.state().b_rock = true;
  a.world().input().touch_begin(0, a.water_px());
  a.frames(2);
  // Unlocked before the release, and two frames are far below 0.4 s, so only the refused press can
  // explain the missing points.
  s.state().b_rock = false;
  a.world().input().touch_end(0, a.water_px());
  a.frames(1);
  EXPECT_EQ(s.state().score_point, before);
}

TEST(AquariumTaps, TapOnTheSharkHoldsItWithoutAPopup) {
  Aquarium a;
  quiet_visit(a);
  haichi& h = a.manager();
  a.run(0.6);  // its collider has turned solid
  const int before = a.rec().state().score_point;
  a.tap(a.screen_of(a.shark()->position()));
  ASSERT_TRUE(h.hit.object);
  EXPECT_EQ(h.hit.object.get(), a.shark());  // the body's object, not its collider's child
  EXPECT_EQ(a.rec().state().score_point, before + 3);
  // The shark pays the same 3 points as the water, but without the popup. It also sets
  // master_tuch, which turns further taps into nothing until the reaction ends.
  EXPECT_FALSE(h.score_t_i);
  EXPECT_TRUE(h.master_tuch);
  EXPECT_TRUE(a.shark()->get<k_ai1>()->t_rock);
  EXPECT_EQ(a.count("tap_se(Clone)"), 1);
  a.run(1.6);
  EXPECT_FALSE(h.master_tuch);  // the reaction's end releases taps
}

TEST(AquariumTaps, WithNoSharkAWaterTapShowsOnlyTheEffect) {
  Aquarium a;
  quiet_visit(a);
  a.world().destroy(a.shark());
  a.frames(1);
  const int before = a.rec().state().score_point;
  a.tap(a.water_px());
  // The effect needs only something to hit; the sound, the popup and the points all need a shark.
  EXPECT_EQ(a.count("tuch_eff(Clone)"), 1);
  EXPECT_EQ(a.count("tap_se(Clone)"), 0);
  EXPECT_FALSE(a.manager().score_t_i);
  EXPECT_EQ(a.rec().state().score_point, before);
}

TEST(AquariumViews, NearViewRearrangesTheRigAndCastsThroughTheSecondCamera) {
  Aquarium a;
  quiet_visit(a);
  haichi& h = a.manager();
  suimen& rig = *h.suimen;
  Renderer* floor = a.world().find("place")->get<Renderer>();
  EXPECT_EQ(floor->color, (Color{0.8f, 0.8f, 0.8f, 1}));

  // The test sets to_tikai itself before calling cam_tikai, and does the same with 0 before
  // cam_tooi.
  h.to_tikai = 1;
  h.cam_tikai();
  EXPECT_TRUE(h.master_tuch);
  EXPECT_TRUE(h.toi_chikai);
  EXPECT_TRUE(h.camera2_o->active());
  EXPECT_FALSE(h.rebar->active());
  EXPECT_TRUE(h.sui_ui->active());
  EXPECT_FALSE(rig.suimen_omote->active());
  EXPECT_TRUE(rig.suimen_omote2->active());
  EXPECT_TRUE(rig.col2->active());
  EXPECT_FALSE(rig.col1->active());
  EXPECT_FALSE(rig.po1_1->active());
  EXPECT_TRUE(rig.po1_2->active());
  EXPECT_EQ(floor->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  // The switch rearranges the objects at once, but tach_in, which picks the camera that taps are
  // cast through, changes only in the next frame.
  EXPECT_EQ(h.tach_in, 0);
  a.frames(1);
  EXPECT_EQ(Camera::top(a.world()), h.camera2_o->get<Camera>()) << "the screen shows the near camera";
  EXPECT_EQ(h.tach_in, 1);  // right after the switch
  EXPECT_FALSE(rig.col1_hit->active());
  EXPECT_TRUE(rig.col2_hit->active());

  a.run(3.0);  // the shark has reached the bowl and turned: taps again
  EXPECT_FALSE(h.master_tuch);
  const int before = a.rec().state().score_point;
  a.tap(Vec2(640, 40));  // low on the screen: the pool floor seen from under the water
  ASSERT_TRUE(h.hit.object);
  EXPECT_EQ(h.hit.object->tag(), "kin");
  EXPECT_EQ(a.rec().state().score_point, before + 3);
  // The effect is smaller here than the 0.7 of the far view.
  EXPECT_FLOAT_EQ(last_named(a, "tuch_eff(Clone)")->local_scale().x, 0.3f);

  h.to_tikai = 0;
  h.cam_tooi();
  EXPECT_TRUE(h.master_tuch);
  EXPECT_FALSE(h.camera2_o->active());
  EXPECT_TRUE(h.rebar->active());
  EXPECT_FALSE(h.sui_ui->active());
  EXPECT_TRUE(rig.suimen_omote->active());
  EXPECT_FALSE(rig.suimen_omote2->active());
  EXPECT_TRUE(rig.col1->active());
  EXPECT_TRUE(rig.po1_1->active());
  EXPECT_FALSE(rig.po1_2->active());
  EXPECT_EQ(floor->color, (Color{0.8f, 0.8f, 0.8f, 1}));
  a.frames(1);
  EXPECT_EQ(Camera::top(a.world()), Camera::main(a.world())) << "the screen shows the far camera";
  // With the frame above this makes 16 frames, or 0.267 s, still under the 0.3 s delay; six more
  // give 0.367 s, past it. Going near has no such delay: one frame was enough.
  a.run(0.25);
  EXPECT_EQ(h.tach_in, 1);  // still the near camera for taps for 0.3 s
  a.run(0.1);
  EXPECT_EQ(h.tach_in, 0);
  EXPECT_TRUE(rig.col1_hit->active());
  EXPECT_FALSE(rig.col2_hit->active());
}

TEST(AquariumViews, ABackgroundChangeReturnsToTheFarView) {
  Aquarium a;
  quiet_visit(a);
  haichi& h = a.manager();
  h.to_tikai = 1;
  h.cam_tikai();
  h.bg_henkou();
  // No frame has run since the call, so bg_henkou itself must reset to_tikai and put the far view
  // back.
  EXPECT_EQ(h.to_tikai, 0);
  EXPECT_FALSE(h.camera2_o->active());
  EXPECT_TRUE(h.suimen->suimen_omote->active());
  EXPECT_EQ(h.suimen->suimen_omote->euler_angles(), Vec3(0, 0, 0));
}

TEST(AquariumWindows, CaptureButtonHidesAndTheCounterCounts) {
  Aquarium a;
  quiet_visit(a);
  haichi& h = a.manager();
  // Set by hand so that its clearing can be seen: cap_f hides the button at once, but cap goes
  // false only later, within 2.1 s.
  a.rec().state().cap = true;
  h.cap_f();
  EXPECT_FALSE(h.cap_b->active());
  a.run(2.1);
  EXPECT_FALSE(a.rec().state().cap);
  h.cap_t();
  EXPECT_TRUE(h.cap_b->active());
  h.bust_on();
  // The count is still 0 after 1.9 s and 1 after 2.1 s, so bust_on takes effect about two seconds
  // after the call.
  a.run(1.9);
  EXPECT_EQ(h.bust_on_h, 0);
  a.run(0.2);
  EXPECT_EQ(h.bust_on_h, 1);
}

TEST(AquariumWindows, WindowCloseHidesEveryAquariumWindow) {
  Aquarium a;
  quiet_visit(a);
  haichi& h = a.manager();
  // All are opened first, so that finding them hidden afterwards proves window_close did it.
  for (Ref<Object>* w : {&h.amount, &h.store_w, &h.con_w, &h.autop_w, &h.kounyu1, &h.kounyu2, &h.no_coin})
    (*w)->set_active(true);
  h.tezema->set_active(true);
  h.window_close();
  for (Ref<Object>* w : {&h.amount, &h.store_w, &h.con_w, &h.autop_w, &h.kounyu1, &h.kounyu2, &h.no_coin})
    EXPECT_FALSE((*w)->active()) << (*w)->name();
  EXPECT_TRUE(h.tezema->active());  // not one of them

  // The level-up window through open_tezema: one second later, other windows shut.
  h.tezema->set_active(false);
  // Left open so that open_tezema has a window to shut.
  h.store_w->set_active(true);
  h.open_tezema();
  a.run(0.9);
  EXPECT_FALSE(h.tezema->active());
  a.run(0.2);
  EXPECT_TRUE(h.tezema->active());
  EXPECT_FALSE(h.store_w->active());
  // Opening the level-up window takes both locks, b_rock and b_rock2.
  EXPECT_TRUE(a.rec().state().b_rock && a.rec().state().b_rock2);
}

}  // namespace
}  // namespace q::test
