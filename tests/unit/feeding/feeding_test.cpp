// The feeding scene on the real content: meals, food coming back, the swimming food
// and crabs, the shark's jellyfish and the walk camera's effects.
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "cameras/sanpo_camera.h"
#include "creatures/kani_ai.h"
#include "creatures/sakana_ai.h"
#include "feeding/esa_m.h"
#include "feeding/jinbei.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "state/score.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace q::test {
namespace {

// Three days are 259200 s, so a tenth is 25920 s, or 7 h 12 min. A meal worth 10 fullness moves
// the stored start later by this much.
constexpr std::int64_t kMealSeconds = 25920;  // a tenth of the three-day fullness clock

// A test calls enter() before it touches rec, food or cam. These are plain pointers into the
// loaded world, so a test that enters again in a loop calls quit() at the end of each pass and
// fetches fresh ones through enter().
class Feeding : public GameFixture {
 protected:
  const DateTime stored_start = DateTime::from_civil(2025, 12, 31, 9, 0, 0);

  // The feeding scene straight from the title, with the tutorial finished.
  // scale: the shark's size in the scene, as the growth clock leaves it (0: the smallest).
  void enter(int fullness = 50, int tutorial = 100, int level = 0, float scale = 0) {
    // The store is filled before launch(), so the game starts up on these values.
    store.set_int("st_start01", 1);
    store.set_int("tutorial", tutorial);
    store.set_int("manpuku_dosu", fullness);
    store.set_int("j_lv", level);
    store.set_int("old_j_lv", level);
    store.set_int("t_timer_on_m", 1);
    store.set_string("startDateTime_m", to_tick_string(stored_start));
    launch();
    run(1.0 / 60);
    ASSERT_TRUE(world().load_scene_now("esa"));
    // Taken before any frame of the scene runs. The tests compare stored tick strings with it
    // exactly, so reading it after the two frames below could give another time.
    entered = clock.now();  // the wall clock of the scene's first frame
    rec = world().find("score")->get<score>();
    // Set again after the load and before the scene's first frames, so that they start from
    // exactly the values the test asked for, whatever the load made of the stored ones.
    rec->state().manpuku_dosu = fullness;
    rec->state().tutorial = tutorial_step(tutorial);
    rec->state().taicyou_esa = scale;
    run(2.0 / 60);
    food = world().find("pos_top")->get<esa_m>();
    cam = world().find("Main Camera")->get<sanpo_camera>();
  }
  // Matches the whole name, so "koza(Clone)" does not count a copy with a point's name added.
  // Doomed objects can still be in the list and are left out, which lets a test count right after
  // a destroy.
  int count(const std::string& name) {
    int n = 0;
    for (Object* o : world().objects())
      if (o->active() && !o->doomed() && o->name() == name) ++n;
    return n;
  }
  std::string start_text() { return store.get_string("startDateTime_m"); }
  // The start text expected after a meal: 25920 s turns 09:00 into 16:12 on the same day.
  std::string moved_start(std::int64_t seconds) {
    return to_tick_string(stored_start + TimeSpan::from_ticks(seconds * kTicksPerSecond));
  }

