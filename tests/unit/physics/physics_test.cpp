// Rigid bodies, colliders, contacts and ray casts, stepped through a real world.
#include "platform/physics/physics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace {

using q::Object;
using q::Vec3;

// Remembers the contacts its object hears about.
struct Recorder : q::Component {
  std::vector<std::string> triggers;
  std::vector<q::Collision> hits;
  // Keeps the name, not a reference, so an entry can still be read after the other object is gone.
  void on_trigger_enter(Object& other) override { triggers.push_back(other.name()); }
  // Copies the whole Collision, but its other field is a pointer, so it is only good to compare
  // while that object lives.
  void on_collision_enter(const q::Collision& c) override { hits.push_back(c); }
};

// The tolerance applies to each axis on its own, so a failure points at the axis that is off and
// the straight-line error may be somewhat larger than tol.
void expect_near(Vec3 got, Vec3 want, float tol, const std::string& what = {}) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

class Physics : public ::testing::Test {
 protected:
  // Runs anew for every test, so registering the components has to tolerate being repeated within
  // one process.
  Physics() {
    q::register_physics_components();
    // The world owns the system; phys only borrows it and is valid as long as world is.
    phys = &world.add_system(std::make_unique<q::PhysicsWorld>(world));
  }

  // Steps whole frames of 0.02 s. Adding 0.5 before the cast rounds to the nearest count, so 0.1 s
  // gives 5 frames even if the float division lands just under 5. A duration that is not a
  // multiple of 0.02 is rounded too.
  void run(float seconds) {
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) world.frame(0.02f);
  }

  // The position is in world space even with a parent: "part", made at z 2 under a carrier, is
  // later hit at z 1.5 with radius 0.5.
  Object& make(const std::string& name, Vec3 pos, Object* parent = nullptr) {
    Object& o = world.create(name, parent);
    o.set_position(pos);
    return o;
  }
  // The fields are filled in after add returns, so the physics has to pick them up later than the
  // moment the component is added.
  q::SphereCollider* sphere(Object& o, float radius, bool trigger = false) {
    auto* c = o.add<q::SphereCollider>();
    c->radius = radius;
    c->is_trigger = trigger;
    return c;
  }
  // Size is the full edge length: the floors of height 1 centred at y -0.5 have their top at y 0.
  q::BoxCollider* box(Object& o, Vec3 size, bool trigger = false) {
    auto* c = o.add<q::BoxCollider>();
    c->size = size;
    c->is_trigger = trigger;
    return c;
  }
  // Gravity is off unless asked for, so a body in most tests drifts in a straight line and its
  // position can be worked out by hand.
  q::Rigidbody* body(Object& o, bool gravity = false, float mass = 1.0f) {
    auto* rb = o.add<q::Rigidbody>();
    rb->use_gravity = gravity;
    rb->mass = mass;
    return rb;
  }
  // Folds a miss into null, so a test can compare the result directly with an object's address or
  // with nullptr.
  Object* hit_object(Vec3 from, Vec3 dir, float max = 100.0f) {
    auto h = phys->raycast(from, dir, max);
    return h ? h->object : nullptr;
  }

  q::World world;
  q::PhysicsWorld* phys = nullptr;
};

// ---- bodies ----

TEST_F(Physics, BodyMovesByItsVelocityOverTime) {
  Object& o = make("a", {1, 2, 3});
  sphere(o, 0.5f);
  q::Rigidbody* rb = body(o);
  rb->set_velocity({1, 0.5f, -2});
  // Fifty frames of 0.02 s add the velocity once: (1, 2, 3) plus (1, 0.5, -2) gives (2, 2.5, 1).
  // The velocity must come out unchanged, which also shows there is no drag by default.
  run(1.0f);
  expect_near(o.position(), {2, 2.5f, 1}, 1e-3f);
  expect_near(rb->velocity(), {1, 0.5f, -2}, 1e-5f);
}

