// The whale shark's timelines, checked by game time in a small walled aquarium.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

#include "creatures/shark_fixture.h"

namespace q::testing {
namespace {

using Shark = SharkWorld;

int pending(const k_ai1* ai, const char* name) { return ai->is_invoking(name) ? 1 : 0; }

// ---- start-up ----

TEST_F(Shark, StartUpPicksTouchRatesByNameAndPulsesTheMotion) {
  struct Case {
    const char* name;
    float tuch_r, tuch_t;
  };
  const std::array<Case, 4> cases = {{{"k_01(Clone)", 3, 2}, {"k_2", 5, 1}, {"k_6big", 5, 1}, {"xk_2", 3, 2}}};
  for (const Case& c : cases) {
    place_shark("k_01", /*fed=*/false);
    shark_obj->set_name(c.name);
    run(1.0 / 60);
    EXPECT_EQ(ai->tuch_r, c.tuch_r) << c.name;
    EXPECT_EQ(ai->tuch_t, c.tuch_t) << c.name;
    w->destroy(shark_obj);
    run(1.0 / 60);
  }
}

TEST_F(Shark, ColliderTurnsSolidHalfASecondAfterStart) {
  place_shark();
  auto* col = ai->col_on->get<SphereCollider>();
  ASSERT_NE(col, nullptr);
  run_to(0.45);
  EXPECT_TRUE(col->is_trigger);
  run_to(0.55);
  EXPECT_FALSE(col->is_trigger);
}

// At fullness exactly at the line the start-up motion is the lively one, while
// facing the camera needs strictly more for the lively mood.
TEST_F(Shark, MotionAndMoodPulsesAtTheLivelyLine) {
  struct Case {
    int fullness;
    const char* start_motion;
    const char* mood;
  };
  for (const Case& c : {Case{50, "mot1", "genkinai"}, Case{51, "mot1", "genki"}, Case{49, "mot2", "genkinai"}}) {
    rec->state().manpuku_dosu = c.fullness;
    place_shark();
    run(1.0 / 60);  // start-up, no physics step yet
    EXPECT_TRUE(anim_bool(c.start_motion)) << c.fullness;
    step();  // the first physics step faces the camera
    EXPECT_EQ(ai->rot_start, 2);
    EXPECT_TRUE(anim_bool(c.mood)) << c.fullness;
    run(0.15);  // pulses last a tenth of a second
    for (const char* b : {"mot1", "mot2", "genki", "genkinai"}) EXPECT_FALSE(anim_bool(b)) << b;
    w->destroy(shark_obj);
    run(1.0 / 60);
  }
}

TEST_F(Shark, ShowsOnlyTheLowestNumberedJellyfishInUse) {
  struct Case {
    std::array<int, 12> state;
    int shown;  // 0 none
  };
  const std::array<Case, 3> cases = {{{{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
                                      {{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, 5},
                                      {{1, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 2}, 3}}};
  int* fields[12] = {&rec->state().kurage_pn[0], &rec->state().kurage_pn[1],  &rec->state().kurage_pn[2],
                     &rec->state().kurage_pn[3], &rec->state().kurage_pn[4],  &rec->state().kurage_pn[5],
                     &rec->state().kurage_pn[6], &rec->state().kurage_pn[7],  &rec->state().kurage_pn[8],
                     &rec->state().kurage_pn[9], &rec->state().kurage_pn[10], &rec->state().kurage_pn[11]};
  for (const Case& c : cases) {
    for (int i = 0; i < 12; ++i) *fields[i] = c.state[i];
    place_shark();
    run(1.0 / 60);
    for (int n = 1; n <= 12; ++n) {
      Object* po = shark_obj->child("po" + std::to_string(n));
      ASSERT_NE(po, nullptr);
      EXPECT_EQ(po->active_self(), n == c.shown) << "po" << n;
    }
    w->destroy(shark_obj);
    run(1.0 / 60);
  }
}

// The jellyfish is drawn only: the shark's solid sphere is what a pool wall stops. Pushed
// sideways against the wall, on the jellyfish's side, its bell (about 0.6 of its own
// scale across the middle) stays on the water's side of the wall.
TEST_F(Shark, ItsJellyfishStaysInsideThePoolWhenTheSharkPressesOnTheWall) {
  rec->state().kurage_pn[0] = 2;
  for (const char* tmpl : {"k_01", "k_02"})
    for (float scale : {0.3f, 0.5f}) {
      rec->state().taicyou_s = scale;
      place_shark(tmpl, /*fed=*/false);
      shark_obj->set_rotation(euler(Vec3(0, 0, 0)));
      auto* rb = shark_obj->get<Rigidbody>();
      rb->set_constraints(kFreezePositionY | kFreezeRotation);
      run(1.0 / 60);
      Object* jelly = shark_obj->child("po1");
      ASSERT_TRUE(jelly && jelly->active());
      const Vec3 side = normalized(Vec3(jelly->position().x - pos().x, 0, 0));
      for (int i = 0; i < 5 * 60; ++i) {
        rb->set_velocity(side * 1.5f);
        run(1.0 / 60);
      }
      ASSERT_GT(std::abs(pos().x), 1.0f) << "the shark moved toward the wall";
      const Vec3 j = jelly->position();
      const float edge = std::hypot(j.x, j.z) + 0.6f * jelly->lossy_scale().x;
      EXPECT_LE(edge, kPoolRadius + 0.02f) << tmpl << " at scale " << scale;
      w->destroy(shark_obj);
      run(1.0 / 60);
    }
}

TEST_F(Shark, FollowsTheBodyScaleOnceTheManagerAsks) {
  place_shark();
  mgr->scal_on = 0;
  run(0.1);
  EXPECT_EQ(shark_obj->local_scale(), Vec3(1, 1, 1));
  mgr->scal_on = 1;
  rec->state().taicyou_s = 0.45f;
  run(0.05);
  EXPECT_EQ(shark_obj->local_scale(), Vec3(0.45f, 0.45f, 0.45f));
}

// ---- wandering ----

TEST_F(Shark, FarViewWandersThreeTargetsThenFacesTheCamera) {
  place_shark();
  run_to(0.1);
  EXPECT_TRUE(ai->f_move_off);
  EXPECT_EQ(ai->rot_start, 2);
  EXPECT_TRUE(ai->master_move);
  EXPECT_EQ(ai->old_target_pos, cam->position());
  run_to(4.9);
  EXPECT_EQ(ai->rot_start, 2);
  EXPECT_FALSE(ai->moveon);

  run_to(5.2);  // "oyogi" 5 s after facing the camera starts the loop
  EXPECT_EQ(ai->rot_start, 1);
  EXPECT_EQ(ai->k_move, 3);
  EXPECT_TRUE(ai->moveon);
  EXPECT_EQ(ai->move_kaisu, 1);
  EXPECT_EQ(ai->target_pos.y, surface->position().y);
  EXPECT_LE(std::abs(ai->target_pos.x), 50.0f);
  EXPECT_LE(std::abs(ai->target_pos.z), 50.0f);
  EXPECT_GE(ai->t_pw, 0.2f);
  EXPECT_LE(ai->t_pw, 0.8f);
  EXPECT_EQ(ai->t_pw, ai->t_ran_pw);
  EXPECT_GE(ai->r_ran_pw, 0.3f);
  EXPECT_LE(ai->r_ran_pw, 1.0f);
  const Vec3 first = ai->target_pos;

  run_to(9.9);
  EXPECT_EQ(ai->target_pos, first);
  run_to(10.2);
  EXPECT_NE(ai->target_pos, first);
  EXPECT_EQ(ai->move_kaisu, 2);

  run_to(15.2);  // the third target turns it to the camera at once
  EXPECT_EQ(ai->rot_start, 2);
  EXPECT_FALSE(ai->master_move);
  EXPECT_EQ(ai->move_kaisu, 0);
  const Vec3 third = ai->target_pos;

  run_to(30);  // the "oyogi" of that turn finds the loop stopped: no more targets
  EXPECT_EQ(ai->rot_start, 2);
  EXPECT_EQ(ai->target_pos, third);
  EXPECT_EQ(ai->k_move, 0);
  EXPECT_LT(heading_error_to(cam->position()), 10.0f);
}

TEST_F(Shark, NearViewWandersWithoutEndAtHeightOne) {
  mgr->to_tikai = 1;
  place_shark();
  run_to(5.2);
  EXPECT_EQ(ai->rot_start, 1);
  EXPECT_EQ(ai->target_pos.y, 1.0f);
  run_to(20.2);
  EXPECT_EQ(ai->rot_start, 1);
  EXPECT_EQ(ai->move_kaisu, 0);
  EXPECT_TRUE(ai->master_move);
}

TEST_F(Shark, SecondLoopPicksNoSecondTargetInTheSameFrame) {
  place_shark();
  run_to(5.2);
  const Vec3 t = ai->target_pos;
  ai->oyogi();
  ai->oyogi();
  run(0.1);
  EXPECT_EQ(ai->target_pos, t);
  EXPECT_EQ(ai->move_kaisu, 1);
}

// ---- the approach ----

TEST_F(Shark, CameraMoveOfMoreThanFiveStartsOneApproach) {
  for (float shift : {5.0f, 5.01f}) {
    SCOPED_TRACE(shift);
    place_shark();
    run_to(w->time() + 1.0);
    ASSERT_EQ(ai->rot_start, 2);
    const Vec3 home = cam->position();
    cam->set_position(home + Vec3(shift, 0, 0));
    step();
    if (shift == 5.0f) {
      EXPECT_EQ(ai->fw_yori, 0);
      EXPECT_TRUE(ai->master_move);
    } else {
      EXPECT_EQ(ai->fw_yori, 1);
      EXPECT_FALSE(ai->master_move);
      EXPECT_FALSE(ai->moveon);
      EXPECT_EQ(ai->yori_pow, 0.15f);
      EXPECT_TRUE(anim_bool("genki_yori"));
      step();  // the next step gives the one impulse, toward the camera's ground point
      EXPECT_EQ(ai->fw_yori, 2);
      const Vec3 v = shark_obj->get<Rigidbody>()->velocity();
      const Vec3 want = Vec3(cam->position().x, 0, cam->position().z) * 0.15f;
      EXPECT_NEAR(v.x, want.x, 0.1f);
      EXPECT_NEAR(v.z, want.z, 0.1f);
      EXPECT_EQ(v.y, 0.0f);
      run(1.0);
      EXPECT_EQ(ai->fw_yori, 2);  // no second impulse
      const double t0 = w->time() - 1.05;
      run_to(t0 + 2.05);  // the approach ends after 2 s and wandering resumes 1 s later
      EXPECT_EQ(ai->fw_yori, 0);
      EXPECT_EQ(ai->old_target_pos, cam->position());
      EXPECT_TRUE(ai->master_move);
      EXPECT_EQ(ai->rot_start, 2);
      run_to(t0 + 3.1);
      EXPECT_EQ(ai->rot_start, 1);
    }
    w->destroy(shark_obj);
    cam->set_position(home);
    run(1.0 / 60);
  }
}

TEST_F(Shark, ApproachOfAHungryShark) {
  rec->state().manpuku_dosu = 49;
  place_shark();
  run_to(1.0);
  cam->set_position(cam->position() + Vec3(0, 0, 6));
  step();
  EXPECT_EQ(ai->fw_yori, 1);
  EXPECT_EQ(ai->yori_pow, 0.05f);
  EXPECT_TRUE(anim_bool("genkinai_yori2"));
}

TEST_F(Shark, CameraMoveWhileWanderingSwitchesToFacing) {
  place_shark();
  run_to(5.2);
  ASSERT_EQ(ai->rot_start, 1);
  cam->set_position(cam->position() + Vec3(-6, 0, 0));
  run(0.05);
  EXPECT_EQ(ai->rot_start, 2);
  EXPECT_GE(ai->fw_yori, 1);
  EXPECT_FALSE(ai->master_move);
}

// ---- taps, far view ----

TEST_F(Shark, FarViewWaterTapGlidesFacesTheCameraAndWandersAgain) {
  place_shark();
  run_to(6.0);
  ASSERT_EQ(ai->rot_start, 1);
  mgr->master_tuch = true;  // the manager's lock, released by the reaction's end
  const Vec3 p(2.5f, 0.3f, 2.5f);
  const int before = rec->state().score_point;
  const double t0 = w->time();
  ai->tach(p, 0, k_ai1::TapTarget::water, k_ai1::TapSpeed::normal);
  EXPECT_EQ(rec->state().score_point, before + 3);
  EXPECT_EQ(store.get_int("score_point"), before + 3);
  EXPECT_EQ(w->find_all_with_tag("Player").size(), 1u);
  EXPECT_NE(w->find("shark_heart(Clone)"), nullptr);
  EXPECT_TRUE(ai->tach_modo);
  EXPECT_EQ(ai->rot_start, 3);
  EXPECT_FALSE(ai->moveon);
  EXPECT_FALSE(ai->master_move);
  EXPECT_EQ(ai->tuch_t, 0.6f);
  EXPECT_EQ(ai->target_pos, Vec3(p.x, surface->position().y, p.z));
  const float start_gap = distance(pos(), ai->target_pos);

  // What the player sees: it turns toward the tapped point and closes on it.
  run_to(t0 + 0.5);
  EXPECT_LT(heading_error_to(ai->target_pos), 30.0f);
  run_to(t0 + 1.45);
  EXPECT_TRUE(ai->tach_modo);
  EXPECT_TRUE(mgr->master_tuch);
  EXPECT_LT(distance(pos(), ai->target_pos), start_gap * 0.6f);
  EXPECT_LT(heading_error_to(ai->target_pos), 15.0f);
  EXPECT_EQ(pos().y, 0.0f);

  run_to(t0 + 1.55);
  EXPECT_FALSE(ai->tach_modo);
  EXPECT_FALSE(mgr->master_tuch);
  EXPECT_EQ(ai->rot_start, 2);
  EXPECT_TRUE(ai->master_move);

  run_to(t0 + 6.45);
  EXPECT_EQ(ai->rot_start, 2);
  EXPECT_LT(heading_error_to(cam->position()), 10.0f);
  run_to(t0 + 6.6);
  EXPECT_EQ(ai->rot_start, 1);
  EXPECT_TRUE(ai->moveon);
}

TEST_F(Shark, FarViewGlideMoodByDistanceFromTheTap) {
  struct Case {
    float d;
    int fullness;
    const char* mood;  // null: none
  };
  const std::array<Case, 7> cases = {{{0, 100, nullptr},
                                      {1, 100, "genki_yori2"},
                                      {2, 100, "genki_yori"},
                                      {3, 100, "genki_yori"},
                                      {1, 20, "genkinai_yori2"},
                                      {2, 20, "genkinai_yori2"},
                                      {0, 20, nullptr}}};
  const char* moods[] = {"genki_yori", "genki_yori2", "genkinai_yori2"};
  for (const Case& c : cases) {
    rec->state().manpuku_dosu = c.fullness;
    place_shark("k_01", /*fed=*/false);
    run(1.0 / 60);  // start-up only: the shark is still at the origin
    ASSERT_EQ(pos(), Vec3(0, 0, 0));
    ai->tach(Vec3(c.d, 0, 0), 0, k_ai1::TapTarget::water, k_ai1::TapSpeed::normal);
    EXPECT_EQ(ai->dis_ochi2, c.d);
    for (const char* m : moods)
      EXPECT_EQ(anim_bool(m), c.mood && std::string(c.mood) == m) << c.d << " " << c.fullness << " " << m;
    EXPECT_EQ(w->find("shark_heart(Clone)") != nullptr, c.fullness >= rec->state().genki_line);
    w->destroy(shark_obj);
    if (Object* h = w->find("shark_heart(Clone)")) w->destroy(h);
    run(1.0 / 60);
  }
}

TEST_F(Shark, GlideRateByHayasaAndArrivalWithinATenth) {
  struct Case {
    int hayasa;
    float before, after;
  };
  for (const Case& c : {Case{0, 1, 0.6f}, Case{1, 1, 0}, Case{2, 1, 0.4f}, Case{7, 1, 1}}) {
    ai = nullptr;
    place_shark("k_01", false);
    run(1.0 / 60);
    ai->tuch_t = c.before;
    ai->tach(Vec3(3, 0, 0), 0, k_ai1::TapTarget::water, static_cast<k_ai1::TapSpeed>(c.hayasa));
    EXPECT_EQ(ai->tuch_t, c.after) << c.hayasa;
    w->destroy(shark_obj);
    run(1.0 / 60);
  }
  // Arrival is measured after the step's glide: 0.1005 away arrives in one step.
  for (float gap : {0.1005f, 0.2f}) {
    place_shark("k_01", false);
    run(1.0 / 60);
    ai->tach(Vec3(gap, 0, 0), 0, k_ai1::TapTarget::water, k_ai1::TapSpeed::normal);
    ai->invoke("oyogi", 10);
    run(0.02);
    EXPECT_EQ(ai->tach_modo, gap > 0.15f) << gap;
    EXPECT_EQ(pending(ai, "oyogi"), gap > 0.15f ? 1 : 0) << gap;
    w->destroy(shark_obj);
    run(1.0 / 60);
  }
}

// The startled motion's own events end the hold with a splash where the shark is.
TEST_F(Shark, FarViewTapOnTheSharkHoldsItUntilItsMotionSplashesThenItSwimsOn) {
  place_shark();
  run_to(6.0);
  ASSERT_TRUE(ai->moveon);
  const int before = rec->state().score_point;
  const double t0 = w->time();
  ai->tach(pos(), 0, k_ai1::TapTarget::shark, k_ai1::TapSpeed::normal);
  const Vec3 held = pos();
  EXPECT_EQ(rec->state().score_point, before + 3);
  EXPECT_EQ(ai->rot_start, 4);
  EXPECT_TRUE(ai->t_rock);
  EXPECT_TRUE(mgr->master_tuch);
  const char* states[] = {"yoro", "yoro2", "yoro3"};
  EXPECT_EQ(anim_state(), states[ai->anim_r / 10]);
  ai->tach(Vec3(1, 0, 1), 0, k_ai1::TapTarget::water, k_ai1::TapSpeed::normal);  // refused until the snap has been made
  EXPECT_EQ(rec->state().score_point, before + 3);

  run(0.03);
  EXPECT_EQ(ai->rot_start, 5);
  EXPECT_LT(heading_error_to(cam->position()), 0.5f);
  EXPECT_NEAR(shark_obj->forward().y, 0.0f, 1e-4f);
  EXPECT_LT(distance(pos(), held), 1e-4f);

  run_to(t0 + 1.2);
  EXPECT_TRUE(ai->t_rock);
  EXPECT_FALSE(ai->water_i);
  EXPECT_LT(distance(pos(), held), 1e-4f);
  run_to(t0 + 1.5);  // within the motion: the splash, the spray at the surface, no hold
  EXPECT_FALSE(ai->t_rock);
  ASSERT_TRUE(ai->water_i);
  ASSERT_TRUE(ai->shibuki_i);
  for (Object* o : {ai->water_i.get(), ai->shibuki_i.get()}) {
    EXPECT_EQ(o->position().y, surface->position().y);
    EXPECT_LT(std::hypot(o->position().x - held.x, o->position().z - held.z), 0.2f);
  }
  EXPECT_TRUE(ai->moveon);  // the stroke comes back with the splash

  run_to(t0 + 1.55);
  EXPECT_FALSE(mgr->master_tuch);
  EXPECT_EQ(ai->rot_start, 2);
  run_to(t0 + 3.5);
  EXPECT_GT(distance(pos(), held), 0.2f);  // swimming on, not pinned
  EXPECT_EQ(pos().y, surface->position().y);
  run_to(t0 + 6.6);  // and wandering again
  EXPECT_EQ(ai->rot_start, 1);
  EXPECT_TRUE(ai->moveon);
  EXPECT_FALSE(ai->t_rock);
}

// Each tap on the shark plays one of its view's three motions, drawn evenly: over
// many taps every one shows, a fair share each, and never one of the other view's.
TEST_F(Shark, TapMotionIsOneOfTheViewsThreeDrawnEvenly) {
  place_shark();
  run_to(1.0);
  const std::set<std::string> far = {"yoro", "yoro2", "yoro3"}, near = {"yoro4", "yoro5", "yoro6"};
  std::map<std::string, int> seen;
  constexpr int kTaps = 60;
  for (int i = 0; i < kTaps; ++i) {
    mgr->to_tikai = i % 2;
    ai->tach(pos(), 0, k_ai1::TapTarget::shark, k_ai1::TapSpeed::normal);
    const std::string state = anim_state();
    EXPECT_EQ((i % 2 ? near : far).count(state), 1u) << i << " " << state;
    ++seen[state];
    run(1.6);
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [state, n] : seen) EXPECT_GE(n, kTaps / 2 / 3 / 2) << state;
}

// ---- taps and returns, near view ----

TEST_F(Shark, NearViewGlideEndsAtOneAndAHalfAndWandersAtFour) {
  mgr->to_tikai = 1;
  place_shark();
  run_to(6.0);
  mgr->master_tuch = true;
  const double t0 = w->time();
  ai->tach(Vec3(1, -3, 2), 1, k_ai1::TapTarget::water,
           k_ai1::TapSpeed::normal);  // a tap through the second camera: a small heart
  Object* heart = w->find("shark_heart(Clone)");
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->local_scale(), Vec3(0.3f, 0.3f, 0.3f));
  EXPECT_EQ(heart->position(), shark_obj->child("eff_pos")->position());
  EXPECT_EQ(ai->target_pos, Vec3(1, 0.8f, 2));
  EXPECT_EQ(ai->rot_start, 0);
  EXPECT_TRUE(ai->tach_modo);
  EXPECT_TRUE(anim_bool("mot1"));
  run_to(t0 + 1.55);
  EXPECT_FALSE(ai->tach_modo);
  EXPECT_FALSE(mgr->master_tuch);
  EXPECT_EQ(ai->rot_start, 0);  // the "oyogi" of the end finds the loop stopped
  run_to(t0 + 3.95);
  EXPECT_EQ(ai->rot_start, 0);
  run_to(t0 + 4.1);
  EXPECT_EQ(ai->rot_start, 1);
  EXPECT_EQ(ai->target_pos.y, 1.0f);
}

TEST_F(Shark, NearViewTapOnTheSharkTurnsItToTheSecondCamera) {
  mgr->to_tikai = 1;
  place_shark();
  run_to(6.0);
  ai->suimodori();  // finds "Main Camera2"
  run(0.1);
  ai->cancel_invoke("suimodori2");
  const double t0 = w->time();
  ai->tach(pos(), 0, k_ai1::TapTarget::shark, k_ai1::TapSpeed::normal);
  EXPECT_TRUE(mgr->master_tuch);
  EXPECT_EQ(ai->tuch_t, 0.0f);
  EXPECT_EQ(ai->target_pos, w->find("Main Camera2")->position());
  EXPECT_TRUE(ai->tach_modo);
  const Vec3 cam2 = w->find("Main Camera2")->position();
  const float error_at_tap = heading_error_to(cam2);
  // What the player sees: it turns on the spot to look into the near camera.
  run_to(t0 + 1.45);
  EXPECT_LT(heading_error_to(cam2), std::min(error_at_tap, 20.0f));
  run_to(t0 + 1.55);
  EXPECT_FALSE(ai->tach_modo);
  EXPECT_FALSE(mgr->master_tuch);
  run_to(t0 + 8);  // no restart of wandering follows
  EXPECT_EQ(ai->rot_start, 0);
  EXPECT_FALSE(ai->master_move);
}

TEST_F(Shark, NearViewReturnGoesToTheBowlThenTurnsToTheCamera) {
  place_shark();
  run_to(6.0);
  mgr->to_tikai = 1;
  mgr->master_tuch = true;  // set by the manager at the switch
  const int before = rec->state().score_point;
  const double t0 = w->time();
  ai->suimodori();
  EXPECT_EQ(ai->cam2.get(), w->find("Main Camera2"));

  run_to(t0 + 0.25);
  EXPECT_FALSE(ai->tach_modo);
  run_to(t0 + 0.35);
  EXPECT_TRUE(ai->tach_modo);
  EXPECT_EQ(ai->suityu.get(), bowl);
  EXPECT_EQ(ai->target_pos, Vec3(bowl->position().x, 0.8f, bowl->position().z));
  EXPECT_EQ(rec->state().score_point, before + 3);
  const Vec3 at_start = pos();

  run_to(t0 + 1.25);
  EXPECT_GT(pos().y, at_start.y);  // rising toward the glide height
  EXPECT_LT(distance(pos(), ai->target_pos), distance(at_start, ai->target_pos));
  run_to(t0 + 1.35);  // "syoumen": turn in place toward the main camera, at the glide height
  EXPECT_EQ(ai->tuch_t, 0.0f);
  EXPECT_EQ(ai->target_pos, Vec3(cam->position().x, 0.8f, cam->position().z));
  EXPECT_EQ(rec->state().score_point, before + 6);
  const Vec3 turning_at = pos();

  run_to(t0 + 2.75);
  EXPECT_TRUE(ai->tach_modo);
  EXPECT_TRUE(mgr->master_tuch);
  EXPECT_LT(distance(pos(), turning_at), 0.3f);
  run_to(t0 + 2.85);
  EXPECT_FALSE(ai->tach_modo);
  EXPECT_FALSE(mgr->master_tuch);

  run_to(t0 + 4.25);
  EXPECT_EQ(pending(ai, "f_move_off_f"), 0);
  run_to(t0 + 4.35);  // the motion pulse, and the restart 1 s later
  EXPECT_EQ(pending(ai, "f_move_off_f"), 1);
  run_to(t0 + 5.25);
  EXPECT_EQ(ai->rot_start, 0);
  run_to(t0 + 5.4);
  EXPECT_EQ(ai->rot_start, 1);
  EXPECT_EQ(ai->target_pos.y, 1.0f);
}

TEST_F(Shark, NearViewReturnWithoutABowlStillReleasesTheTapLock) {
  w->destroy(bowl);
  place_shark();
  run_to(6.0);
  mgr->to_tikai = 1;
  mgr->master_tuch = true;
  const double t0 = w->time();
  ai->suimodori();
  run_to(t0 + 1.35);
  EXPECT_TRUE(ai->tach_modo);
  EXPECT_EQ(ai->target_pos, Vec3(cam->position().x, 0.8f, cam->position().z));
  run_to(t0 + 2.85);
  EXPECT_FALSE(mgr->master_tuch);
}

TEST_F(Shark, FarViewReturnGlidesToTheWaterSurface) {
  surface->set_position(Vec3(1, 0, -1));
  place_shark();
  run_to(6.0);
  mgr->master_tuch = true;
  const double t0 = w->time();
  ai->suimen_modori();
  EXPECT_TRUE(ai->tach_modo);
  EXPECT_EQ(ai->target_pos, surface->position());
  run_to(t0 + 1.55);
  EXPECT_FALSE(mgr->master_tuch);
  EXPECT_EQ(ai->rot_start, 2);
  run_to(t0 + 6.6);
  EXPECT_EQ(ai->rot_start, 1);
}

TEST_F(Shark, SearchFindsTheNearestTaggedObjectWithinAHundred) {
  place_shark();
  run(1.0 / 60);
  Object& far = w->create("far bowl");
  far.set_tag("owan");
  far.set_position(Vec3(0, 0, 120));
  Object& nearer = w->create("nearer bowl");
  nearer.set_tag("owan");
  nearer.set_position(Vec3(1, 0, 0));
  EXPECT_EQ(ai->serchTag(shark_obj, "owan"), &nearer);
  w->destroy(bowl);
  w->destroy(&nearer);
  run(1.0 / 60);
  EXPECT_EQ(ai->serchTag(shark_obj, "owan"), nullptr);
  EXPECT_EQ(ai->serchTag(shark_obj, "nothing"), nullptr);
}

// ---- refusals and the lock ----

TEST_F(Shark, TapIsRefusedWhileDeadLockedOrSnapping) {
  enum class Why { Drifting, Locked, BustOn, Snapping };
  for (Why why : {Why::Drifting, Why::Locked, Why::BustOn, Why::Snapping}) {
    place_shark();
    run_to(w->time() + 1.0);
    ASSERT_EQ(pending(ai, "oyogi"), 1);
    switch (why) {
      case Why::Drifting: ai->shibou = 2; break;
      case Why::Locked: ai->shibou = 3; break;
      case Why::BustOn: ai->bust_on = true; break;
      case Why::Snapping: ai->rot_start = 4; break;
    }
    const int before = rec->state().score_point;
    mgr->master_tuch = true;
    ai->tach(Vec3(2, 0, 2), 1, k_ai1::TapTarget::water, k_ai1::TapSpeed::normal);
    EXPECT_EQ(rec->state().score_point, before);
    EXPECT_FALSE(ai->tach_modo);
    EXPECT_EQ(pending(ai, "oyogi"), 1);
    EXPECT_EQ(w->find("shark_heart(Clone)"), nullptr);
    run(2.0);
    EXPECT_TRUE(mgr->master_tuch);  // no reaction, so no release
    w->destroy(shark_obj);
    run(1.0 / 60);
  }
}

TEST_F(Shark, ManagerCounterLocksTheSharkWhichKeepsWandering) {
  place_shark();
  run_to(1.0);
  mgr->bust_on_h = 1;
  run(0.05);
  EXPECT_TRUE(ai->bust_on);
  EXPECT_EQ(ai->shibou, 3);
  EXPECT_EQ(ai->rot_start, 1);  // wandering restarted at once
  const int before = rec->state().score_point;
  ai->tach(Vec3(1, 0, 1), 0, k_ai1::TapTarget::water, k_ai1::TapSpeed::normal);
  EXPECT_EQ(rec->state().score_point, before);
  mgr->bust_on_h = 2;
  run(6.0);
  EXPECT_EQ(ai->shibou, 3);
}

// ---- death drift ----

TEST_F(Shark, DeathDriftRisesAndSinksByTurnsRollingBellyUp) {
  rec->state().manpuku_dosu = 0;
  place_shark("k_01", /*fed=*/false);
  shark_obj->set_euler_angles(Vec3(180, 100, 0));
  run(0.1);
  ai->shibou_mm();
  EXPECT_EQ(ai->shibou, 2);
  EXPECT_EQ(ai->k_move, 1);
  EXPECT_EQ(ai->rot_start, 0);
  EXPECT_FALSE(ai->col_on->get<SphereCollider>()->is_trigger);
  const double t0 = w->time();
  auto rot_ok = [&] {
    const Vec3 r = ai->shibou_rot;
    return r.x >= 175 && r.x <= 184 && r.y >= 75 && r.y <= 104 && r.z >= -5 && r.z <= 4 && r.x == std::floor(r.x) &&
           r.y == std::floor(r.y) && r.z == std::floor(r.z);
  };
  int changes = 0;
  Vec3 last_rot = ai->shibou_rot;
  // Up for 4 s, down for 4 s, up again: 0.1 units a second.
  for (int phase = 0; phase < 3; ++phase) {
    run_to(t0 + phase * 4 + 0.5);
    const float y0 = pos().y;
    run_to(t0 + phase * 4 + 3.5);
    const float dy = pos().y - y0;
    EXPECT_NEAR(dy, phase % 2 ? -0.29f : 0.29f, 0.03f) << phase;
    EXPECT_EQ(ai->shibou_tra, phase % 2 ? 2 : 1);
    EXPECT_TRUE(rot_ok());
    if (ai->shibou_rot != last_rot) ++changes;
    last_rot = ai->shibou_rot;
  }
  EXPECT_GE(changes, 2);  // a new attitude every 2 s
  EXPECT_LT(angle_between(shark_obj->rotation(), euler(ai->shibou_rot)), 30.0f);
}

TEST_F(Shark, DeathDriftHeldOffByTheCurrentAndReplacedByThrust) {
  rec->state().manpuku_dosu = 0;
  place_shark("k_01", false);
  ai->suiryu = true;
  run(0.1);
  ai->shibou_mm();
  const float y0 = pos().y;
  run(2.0);
  EXPECT_EQ(pos().y, y0);
  ai->suiryu_off();
  run(1.0);
  EXPECT_GT(pos().y, y0 + 0.05f);
  // Thrust comes after the drift in the step, so it wins.
  ai->t_pw = 0.5f;
  ai->k_move_m();
  run(0.1);
  const Vec3 v = shark_obj->get<Rigidbody>()->velocity();
  EXPECT_NEAR(magnitude(v - shark_obj->forward() * (0.5f / 1.03f)), 0.0f, 0.02f);
}

// ---- staying in the pool ----

// Each shark in each background of its levels, far view: a few minutes of
// wandering, taps (each startled motion lets it swim on) and camera moves leave it at
// the water surface, inside the walls.
struct PoolCase {
  const char* shark;
  const char* background;
};

class SharkPool : public SharkWorld, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(SharkPool, FarViewSharkStaysAtTheSurfaceInsideThePool) {
  use_background(GetParam().background);
  place_shark(GetParam().shark);
  const float surface_y = surface->position().y;
  const Vec3 centre = surface->position();
  const float inner = 4.7f * surface->lossy_scale().x;  // the inside face of the rig's wall ring
  float widest = 0;
  for (int s = 1; s <= 150; ++s) {
    run(1.0);
    // Now and then the player taps the water or the shark and moves the camera.
    if (s % 23 == 0) ai->tach(centre + Vec3(3, 0, -2), 0, k_ai1::TapTarget::water, k_ai1::TapSpeed::normal);
    if (s % 29 == 0) ai->tach(pos(), 0, k_ai1::TapTarget::shark, k_ai1::TapSpeed::normal);
    if (s % 37 == 0) cam->set_position(cam->position() + Vec3(s % 2 ? 6.f : -6.f, 0, 0));
    ASSERT_EQ(pos().y, surface_y) << s;
    widest = std::max(widest, std::hypot(pos().x - centre.x, pos().z - centre.z));
  }
  EXPECT_LT(widest, inner);
  EXPECT_GT(widest, 1.0f);  // it does swim about
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, SharkPool,
                         ::testing::Values(PoolCase{"k_01", "bg1"}, PoolCase{"k_01", "bg2"}, PoolCase{"k_02", "bg3"},
                                           PoolCase{"k_02", "bg4"}),
                         [](const ::testing::TestParamInfo<PoolCase>& i) {
                           return std::string(i.param.shark) + "_in_" + i.param.background;
                         });

}  // namespace
}  // namespace q::testing