  score* rec = nullptr;
  esa_m* food = nullptr;
  sanpo_camera* cam = nullptr;
  DateTime entered;
};

// ---- the scene start ----

TEST_F(Feeding, StartPlacesFoodAtEveryPointAndClearsTheLocks) {
  // Locked before the launch, so the false expected further down shows that entering the scene
  // cleared it.
  store.set_int("b_rock", 1);
  enter();
  EXPECT_EQ(store.get_string("midleDateTime"), to_tick_string(entered));
  // The tag belongs to the points, not to the food: the copy at point esa07 is called
  // jesa_w(Clone)_esa07. The size check keeps the loop from passing on an empty list.
  const auto pellets = world().find_all_with_tag("esa");
  ASSERT_GE(pellets.size(), 20u);
  for (Object* p : pellets) EXPECT_EQ(count("jesa_w(Clone)_" + p->name()), 1) << p->name();
  EXPECT_EQ(count("koza(Clone)"), 2);
  EXPECT_EQ(count("koza2(Clone)"), 1);
  for (const char* tag : {"kani", "ika", "ebi"})
    for (Object* p : world().find_all_with_tag(tag))
      EXPECT_EQ(count(std::string(tag) + "(Clone)_" + p->name()), 1) << p->name();
  EXPECT_FALSE(rec->state().b_rock);
  EXPECT_TRUE(rec->state().esa_modori);
  ASSERT_TRUE(cam->pl);
  EXPECT_EQ(cam->pl->name(), "esa_k_01(Clone)");
}

// Every kind of food the scene holds, by the names and tags its copies carry.
std::map<std::string, int> food_census(World& w) {
  // A kind with no copy left gets no entry, so two censuses also differ when the last piece of a
  // kind is gone.
  std::map<std::string, int> n;
  for (Object* o : w.objects()) {
    if (!o->active() || o->doomed()) continue;
    const std::string& name = o->name();
    // Compares only the start of the name, so copies from different points add up under their
    // kind. "koza(Clone)" is not the start of "koza2(Clone)", so no copy counts twice.
    for (const char* kind : {"jesa_w(Clone)", "koza(Clone)", "koza2(Clone)", "kani(Clone)", "ika(Clone)", "ebi(Clone)"})
      if (name.rfind(kind, 0) == 0) ++n[kind];
  }
  return n;
}

TEST_F(Feeding, TheSharkEatsNothingUntilItIsSteeredAtAnySizeAndLevel) {
  struct Case {
    int level;
    float scale;
  };
  for (Case c : {Case{0, 0.05f}, Case{1, 0.075f}, Case{2, 0.1f}, Case{3, 0.15f}}) {
    enter(/*fullness=*/50, /*tutorial=*/100, c.level, c.scale);
    // Stops here if the size did not reach the shark, since the rest would then test the wrong
    // size.
    ASSERT_FLOAT_EQ(cam->pl->local_scale().x, c.scale);
    const auto before = food_census(world());
    const int points = rec->state().score_point;
    // No pointer is pressed in this time. A pellet takes ten seconds to come back, so one eaten
    // within these 1.5 s would still be missing from the second census.
    run(1.5);
    EXPECT_EQ(rec->state().manpuku_dosu, 50) << "level " << c.level;
    EXPECT_EQ(rec->state().score_point, points) << "level " << c.level;
    EXPECT_EQ(food_census(world()), before) << "level " << c.level;
    quit();
  }
}

TEST_F(Feeding, EveryPointOfTheScreenSteersOverTheWater) {
  enter();
  auto* physics = world().system<PhysicsWorld>();
  Camera* view = cam->camera.get();
  ASSERT_TRUE(physics && view);
  const float w = static_cast<float>(world().screen_width()), h = static_cast<float>(world().screen_height());
  // At rest, and with the camera as far to a side and as high and low as it follows.
  for (Vec3 at : {Vec3(0, 0.2f, 0), Vec3(-12, 1.8f, 0), Vec3(12, -4.2f, 0)}) {
    Object& c = cam->object();
    // Only x and y change. No frame runs before the rays are cast, so the camera's own following
    // cannot move it away from the pose under test.
    c.set_position(Vec3(at.x, at.y, c.position().z));
    for (float y = 2; y < h; y += 20)
      for (float x = 2; x < w; x += 40) {
        const Ray r = view->screen_point_to_ray(Vec2(x, y));
        auto got = physics->raycast(r.origin, r.direction, 100);
        ASSERT_TRUE(got && got->object) << x << "," << y << " from " << at.x << "," << at.y;
        // The nearest thing hit must carry the water's tag: holding the pointer over anything else
        // does not steer, as the step six test shows with the tag "glass".
        ASSERT_EQ(got->object->tag(), "kin")
            << got->object->name() << " at " << x << "," << y << " from " << at.x << "," << at.y;
      }
  }
}

TEST_F(Feeding, TheSharkRisesUntilTheSeaTurnsOverAtAnySize) {
  for (int level : {0, 3}) {
    enter(/*fullness=*/50, /*tutorial=*/100, level, level == 3 ? 0.15f : 0.05f);
    const Vec2 top(world().screen_width() / 2.0f, world().screen_height() - 4.0f);
    world().input().pointer_press(top);
    // Gives up after 480 frames, or 8 s. The height check after the loop then fails instead of the
    // test hanging.
    for (int i = 0; i < 8 * 60 && cam->object().position().y < sanpo_camera::kFlipHeight; ++i) {
      world().input().pointer_move(top);
      run(1.0 / 60);
    }
    world().input().pointer_release(top);
    EXPECT_GE(cam->object().position().y, sanpo_camera::kFlipHeight) << "level " << level;
    // One more frame lets the sea answer the height the camera has just reached.
    run(1.0 / 60);
    // A half turn can come out in Euler angles as 180 degrees about x or about z, so either one
    // beyond 90 counts as turned over.
    const Vec3 e = cam->sea->euler_angles();
    EXPECT_FALSE(std::abs(e.x) > 90 || std::abs(e.z) > 90) << "level " << level;
    quit();
  }
}

// ---- meals ----

TEST_F(Feeding, MealsBelowNinetyFillAndMoveTheStartAtOrAboveTheyPay) {
  // moved means the stored start goes one meal later; reset means it becomes the time the scene
  // was entered. The two exclude each other in the table.
  struct Case {
    bool pellet;
    int fullness, after, points;
    bool moved, reset;
  };
  // The limit is tested on the fullness before the meal: 85 rises to 95 and pays nothing, while 90
  // rises to 100 and pays. 95 stops at 100 rather than 105. What is paid is the number passed in,
  // 50 or 500.
  const std::array<Case, 6> cases = {{{true, 85, 95, 0, true, false},
                                      {true, 90, 100, 50, false, true},
                                      {true, 95, 100, 50, false, true},
                                      {false, 85, 95, 0, true, false},
                                      {false, 90, 100, 500, false, true},
                                      {false, 95, 100, 500, false, true}}};
  enter();
  for (const Case& c : cases) {
    // The six cases share one scene, and the case before has moved or reset this text, so it is
    // put back before each meal.
    store.set_string("startDateTime_m", to_tick_string(stored_start));
    rec->state().manpuku_dosu = c.fullness;
    // Points add up over the cases, 1100 by the end, so each case checks only its own gain.
    const int before = rec->state().score_point;
    if (c.pellet)
      food->saiumidashi("jesa_w(Clone)_esa01", 50, "saiumidashi_c");
    else
      food->esa4_umidashi(1, 500);
    const std::string why = (c.pellet ? "pellet at " : "fish at ") + std::to_string(c.fullness);
    EXPECT_EQ(rec->state().manpuku_dosu, c.after) << why;
    EXPECT_EQ(rec->state().score_point - before, c.points) << why;
    EXPECT_EQ(store.get_int("score_point"), rec->state().score_point) << why;
    if (c.moved) {
      EXPECT_EQ(start_text(), moved_start(kMealSeconds)) << why;
      EXPECT_EQ(store.get_int("manpuku_dosu"), c.after) << why;
    }
    if (c.reset) {
      // The expected text is the scene's entry time, not the old start plus a meal.
      EXPECT_EQ(start_text(), to_tick_string(entered)) << why;
    }
  }
}

TEST_F(Feeding, DuringTheTutorialOnlyPelletsAndCrabsFillAndNothingMovesTheStart) {
  enter(/*fullness=*/60, /*tutorial=*/3);
  const std::string start = start_text();
  // The crab fills 60 to 70. The two fish after it must leave 70 as it is, although their fullness
  // is below 90 and would fill outside the tutorial.
  food->saiumidashi("kani(Clone)_kani1", 100, "saiumidashi_c2");
  EXPECT_EQ(rec->state().manpuku_dosu, 70);
  food->esa4_umidashi(3, 200);
  food->esa4_umidashi(1, 500);
  EXPECT_EQ(rec->state().manpuku_dosu, 70);
  // The fill is saved during the tutorial too; it is only the start time that stays.
  EXPECT_EQ(store.get_int("manpuku_dosu"), 70);
  EXPECT_EQ(start_text(), start);
}

TEST_F(Feeding, EveryMealShowsBesideTheGaugeOrAtTheSharkWhatItDid) {
  struct Case {
    int tutorial, fullness;
    bool pellet;
    const char* shown;  // "+10%" beside the gauge, "+N" at the shark, or nothing
  };
  // Covers a fill outside the tutorial, a fill and an ignored fish at step 3, and meals at 95 that
  // pay. In the paying rows the text is the points, not the 5 fullness still gained.
  const Case cases[] = {{100, 50, true, "+10%"}, {100, 50, false, "+10%"}, {3, 60, true, "+10%"},
                        {3, 60, false, ""},      {100, 95, true, "+50"},   {100, 95, false, "+500"}};
  enter();
  Object* beside = world().find("manpuku_pos");
  ASSERT_NE(beside, nullptr);
  for (const Case& c : cases) {
    rec->state().tutorial = tutorial_step(c.tutorial);
    rec->state().manpuku_dosu = c.fullness;
    // No frame runs between the cases, so popups of earlier ones may still be there. The
    // difference shows what this meal added.
    const int gains = count("manpuku_ti(Clone)"), points = count("score_ti(Clone)");
    if (c.pellet)
      food->saiumidashi("jesa_w(Clone)_esa01", 50, "saiumidashi_c");
    else
      food->esa4_umidashi(1, 500);
    const std::string why = std::string(c.pellet ? "pellet" : "fish") + " at " + std::to_string(c.fullness) +
                            ", step " + std::to_string(c.tutorial);
    const std::string shown = c.shown;
    EXPECT_EQ(count("manpuku_ti(Clone)") - gains, shown == "+10%" ? 1 : 0) << why;
    // A score popup is expected for "+50" and "+500", but not for "+10%" or the empty text.
    EXPECT_EQ(count("score_ti(Clone)") - points, shown.size() > 1 && shown != "+10%" ? 1 : 0) << why;
    Ref<Object> popup = shown == "+10%" ? food->manpuku_t_i : cam->score_t_i;
    // With nothing expected there is no text to compare; the reference could still point at the
    // popup of an earlier meal.
    if (!shown.empty() && popup) {
      EXPECT_EQ(popup->get<Label>()->text, shown) << why;
      if (shown == "+10%") {
        EXPECT_EQ(popup->parent(), beside) << why;
      }
    }
  }
}

TEST_F(Feeding, AtStepSevenTheFourthPelletFillsAndShowsTheLastPrompt) {
  enter(/*fullness=*/60, /*tutorial=*/7);
  // Three pellets take 60 to 90 and the step stays at 7. The fourth reaches 100 and moves it to 8.
  for (int i = 1; i <= 3; ++i) food->saiumidashi("jesa_w(Clone)_esa0" + std::to_string(i), 50, "saiumidashi_c");
  EXPECT_EQ(rec->state().manpuku_dosu, 90);
  EXPECT_EQ(to_int(rec->state().tutorial), 7);
  food->saiumidashi("jesa_w(Clone)_esa04", 50, "saiumidashi_c");
  EXPECT_EQ(rec->state().manpuku_dosu, 100);
  EXPECT_EQ(to_int(rec->state().tutorial), 8);
  // The prompt is delayed: still closed after 0.95 s, open after 1.05 s.
  run(0.95);
  EXPECT_FALSE(food->tuto8->active());
  run(0.1);
  EXPECT_TRUE(food->tuto8->active());
  EXPECT_TRUE(food->tuto8y->active());
}

TEST_F(Feeding, AtStepSixThePromptOpensAndTheFirstSteerOverTheWaterMovesToSeven) {
  enter(/*fullness=*/60, /*tutorial=*/6);
  // enter() has already run two frames of the scene, so the prompt is still closed at about 0.63 s
  // and open at about 0.78 s.
  run(0.6);
  EXPECT_FALSE(food->tuto7->active());
  run(0.15);
  EXPECT_TRUE(food->tuto7->active());
  EXPECT_TRUE(food->tuto7y->active());
  // Held over something that is not the water: no steering, no step.
  Object* water = world().find("umi");
  // The same object stays under the pointer with another tag, so the tag alone decides whether the
  // press steers.
  water->set_tag("glass");
  world().input().pointer_press(Vec2(900, 360));
  run(0.5);
  EXPECT_EQ(to_int(rec->state().tutorial), 6);
  world().input().pointer_release(Vec2(900, 360));
  water->set_tag("kin");
  // Runs a frame with the pointer up, so the next press starts afresh over the water.
  run(1.0 / 60);
  const Vec3 before = cam->pl->position();
  world().input().pointer_press(Vec2(900, 360));
  run(1);
  world().input().pointer_release(Vec2(900, 360));
  EXPECT_EQ(to_int(rec->state().tutorial), 7);
  // The first steer closes tuto7y, while tuto7 with its text stays open.
  EXPECT_FALSE(food->tuto7y->active());
  EXPECT_TRUE(food->tuto7->active());
  EXPECT_GT(cam->pl->position().x, before.x + 0.5f);
  // Steering moves the shark within the plane z = -4.5, where the food is kept as well.
  EXPECT_FLOAT_EQ(cam->pl->position().z, -4.5f);
  // Only pellets and crabs fill during the tutorial, and the prompt says so.
  Object* text = food->tuto7->child("tuto7_panel")->child("text");
  EXPECT_NE(text->child("en")->get<Label>()->text.find("Eat the white pellets and the crabs"), std::string::npos);
  EXPECT_NE(text->child("ja")->get<Label>()->text.find("白いえさとカニを食べて"), std::string::npos);
}

TEST_F(Feeding, AStoredStartThatIsNoNumberKeepsTheMealAndSaysSo) {
  enter(/*fullness=*/40);
  store.set_string("startDateTime_m", "soon");
  // Capturing starts after enter(), so lines logged by the scene's start do not count towards the
  // one line expected.
  LogCapture log;
  food->saiumidashi("jesa_w(Clone)_esa01", 50, "saiumidashi_c");
  EXPECT_EQ(rec->state().manpuku_dosu, 50);
  EXPECT_EQ(start_text(), "soon");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("not a tick count"), std::string::npos);
}

