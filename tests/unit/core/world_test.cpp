// The world's hooks, finding, destroying, delayed calls, sequences and frame order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/random.h"
#include "platform/core/world.h"

namespace {

// Shared by the tests of this file and filled by hooks, so the fixture empties it before each
// test.
std::vector<std::string> events;

// Logs every hook it receives as "<name>.<hook>".
struct Probe : q::Component {
  std::string name = "p";
  int ticks = 0;
  void on_create() override { events.push_back(name + ".create"); }
  void on_start() override { events.push_back(name + ".start"); }
  void on_update() override {
    ++ticks;
    events.push_back(name + ".update");
  }
  void on_physics() override { events.push_back(name + ".physics"); }
  void on_late_update() override { events.push_back(name + ".late"); }
  void on_activate() override { events.push_back(name + ".activate"); }
  void on_deactivate() override { events.push_back(name + ".deactivate"); }
  void on_destroy() override { events.push_back(name + ".destroy"); }
  void ping() { events.push_back(name + ".ping"); }
  void pong() { events.push_back(name + ".pong"); }
  // Calls by name find ping and pong through these entries.
  static void describe(q::TypeBuilder<Probe>& t) {
    t.field("name", &Probe::name).method("ping", &Probe::ping).method("pong", &Probe::pong);
  }
};

// The type is registered before each test because calls by name depend on its entry.
struct WorldTest : ::testing::Test {
  q::World world;
  void SetUp() override {
    events.clear();
    q::registry().add<Probe>("Probe");
  }
  // On an active object the creation and activation steps run inside add(), before the name is
  // set, so they are logged under the default "p". On an inactive object they come later and carry
  // the given name.
  Probe* probe(q::Object& o, std::string name) {
    auto* p = o.add<Probe>();
    p->name = std::move(name);
    return p;
  }
  // A sixtieth of a second per frame; the delays in the tests are counted in these.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
  }
  // Hands over the events so far and leaves the list empty, so the next check sees only what came
  // after.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

// Creation and activation come at once with add(), the start step in the first frame. Physics runs
// in steps of 0.02 s and before the update, and time left over is carried on: two frames of 0.01 s
// make one step, in the second of them.
TEST_F(WorldTest, HooksRunInFrameOrderAndStartComesOnce) {
  q::Object& o = world.create("a");
  auto* p = o.add<Probe>();
  EXPECT_EQ(take(), (std::vector<std::string>{"p.create", "p.activate"}));
  world.frame(0.02f);  // exactly one physics step
  EXPECT_EQ(take(), (std::vector<std::string>{"p.start", "p.update", "p.late"}))
      << "not yet started components get no physics step";
  world.frame(0.02f);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.physics", "p.update", "p.late"}));
  world.frame(0.01f);  // half a step: no physics
  world.frame(0.01f);  // the other half: one
  EXPECT_EQ(take(), (std::vector<std::string>{"p.update", "p.late", "p.physics", "p.update", "p.late"}));
  // One update for each of the four frames, however many physics steps they held.
  EXPECT_EQ(p->ticks, 4);
}

// A type with no frame hooks of its own, and one derived from it that has them,
// added under its base's registry entry.
struct Quiet : q::Component {};
// Overrides the frame hooks while its registry entry will be that of the base, which has none.
struct LoudQuiet : Quiet {
  void on_update() override { events.push_back("loud.update"); }
  void on_physics() override { events.push_back("loud.physics"); }
  void on_late_update() override { events.push_back("loud.late"); }
};

TEST_F(WorldTest, FrameHooksReachEveryOverrideInAttachmentOrderUntilDestroyed) {
  q::registry().add<Quiet>("Quiet");
  q::Object& o = world.create("a");
  auto* first = probe(o, "first");
  o.add<Quiet>();
  // The entry says Quiet and the object is a LoudQuiet. If the world went by the registered type
  // to decide who gets frame hooks, "loud" would be missing from the lists below.
  o.add(std::make_unique<LoudQuiet>(), q::registry().of<Quiet>());
  probe(o, "last");
  // The first frame holds the start steps and no physics for new components, so its events are
  // thrown away and the second frame is compared.
  world.frame(0.02f);
  take();
  world.frame(0.02f);
  EXPECT_EQ(take(), (std::vector<std::string>{"first.physics", "loud.physics", "last.physics", "first.update",
                                              "loud.update", "last.update", "first.late", "loud.late", "last.late"}));
  world.destroy(first);
  // The component goes at the end of this frame, so its events may still include it. The frame
  // after must leave it out and keep the order of the rest.
  world.frame(0.02f);
  take();
  world.frame(0.02f);
  EXPECT_EQ(take(), (std::vector<std::string>{"loud.physics", "last.physics", "loud.update", "last.update", "loud.late",
                                              "last.late"}));
}

// The world pose from the local transforms up the chain, worked out afresh.
glm::mat4 world_matrix_of(const q::Object& o) {
  // Scale is applied first, then rotation, then translation, as the matrix on the right acts
  // first. Another order would let the rotation or the scale move the object's own position.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), o.local_position()) * glm::mat4_cast(o.local_rotation()) *
                glm::scale(glm::mat4(1.0f), o.local_scale());
  // The parent's matrix goes on the left, so the point passes through the nearest object first and
  // the root last.
  return o.parent() ? world_matrix_of(*o.parent()) * m : m;
}

// The changes build on one another, and after each one the pose of the leaf is compared with one
// worked out from nothing. After the first, the leaf at (1, 2, 3) under a middle object at the
// origin and a top at (5, 0, -2) is at (6, 2, 1) in the world.
TEST_F(WorldTest, WorldPosesFollowEveryChangeUpTheChain) {
  q::Object& top = world.create("top");
  q::Object& mid = world.create("mid", &top);
  q::Object& leaf = world.create("leaf", &mid);
  q::Object& other = world.create("other");
  leaf.set_local_position({1, 2, 3});
  other.set_local_position({-4, 0, 1});
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"top moved",
       [&] {
         top.set_local_position({5, 0, -2});
       }},
      {"mid turned",
       [&] {
         mid.set_local_euler({0, 90, 0});
       }},
      {"top scaled",
       [&] {
         top.set_local_scale({2, 2, 2});
       }},
      {"leaf moved in the world",
       [&] {
         leaf.set_position({0, 1, 0});
       }},
      {"leaf under another parent", [&] { leaf.set_parent(&other, false); }},
      {"that parent turned",
       [&] {
         other.set_local_euler({30, 0, 0});
       }},
      {"leaf back, keeping its place", [&] { leaf.set_parent(&mid, true); }},
      {"mid turned again",
       [&] {
         mid.set_local_euler({0, 45, 10});
       }},
  };
  // The pose is read before each change so that a value kept from that reading would be caught if
  // the change did not discard it. The leaf always has a parent here, which the position check
  // relies on.
  for (const auto& [what, change] : changes) {
    (void)leaf.position(), (void)leaf.rotation(), (void)leaf.lossy_scale();  // as a frame would read them
    change();
    const glm::mat4 want = world_matrix_of(leaf);
    // Compared exactly, without a tolerance, so local_to_world has to come to the same rounded
    // numbers as the fresh product.
    EXPECT_EQ(leaf.local_to_world(), want) << what;
    // The local position is a point in the parent's space, so it takes the parent's matrix, and
    // the 1 in the last place lets the translation act on it.
    EXPECT_EQ(leaf.position(), q::Vec3(world_matrix_of(*leaf.parent()) * glm::vec4(leaf.local_position(), 1))) << what;
    q::Quat r = leaf.local_rotation();
    q::Vec3 s = leaf.local_scale();
    // Rotations are combined with the parent on the left. Scales are multiplied axis by axis
    // without regard to the rotations between them, so with the top scaled by 2 and the others at
    // 1 the result is (2, 2, 2).
    for (const q::Object* a = leaf.parent(); a; a = a->parent()) r = a->local_rotation() * r, s = a->local_scale() * s;
    EXPECT_EQ(leaf.rotation(), r) << what;
    EXPECT_EQ(leaf.lossy_scale(), s) << what;
  }
}

