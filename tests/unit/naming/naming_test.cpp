// The shark's name on its label and in the entry field, the naming window's own
// close, and the ranking handle counted from the cloud store.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"
#include "naming/k_name.h"
#include "naming/name_d.h"
#include "platform/anim/animator.h"

namespace q::test {
namespace {

class Naming : public ::testing::Test {
 protected:
  Aquarium a;
  void SetUp() override {
    a.grown_save();
    a.store.set_string("k_name1_1", "じんちゃん");
    a.enter();
    a.frames(1);
  }
  Object& window() {
    for (Object* o : a.world().objects())
      if (o->name() == "kura_name") return *o;
    throw std::runtime_error("no naming window");
  }
  void click(const std::string& name) {
    Object* o = a.world().find(name);
    ASSERT_NE(o, nullptr) << name << " is not there";
    o->get<Button>()->click();
    a.frames(1);
  }
  // The menu, then its naming button.
  void open_window() {
    if (!a.active("namae")) click("config");
    click("namae");
    ASSERT_TRUE(window().active());
  }
  TextInput& field() { return *a.world().find("name_field")->get<TextInput>(); }
  Label& plate() { return *a.world().find("k_name")->get<Label>(); }
};

TEST_F(Naming, TheLabelShowsTheStoredNameAndRefreshesOnlyWhenAsked) {
  EXPECT_EQ(plate().text, "じんちゃん");
  a.store.set_string("k_name1_1", "Mochi");
  a.frames(5);
  EXPECT_EQ(plate().text, "じんちゃん") << "the label does not watch the save";
  a.world().find("k_name")->get<k_name>()->name_henkou();
  EXPECT_EQ(plate().text, "Mochi");
  EXPECT_EQ(a.rec().state().k_name1_1, "Mochi");
}

TEST_F(Naming, ANameTypedAndConfirmedIsShownAndKept) {
  open_window();
  EXPECT_FALSE(a.active("c_push1")) << "the menu's page makes room for the window";
  EXPECT_EQ(field().text(), "じんちゃん") << "filled with the stored name";
  field().set_text("");
  field().insert("ジンベイザメのじんちゃんだよ！！");  // 16 characters
  field().insert("ね");                                // one too many
  click("ok_name2");
  EXPECT_EQ(a.store.get_string("k_name1_1"), "ジンベイザメのじんちゃんだよ！！");
  EXPECT_EQ(plate().text, "ジンベイザメのじんちゃんだよ！！");
  EXPECT_FALSE(window().active());
  EXPECT_TRUE(a.active("c_push1")) << "the menu's page comes back";
  EXPECT_FALSE(a.rec().state().b_rock);

  a.app->quit();
  a.app.reset();
  a.launch();
  ASSERT_TRUE(a.world().load_scene_now("main_s"));
  a.frames(1);
  EXPECT_EQ(plate().text, "ジンベイザメのじんちゃんだよ！！");
  EXPECT_EQ(a.rec().state().k_name1_1, "ジンベイザメのじんちゃんだよ！！");
}

TEST_F(Naming, AnEmptyNameIsStoredEmpty) {
  open_window();
  field().set_text("");
  click("ok_name2");
  EXPECT_EQ(a.store.get_string("k_name1_1"), "");
  EXPECT_EQ(plate().text, "");
}

TEST_F(Naming, TheFieldIsFilledOnlyTheFirstTimeTheWindowShows) {
  open_window();
  field().set_text("Mochi");
  window().set_active(false);
  a.frames(1);
  window().set_active(true);
  a.frames(1);
  EXPECT_EQ(field().text(), "Mochi");
}

// In play the dispatcher closes the window; the button's own close waits for state 2.
TEST_F(Naming, TheConfirmButtonClosesTheWindowItselfOnlyInStateTwo) {
  for (int state : {0, 1, 2}) {
    open_window();
    a.rec().state().n_f = naming_window(state);
    click("ok_name2");
    a.run(1.2);
    EXPECT_FALSE(window().active_self()) << "state " << state;
    EXPECT_EQ(to_int(a.rec().state().n_f), state == 2 ? 1 : state);
  }
}

class Ranking : public Naming {
 protected:
  // The ranking window, opened in a fresh visit of the aquarium.
  Label& handle() {
    if (a.active("ok_play")) {  // closed as the player closes it
      click("ok_play");
      a.run(1.2);
    }
    EXPECT_TRUE(a.world().load_scene_now("main_s"));
    a.frames(1);
    click("n_botton");
    a.frames(1);  // its first frame asks, the next frame brings the answer
    Object* o = a.world().find("handle");
    if (!o) throw std::runtime_error("the ranking window did not open");
    return *o->get<Label>();
  }
};

TEST_F(Ranking, TheHandleIsPlayerAndTheNumberOfRecords) {
  int added = 0;
  for (int records : {0, 37}) {
    for (; added < records; ++added) a.services.cloud.add("Score", {{"score", std::to_string(added * 7 % 11)}});
    EXPECT_EQ(handle().text, "player" + std::to_string(records));
  }
  std::vector<std::string> asked;
  for (const ServiceCall& c : a.services.log.since(0))
    if (c.operation == "cloud.query") asked.push_back(c.to_string());
  EXPECT_EQ(asked, std::vector<std::string>(2, "cloud.query class=Score order_desc=score limit=0"))
      << "once per appearance";
  // Closing and opening the window again in the same visit asks nothing more.
  click("ok_play");
  a.run(1.2);
  click("n_botton");
  a.frames(2);
  EXPECT_EQ(a.services.log.count("cloud.query"), 2u);
}

TEST_F(Ranking, AnErrorLeavesTheSceneText) {
  a.services.cloud.fail = true;
  EXPECT_EQ(handle().text, "player");
}

}  // namespace
}  // namespace q::test