// ---- food coming back ----

TEST_F(Feeding, AnEatenPelletComesBackAtItsOwnPointTenSecondsLater) {
  enter();
  Object* pellet = world().find("jesa_w(Clone)_esa07");
  ASSERT_NE(pellet, nullptr);
  const Vec3 at = world().find("esa07")->position();
  // The test plays the bite in two parts: this call books the return by the eaten copy's name, and
  // destroy() removes the copy.
  food->saiumidashi(pellet->name(), 50, "saiumidashi_c");
  world().destroy(pellet);
  // Brackets the ten seconds: nothing at 9.9 s, the copy back at 10.05 s.
  run(9.9);
  EXPECT_EQ(count("jesa_w(Clone)_esa07"), 0);
  run(0.15);
  ASSERT_EQ(count("jesa_w(Clone)_esa07"), 1);
  EXPECT_EQ(world().find("jesa_w(Clone)_esa07")->position(), at);
  // A name that matches no point brings nothing back.
  auto pellets = [&] {
    // Counts by the start of the name, so a pellet that came back under an unexpected name would
    // be noticed too.
    int n = 0;
    for (Object* o : world().objects())
      if (o->active() && o->name().rfind("jesa_w(Clone)", 0) == 0) ++n;
    return n;
  };
  const int before = pellets();
  food->saiumidashi("pebble", 50, "saiumidashi_c");
  run(10.1);
  EXPECT_EQ(pellets(), before);
}

