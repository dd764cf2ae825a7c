#pragma once
// Rigid bodies, colliders, triggers and ray casts.
//
// A PhysicsWorld is a world system: apps and tests add it with
//   world.add_system(std::make_unique<q::PhysicsWorld>(world));
// and the components below find it through world().system<q::PhysicsWorld>().
// Without one they are plain data and do nothing.
//
// Each fixed step: objects the game moved are carried over into the simulation,
// the simulation advances once, bodies write their pose back to their objects,
// and new trigger overlaps and collisions reach the live components of both sides:
// on each side the collider's object, and its body's object when that is another
// one. A pair enters once per overlap and again only after it has separated.
// Solid contacts are reported when at least one side is a non-kinematic body,
// trigger overlaps when at least one side has a body; two static colliders never meet.
//
// A collider belongs to the Rigidbody on its own object or its nearest ancestor
// with one; the body moves it. A collider with no body is static: it follows its
// object's transform every step, so the game may move it freely.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/math/math.h"

namespace q {

namespace detail {
struct BodyRec;
struct ColliderRec;
}  // namespace detail

// What a collision handler is told. `other` is the other collider's own object;
// `normal` points from the other side toward the receiver; `relative_velocity` is
// the other side's velocity minus the receiver's, taken just before the step.
struct Collision {
  Object* other = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  Vec3 relative_velocity{0, 0, 0};
};

struct RaycastHit {
  Object* object = nullptr;  // the collider's own object, not its body's
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
};

// Constraint mask bits.
inline constexpr int kFreezePositionX = 2;
inline constexpr int kFreezePositionY = 4;
inline constexpr int kFreezePositionZ = 8;
inline constexpr int kFreezeRotationX = 16;
inline constexpr int kFreezeRotationY = 32;
inline constexpr int kFreezeRotationZ = 64;
inline constexpr int kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
inline constexpr int kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void physics_step(float dt) override;
  void scene_unloading() override;

  // The nearest collider along the ray within max_distance, triggers included.
  // Rays that start inside a collider do not hit that collider.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance);

  Vec3 gravity() const;

  // Brings the simulation in line with the components and objects now (the step
  // and the ray cast do this themselves).
  void sync();

  struct Impl;

 private:
  friend class Rigidbody;
  friend class Collider;
  std::unique_ptr<Impl> impl_;
};

// A simulated body. Drag is per second, applied after each step as
// velocity *= 1 / (1 + drag * dt) (the same for angular_drag), so a drag of 0
// keeps the velocity. The body's centre of mass is its object's origin. Final, so
// the physics can tell a body by its exact type.
class Rigidbody final : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angular_drag = 0.05f;
  bool use_gravity = true;
  bool is_kinematic = false;  // moved only by its transform; pushes others, is not pushed

  static void describe(TypeBuilder<Rigidbody>& t);

  Vec3 velocity() const;
  void set_velocity(Vec3 v);      // frozen position axes are kept at zero
  Vec3 angular_velocity() const;  // radians per second, world axes
  void set_angular_velocity(Vec3 w);
  void add_velocity_change(Vec3 dv);                // an impulse that ignores mass
  void add_force(Vec3 f);                           // for the next step only
  int constraints() const { return constraints_; }  // kFreeze... bits
  void set_constraints(int mask);
  // Places the body (its object) at a world position; it keeps its velocity.
  void move_position(Vec3 p);

  void on_activate() override;
  void on_deactivate() override;
  void on_destroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  int constraints_ = 0;  // content field "constraints"
  detail::BodyRec* rec_ = nullptr;
  Vec3 velocity_{0, 0, 0};  // kept while the body is out of the simulation
  Vec3 angular_velocity_{0, 0, 0};
};

// The shared part of the three colliders. Shapes are scaled by the object's
// lossy scale; field changes take effect at the next step or ray cast.
class Collider : public Component {
 public:
  enum class Kind { Sphere, Box, Capsule };

  bool is_trigger = false;
  Vec3 center{0, 0, 0};  // in the object's local space

  Kind kind() const { return kind_; }
  // The Rigidbody this collider belongs to, if any (as of the last sync).
  Rigidbody* attached_rigidbody() const;

  void on_activate() override;
  void on_deactivate() override;
  void on_destroy() override;

 protected:
  explicit Collider(Kind k) : kind_(k) {}

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  Kind kind_;
  detail::ColliderRec* rec_ = nullptr;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // scaled by the largest axis of the lossy scale

  SphereCollider() : Collider(Kind::Sphere) {}
  static void describe(TypeBuilder<SphereCollider>& t);
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};

  BoxCollider() : Collider(Kind::Box) {}
  static void describe(TypeBuilder<BoxCollider>& t);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // the axis it lies along: 0 X, 1 Y, 2 Z

  CapsuleCollider() : Collider(Kind::Capsule) {}
  static void describe(TypeBuilder<CapsuleCollider>& t);
};

// Registers Rigidbody, SphereCollider, BoxCollider and CapsuleCollider (idempotent).
void register_physics_components();

}  // namespace q