TEST_F(Physics, GravityAndDragFollowTheirFields) {
  Object& falling = make("falling", {0, 0, 0});
  body(falling, true);
  Object& floating = make("floating", {5, 0, 0});
  body(floating, false);
  Object& dragged = make("dragged", {10, 0, 0});
  q::Rigidbody* d = body(dragged, false);
  d->drag = 2.0f;
  d->set_velocity({0, 0, 1});
  // One frame alone, because the drag formula below is for a single step: 1 / 1.04 is about
  // 0.9615.
  world.frame(0.02f);
  EXPECT_NEAR(d->velocity().z, 1.0f / (1.0f + 2.0f * 0.02f), 1e-5f);
  // Another 49 frames, which with the one above makes the 50 that the fall formula counts. It
  // gives about -5.003, where the continuous formula would give -4.905.
  run(0.98f);
  // Fifty steps of semi-implicit Euler: g dt^2 n(n+1)/2.
  EXPECT_NEAR(falling.position().y, -9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  EXPECT_EQ(floating.position().y, 0.0f);
}

TEST_F(Physics, VelocityChangeIgnoresMassButForceDoesNot) {
  Object& light = make("light", {0, 0, 0});
  q::Rigidbody* a = body(light, false, 1.0f);
  Object& heavy = make("heavy", {5, 0, 0});
  q::Rigidbody* b = body(heavy, false, 50.0f);
  a->add_velocity_change({0, 0, 3});
  b->add_velocity_change({0, 0, 3});
  EXPECT_EQ(a->velocity(), b->velocity());
  // 25 frames at speed 3 cover 1.5 for both bodies, though one weighs fifty times the other.
  run(0.5f);
  EXPECT_NEAR(light.position().z, 1.5f, 1e-3f);
  EXPECT_NEAR(heavy.position().z, 1.5f, 1e-3f);

  // Neither body has gravity or a collider, so the force is the only thing that can change the x
  // speed: 0.2 for mass 1 and 0.004 for mass 50 after one step.
  a->add_force({10, 0, 0});
  b->add_force({10, 0, 0});
  world.frame(0.02f);
  EXPECT_NEAR(a->velocity().x, 10.0f / 1.0f * 0.02f, 1e-5f);
  EXPECT_NEAR(b->velocity().x, 10.0f / 50.0f * 0.02f, 1e-6f);
  world.frame(0.02f);  // a force lasts one step
  EXPECT_NEAR(a->velocity().x, 0.2f, 1e-5f);
}

TEST_F(Physics, Mask116HoldsHeightAndRotation) {
  Object& o = make("shark", {0, 1.25f, 0});
  o.set_euler_angles({0, 30, 0});
  // The turn of 30 degrees makes the later comparison meaningful: a rotation reset to identity
  // would fail it too.
  const q::Quat start_rot = o.rotation();
  sphere(o, 0.5f);
  q::Rigidbody* rb = body(o, true);
  rb->set_constraints(q::kFreezePositionY | q::kFreezeRotation);
  // The number itself is pinned because 116 is also passed as a plain integer, here in other tests
  // through set_constraints and through the bound field.
  ASSERT_EQ(rb->constraints(), 116);
  // The frozen parts are dropped as soon as they are set, not at the next step: no frame runs
  // before the checks, and both the 5 and the added 2 on Y are already gone.
  rb->set_velocity({1, 5, 0});
  rb->add_velocity_change({0, 2, 0});
  rb->set_angular_velocity({1, 3, 2});
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
  EXPECT_EQ(rb->angular_velocity(), Vec3(0, 0, 0));

  // Another body knocks it from below and off-centre; still no lift, no spin.
  Object& bullet = make("bullet", {0.3f, -1.0f, 0});
  sphere(bullet, 0.3f);
  // It shares the target's x speed of 1, so it stays 0.3 to the side while it rises at 6. The
  // radii add up to 0.8, so they touch when the height gap is about 0.74, some 0.25 s in, well
  // within the run.
  body(bullet)->set_velocity({1, 6, 0});
  run(1.0f);
  // Exact equality on purpose: a solver that pushed the body up and then pulled it back could
  // leave a small error that a tolerance would hide.
  EXPECT_EQ(o.position().y, 1.25f);
  EXPECT_EQ(o.rotation(), start_rot);
  EXPECT_EQ(rb->velocity().y, 0.0f);
  EXPECT_NE(rb->velocity().x, 1.0f);  // it was hit
}

TEST_F(Physics, BodyAtRestForSecondsStillTakesANewVelocity) {
  Object& floor = make("floor", {0, -0.5f, 0});
  box(floor, {20, 1, 20});
  Object& o = make("ball", {0, 0.6f, 0});
  sphere(o, 0.5f);
  q::Rigidbody* rb = body(o, true);
  // Long enough to settle and then lie still for seconds. If a resting body is put to sleep,
  // setting a velocity has to wake it, or it would stay at 0.5.
  run(4.0f);
  ASSERT_NEAR(o.position().y, 0.5f, 0.02f);
  ASSERT_LT(q::magnitude(rb->velocity()), 0.01f);
  rb->set_velocity({0, 4, 0});
  run(0.1f);
  // Rising at 4 for 0.1 s gives 0.4, less about 0.06 for gravity, so the ball should be near 0.84.
  EXPECT_GT(o.position().y, 0.75f);
}

TEST_F(Physics, KinematicBodyFollowsItsTransform) {
  Object& zone = make("zone", {0, 0, 5});
  box(zone, {2, 2, 2}, true);
  auto* log = zone.add<Recorder>();
  Object& lift = make("lift", {0, 0, 0});
  sphere(lift, 0.5f);
  // Gravity is switched on as well, so that staying in place proves the kinematic flag wins over
  // it.
  body(lift, true)->is_kinematic = true;
  run(0.5f);
  EXPECT_EQ(lift.position(), Vec3(0, 0, 0));  // gravity does not move it
  lift.set_position({0, 0, 5});
  run(0.1f);
  EXPECT_EQ(lift.position(), Vec3(0, 0, 5));
  EXPECT_EQ(log->triggers, std::vector<std::string>{"lift"});
  // The zone's near face is at z 4 and the lift's surface at 4.5, so the trigger is hit first.
  EXPECT_EQ(hit_object({0, 0, 3}, {0, 0, 1}), &zone);
  // No frame runs before the next ray, so the cast itself must see the moved transform of a body.
  lift.set_position({0, 0, 10});
  EXPECT_EQ(hit_object({0, 0, 9}, {0, 0, 1}), &lift);
}

// ---- ray casts ----

TEST_F(Physics, RaycastReturnsTheNearestHitWithinReach) {
  Object& near = make("near", {0, 0, 5});
  sphere(near, 0.5f);
  Object& far = make("far", {0, 0, 10});
  sphere(far, 1.0f);
  // With gravity off the bodies stay where they are made, so the frame below does not shift the
  // expected points.
  body(far);
  Object& zone = make("zone", {3, 0, 5});
  box(zone, {1, 1, 1}, true);
  Object& carrier = make("carrier", {0, 5, 0});
  // The carrier has a body but no collider of its own; the only shape under it belongs to its
  // child.
  body(carrier);
  Object& part = make("part", {0, 5, 2}, &carrier);
  sphere(part, 0.5f);
  Object& scaled = make("scaled", {0, -5, 0});
  // Scale multiplies the radius: 0.5 times 2 gives 1, so a ray from x -5 meets the sphere at x -1.
  scaled.set_local_scale({2, 2, 2});
  sphere(scaled, 0.5f);
  Object& capsule = make("capsule", {0, 10, 0});
  auto* cap = capsule.add<q::CapsuleCollider>();
  cap->radius = 0.25f;
  // Height counts the round ends, so along X the capsule reaches 1.5 either way from its centre,
  // and 0.25 sideways.
  cap->height = 3.0f;
  cap->direction = 0;
  world.frame(0.02f);

  struct Case {
    const char* what;
    Vec3 from, dir;
    float max;
    const char* object;  // null: no hit
    Vec3 point;
    float distance;
  };
  // Rays that start inside a collider do not report it: from the centre of "near" at z 5 the next
  // hit is "far" at z 9, or the zone's face at x 2.5 when cast sideways.
  const Case cases[] = {
      {"nearest of two", {0, 0, 0}, {0, 0, 1}, 100, "near", {0, 0, 4.5f}, 4.5f},
      {"direction need not be unit", {0, 0, 0}, {0, 0, 10}, 100, "near", {0, 0, 4.5f}, 4.5f},
      {"short of the nearest", {0, 0, 0}, {0, 0, 1}, 4.4f, nullptr, {}, 0},
      {"just reaching it", {0, 0, 0}, {0, 0, 1}, 4.6f, "near", {0, 0, 4.5f}, 4.5f},
      {"a body's collider", {0, 0, 7}, {0, 0, 1}, 100, "far", {0, 0, 9}, 2},
      {"starting inside one", {0, 0, 5}, {0, 0, 1}, 100, "far", {0, 0, 9}, 4},
      {"a trigger", {0, 0, 5}, {1, 0, 0}, 100, "zone", {2.5f, 0, 5}, 2.5f},
      {"the collider's object, not the body's", {0, 5, -5}, {0, 0, 1}, 100, "part", {0, 5, 1.5f}, 6.5f},
      {"scaled sphere", {-5, -5, 0}, {1, 0, 0}, 100, "scaled", {-1, -5, 0}, 4},
      {"capsule along X, end", {-5, 10, 0}, {1, 0, 0}, 100, "capsule", {-1.5f, 10, 0}, 3.5f},
      {"capsule along X, side", {0, 10, -5}, {0, 0, 1}, 100, "capsule", {0, 10, -0.25f}, 4.75f},
      {"nothing that way", {0, 0, 0}, {0, 0, -1}, 100, nullptr, {}, 0},
  };
  for (const Case& c : cases) {
    auto h = phys->raycast(c.from, c.dir, c.max);
    if (!c.object) {
      EXPECT_FALSE(h) << c.what;
      continue;
    }
    // Stops the whole test on a miss, since the lines after it read through h.
    ASSERT_TRUE(h) << c.what;
    EXPECT_EQ(h->object->name(), c.object) << c.what;
    expect_near(h->point, c.point, 0.01f, c.what);
    EXPECT_NEAR(h->distance, c.distance, 0.01f) << c.what;
    // The normal must point straight back along the ray. This holds because every hit in the table
    // is head-on; a slanting case added there would need its own expected normal.
    EXPECT_NEAR(glm::dot(h->normal, q::normalized(c.dir)), -1.0f, 0.01f) << c.what;
  }
  // A zero vector cannot be normalized into a direction, so the cast has to report a miss.
  EXPECT_FALSE(phys->raycast({0, 0, 0}, {0, 0, 0}, 100)) << "no direction";
}

TEST_F(Physics, ColliderWithoutBodyFollowsItsObject) {
  Object& rig = make("rig", {0, 0, 0});
  Object& wall = make("wall", {0, 0, 5}, &rig);
  q::SphereCollider* c = sphere(wall, 0.5f);
  ASSERT_EQ(hit_object({0, 0, 0}, {0, 0, 1}), &wall);

  wall.set_position({0, 0, 8});  // no step between the move and the ray
  auto h = phys->raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(h);
  // The centre at z 8 less the radius 0.5.
  EXPECT_NEAR(h->distance, 7.5f, 1e-3f);

  // Moving only the parent carries the wall to (3, 0, 8), so the old line of sight is empty and
  // the same ray shifted by 3 finds it.
  rig.set_position({3, 0, 0});  // through its parent
  EXPECT_EQ(hit_object({0, 0, 0}, {0, 0, 1}), nullptr);
  EXPECT_EQ(hit_object({3, 0, 0}, {0, 0, 1}), &wall);

  c->radius = 2.0f;  // a field changed after creation
  // Unlike a move, the new radius is given a frame to take effect here before the ray; 8 less 2 is
  // 6.
  world.frame(0.02f);
  h = phys->raycast({3, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->distance, 6.0f, 1e-3f);
}

TEST_F(Physics, InactiveAndDestroyedCollidersAreNotHit) {
  Object& group = make("group", {0, 0, 0});
  Object& rock = make("rock", {0, 0, 5}, &group);
  sphere(rock, 0.5f);
  Object& diver = make("diver", {0, 3, 0});
  body(diver);
  Object& fin = make("fin", {0, 3, 5}, &diver);
  // The fin's collider belongs to the diver's body, while the rock has no body above it, so the
  // two cover separate ways of taking a shape out and putting it back.
  sphere(fin, 0.5f);
  world.frame(0.02f);
  ASSERT_EQ(hit_object({0, 0, 0}, {0, 0, 1}), &rock);
  ASSERT_EQ(hit_object({0, 3, 0}, {0, 0, 1}), &fin);

  rock.set_active(false);
  EXPECT_EQ(hit_object({0, 0, 0}, {0, 0, 1}), nullptr);
  rock.set_active(true);
  EXPECT_EQ(hit_object({0, 0, 0}, {0, 0, 1}), &rock);
  // The rock's own flag is still on here; being under an inactive parent is enough to hide its
  // collider.
  group.set_active(false);
  EXPECT_EQ(hit_object({0, 0, 0}, {0, 0, 1}), nullptr);
  group.set_active(true);

  fin.set_active(false);  // the body loses that part
  world.frame(0.02f);
  EXPECT_EQ(hit_object({0, 3, 0}, {0, 0, 1}), nullptr);
  fin.set_active(true);
  world.frame(0.02f);
  EXPECT_EQ(hit_object({0, 3, 0}, {0, 0, 1}), &fin);

  // The rock reference must not be used after this frame; the test only casts along its old place.
  world.destroy(&rock);
  world.frame(0.02f);
  EXPECT_EQ(hit_object({0, 0, 0}, {0, 0, 1}), nullptr);
}

// ---- contacts ----

TEST_F(Physics, TriggerEnterReachesBothSidesOncePerOverlap) {
  using Names = std::vector<std::string>;
  Object& zone = make("zone", {0, 0, 0});
  box(zone, {2, 2, 2}, true);
  auto* zone_log = zone.add<Recorder>();
  // At 0.85 from the diver's path, with radii of 0.2 and 0.3, the rock is also out of the diver's
  // reach, so its log can only fill through the zone.
  Object& rock = make("rock", {0.6f, 0.6f, 0});  // static inside static: nobody is told
  sphere(rock, 0.2f);
  auto* rock_log = rock.add<Recorder>();
  Object& diver = make("diver", {0, 0, -2.5f});
  sphere(diver, 0.3f);  // solid hull
  q::Rigidbody* rb = body(diver);
  auto* diver_log = diver.add<Recorder>();
  Object& mouth = make("mouth", {0, 0, -2.2f}, &diver);
  sphere(mouth, 0.3f, true);  // overlaps its own hull, which must not count
  auto* mouth_log = mouth.add<Recorder>();

  // The mouth's front starts at z -1.9 and the hull's at -2.2. At speed 2 they reach the zone's
  // face at z -1 after 0.45 s and 0.6 s, which fixes the order of the names below.
  rb->set_velocity({0, 0, 2});
  run(1.0f);                                                 // now well inside
  ASSERT_EQ(zone_log->triggers, (Names{"mouth", "diver"}));  // the mouth is ahead
  EXPECT_EQ(mouth_log->triggers, Names{"zone"});
  EXPECT_EQ(diver_log->triggers, (Names{"zone", "zone"}));  // its hull, and its mouth through the body
  run(1.5f);                                                // through and out
  EXPECT_GT(diver.position().z, 1.5f);
  // The diver is now near z 2.5, fully outside. Leaving adds nothing to the log.
  EXPECT_EQ(zone_log->triggers.size(), 2u);

  rb->set_velocity({0, 0, -2});
  run(1.5f);  // back in
  EXPECT_EQ(zone_log->triggers.size(), 4u);
  EXPECT_EQ(mouth_log->triggers.size(), 2u);

  // The diver was at about z -0.5, so this first jump stays inside and adds no entry. Only the
  // jump to z -5 and back makes new overlaps, one for the hull and one for the mouth.
  diver.set_position({0, 0, 0});  // teleports out and in again between steps
  rb->set_velocity({0, 0, 0});
  run(0.1f);
  diver.set_position({0, 0, -5});
  run(0.1f);
  diver.set_position({0, 0, 0});
  run(0.1f);
  EXPECT_EQ(zone_log->triggers.size(), 6u);
  EXPECT_EQ(mouth_log->triggers.size(), 3u);
  EXPECT_TRUE(rock_log->triggers.empty());
  // A contact with a trigger on either side must not be reported as a collision as well.
  EXPECT_TRUE(zone_log->hits.empty());
  EXPECT_TRUE(diver_log->hits.empty());
}

TEST_F(Physics, CollisionEnterReachesBothSolidBodies) {
  Object& a = make("a", {-2, 0, 0});
  sphere(a, 0.5f);
  body(a)->set_velocity({2, 0, 0});
  auto* la = a.add<Recorder>();
  Object& b = make("b", {2, 0, 0});
  sphere(b, 0.5f);
  body(b)->set_velocity({-2, 0, 0});
  auto* lb = b.add<Recorder>();
  // The surfaces are 3 apart and close at 4 per second, so they meet at the origin after 0.75 s,
  // halfway through the run.
  run(1.5f);

  ASSERT_EQ(la->hits.size(), 1u);
  ASSERT_EQ(lb->hits.size(), 1u);
  EXPECT_EQ(la->hits[0].other, &b);
  EXPECT_EQ(lb->hits[0].other, &a);
  expect_near(la->hits[0].point, {0, 0, 0}, 0.1f);
  expect_near(la->hits[0].normal, {-1, 0, 0}, 1e-3f);  // from b toward a
  expect_near(lb->hits[0].normal, {1, 0, 0}, 1e-3f);
  // The other body's velocity minus one's own, from before the impact: for a that is -2 minus 2.
  expect_near(la->hits[0].relative_velocity, {-4, 0, 0}, 1e-3f);
  EXPECT_LT(a.position().x, b.position().x);  // they met, they did not pass
  EXPECT_TRUE(la->triggers.empty());
}

TEST_F(Physics, RestingContactEntersOnceAndAStaticSideHearsIt) {
  Object& floor = make("c_soko", {0, -0.5f, 0});
  box(floor, {20, 1, 20});
  auto* lf = floor.add<Recorder>();
  Object& fish = make("fish", {0, 1, 0});
  sphere(fish, 0.3f);
  body(fish, true);
  auto* lfish = fish.add<Recorder>();
  // The fish drops 0.7 in about 0.4 s and lies on the floor for the rest, and that long touch must
  // still count as one entry.
  run(3.0f);
  ASSERT_EQ(lfish->hits.size(), 1u);
  EXPECT_EQ(lfish->hits[0].other, &floor);
  expect_near(lfish->hits[0].normal, {0, 1, 0}, 1e-3f);
  ASSERT_EQ(lf->hits.size(), 1u);
  EXPECT_EQ(lf->hits[0].other, &fish);
}

// Spawns a pellet onto the mouth from its per-frame step, as a respawn does late in a
// frame; the pellet's contact comes in the next frame's physics, before the start pass.
struct LateSpawner : q::Component {
  std::vector<std::string>* log = nullptr;
  bool trigger = true;
  // Limits it to one pellet; without it every frame would spawn another.
  bool done = false;
  // Defined further down because its body needs the complete Pellet type.
  void on_update() override;
};

// Its start-up finds what its contact handler needs, as the food does.
struct Pellet : q::Component {
  // Set only after add returns, while on_start writes through it, so start-up must come later than
  // the add call.
  std::vector<std::string>* log = nullptr;
  void on_start() override { log->push_back(object().name() + " start"); }
  void on_trigger_enter(Object& o) override { log->push_back(object().name() + " trigger " + o.name()); }
  void on_collision_enter(const q::Collision& c) override {
    log->push_back(object().name() + " hit " + c.other->name());
  }
};

void LateSpawner::on_update() {
  if (done) return;
  done = true;
  Object& p = world().create("pellet");
  // Placed right on the mouth, so the two overlap from the first step that knows the pellet.
  p.set_position(object().position());
  auto* c = p.add<q::SphereCollider>();
  c->radius = 0.2f;
  c->is_trigger = trigger;
  p.add<Pellet>()->log = log;
}

TEST_F(Physics, AnObjectSpawnedInAFrameHasStartedBeforeItsFirstContact) {
  using Names = std::vector<std::string>;
  for (bool trigger : {true, false}) {
    Names log;
    // The second round is 10 away, since the objects of the first one stay in the world.
    Object& mouth = make("mouth", {trigger ? 0.0f : 10.0f, 0, 0});
    sphere(mouth, 0.5f);
    body(mouth);
    auto* s = mouth.add<LateSpawner>();
    s->log = &log;
    s->trigger = trigger;
    run(0.2f);
    ASSERT_FALSE(log.empty()) << "trigger: " << trigger;
    EXPECT_EQ(log.front(), "pellet start") << "trigger: " << trigger;
    EXPECT_EQ(log[1], trigger ? "pellet trigger mouth" : "pellet hit mouth");
  }
}

TEST_F(Physics, TriggerMadeSolidAfterCreationStartsToCollide) {
  Object& floor = make("floor", {0, -0.5f, 0});
  box(floor, {20, 1, 20});
  struct Run {
    bool make_solid;
    bool rests;
  };
  float x = 0;
  for (Run r : {Run{false, false}, Run{true, true}}) {
    Object& shark = make("shark", {x, 1, 0});
    body(shark, true);
    Object& col = make("col_on", {x, 1, 0}, &shark);
    q::SphereCollider* c = sphere(col, 0.5f, true);
    // Lets the physics see the collider as a trigger first, so the change below is made on a shape
    // already in use.
    world.frame(0.02f);
    if (r.make_solid) c->is_trigger = false;
    run(2.0f);
    // A solid shark rests with its centre at 0.5, just above the limit, while one left as a
    // trigger falls through to about -19.
    EXPECT_EQ(shark.position().y > 0.4f, r.rests) << "made solid: " << r.make_solid;
    x += 5;
  }
}

// ---- lifetime ----

class FakeScenes : public q::SceneSource {
 public:
  bool has_scene(std::string_view) const override { return true; }
  bool has_template(std::string_view) const override { return false; }
  // Builds the same wall for any scene name, placed behind the old one so that a ray along Z tells
  // them apart.
  bool build_scene(q::World& w, std::string_view) override {
    Object& wall = w.create("new_wall");
    wall.set_position({0, 0, 8});
    wall.add<q::BoxCollider>();
    return true;
  }
  Object* build_template(q::World&, std::string_view, Object*, const Vec3*, const q::Quat*) override { return nullptr; }
};

TEST_F(Physics, SceneLoadKeepsSurvivingBodiesAndDropsTheRest) {
  FakeScenes scenes;
  world.set_scene_source(&scenes);
  Object& old_wall = make("old_wall", {0, 0, 5});
  box(old_wall, {1, 1, 1});
  Object& traveller = make("traveller", {0, 3, 0});
  sphere(traveller, 0.5f);
  body(traveller)->set_velocity({1, 0, 0});
  traveller.keep_across_scenes();
  run(0.5f);
  ASSERT_TRUE(world.load_scene_now("next"));

  // Cast before any frame runs. The old wall's face at z 4.5 would be nearer, so hitting the new
  // one shows both that the old is gone and that the new is already known.
  auto h = phys->raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->object->name(), "new_wall");
  // Read after the load, so the check below measures only the second of travel that follows it.
  const float x = traveller.position().x;
  EXPECT_EQ(traveller.get<q::Rigidbody>()->velocity(), Vec3(1, 0, 0));
  run(1.0f);
  EXPECT_NEAR(traveller.position().x, x + 1.0f, 1e-3f);
  EXPECT_EQ(hit_object({-5, 3, 0}, {1, 0, 0}), &traveller);
}

TEST(PhysicsInert, ComponentsWithoutAPhysicsWorldAreData) {
  q::register_physics_components();
  q::World world;
  Object& o = world.create("a");
  o.add<q::SphereCollider>();
  q::Rigidbody* rb = o.add<q::Rigidbody>();
  rb->set_constraints(116);
  rb->set_velocity({1, 2, 3});
  // The constraint mask is applied by the component itself, so Y is dropped even with no physics
  // system.
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 3));
  // With no PhysicsWorld added, nothing turns the velocity into movement.
  world.frame(0.02f);
  EXPECT_EQ(o.position(), Vec3(0, 0, 0));
}