TEST_F(Feeding, TwoCrabsComeBackIndependentlyAtTheirOwnPoints) {
  enter();
  for (const char* n : {"kani(Clone)_kani1", "kani(Clone)_kani2"}) ASSERT_NE(world().find(n), nullptr);
  world().destroy(world().find("kani(Clone)_kani1"));
  food->saiumidashi("kani(Clone)_kani1", 100, "saiumidashi_c2");
  // The second crab is eaten 10 s after the first, so both returns are pending at once and the
  // later one must not replace or delay the earlier.
  run(10);
  world().destroy(world().find("kani(Clone)_kani2"));
  food->saiumidashi("kani(Clone)_kani2", 100, "saiumidashi_c2");
  // Now 29.9 s after the first bite and 19.9 s after the second. A crab takes 30 s, so at 30.1 s
  // the first is back alone, and ten seconds later the second.
  run(19.9);
  EXPECT_EQ(count("kani(Clone)_kani1"), 0);
  run(0.2);
  EXPECT_EQ(count("kani(Clone)_kani1"), 1);
  EXPECT_EQ(count("kani(Clone)_kani2"), 0);
  run(10);
  EXPECT_EQ(count("kani(Clone)_kani2"), 1);
  // The crab may have walked a little since it came back, hence the tolerance.
  EXPECT_NEAR(world().find("kani(Clone)_kani2")->position().x, world().find("kani2")->position().x, 0.05f);
}