TEST_F(WorldTest, InactiveObjectsCreateAtFirstActivation) {
  q::Object& parent = world.create("parent");
  q::Object& child = world.create("child", &parent);
  // Hidden before the probe is added, so that add() finds the child inactive through its parent.
  parent.set_active(false);
  probe(child, "c");
  EXPECT_TRUE(take().empty()) << "no hooks while the parent is inactive";
  step();
  EXPECT_TRUE(take().empty());
  parent.set_active(true);
  // No frame is needed: activating the parent runs the missed steps of the child at once.
  EXPECT_EQ(take(), (std::vector<std::string>{"c.create", "c.activate"}));
  parent.set_active(false);
  parent.set_active(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"c.deactivate", "c.activate"})) << "creation step only once";
}

// Both kinds of search pass over inactive objects, and the first match in creation order wins when
// a name is used twice.
TEST_F(WorldTest, FindingSeesActiveObjectsInCreationOrder) {
  q::Object& a = world.create("x");
  q::Object& b = world.create("x");
  q::Object& c = world.create("y");
  a.set_tag("t");
  b.set_tag("t");
  c.set_tag("t");
  EXPECT_EQ(world.find("x"), &a);
  EXPECT_EQ(world.find_all_with_tag("t"), (std::vector<q::Object*>{&a, &b, &c}));
  a.set_active(false);
  EXPECT_EQ(world.find("x"), &b);
  EXPECT_EQ(world.find_all_with_tag("t"), (std::vector<q::Object*>{&b, &c}));
  EXPECT_EQ(world.find("nobody"), nullptr);
}

