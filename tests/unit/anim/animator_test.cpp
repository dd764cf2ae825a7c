/*
 * Runs Animator through whole worlds rather than by itself: states, parameters and transitions
 * come from JSON written to a temporary folder or are set in code, and fixed 1/60 s frames move
 * the time on. The first tests check play, the bools and the time spent in a state; later ones
 * count the method calls made by timed events. The last two only load content and compare the
 * error texts, so no world runs there. Component types are registered before content that names
 * them is read.
 */
#include "platform/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "unit/content/content_fixture.h"

namespace {

constexpr float kFrame = 1 / 60.0f;

// Member order matters: lib is built from dir's path, so dir must be declared first. The world
// owns the spawned object, so anim is a borrowed pointer that is good only while world lives.
class AnimatorTest : public ::testing::Test {
 protected:
  // The "*" transition needs genki true and genkinai false together. With genki off it cannot
  // fire, so a test can play "close" and stay there.
  void SetUp() override {
    q::register_platform_components();
    dir.write("templates/shark.json", R"({"object": {"components": [{"type": "Animator",
      "states": ["swim", "listless", "yoro", "close", "closed"], "default_state": "swim",
      "parameters": ["genki", "genkinai"],
      "transitions": [
        {"from": "swim", "to": "listless", "when": {"genkinai": true}},
        {"from": "close", "to": "closed", "after": 0.5},
        {"from": "*", "to": "swim", "when": {"genki": true, "genkinai": false}}
      ]}]}})");
    // Installed before the spawn, which finds "shark" through the library.
    lib.install(world);
    q::Object* o = world.spawn(q::TemplateRef{"shark"});
    ASSERT_NE(o, nullptr);
    anim = o->get<q::Animator>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kFrame);
  }
  q::test::TempContent dir;
  q::ContentLibrary lib{dir.path()};
  q::World world;
  q::Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowBoolsAndTimeInState) {
  EXPECT_EQ(anim->current_state(), "swim");
  anim->set_bool("genkinai", true);
  frames(1);
  EXPECT_EQ(anim->current_state(), "listless");
  anim->set_bool("genkinai", false);
  anim->set_bool("genki", true);
  frames(1);
  EXPECT_EQ(anim->current_state(), "swim");
  frames(5);
  EXPECT_EQ(anim->current_state(), "swim");  // "*" does not re-enter the state it is in

  // With genki still on, "*" would match in "close" as well and pull the animator back to "swim"
  // before the half second was up.
  anim->set_bool("genki", false);
  anim->play("close");
  // 29 frames are 29/60 = 0.483 s, short of the transition's 0.5 s; the 30th frame reaches it.
  frames(29);
  EXPECT_EQ(anim->current_state(), "close");
  frames(1);
  EXPECT_EQ(anim->current_state(), "closed");

  // Half speed: the state's time runs at half the rate.
  anim->set_speed(0.5f);
  // Playing "close" from "closed" starts the state's time at zero. At half speed 59 frames count
  // as 0.492 s and 60 as 0.5 s, twice the frames needed above.
  anim->play("close");
  frames(59);
  EXPECT_EQ(anim->current_state(), "close");
  frames(1);
  EXPECT_EQ(anim->current_state(), "closed");
}

// A window closed through "close" and hidden opens in its default state next time.
TEST_F(AnimatorTest, ShownAgainItStartsOverInTheDefaultStateKeepingItsBools) {
  anim->set_bool("genkinai", true);
  anim->play("close");
  frames(3);
  // Hiding resets nothing: the state still reads "close" after a frame. The reset comes with
  // set_active(true), before another frame runs. No frame may follow it here, since genkinai is
  // still true and would lead on to "listless".
  anim->object().set_active(false);
  frames(1);
  EXPECT_EQ(anim->current_state(), "close");
  anim->object().set_active(true);
  EXPECT_EQ(anim->current_state(), "swim");
  EXPECT_FLOAT_EQ(anim->state_time(), 0);
  EXPECT_TRUE(anim->get_bool("genkinai"));
}