TEST_F(Feeding, AFishComesBackAfterTwentySecondsAtTheOriginWhenItsPointIsMissing) {
  enter(/*fullness=*/50);
  for (Object* p : world().find_all_with_tag("esa")) world().destroy(p);
  // A frame passes before the count, so the removed points are gone by the time the fish is due.
  run(1.0 / 60);
  const int fish = count("koza2(Clone)");
  // The first argument picks the kind of fish; 2 brings back a koza2.
  food->esa4_umidashi(2, 500);
  run(19.9);
  EXPECT_EQ(count("koza2(Clone)"), fish);
  run(0.15);
  EXPECT_EQ(count("koza2(Clone)"), fish + 1);
  ASSERT_TRUE(food->obj_esa);
  EXPECT_EQ(food->obj_esa->name(), "koza2(Clone)");
  // Spawned at the origin; its first frame pulls it into the plane.
  EXPECT_NEAR(food->obj_esa->position().x, 0, 0.2f);
  EXPECT_NEAR(food->obj_esa->position().y, 0, 0.2f);
}

// ---- the swimming food ----

TEST_F(Feeding, AFishRetargetsOnArrivalStrictlyInsideAndOnAWall) {
  enter();
  auto* fish = world().find("koza(Clone)")->get<sakana_ai>();
  Object& f = fish->object();
  // After cancel_f() k_move is expected to stay at 2 while no arrival happens, so the fish does
  // not pick targets of its own between the checks.
  fish->cancel_f();
  run(1.0 / 60);
  // Exactly at the edge: no arrival.
  fish->target_pos = f.position() + Vec3(0.21f, 0, 0);
  fish->autocancel = true;
  run(1.0 / 60);
  EXPECT_EQ(fish->k_move, 2);
  fish->target_pos = f.position() + Vec3(0.19f, 0, 0);
  run(1.0 / 60);
  // An arrival only asks for a restart: k_move falls to 0 in this frame, and the next one picks a
  // target and sets 1.
  EXPECT_EQ(fish->k_move, 0);
  EXPECT_FALSE(fish->autocancel);
  run(1.0 / 60);
  EXPECT_EQ(fish->k_move, 1);  // the new target comes one frame later
  EXPECT_TRUE(fish->master_move);
  // A wall: the same restart, whatever the target.
  const Vec3 old = fish->target_pos;
  // The collision is handed in directly, so the result does not depend on where the fish swims.
  fish->on_collision_enter(Collision{world().find("c_kabe1")});
  EXPECT_EQ(fish->k_move, 0);
  EXPECT_FALSE(fish->autocancel);
  run(1.0 / 60);
  EXPECT_EQ(fish->k_move, 1);
  EXPECT_NE(fish->target_pos, old);
  // Anything else is ignored.
  fish->on_collision_enter(Collision{world().find("hit_col")});
  EXPECT_EQ(fish->k_move, 1);
}