// Marking an object runs no hook and leaves handles valid. The frame then frees it with its
// children, deactivation before destruction, and handles to the object and to a component of the
// child go null.
TEST_F(WorldTest, DestroyIsDeferredAndHandlesGoNull) {
  q::Object& a = world.create("a");
  q::Object& kid = world.create("kid", &a);
  probe(kid, "k");
  q::Ref<q::Object> ra = a.ref();
  q::Ref<Probe> rk = q::ref_to(kid.get<Probe>());
  take();
  world.destroy(&a);
  EXPECT_TRUE(ra) << "still there until the end of the frame";
  EXPECT_TRUE(take().empty());
  step();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rk);
  EXPECT_EQ(take(), (std::vector<std::string>{"k.deactivate", "k.destroy"}));
  EXPECT_EQ(world.find("kid"), nullptr);
}

TEST_F(WorldTest, DestroyingOneComponentKeepsItsObject) {
  q::Object& a = world.create("a");
  auto* p = probe(a, "p");
  probe(a, "second");
  world.destroy(p);
  // The component is still attached at this point, but get() already skips it and returns the next
  // of its type.
  EXPECT_EQ(a.get<Probe>()->name, "second") << "a doomed component is not found";
  step();
  EXPECT_EQ(a.components().size(), 1u);
  EXPECT_TRUE(world.find("a"));
}

TEST_F(WorldTest, DelayedCallsByName) {
  q::Object& a = world.create("a");
  auto* p = probe(a, "p");
  take();
  p->invoke("ping", 0.5f);
  p->invoke("ping", 1.0f);
  p->invoke("pong", 0.25f);
  EXPECT_TRUE(p->is_invoking("ping"));
  // 20 frames are 0.333 s: the call at 0.25 s has come due, the one at 0.5 s has not.
  step(20);  // 0.333 s
  EXPECT_EQ(std::count(events.begin(), events.end(), "p.pong"), 1);
  p->cancel_invoke("ping");  // both pending pings go
  EXPECT_FALSE(p->is_invoking("ping"));
  // Two more seconds, well past both cancelled calls. Only the pings are counted, as the list is
  // full of updates by now.
  step(120);
  EXPECT_EQ(std::count(events.begin(), events.end(), "p.ping"), 0);
  EXPECT_EQ(world.pending_calls(), 0u);
}

