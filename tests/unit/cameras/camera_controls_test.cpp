// The aquarium's camera controls: the one-finger drag on the camera rig, the drag
// area's tutorial step, and the near/far button with its locks.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"
#include "cameras/CameraAxis.h"
#include "cameras/camera_dor.h"
#include "cameras/com_m.h"

namespace q::test {
namespace {

TEST(CameraControls, OneFingerDragTurnsAndRaisesTheRig) {
  Aquarium a;
  a.launch();
  Object& rig = a.world().create("rig");
  rig.add<CameraAxis>();
  Input& in = a.world().input();

  in.touch_begin(0, Vec2(100, 100));
  a.frames(1);
  in.touch_move(0, Vec2(150, 80));  // 50 px right, 20 px down
  a.frames(1);
  EXPECT_NEAR(to_euler(rig.rotation()).y, 5.0f, 1e-3);
  EXPECT_NEAR(rig.position().y, 0.2f, 1e-5);  // dragging down raises it

  // A second finger: nothing moves, even as one of them drags.
  in.touch_begin(1, Vec2(400, 400));
  a.frames(1);
  in.touch_move(0, Vec2(250, 80));
  a.frames(1);
  EXPECT_NEAR(to_euler(rig.rotation()).y, 5.0f, 1e-3);

  // The lifting finger does not count: the one that stays still drags alone.
  in.touch_end(1, Vec2(400, 400));
  in.touch_move(0, Vec2(260, 180));  // 10 px right, 100 px up
  a.frames(1);
  EXPECT_NEAR(to_euler(rig.rotation()).y, 6.0f, 1e-3);
  EXPECT_NEAR(rig.position().y, 0.2f - 1.0f, 1e-5);
}

TEST(CameraControls, DragAreaMovesTheTutorialOnAtStepThreeOnly) {
  Aquarium a;
  a.grown_save();
  a.enter();
  haichi& h = a.manager();
  score& s = a.rec();
  Object* area = a.world().find("camera_dor");
  ASSERT_NE(area, nullptr);
  for (int step : {1, 2}) {
    s.state().tutorial = tutorial_step(step);
    a.world().send_press(*area, true);
    EXPECT_EQ(to_int(s.state().tutorial), step);
    EXPECT_TRUE(h.start_cam);
  }
  s.state().tutorial = tutorial_step(3);
  h.tuto3->set_active(true);
  a.world().send_press(*area, true);
  EXPECT_EQ(to_int(s.state().tutorial), 4);
  EXPECT_FALSE(h.start_cam);
  a.world().send_press(*area, true);
  EXPECT_EQ(to_int(s.state().tutorial), 4);
  a.world().send_press(*area, false);
  EXPECT_TRUE(h.start_cam);
  a.run(1.1);  // prompt 3 closes a second after the press, prompt 4 half a second later
  EXPECT_EQ(h.tuto3->get<Animator>()->current_state(), "close");
  a.run(0.5);
  EXPECT_TRUE(h.tuto4->active());
  EXPECT_FALSE(h.tuto3->active());
}

TEST(CameraControls, NearFarButtonSwitchesUnlessLocked) {
  struct Case {
    const char* what;
    int tutorial;
    bool lock, lock2;
    bool switches;
  } cases[] = {
      {"free", 100, false, false, true},          {"window open", 100, true, false, false},
      {"panel open", 100, false, true, false},    {"tutorial step 4", 4, false, false, false},
      {"tutorial step 5", 5, false, false, true},
  };
  for (const Case& c : cases) {
    Aquarium a;
    a.grown_save();
    a.enter();
    haichi& h = a.manager();
    score& s = a.rec();
    s.state().tutorial = tutorial_step(c.tutorial);
    s.state().b_rock = c.lock;
    s.state().b_rock2 = c.lock2;
    Object* button = a.world().find("com_m");
    ASSERT_NE(button, nullptr);
    a.world().send_click(*button);
    EXPECT_EQ(h.to_tikai, c.switches ? 1 : 0) << c.what;
    EXPECT_EQ(h.camera2_o->active(), c.switches) << c.what;
    if (c.switches) {
      a.world().send_click(*button);
      EXPECT_EQ(h.to_tikai, 0) << c.what;
    }
  }
}

TEST(CameraControls, FirstSwitchAtStepFiveClosesPromptFiveTwoSecondsLater) {
  Aquarium a;
  a.grown_save();
  a.enter();
  haichi& h = a.manager();
  a.rec().state().tutorial = tutorial_step(5);
  h.tuto5->set_active(true);
  a.world().send_click(*a.world().find("com_m"));
  EXPECT_EQ(to_int(a.rec().state().tutorial), 6);
  a.run(1.9);
  EXPECT_EQ(h.tuto5->get<Animator>()->current_state(), "open");
  a.run(0.2);
  EXPECT_EQ(h.tuto5->get<Animator>()->current_state(), "close");
  a.run(1.0);
  EXPECT_TRUE(h.tuto6->active());
  EXPECT_TRUE(h.tuto6y->active() && h.tuto6y2->active());
}

}  // namespace
}  // namespace q::test
