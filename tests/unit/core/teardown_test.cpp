// Hooks that change the world while it destroys, deactivates or tears a scene down:
// nothing is left dangling, half-freed or running on a dead owner.
#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace {

// Adds to the world's objects at the moment the world is busy taking one out.
struct Spawner : q::Component {
  void on_deactivate() override { world().create("made-in-deactivate"); }
};
// The sequence is started before the owner hides itself, so the owner goes inactive while its
// creation step is still running and the sequence has just reached its first wait.
struct Looper : q::Component {
  int ticks = 0;
  bool hide = false;
  q::Task loop() {
    for (;;) {
      ++ticks;
      co_await q::next_frame();
    }
  }
  void on_create() override {
    start_sequence(loop());
    if (hide) object().set_active(false);
  }
};
// The victim is only marked once the destroying at the frame's end has begun.
struct Killer : q::Component {
  q::Object* victim = nullptr;
  void on_destroy() override { world().destroy(victim); }
};
// Counts into a variable of the test, because the component is gone by the time of the check. The
// pointer must be set before the owner is destroyed.
struct Victim : q::Component {
  int* destroyed = nullptr;
  void on_destroy() override { ++*destroyed; }
};
struct Hider : q::Component {
  void on_activate() override { object().set_active(false); }
};
struct CreationWitness : q::Component {
  int* while_inactive = nullptr;
  void on_create() override {
    if (!object().active()) ++*while_inactive;
  }
};
// The count is static so that it can be read after the component is freed. It runs on from test to
// test.
struct LateCaller : q::Component {
  static inline int pings = 0;
  void ping() { ++pings; }
  void on_destroy() override { invoke("ping", 0.1f); }
  static void describe(q::TypeBuilder<LateCaller>& t) { t.method("ping", &LateCaller::ping); }
};

void frames(q::World& w, int n) {
  for (int i = 0; i < n; ++i) w.frame(1 / 60.0f);
}

TEST(Teardown, AHookThatCreatesWhileObjectsAreFreedIsSafe) {
  q::World w;
  q::Object& a = w.create("a");
  a.add<Spawner>();
  while (w.objects().size() < w.objects().capacity()) w.create("pad");  // the next create reallocates
  w.destroy(&a);
  // Destruction waits for the end of the frame, so the hook runs in here and not in destroy().
  frames(w, 1);
  EXPECT_TRUE(w.find("made-in-deactivate"));
}

TEST(Teardown, ASequenceOfAnOwnerHiddenInItsCreationStepEnds) {
  q::World w;
  // An object made for a build gets no creation step before finish_build, which leaves time to set
  // hide. With create() the step would have run inside add(), with hide still false.
  q::Object& a = w.create_for_build("a", nullptr);
  auto* l = a.add<Looper>();
  l->hide = true;
  w.finish_build(a);
  frames(w, 5);
  // One tick is allowed: a sequence runs up to its first wait as soon as it is started.
  EXPECT_LE(l->ticks, 1) << "no sequence runs on an inactive owner";
  w.destroy(&a);
  frames(w, 3);  // would resume a freed owner
}

TEST(Teardown, ADestroyHandlerThatDestroysAnotherObjectFreesItFully) {
  q::World w;
  int destroyed = 0;
  q::Object& parent = w.create("parent");
  // The victim has a parent, so freeing it fully also means taking it out of the parent's list of
  // children.
  q::Object& v = w.create("victim", &parent);
  v.add<Victim>()->destroyed = &destroyed;
  w.create("killer").add<Killer>()->victim = &v;
  w.destroy(w.find("killer"));
  frames(w, 1);
  // One frame is enough, though the victim was marked during that frame's destroying, and its
  // handler runs exactly once.
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(parent.children().empty());
  EXPECT_EQ(w.find("victim"), nullptr);
}

TEST(Teardown, NoCreationStepOnAnObjectAHookHid) {
  q::World w;
  int while_inactive = 0;
  q::Object& a = w.create_for_build("a", nullptr);
  // Attached before the witness, so its activation hook can hide the object while the witness
  // still waits for its creation step. Were that step run anyway, it would count 1.
  a.add<Hider>();
  a.add<CreationWitness>()->while_inactive = &while_inactive;
  w.finish_build(a);
  EXPECT_EQ(while_inactive, 0);
}

TEST(Teardown, ACallScheduledByADestroyHandlerIsDropped) {
  // A delayed call names its method by a string, which is looked up in what describe() registered.
  q::registry().add<LateCaller>("LateCaller");
  q::World w;
  w.create("a").add<LateCaller>();
  w.destroy(w.find("a"));
  // Checked before the call would come due (0.1 s), and again after.
  frames(w, 1);
  EXPECT_EQ(w.pending_calls(), 0u);
  frames(w, 20);
  EXPECT_EQ(LateCaller::pings, 0);
}