TEST_F(Feeding, TheSchoolTrailsAStoppedFishAndTheFishStaysInItsPlane) {
  enter();
  auto* fish = world().find("koza(Clone)")->get<sakana_ai>();
  Object& f = fish->object();
  fish->cancel_f();
  // Put at z = -2 on purpose; a single frame must bring it back to -4.5. The jump also leaves the
  // school behind with a gap to close.
  f.set_position(Vec3(3, -1, -2));
  run(1.0 / 60);
  EXPECT_FLOAT_EQ(f.position().z, -4.5f);
  const float start = distance(fish->zako1->position(), f.position() + Vec3(0, 0.1f, 0));
  run(1.5);
  // zako1 aims 0.1 above the fish and zako2 0.1 below it. The limit is a tenth of the starting
  // gap, so it holds for any jump length.
  EXPECT_LT(distance(fish->zako1->position(), f.position() + Vec3(0, 0.1f, 0)), start * 0.1f);
  EXPECT_NEAR(fish->zako2->position().y, f.position().y - 0.1f, 0.05f);
  EXPECT_FLOAT_EQ(f.position().z, -4.5f);
  EXPECT_EQ(fish->k_move, 2);
}

TEST_F(Feeding, SquidAndShrimpArePacedByTagAndAStrangerIsNeverEatenUp) {
  enter();
  auto* squid = world().find("ika(Clone)_ika1")->get<sakana_ai2>();
  auto* shrimp = world().find("ebi(Clone)_ebi1")->get<sakana_ai2>();
  EXPECT_GE(squid->t_pw, 0.3f);
  EXPECT_LE(squid->t_pw, 0.4f);
  EXPECT_GE(squid->r_ran_pw, 0.8f);
  EXPECT_LE(squid->r_ran_pw, 0.9f);
  EXPECT_GE(shrimp->t_pw, 1.0f);
  EXPECT_LE(shrimp->t_pw, 2.0f);
  EXPECT_GE(shrimp->r_ran_pw, 2.0f);
  EXPECT_LE(shrimp->r_ran_pw, 3.0f);
  Object* mouth = cam->pl->child("mouth");
  ASSERT_NE(mouth, nullptr);
  // With a strange tag the squid touches the mouth but must neither vanish nor pay.
  squid->object().set_tag("other");
  const int points = rec->state().score_point;
  squid->on_trigger_enter(*mouth);
  run(1.0 / 60);
  EXPECT_FALSE(squid->doomed());
  EXPECT_EQ(rec->state().score_point, points);
  // The counter-check: the same mouth does take a shrimp that kept its own tag, and dooms it at
  // once.
  shrimp->on_trigger_enter(*mouth);
  EXPECT_TRUE(shrimp->object().doomed());
}