TEST(PhysicsContent, FieldsBindToTheComponents) {
  q::register_physics_components();
  // Resolves nothing, which is enough because none of the fields set here refers to an object or a
  // template.
  struct NoRefs : q::BindContext {
    Object* find_object(std::string_view) const override { return nullptr; }
    bool has_template(std::string_view) const override { return false; }
  } ctx;
  q::World world;
  Object& o = world.create("a");
  q::Rigidbody* rb = o.add<q::Rigidbody>();
  auto* cap = o.add<q::CapsuleCollider>();
  // Found by name, as content data would, so renaming a type or a field breaks this test.
  const q::TypeInfo* rbt = q::registry().find("Rigidbody");
  const q::TypeInfo* capt = q::registry().find("CapsuleCollider");
  ASSERT_TRUE(rbt && capt);
  EXPECT_EQ(rbt->field("constraints")->set(*rb, 116, ctx), "");
  EXPECT_EQ(rb->constraints(), 116);
  EXPECT_EQ(capt->field("is_trigger")->set(*cap, true, ctx), "");
  // A JSON array of three numbers becomes a Vec3.
  EXPECT_EQ(capt->field("center")->set(*cap, q::Json::array({0, 1, 0}), ctx), "");
  EXPECT_EQ(capt->field("direction")->set(*cap, 2, ctx), "");
  EXPECT_TRUE(cap->is_trigger);
  EXPECT_EQ(cap->center, Vec3(0, 1, 0));
  EXPECT_EQ(cap->direction, 2);
  // These are only checked to exist; their values are not set through the binding here.
  for (const char* f : {"mass", "drag", "angular_drag", "use_gravity", "is_kinematic"}) EXPECT_TRUE(rbt->field(f)) << f;
  for (const char* t : {"SphereCollider", "BoxCollider"})
    for (const char* f : {"is_trigger", "center"}) EXPECT_TRUE(q::registry().find(t)->field(f)) << t << "." << f;
}

}  // namespace