// Calls itself again with no delay each time it runs, up to a limit that only a
// frame that never ends would reach.
struct Again : q::Component {
  // Static, so the test sets it back to 0 before it starts.
  static inline int runs = 0;
  void again() {
    if (++runs < 1000) invoke("again", 0);
  }
  static void describe(q::TypeBuilder<Again>& t) { t.method("again", &Again::again); }
};

TEST(Teardown, AZeroDelayCallMadeByADueCallWaitsForTheNextFrame) {
  q::registry().add<Again>("Again");
  q::World w;
  Again::runs = 0;
  w.create("a").add<Again>()->invoke("again", 0);
  // Each run makes a new call that is due at once. Run in the same frame, it would take the count
  // to 1000 in the first round instead of 1.
  for (int f = 1; f <= 3; ++f) {
    frames(w, 1);
    EXPECT_EQ(Again::runs, f) << "one run per frame";
  }
  // The run of the third frame has left its successor waiting.
  EXPECT_EQ(w.pending_calls(), 1u);
}

// Has calls pending and a sequence running when it alone is destroyed.
struct Busy : q::Component {
  static inline int reached = 0;  // calls and sequence steps that reached any Busy
  void ping() { ++reached; }
  q::Task loop() {
    for (;;) {
      co_await q::next_frame();
      ++reached;
    }
  }
  static void describe(q::TypeBuilder<Busy>& t) { t.method("ping", &Busy::ping); }
};

TEST(Teardown, AComponentDestroyedAloneTakesItsCallsAndSequencesWithIt) {
  q::registry().add<Busy>("Busy");
  q::registry().add<LateCaller>("LateCaller");
  q::World w;
  Busy::reached = 0;
  q::Object& a = w.create("a");
  auto* doomed = a.add<Busy>();
  auto* kept = a.add<LateCaller>();
  // One call due in the next frame and one after 0.1 s, so both a call about to run and a later
  // one have to be dropped.
  doomed->invoke("ping", 0);
  doomed->invoke("ping", 0.1f);
  doomed->start_sequence(doomed->loop());
  kept->invoke("ping", 0.1f);
  // Other tests add to the same static count, so only the difference is checked.
  const int pings = LateCaller::pings;
  w.destroy(doomed);
  frames(w, 1);
  EXPECT_EQ(w.pending_calls(), 1u) << "only the kept component's call is left";
  EXPECT_EQ(w.running_sequences(), 0u);
  frames(w, 20);  // past every due time: a call to the freed component would land here
  EXPECT_EQ(Busy::reached, 0);
  EXPECT_EQ(LateCaller::pings, pings + 1);
  EXPECT_EQ(a.components().size(), 1u);
}

TEST(Teardown, AChildAttachedToADoomedParentGoesWithIt) {
  q::World w;
  q::Object& p = w.create("p");
  // The parent is marked but stays in place until the end of the frame, so children can still be
  // attached to it, new ones and moved ones alike.
  w.destroy(&p);
  q::Object& born = w.create("born", &p);
  q::Object& moved = w.create("moved");
  moved.set_parent(&p);
  // Handles go null when their object is freed; the plain references may not be used after the
  // frame.
  q::Ref<q::Object> rb = born.ref(), rm = moved.ref();
  frames(w, 1);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rm);
}

TEST(Teardown, ObjectsMadeWhileASceneIsTornDownDoNotMoveIntoTheNext) {
  // Builds a single root named after the scene. Only scene "one" gets the component that creates
  // an object while it is deactivated.
  struct Source : q::SceneSource {
    bool has_scene(std::string_view) const override { return true; }
    bool has_template(std::string_view) const override { return false; }
    bool build_scene(q::World& w, std::string_view name) override {
      q::Object& o = w.create_for_build(std::string(name) + "-root", nullptr);
      if (name == "one") o.add(std::make_unique<Spawner>(), nullptr);
      w.finish_build(o);
      return true;
    }
    q::Object* build_template(q::World&, std::string_view, q::Object*, const q::Vec3*, const q::Quat*) override {
      return nullptr;
    }
  } source;
  q::World w;
  w.set_scene_source(&source);
  ASSERT_TRUE(w.load_scene_now("one"));
  // Tearing down "one" runs that hook, which makes an object between the two scenes. It has to go
  // with the old scene, or two objects would be counted below.
  ASSERT_TRUE(w.load_scene_now("two"));
  ASSERT_EQ(w.objects().size(), 1u);
  EXPECT_EQ(w.objects()[0]->name(), "two-root");
}

}  // namespace