TEST_F(Feeding, ACrabsFirstLegFollowsItsDrawAndEasesOnlyATinyBit) {
  enter();
  auto* crab = world().find("kani(Clone)_kani1")->get<kani_ai>();
  const Vec3 p = crab->object().position();
  // Drops the crab's pending calls, so none of them can replace the target set by hand.
  crab->cancel_all_invokes();
  // The draw splits at 50: 49 sends the crab to x + 10, 50 to x - 10. No frame runs in between, so
  // both legs start from p.
  crab->hajime(49);
  EXPECT_FLOAT_EQ(crab->target_pos.x, p.x + 10);
  EXPECT_FLOAT_EQ(crab->target_pos.z, -4.5f);
  crab->cancel_all_invokes();
  crab->hajime(50);
  EXPECT_FLOAT_EQ(crab->target_pos.x, p.x - 10);
  crab->hayasa = 0.01f;
  crab->h_time = 100;
  crab->cancel_all_invokes();
  run(1);
  // The target lies at smaller x, so a step towards it comes out positive. Of the 10 units to go,
  // less than 0.2 may be covered in this second.
  const float moved = p.x - crab->object().position().x;
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, 0.2f);
}

// ---- the shark and its camera ----

TEST_F(Feeding, TheJellyfishSwimsBesideTheSharkNotInFrontOfOrBehindIt) {
  // The value 2 marks the jellyfish in use, while 1 does not put it on the shark, as the next test
  // shows.
  store.set_int("kurage1_1_pn", 2);
  for (int level : {0, 2}) {
    enter(/*fullness=*/50, /*tutorial=*/100, level);
    Object* shark = cam->pl.get();
    ASSERT_NE(shark, nullptr);
    Object* jelly = shark->child("po1");
    ASSERT_TRUE(jelly && jelly->active());
    // The shark is side-on to the camera, which looks along +z: a jellyfish at another
    // depth is drawn over or under the body.
    const float length = shark->child("body")->local_scale().z * shark->local_scale().z;
    const Vec3 d = jelly->position() - shark->position();
    // With a body 2 units long, the jellyfish may be at most 0.1 off in depth and must be more
    // than 0.6 away across the picture.
    EXPECT_LT(std::abs(d.z), 0.05f * length) << "level " << level;
    EXPECT_GT(std::hypot(d.x, d.y), 0.3f * length) << "level " << level;
    quit();
  }
}