TEST_F(WorldTest, DelayedCallsSurviveDeactivationButNotDestruction) {
  q::Object& a = world.create("a");
  auto* p = probe(a, "p");
  p->invoke("ping", 0.1f);
  a.set_active(false);
  // 10 frames are 0.167 s, enough for a call after 0.1 s. It runs although the owner is inactive.
  step(10);
  EXPECT_EQ(std::count(events.begin(), events.end(), "p.ping"), 1);
  a.set_active(true);
  p->invoke("ping", 0.1f);
  world.destroy(&a);
  step(10);
  // Still the one from before: the second call went with its object.
  EXPECT_EQ(std::count(events.begin(), events.end(), "p.ping"), 1);
  EXPECT_EQ(world.pending_calls(), 0u);
}

// A sequence that records when each of its waits ends.
q::Task timeline(q::World& w, std::vector<std::string>& log) {
  // The sequence keeps references to the world and the log, so both must last until it has ended.
  // It logs frame numbers, which makes the length of a wait visible.
  log.push_back("begin@" + std::to_string(w.frame_count()));
  co_await q::next_frame();
  log.push_back("next@" + std::to_string(w.frame_count()));
  co_await q::seconds(0.1f);
  log.push_back("secs@" + std::to_string(w.frame_count()));
  // Resumes later in the same frame, so the entry after it carries the same number as the one
  // before.
  co_await q::end_of_frame();
  log.push_back("eof@" + std::to_string(w.frame_count()));
}