TEST_F(AnimatorTest, UnknownNamesLogAndChangeNothing) {
  q::test::LogCapture log;
  // A listed state can be played with no transition leading to it; "yoro" appears in none.
  anim->play("yoro");
  anim->play("yoro9");
  EXPECT_EQ(anim->current_state(), "yoro");
  anim->set_bool("mot3", true);
  // Repeated on purpose: an unknown parameter is logged once, not per call. The two lines expected
  // below are one for "yoro9" and one for "mot3".
  anim->set_bool("mot3", true);
  EXPECT_FALSE(anim->get_bool("mot3"));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_THAT(log.lines[0], ::testing::HasSubstr("no state \"yoro9\"; staying in \"yoro\""));
  EXPECT_THAT(log.lines[1], ::testing::HasSubstr("no parameter \"mot3\""));
}

// Two grades of mistake. A value of the wrong type, 1 where a bool belongs, makes the whole scene
// fail to build. A transition to an unlisted state costs only that transition: the scene loads, a
// line is logged and the object stays in "a", its first state, though no default is given.
TEST(Animator, BadTransitionsAreContentErrorsOrSkipped) {
  q::register_platform_components();
  q::test::TempContent dir;
  dir.write("scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "Animator",
      "transitions": [{"from": "a", "to": "b", "when": {"x": 1}}]}]}]})");
  dir.write("scenes/t.json", R"({"objects": [{"name": "A", "components": [{"type": "Animator",
      "states": ["a"], "transitions": [{"from": "a", "to": "nowhere"}]}]}]})");
  q::ContentLibrary lib(dir.path());
  q::World world;
  lib.install(world);
  q::test::LogCapture log;
  EXPECT_FALSE(lib.build_scene(world, "s"));
  ASSERT_TRUE(world.load_scene_now("t"));
  world.frame(kFrame);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_THAT(log.lines[0], ::testing::HasSubstr("field \"transitions\": item 0: \"when\": expected true or false"));
  EXPECT_THAT(log.lines[1], ::testing::HasSubstr("names an unknown state \"nowhere\""));
  EXPECT_EQ(world.find("A")->get<q::Animator>()->current_state(), "a");
}

}  // namespace

namespace {

// Counts the events that reach it.
struct EventEar : q::Component {
  int drifts = 0;
  void drift() { ++drifts; }
  // Events name their method by a string, so drift must be registered under that name to be found.
  static void describe(q::TypeBuilder<EventEar>& t) { t.method("drift", &EventEar::drift); }
};

TEST(AnimatorEvents, AnEventCallsItsMethodOncePerVisitOfTheState) {
  q::register_platform_components();
  q::registry().add<EventEar>("EventEar");
  q::World world;
  q::Object& o = world.create("shark");
  auto* ear = o.add<EventEar>();
  auto* anim = o.add<q::Animator>();
  anim->states = {"swim", "dead"};
  // Listed with the later time first, so firing cannot depend on the list being in time order.
  anim->events = {{"dead", 0.5f, "drift"}, {"dead", 0.0f, "drift"}};
  for (int i = 0; i < 60; ++i) world.frame(1 / 60.0f);
  EXPECT_EQ(ear->drifts, 0) << "events belong to their state";
  anim->play("dead");
  // 20 frames are 0.33 s, past the event at 0 but short of the one at 0.5. The next 60 bring the
  // visit to 1.33 s, which adds the second call and no repeat of the first.
  for (int i = 0; i < 20; ++i) world.frame(1 / 60.0f);
  EXPECT_EQ(ear->drifts, 1) << "the one at 0 fires on entering";
  for (int i = 0; i < 60; ++i) world.frame(1 / 60.0f);
  EXPECT_EQ(ear->drifts, 2);
  // The animator is already in "dead", so this checks that play restarts the current state: both
  // events fire again, taking the count from 2 to 4.
  anim->play("dead");
  for (int i = 0; i < 60; ++i) world.frame(1 / 60.0f);
  EXPECT_EQ(ear->drifts, 4) << "playing the state again replays its events";
}

}  // namespace