TEST_F(Feeding, TheSharkCarriesOnlyTheJellyfishInUseAndIsTheGrownOneFromLevelTwo) {
  store.set_int("kurage3_1_pn", 2);
  store.set_int("kurage1_1_pn", 1);
  enter(/*fullness=*/50, /*tutorial=*/100, /*level=*/2);
  ASSERT_TRUE(cam->pl);
  // Level 0 gives esa_k_01 and level 2 gives esa_k_02.
  EXPECT_EQ(cam->pl->name(), "esa_k_02(Clone)");
  EXPECT_EQ(cam->pl->position(), Vec3(0, 0, -4.5f));
  // Of the twelve places only po3 may be active: kurage3_1_pn is 2, and kurage1_1_pn at 1 must
  // leave po1 off.
  for (int k = 1; k <= 12; ++k) {
    Object* po = cam->pl->child("po" + std::to_string(k));
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->active(), k == 3) << k;
  }
}

// Every bite opens the shark's mouth for a tenth of a second and says "eat" in the log.
TEST_F(Feeding, EachBiteOpensTheMouthBrieflyAndIsLogged) {
  enter();
  jinbei* shark = world().find_component<jinbei>();
  ASSERT_NE(shark, nullptr);
  Animator* anim = shark->object().get<Animator>();
  ASSERT_NE(anim, nullptr);
  LogCapture log;
  shark->eat_f();
  EXPECT_EQ(log.lines, std::vector<std::string>{"jinbei: eat"});
  // The bool is set within the call itself, before any frame runs; 0.15 s later it must be off
  // again.
  EXPECT_TRUE(anim->get_bool("eat"));
  run(0.15);
  EXPECT_FALSE(anim->get_bool("eat"));
}

TEST_F(Feeding, TheSeaTurnsOverBelowTheFlipHeightAndFullMealsRainFourCoins) {
  enter(/*fullness=*/95);
  Object& c = cam->object();
  // The order crosses the limit both ways: upright at exactly 1.3, over just below it, upright
  // again at 2.0.
  for (float y : {1.3f, 1.2999f, 2.0f}) {
    c.set_position(Vec3(0, y, c.position().z));
    // Meant to hold the height through the frame: 1.2999 is only 0.0001 below the limit, so a
    // slight drift would change the answer.
    cam->smoothing = 0;
    run(1.0 / 60);
    const Vec3 e = cam->sea->euler_angles();
    EXPECT_EQ(std::abs(e.x) > 90 || std::abs(e.z) > 90, y < 1.3f) << y;
  }
  // At 95 the fish pays, and its coins come about a tenth of a second apart: one at once, two by
  // 0.11 s, four by 0.31 s.
  food->esa4_umidashi(1, 500);
  EXPECT_EQ(count("esa_coin(Clone)"), 1);
  run(0.11);
  EXPECT_EQ(count("esa_coin(Clone)"), 2);
  run(0.2);
  EXPECT_EQ(count("esa_coin(Clone)"), 4);
  // A full pellet: one coin, and the points come even with no pointer on the water.
  const int points = rec->state().score_point;
  world().input().pointer_move(Vec2(5, 5));
  food->saiumidashi("jesa_w(Clone)_esa02", 50, "saiumidashi_c");
  // The four coins of the fish are still there, so the pellet's single coin makes five.
  EXPECT_EQ(count("esa_coin(Clone)"), 5);
  EXPECT_EQ(rec->state().score_point - points, 50);
  EXPECT_EQ(store.get_int("score_point"), rec->state().score_point);
}

}  // namespace
}  // namespace q::test