TEST_F(WorldTest, SequencesWaitSecondsFramesAndEndOfFrame) {
  q::Object& a = world.create("a");
  auto* p = probe(a, "p");
  std::vector<std::string> log;
  p->start_sequence(timeline(world, log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0"})) << "runs at once up to its first wait";
  step(10);
  // 0.1 s at 60 fps: due after 6 frames from frame 1, checked after the delayed calls.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "next@1", "secs@7", "eof@7"}));
}

// Counts before it waits, so starting it gives 1 and each frame adds 1.
q::Task forever(int& n) {
  for (;;) {
    ++n;
    co_await q::next_frame();
  }
}

TEST_F(WorldTest, SequencesEndWithOwnerAndByName) {
  q::Object& a = world.create("a");
  auto* p = probe(a, "p");
  int named = 0, other = 0;
  p->start_sequence("loop", forever(named));
  p->start_sequence(forever(other));
  step(3);
  // One at the start and three frames.
  EXPECT_EQ(named, 4);
  p->stop_sequences("loop");
  step(3);
  EXPECT_EQ(named, 4);
  // Stopping by name leaves the unnamed sequence alone: 1 + 3 + 3 = 7.
  EXPECT_EQ(other, 7);
  a.set_active(false);  // deactivation ends the rest
  // Activating the owner again does not bring its sequences back.
  a.set_active(true);
  step(3);
  EXPECT_EQ(other, 7);
}

// Deactivating the owner ends its sequences, and this one is running at that moment. Its frame has
// to stay valid up to the next wait.
q::Task self_destroy(q::World& w, q::Object& o, int& after) {
  co_await q::next_frame();
  o.set_active(false);  // ends this very sequence
  ++after;              // still runs to the next wait
  co_await q::next_frame();
  ++after;
}

TEST_F(WorldTest, ASequenceThatDeactivatesItsOwnerEndsSafely) {
  q::Object& a = world.create("a");
  auto* p = probe(a, "p");
  int after = 0;
  p->start_sequence(self_destroy(world, a, after));
  step(5);
  // The first count comes after the deactivation and is still reached; the second lies behind a
  // wait that never ends.
  EXPECT_EQ(after, 1);
}

TEST_F(WorldTest, SceneObjectsKeptAcrossLoadsSurvive) {
  struct Source : q::SceneSource {
    bool has_scene(std::string_view) const override { return true; }
    bool has_template(std::string_view) const override { return false; }
    bool build_scene(q::World& w, std::string_view name) override {
      q::Object& o = w.create_for_build(std::string(name) + "-root", nullptr);
      w.finish_build(o);
      return true;
    }
    q::Object* build_template(q::World&, std::string_view, q::Object*, const q::Vec3*, const q::Quat*) override {
      return nullptr;
    }
  } source;
  world.set_scene_source(&source);
  world.load_scene_now("one");
  q::Object& keep = world.create("keep");
  // Made in scene "one" like "drop", but marked to be kept, which is the only difference between
  // them.
  keep.keep_across_scenes();
  world.create("drop");
  auto load = world.load_scene_async("two");
  // Below any progress, so the first comparison passes with 0.
  float last = -1;
  int frames = 0;
  // The limit makes a load that never ends fail the test instead of hanging it.
  while (!load->done() && frames < 1000) {
    EXPECT_GE(load->progress(), last);
    last = load->progress();
    step();
    ++frames;
  }
  EXPECT_TRUE(load->done());
  EXPECT_EQ(world.scene_name(), "two");
  EXPECT_TRUE(world.find("keep"));
  EXPECT_FALSE(world.find("drop"));
  EXPECT_FALSE(world.find("one-root"));
  EXPECT_TRUE(world.find("two-root"));
}

// Looks for another object in its creation step. Finding sees active objects only, so the result
// tells whether the other was active by then.
struct Finder : q::Component {
  std::string seek;
  bool found = false;
  void on_create() override { found = world().find(seek) != nullptr; }
};

TEST_F(WorldTest, CreationStepsOfABatchSeeEachOther) {
  q::Object& a = world.create_for_build("a", nullptr);
  q::Object& b = world.create_for_build("b", nullptr);
  // The component is added with a null type entry and comes back as the base type, so it is cast
  // to reach its fields.
  auto* fa = static_cast<Finder*>(a.add(std::make_unique<Finder>(), nullptr));
  fa->seek = "b";
  // The roots are passed together. Finished one after the other, "a" would run its creation step
  // while "b" was still inactive, and would not find it.
  world.finish_build({&a, &b});
  EXPECT_TRUE(fa->found) << "a later root of the same file is already active";
}

TEST_F(WorldTest, ABrokenSceneLeavesTheCurrentOne) {
  struct Source : q::SceneSource {
    bool has_scene(std::string_view) const override { return true; }
    bool has_template(std::string_view) const override { return false; }
    // The world asks this before it gives up the current scene. A refusal here therefore costs
    // nothing.
    bool prepare_scene(std::string_view name) override { return name != "broken"; }
    bool build_scene(q::World& w, std::string_view name) override {
      w.finish_build(w.create_for_build(std::string(name) + "-root", nullptr));
      return true;
    }
    q::Object* build_template(q::World&, std::string_view, q::Object*, const q::Vec3*, const q::Quat*) override {
      return nullptr;
    }
  } source;
  world.set_scene_source(&source);
  ASSERT_TRUE(world.load_scene_now("good"));
  EXPECT_FALSE(world.load_scene_now("broken"));
  // This form reports nothing to the caller; the failure shows only in the scene that stays after
  // the frame.
  world.load_scene("broken");
  step();
  EXPECT_EQ(world.scene_name(), "good");
  EXPECT_TRUE(world.find("good-root"));
}

// A background load that cannot finish is done and failed, so a loading screen never
// waits for ever, and the scene shown stays unless the new one was begun.
TEST_F(WorldTest, ABackgroundLoadThatFailsOrIsReplacedIsDoneAndFailed) {
  struct Source : q::SceneSource {
    bool has_scene(std::string_view name) const override { return name != "missing"; }
    bool has_template(std::string_view) const override { return false; }
    bool prepare_scene(std::string_view name) override { return has_scene(name) && name != "broken"; }
    bool build_scene(q::World& w, std::string_view name) override {
      w.finish_build(w.create_for_build(std::string(name) + "-root", nullptr));
      return name != "half";  // read fine, but a build step failed
    }
    q::Object* build_template(q::World&, std::string_view, q::Object*, const q::Vec3*, const q::Quat*) override {
      return nullptr;
    }
  } source;
  world.set_scene_source(&source);
  // Runs frames until the load is done, at most 1000, so a load that got stuck fails the check
  // after it.
  auto finish = [&](const std::shared_ptr<q::SceneLoad>& l) {
    for (int i = 0; i < 1000 && !l->done(); ++i) step();
  };
  struct Case {
    const char* scene;
    bool failed;
    const char* shown;  // the scene afterwards
  };
  // "missing" has no file and "broken" is refused while being prepared, so the good scene stays in
  // both cases. "half" fails in the build step, when the good scene is already gone, so it becomes
  // the scene shown although the load counts as failed.
  for (const Case& c : {Case{"missing", true, "good"}, Case{"broken", true, "good"}, Case{"half", true, "half"},
                        Case{"other", false, "other"}}) {
    SCOPED_TRACE(c.scene);
    // Back to the same scene before each case, so that what stays or goes can be told by its root.
    ASSERT_TRUE(world.load_scene_now("good"));
    auto load = world.load_scene_async(c.scene);
    finish(load);
    EXPECT_TRUE(load->done());
    EXPECT_EQ(load->failed(), c.failed);
    EXPECT_EQ(world.scene_name(), c.shown);
    EXPECT_EQ(world.find("good-root") != nullptr, std::string(c.shown) == "good");
  }
  // A newer load replaces one under way: the first is done and failed at once.
  ASSERT_TRUE(world.load_scene_now("good"));
  auto first = world.load_scene_async("one");
  // One frame, so that the first load is under way when the second is asked for.
  step();
  auto second = world.load_scene_async("two");
  EXPECT_TRUE(first->done());
  EXPECT_TRUE(first->failed());
  EXPECT_FALSE(second->done());
  finish(second);
  EXPECT_FALSE(second->failed());
  EXPECT_EQ(world.scene_name(), "two");
  EXPECT_FALSE(world.find("one-root"));
}

// Shared pieces are found by type, per world: a later provider replaces the earlier,
// a withdrawal by another piece leaves the current one, and a provided component that
// is destroyed reads as absent.
TEST_F(WorldTest, ProvidedPiecesAreFoundByTypeUntilWithdrawnOrDestroyed) {
  // A plain type and no component, with no handle that could go null: it is found by its address
  // until it is withdrawn.
  struct Plain {
    int n = 0;
  };
  EXPECT_EQ(world.provided<Plain>(), nullptr) << "nothing provided";
  Plain one{1}, two{2};
  world.provide(one);
  world.provide(two);
  ASSERT_EQ(world.provided<Plain>(), &two);
  // The first piece was replaced already, so withdrawing it must not take away the second.
  world.withdraw(one);
  EXPECT_EQ(world.provided<Plain>(), &two) << "only the current piece withdraws itself";
  world.withdraw(two);
  EXPECT_EQ(world.provided<Plain>(), nullptr);

  q::World other;
  world.provide(one);
  EXPECT_EQ(other.provided<Plain>(), nullptr) << "another world has its own";

  q::Object& a = world.create("a");
  Probe* p = probe(a, "p");
  // Never withdrawn below. The world has to notice by itself that the component was freed.
  world.provide(*p);
  EXPECT_EQ(world.provided<Probe>(), p);
  world.destroy(&a);
  step();
  EXPECT_EQ(world.provided<Probe>(), nullptr) << "a destroyed component is gone";
  EXPECT_EQ(world.provided<Plain>(), &one) << "the others stay";
}

// Both generators start from the same seed and must be drawn from in step: each draw from the one
// is matched by a draw from the other, or their sequences would drift apart.
TEST(Random, RangesAndDeterminism) {
  q::Random a(7), b(7);
  bool saw_bottom_int = false;
  for (int i = 0; i < 20000; ++i) {
    int v = a.range(0, 3);
    ASSERT_EQ(v, b.range(0, 3));
    // The values are 0, 1 and 2. The check for the bottom value makes sure that the lower end is
    // really reached.
    ASSERT_TRUE(v >= 0 && v < 3) << "integer ranges exclude the top";
    saw_bottom_int |= v == 0;
    float f = a.range(0.0f, 1.0f);
    ASSERT_EQ(f, b.range(0.0f, 1.0f));
    // The range for floats allows the top value, unlike the one for integers.
    ASSERT_TRUE(f >= 0.0f && f <= 1.0f);
  }
  EXPECT_TRUE(saw_bottom_int);
  // An empty range gives its lower end, where the top cannot be left out.
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_NE(q::Random(1).next_u32(), q::Random(2).next_u32());
}

}  // namespace