namespace {

// A misspelt event is caught when its file is read, not left to do nothing in play:
// the method must be one a component of the same object answers (a method of a child
// or of another object does not count), and the state one of the listed ones.
TEST(AnimatorEvents, AnEventNamingNoMethodOfItsObjectOrNoStateIsALoadError) {
  q::register_platform_components();
  q::registry().add<EventEar>("EventEar");
  struct Case {
    const char* event;
    const char* error;  // null: loads
  };
  const Case cases[] = {
      {R"({"state": "dead", "time": 0.5, "call": "drift"})", nullptr},
      {R"({"state": "dead", "time": 0.5, "call": "drfit"})", "no component on this object has a method \"drfit\""},
      {R"({"state": "dead", "time": 0.5, "call": "play"})", "a method \"play\""},  // takes an argument
      {R"({"state": "daed", "time": 0.5, "call": "drift"})", "no state \"daed\" in \"states\""},
  };
  for (const Case& c : cases) {
    q::test::TempContent dir;
    // Each event goes into two templates. In shark.json the ear sits on a child, so even the
    // correct event is an error there; in whole.json it shares the object with the Animator, so
    // only a wrong event is.
    dir.write("templates/shark.json", std::string(R"({"object": {"components": [
        {"type": "Animator", "states": ["swim", "dead"], "events": [)") +
                                          c.event + R"(]}],
        "children": [{"name": "ear", "components": [{"type": "EventEar"}]}]}})");
    dir.write("templates/whole.json", std::string(R"({"object": {"components": [{"type": "EventEar"},
        {"type": "Animator", "states": ["swim", "dead"], "events": [)") +
                                          c.event + R"(]}]}})");
    q::ContentLibrary lib(dir.path());
    const std::vector<std::string> errors = lib.check_all();
    // The ear on a child never hears its parent's events.
    ASSERT_FALSE(errors.empty()) << c.event;
    EXPECT_THAT(errors.front(), ::testing::HasSubstr("shark.json")) << c.event;
    // A correct event leaves one error, from shark.json alone.
    if (!c.error) {
      EXPECT_EQ(errors.size(), 1u) << c.event;
      EXPECT_THAT(errors.front(), ::testing::HasSubstr("no component on this object has a method \"drift\""));
      continue;
    }
    // A wrong event fails in both templates, so there are two errors, and the last one, from
    // whole.json, carries the text for this case.
    ASSERT_EQ(errors.size(), 2u) << c.event;
    EXPECT_THAT(errors.back(), ::testing::HasSubstr("whole.json")) << c.event;
    EXPECT_THAT(errors.back(), ::testing::HasSubstr("component \"Animator\"")) << c.event;
    EXPECT_THAT(errors.back(), ::testing::HasSubstr(c.error)) << c.event;
  }
}

}  // namespace

namespace {

// A pose names a listed state or parameter and is one the renderer knows; a misspelt
// one would otherwise draw the plain swim without a word.
TEST(AnimatorPoses, ADeclaredPoseNamingNoStateOrNoKnownPoseIsALoadError) {
  q::register_platform_components();
  struct Case {
    const char* fields;
    const char* error;  // null: loads
  };
  // Each entry is spliced in after "states" and "parameters", so the names it may use are swim,
  // dead and eat. The unknown-pose text is matched only up to the first pose it lists, which
  // leaves the rest of that list free to change.
  const Case cases[] = {
      {R"("poses": {"dead": "dead", "swim": "lively"}, "parameter_poses": {"eat": "mouth"})", nullptr},
      {R"("poses": {"dead": "belly_up"})",
       "field \"poses\": \"dead\": unknown pose \"belly_up\"; the poses are \"dead\""},
      {R"("poses": {"dead": 1})", "field \"poses\": \"dead\": expected a pose"},
      {R"("poses": ["dead"])", "field \"poses\": expected {name: pose}"},
      {R"("poses": {"daed": "dead"})", "field \"poses\": no state \"daed\" in \"states\""},
      {R"("parameter_poses": {"gulp": "mouth"})", "field \"parameter_poses\": no parameter \"gulp\" in \"parameters\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    q::test::TempContent dir;
    dir.write("templates/shark.json", std::string(R"({"object": {"components": [{"type": "Animator",
        "states": ["swim", "dead"], "parameters": ["eat"], )") +
                                          c.fields + "}]}}");
    q::ContentLibrary lib(dir.path());
    const std::vector<std::string> errors = lib.check_all();
    if (!c.error) {
      EXPECT_THAT(errors, ::testing::IsEmpty());
      continue;
    }
    // One mistake must give exactly one error, with the file, the component and the field in it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("templates/shark.json"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("component \"Animator\""));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(c.error));
  }
}

}  // namespace
