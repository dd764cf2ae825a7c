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
  TextInput& field() { return *a.world().find("name_input")->get<TextInput>(); }
  Label& plate() { return *a.world().find("k_name")->get<Label>(); }
};

TEST_F(Naming, TheLabelShowsTheStoredNameAndRefreshesOnlyWhenAsked) {
  EXPECT_EQ(plate().text, "じんちゃん");
  a.store.set_string("k_name1_1", "Mochi");
  a.frames(5);
  EXPECT_EQ(plate().text, "じんちゃん") << "the label does not watch the save";
  a.world().find("k_name")->get<k_name>()->name_henkou();
  EXPECT_EQ(plate().text, "Mochi");
  EXPECT_EQ(a.rec().k_name1_1, "Mochi");
}

TEST_F(Naming, TheFieldIsFilledOnlyTheFirstTimeTheWindowShows) {
  window().set_active(true);
  a.frames(1);
  EXPECT_EQ(field().text(), "じんちゃん");
  field().set_text("Mochi");
  window().set_active(false);
  a.frames(1);
  window().set_active(true);
  a.frames(1);
  EXPECT_EQ(field().text(), "Mochi");
}

TEST_F(Naming, TheConfirmButtonClosesTheWindowItselfOnlyInStateTwo) {
  for (int state : {0, 1, 2}) {
    window().set_active(true);
    a.rec().n_f = state;
    a.world().find("ok_name2")->get<Button>()->click();
    a.run(1.2);
    EXPECT_EQ(window().active_self(), state != 2) << "state " << state;
    EXPECT_EQ(a.rec().n_f, state == 2 ? 1 : state);
  }
}

class Ranking : public Naming {
 protected:
  Label& handle() {
    Object* o = a.world().spawn(TemplateRef{"w_rank_name"}, a.world().find("Canvas"));
    a.frames(2);  // its first frame asks, the next frame brings the answer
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
  EXPECT_EQ(asked, std::vector<std::string>(2, "cloud.query class=Score order_desc=score limit=0")) << "once per appearance";
}

TEST_F(Ranking, AnErrorLeavesTheSceneText) {
  a.services.cloud.fail = true;
  EXPECT_EQ(handle().text, "player");
}

}  // namespace
}  // namespace q::test
