// The tutorial's prompt component: every button plays the open sound and closes its
// panel; "tu1", "ok_tutio10" and "ok_tutio11" add their steps; `toji` closes a
// panel for the manager; back from feeding early, the aquarium is built again.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"
#include "aquarium/tuto.h"
#include "platform/anim/animator.h"

namespace q::test {
namespace {

// A prompt panel with a button of the given name, both built here.
struct Prompt {
  Object* panel;
  Object* button;
  tuto* t;
};

Prompt make_prompt(Aquarium& a, const std::string& button_name) {
  Object& panel = a.world().create("panel");
  Animator* anim = panel.add<Animator>();
  anim->states = {"open", "close"};
  anim->default_state = "open";
  Object& b = a.world().create(button_name, &panel);
  tuto* t = b.add<tuto>();
  t->oya = panel.ref();
  t->open_se = TemplateRef{"open_se"};
  return {&panel, &b, t};
}

TEST(TutorialPrompt, EveryButtonSoundsAndClosesItsPanelAndTheNamedOnesMoveOn) {
  struct Case {
    const char* name;
    int tutorial_after;   // -1: unchanged
    bool panel_hides;     // deactivated 0.5 s later
    int stored_tutorial;  // what the store holds afterwards
    const char* scene_after;
  } cases[] = {
      {"tu1", 1, true, 0, "main_s"},
      {"ok_tutio11", 100, true, 100, "main_s"},
      {"ok_tutio10", -1, false, 0, "load"},
      {"any_other", -1, false, 0, "main_s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Aquarium a;
    a.enter();  // first run: tutorial 0
    score& s = a.rec();
    s.state().tutorial = tutorial_step(6);
    s.state().faze = 3;
    Prompt p = make_prompt(a, c.name);
    a.frames(1);
    a.world().send_click(*p.button);
    EXPECT_EQ(a.count("open_se(Clone)"), 1);
    EXPECT_EQ(p.panel->get<Animator>()->current_state(), "close");
    EXPECT_EQ(to_int(s.state().tutorial), c.tutorial_after < 0 ? 6 : c.tutorial_after);
    EXPECT_EQ(s.state().faze, std::string(c.name) == "ok_tutio10" ? 0 : 3);
    a.frames(1);
    EXPECT_EQ(a.world().scene_name(), c.scene_after);
    if (a.world().scene_name() != "main_s") continue;
    a.run(0.45);
    EXPECT_TRUE(p.panel->active());
    a.run(0.1);
    EXPECT_EQ(p.panel->active(), !c.panel_hides);
    EXPECT_EQ(a.store.get_int("tutorial"), c.stored_tutorial);
  }
}

TEST(TutorialPrompt, WelcomeLeadsToTheSecondPromptAndTheFinishKeepsOneShark) {
  Aquarium a;
  a.enter();
  haichi& h = a.manager();
  a.run(0.7);
  ASSERT_TRUE(h.tuto1->active());
  Object* tu1 = a.world().find("tu1");
  ASSERT_NE(tu1, nullptr);
  a.world().send_click(*tu1);
  EXPECT_EQ(to_int(a.rec().state().tutorial), 1);
  a.run(0.5);
  EXPECT_FALSE(h.tuto1->active());
  EXPECT_TRUE(h.tuto2->active());
  EXPECT_TRUE(h.tuto2y->active());

  // Finishing from prompt 11 in this visit: the fullness clock starts, and the
  // aquarium the tutorial built stays the only one.
  Object* prompt11 = h.tuto9->get<tuto>()->tuto11.get();
  ASSERT_NE(prompt11, nullptr);
  prompt11->set_active(true);
  Object* done = a.world().find("ok_tutio11");
  ASSERT_NE(done, nullptr);
  a.world().send_click(*done);
  EXPECT_EQ(to_int(a.rec().state().tutorial), 100);
  EXPECT_TRUE(a.fullness().umiok);
  a.run(1.0);
  EXPECT_EQ(a.world().find_all_with_tag("Player").size(), 1u);
  EXPECT_EQ(a.world().find_all_with_tag("pool").size(), 1u);
  EXPECT_EQ(a.store.get_int("t_timer_on_m"), 1);
  EXPECT_FALSE(prompt11->active());
}

TEST(TutorialPrompt, TojiClosesThePanelHalfASecondLater) {
  Aquarium a;
  a.enter();
  Prompt p = make_prompt(a, "x");
  tuto* on_panel = p.panel->add<tuto>();
  on_panel->oya = p.panel->ref();
  a.frames(1);
  on_panel->toji();
  EXPECT_EQ(p.panel->get<Animator>()->current_state(), "close");
  EXPECT_EQ(a.count("open_se(Clone)"), 0);
  a.run(0.45);
  EXPECT_TRUE(p.panel->active());
  a.run(0.1);
  EXPECT_FALSE(p.panel->active());
}

TEST(TutorialPrompt, BackFromFeedingBeforeTheFillBuildsTheAquariumAndAsksAgain) {
  for (int step : {6, 7}) {
    SCOPED_TRACE(step);
    Aquarium a;
    a.launch();
    a.frames(1);
    a.rec().state().tutorial = tutorial_step(step);
    a.rec().state().manpuku_dosu = 80;  // two pellets eaten
    ASSERT_TRUE(a.world().load_scene_now("main_s"));
    a.frames(1);
    haichi& h = a.manager();
    EXPECT_EQ(to_int(a.rec().state().tutorial), 6);
    EXPECT_FLOAT_EQ(h.gauge_bar->value(), 0.8f);
    EXPECT_EQ(a.world().find_all_with_tag("Player").size(), 1u);
    EXPECT_FALSE(h.tuto6->active());
    a.run(0.7);
    EXPECT_TRUE(h.tuto6->active());
    EXPECT_TRUE(h.tuto6y2->active());
    EXPECT_FALSE(h.tuto1->active());
  }
}

}  // namespace
}  // namespace q::test
