// Music and the sound switch: each track button plays its track and moves the
// chosen mark, "no music" keeps the current track but plays none in the next scene,
// the switch silences everything and both choices come back after a restart.
#include <gtest/gtest.h>

#include "aquarium/aquarium_fixture.h"
#include "platform/media/audio.h"

namespace q::test {
namespace {

class Music : public ::testing::Test {
 protected:
  Aquarium a;
  Object* page = nullptr;

  void SetUp() override { AudioListener::volume = 1; }
  void TearDown() override { AudioListener::volume = 1; }

  void enter() {
    a.grown_save();  // the menu opens once the tutorial is over
    a.enter();
    a.frames(1);
    show_page();
  }
  // The menu, then its music page.
  void show_page() {
    click("config");
    click("ongaku");
    page = a.world().find("music");
    ASSERT_NE(page, nullptr);
  }
  Object* mark(int track, const std::string& which) {
    for (Object* b : page->children())
      if (b->name() == "bgm" + std::to_string(track + 1))
        for (Object* m : b->children())
          if (m->name() == which) return m;
    return nullptr;
  }
  void click(const std::string& name) {
    Object* o = a.world().find(name);
    ASSERT_NE(o, nullptr) << name << " is not there";
    o->get<Button>()->click();
    a.frames(1);
  }
  std::vector<std::string> playing() {
    std::vector<std::string> out;
    for (Object* o : a.world().find_all_with_tag("bgm"))
      if (!o->doomed() && o->get<AudioSource>()->is_playing()) out.push_back(o->name());
    return out;
  }
};

TEST_F(Music, EachTrackButtonPlaysItsTrackAloneAndMarksIt) {
  enter();
  EXPECT_EQ(playing(), std::vector<std::string>{"bgm1(Clone)"});
  for (int t : {2, 3, 0, 1, 1}) {
    click("bgm" + std::to_string(t + 1));
    EXPECT_EQ(a.store.get_int("bgm_no"), t);
    EXPECT_EQ(a.rec().state().bgm_no, t);
    EXPECT_EQ(playing(), std::vector<std::string>{"bgm" + std::to_string(t + 1) + "(Clone)"});
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(mark(i, "s")->active_self(), i == t) << "track " << t << " mark " << i;
      EXPECT_EQ(mark(i, "n")->active_self(), i != t) << "track " << t << " mark " << i;
    }
  }
  // The same track again starts from the top.
  a.run(2);
  AudioSource* src = a.world().find_with_tag("bgm")->get<AudioSource>();
  ASSERT_GT(src->time(), 1.5f);
  click("bgm2");
  EXPECT_LT(a.world().find_with_tag("bgm")->get<AudioSource>()->time(), 0.1f);
}

TEST_F(Music, NoMusicKeepsTheTrackNowAndPlaysNoneInTheNextScene) {
  enter();
  click("bgm3");
  click("bgm5");
  EXPECT_EQ(a.store.get_int("bgm_no"), 4);
  EXPECT_EQ(playing(), std::vector<std::string>{"bgm3(Clone)"});
  EXPECT_TRUE(mark(2, "s")->active_self());

  click("k_retun1");
  click("retun");
  ASSERT_TRUE(a.world().load_scene_now("main_s"));
  a.frames(2);
  EXPECT_TRUE(playing().empty());
  // Back on a track, it plays at once and again after a restart.
  show_page();
  click("bgm4");
  EXPECT_EQ(playing(), std::vector<std::string>{"bgm4(Clone)"});
  a.app->quit();
  a.app.reset();
  a.launch();
  a.frames(1);
  EXPECT_EQ(playing(), std::vector<std::string>{"bgm4(Clone)"}) << "the title plays the chosen track";
}

TEST_F(Music, SoundSwitchSilencesEverythingAndSurvivesARestart) {
  enter();
  Object* on = a.world().find("sound")->children()[0];
  Object* off = a.world().find("sound")->children()[1];
  EXPECT_TRUE(on->active_self());
  EXPECT_FALSE(off->active_self());
  click("sound");
  EXPECT_EQ(AudioListener::volume, 0.0f);
  EXPECT_EQ(a.store.get_int("sound_sw"), 1);
  EXPECT_FALSE(on->active_self());
  EXPECT_TRUE(off->active_self());
  EXPECT_EQ(a.world().find_with_tag("bgm")->get<AudioSource>()->effective_volume(), 0.0f) << "music included";

  // A new run starts silent from its first scene.
  a.app->quit();
  a.app.reset();
  AudioListener::volume = 1;
  a.launch();
  a.frames(1);
  EXPECT_EQ(AudioListener::volume, 0.0f);
  ASSERT_TRUE(a.world().load_scene_now("main_s"));
  a.frames(1);
  show_page();
  EXPECT_TRUE(a.world().find("sound")->children()[1]->active_self());
  click("sound");
  EXPECT_EQ(AudioListener::volume, 1.0f);
  EXPECT_EQ(a.store.get_int("sound_sw"), 0);
}

TEST_F(Music, AStoredSwitchOfTwoChangesNothing) {
  a.store.set_int("sound_sw", 2);
  AudioListener::volume = 0.5f;
  enter();
  Object* on = a.world().find("sound")->children()[0];
  Object* off = a.world().find("sound")->children()[1];
  click("sound");
  EXPECT_EQ(AudioListener::volume, 0.5f);
  EXPECT_EQ(a.store.get_int("sound_sw"), 2);
  EXPECT_TRUE(on->active_self());
  EXPECT_FALSE(off->active_self());
}

TEST_F(Music, OneShotSoundsRemoveThemselvesWhenTheyEnd) {
  enter();
  a.run(0.6);
  click("sound");  // spawns the click sound
  EXPECT_EQ(a.count("open_se(Clone)"), 1);
  EXPECT_TRUE(a.world().find("open_se(Clone)")->get<AudioSource>()->is_playing());
  a.run(0.6);
  EXPECT_EQ(a.count("open_se(Clone)"), 0);
}

}  // namespace
}  // namespace q::test
