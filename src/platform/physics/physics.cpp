// The physics world over Bullet.
//   1. records: what the world keeps per body and per collider
//   2. conversions and shapes
//   3. the Bullet world and its pair filter
//   4. registering components
//   5. sync: components and transforms into Bullet
//   6. the step: advance, write back, contacts
//   7. ray casts
//   8. the components' physics-facing operations
//
// How the game's objects map onto Bullet:
// - a Rigidbody is one btRigidBody whose shape is a compound of the solid colliders
//   it owns, each placed relative to the body's object (which is the body's origin);
// - a trigger owned by a body is its own no-response collision object that follows
//   the body, since Bullet's response flag is per object, not per compound child;
// - a collider with no body is a static collision object that follows its object.
// Every collision object carries a Proxy as its user pointer, so a contact or a ray
// hit leads back to the collider (and through it to the object) that was touched.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>
#include <typeinfo>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"

namespace q {

// ---- 1. records ----

namespace detail {

struct Proxy {
  ColliderRec* collider = nullptr;  // set on a collider's own collision object
  BodyRec* body = nullptr;          // set on a body's rigid body
};

struct ShapeKey {
  Collider::Kind kind = Collider::Kind::Sphere;
  float a = 0, b = 0, c = 0;  // world-sized dimensions
  int axis = 1;
  bool operator==(const ShapeKey&) const = default;
};

struct Pose {
  Vec3 p{0, 0, 0};
  Quat r{1, 0, 0, 0};
  bool operator==(const Pose& o) const { return p == o.p && r == o.r; }
};

// The body settings that Bullet holds; drag is applied by us after each step.
struct BodySettings {
  float mass = 0;
  bool gravity = false;
  bool kinematic = false;
  int constraints = 0;
  bool operator==(const BodySettings&) const = default;
};

struct ColliderRec {
  uint64_t id = 0;
  PhysicsWorld::Impl* owner = nullptr;
  Collider* comp = nullptr;
  BodyRec* body = nullptr;  // the body this collider belongs to; null when static
  std::unique_ptr<btCollisionShape> shape;
  ShapeKey key;
  bool built = false;                       // shape and key are valid
  bool trigger = false;                     // as placed
  bool warned = false;                      // bad data logged once
  std::unique_ptr<btCollisionObject> solo;  // static collider, or a body's trigger
  bool solo_in_world = false;
  Pose placed;               // static: the object pose last applied
  bool bounds_kept = false;  // static: the broadphase holds the bounds a step would work out
  btTransform rel;           // owned: pose in the body's frame
  Proxy proxy;
};

struct BodyRec {
  uint64_t id = 0;
  PhysicsWorld::Impl* owner = nullptr;
  Rigidbody* comp = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  bool in_world = false;
  bool warned = false;
  BodySettings applied;
  std::vector<ColliderRec*> solids;  // compound children, by child index
  std::vector<ColliderRec*> triggers;
  Pose written;  // the object's pose as the physics last left it
  Vec3 force{0, 0, 0};
  btVector3 pre_pos{0, 0, 0};
  btMatrix3x3 pre_basis = btMatrix3x3::getIdentity();
  btVector3 pre_vel{0, 0, 0};
  Proxy proxy;
};

// A collider pair touching after a step: the pair by id (lower first), and where.
struct PairContact {
  std::pair<uint64_t, uint64_t> key;
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal_on_a{0, 0, 0};  // points from b toward a
};

}  // namespace detail

using detail::BodyRec;
using detail::BodySettings;
using detail::ColliderRec;
using detail::PairContact;
using detail::Pose;
using detail::Proxy;
using detail::ShapeKey;

namespace {

// Colliders closer than this count as touching (Bullet keeps contact points a
// little before they meet).
constexpr float kContactOffset = 0.01f;
// Longer rays lose too much precision in single-precision Bullet.
constexpr float kMaxRayLength = 1.0e5f;
constexpr float kMinSize = 1.0e-3f;
constexpr float kMinMass = 1.0e-4f;

// ---- 2. conversions and shapes ----

btVector3 bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform bt(const Pose& p) { return btTransform(bt(p.r), bt(p.p)); }

Vec3 abs3(Vec3 v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

Vec3 mask_linear(Vec3 v, int m) {
  if (m & kFreezePositionX) v.x = 0;
  if (m & kFreezePositionY) v.y = 0;
  if (m & kFreezePositionZ) v.z = 0;
  return v;
}
Vec3 mask_angular(Vec3 v, int m) {
  if (m & kFreezeRotationX) v.x = 0;
  if (m & kFreezeRotationY) v.y = 0;
  if (m & kFreezeRotationZ) v.z = 0;
  return v;
}

ShapeKey shape_key(ColliderRec& rec) {
  Collider& c = *rec.comp;
  const Vec3 s = abs3(c.object().lossy_scale());
  ShapeKey k;
  k.kind = c.kind();
  switch (c.kind()) {
    case Collider::Kind::Sphere: {
      auto& sc = static_cast<SphereCollider&>(c);
      k.a = std::fabs(sc.radius) * std::max({s.x, s.y, s.z});
      break;
    }
    case Collider::Kind::Box: {
      auto& bc = static_cast<BoxCollider&>(c);
      Vec3 size = abs3(bc.size) * s;
      k.a = size.x;
      k.b = size.y;
      k.c = size.z;
      break;
    }
    case Collider::Kind::Capsule: {
      auto& cc = static_cast<CapsuleCollider&>(c);
      int axis = cc.direction;
      if (axis < 0 || axis > 2) {
        if (!rec.warned)
          log_line("physics", "capsule on \"" + object_path(&c.object()) + "\" has direction " + std::to_string(axis) +
                                  "; use 0, 1 or 2 (X, Y, Z). Using Y");
        rec.warned = true;
        axis = 1;
      }
      const float along = s[axis];
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      k.a = std::fabs(cc.radius) * across;
      k.b = std::fabs(cc.height) * along;
      k.axis = axis;
      break;
    }
  }
  return k;
}

std::unique_ptr<btCollisionShape> make_shape(const ShapeKey& k) {
  switch (k.kind) {
    case Collider::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(k.a, kMinSize));
    case Collider::Kind::Box:
      return std::make_unique<btBoxShape>(
          btVector3(std::max(k.a, kMinSize), std::max(k.b, kMinSize), std::max(k.c, kMinSize)) * 0.5f);
    case Collider::Kind::Capsule: {
      const float r = std::max(k.a, kMinSize);
      const float straight = std::max(k.b - 2.0f * r, 0.0f);  // our height counts the caps, Bullet's does not
      if (k.axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (k.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
  }
  return std::make_unique<btSphereShape>(kMinSize);
}

// The collider's pose in the frame of its body's object, built from local
// transforms only, so it does not jitter as the body moves.
btTransform relative_pose(const Object& body_obj, const Collider& c) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), c.center);
  Quat r(1, 0, 0, 0);
  for (const Object* o = &c.object(); o && o != &body_obj; o = o->parent()) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), o->local_position()) * glm::mat4_cast(o->local_rotation()) *
                      glm::scale(glm::mat4(1.0f), o->local_scale());
    m = local * m;
    r = o->local_rotation() * r;
  }
  m = glm::scale(glm::mat4(1.0f), body_obj.lossy_scale()) * m;
  return btTransform(bt(glm::normalize(r)), bt(Vec3(m[3])));
}

Pose static_pose(const Collider& c) { return Pose{c.object().transform_point(c.center), c.object().rotation()}; }

BodySettings settings_of(const Rigidbody& rb) {
  return BodySettings{rb.mass, rb.use_gravity, rb.is_kinematic, rb.constraints()};
}

// ---- 3. the pair filter ----

// Which pairs the broadphase hands to the narrowphase: never two parts of one
// body, never two static colliders, never a body that has no solid collider.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = o0 ? static_cast<Proxy*>(o0->getUserPointer()) : nullptr;
    auto* b = o1 ? static_cast<Proxy*>(o1->getUserPointer()) : nullptr;
    if (!a || !b) return false;
    BodyRec* ba = a->body ? a->body : a->collider->body;
    BodyRec* bb = b->body ? b->body : b->collider->body;
    if (!ba && !bb) return false;
    if (ba == bb) return false;
    if (a->body && a->body->solids.empty()) return false;
    if (b->body && b->body->solids.empty()) return false;
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }
};

ColliderRec* resolve(const Proxy* p, int child) {
  if (!p) return nullptr;
  if (p->collider) return p->collider;
  if (!p->body || p->body->solids.empty()) return nullptr;
  if (child < 0 || child >= static_cast<int>(p->body->solids.size())) child = 0;
  return p->body->solids[static_cast<size_t>(child)];
}

}  // namespace

// A static collider's bounds change only when it moves or changes shape, and both go
// through sync(); Bullet would still work them out again for every object at every
// step. This world hands the broadphase the bounds it already holds for those, in the
// same order and with the same values, and works out the others as Bullet does.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
      auto* p = static_cast<Proxy*>(o->getUserPointer());
      ColliderRec* c = p && p->collider && !p->collider->body ? p->collider : nullptr;
      btBroadphaseProxy* h = o->getBroadphaseHandle();
      if (c && c->bounds_kept && h) {
        const btVector3 lo = h->m_aabbMin, hi = h->m_aabbMax;
        getBroadphase()->setAabb(h, lo, hi, getDispatcher());
        continue;
      }
      updateSingleAabb(o);
      if (c) c->bounds_kept = true;
    }
  }
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<StepWorld> dyn;
  btVector3 gravity{0, -9.81f, 0};

  std::vector<std::unique_ptr<BodyRec>> bodies;  // registration order
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  uint64_t next_id = 1;
  std::vector<std::pair<uint64_t, uint64_t>> touching;  // collider pairs in contact after the last step, sorted
  std::vector<PairContact> touches;                     // the step's contacts (kept for its capacity)

  mutable const TypeInfo* body_type = nullptr;  // Rigidbody's registry entry, once there is one
  Impl() { make_world(); }
  ~Impl();

  void make_world();
  void add_body(Rigidbody& rb);
  void remove_body(Rigidbody& rb);
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  BodyRec* owner_of(const Object& o) const;
  void unplace(BodyRec& b);
  void place(BodyRec& b);
  void unplace_solo(ColliderRec& c);
  void place_solo(ColliderRec& c, const btTransform& t);
  void detach(ColliderRec& c);
  void apply_factors(BodyRec& b);
  void moved(btCollisionObject& o);
  void sync();
  void step(float dt);
  void unload_scene();
};

// ---- 3. the Bullet world ----

void PhysicsWorld::Impl::make_world() {
  dyn.reset();
  broadphase = std::make_unique<btDbvtBroadphase>();
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dyn = std::make_unique<StepWorld>(&dispatcher, broadphase.get(), &solver, &config);
  dyn->setGravity(gravity);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& c : colliders) {
    unplace_solo(*c);
    c->comp->rec_ = nullptr;
  }
  for (auto& b : bodies) {
    unplace(*b);
    b->comp->rec_ = nullptr;
  }
  dyn.reset();
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) {
  // Components that went live before the system was added join now.
  for (Rigidbody* rb : world.find_components<Rigidbody>())
    if (rb->live()) impl_->add_body(*rb);
  for (Collider* c : world.find_components<Collider>())
    if (c->live()) impl_->add_collider(*c);
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return vec(impl_->gravity); }

void PhysicsWorld::sync() { impl_->sync(); }
void PhysicsWorld::physics_step(float dt) { impl_->step(dt); }
void PhysicsWorld::scene_unloading() { impl_->unload_scene(); }

// A new Bullet world for the new scene. Records stay: the objects that survive
// the load go into the new world at the next sync, the others are freed by the
// world right after this and leave with their components.
void PhysicsWorld::Impl::unload_scene() {
  std::set<uint64_t> kept;
  for (auto& c : colliders) {
    unplace_solo(*c);
    if (c->comp->object().kept_across_scenes()) kept.insert(c->id);
  }
  for (auto& b : bodies) unplace(*b);
  std::erase_if(touching, [&](const auto& p) { return !kept.count(p.first) || !kept.count(p.second); });
  make_world();
}

// ---- 4. registering components ----

void PhysicsWorld::Impl::add_body(Rigidbody& rb) {
  if (rb.rec_) return;
  auto rec = std::make_unique<BodyRec>();
  rec->id = next_id++;
  rec->owner = this;
  rec->comp = &rb;
  rec->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, rec->compound.get(), btVector3(1, 1, 1));
  rec->body = std::make_unique<btRigidBody>(info);
  rec->proxy.body = rec.get();
  rec->body->setUserPointer(&rec->proxy);
  Object& o = rb.object();
  rec->written = Pose{o.position(), o.rotation()};
  rec->body->setWorldTransform(bt(rec->written));
  rec->body->setInterpolationWorldTransform(bt(rec->written));
  rec->body->setLinearVelocity(bt(mask_linear(rb.velocity_, rb.constraints())));
  rec->body->setAngularVelocity(bt(mask_angular(rb.angular_velocity_, rb.constraints())));
  rb.rec_ = rec.get();
  bodies.push_back(std::move(rec));
}

// Its colliders fall back to static (or to an ancestor's body) at the next sync.
void PhysicsWorld::Impl::remove_body(Rigidbody& rb) {
  BodyRec* b = rb.rec_;
  if (!b) return;
  for (ColliderRec* c : b->solids) detach(*c);
  for (ColliderRec* c : b->triggers) detach(*c);
  b->solids.clear();
  b->triggers.clear();
  unplace(*b);
  rb.velocity_ = vec(b->body->getLinearVelocity());
  rb.angular_velocity_ = vec(b->body->getAngularVelocity());
  rb.rec_ = nullptr;
  std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
}

void PhysicsWorld::Impl::add_collider(Collider& c) {
  if (c.rec_) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->id = next_id++;
  rec->owner = this;
  rec->comp = &c;
  rec->proxy.collider = rec.get();
  c.rec_ = rec.get();
  colliders.push_back(std::move(rec));
}

void PhysicsWorld::Impl::remove_collider(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  if (BodyRec* b = r->body) {
    std::erase(b->solids, r);
    std::erase(b->triggers, r);
    unplace(*b);  // its compound still points at this shape
  }
  unplace_solo(*r);
  c.rec_ = nullptr;
  std::erase_if(colliders, [r](const auto& p) { return p.get() == r; });
}

// Out of its body, and out of the world until the next sync places it again.
void PhysicsWorld::Impl::detach(ColliderRec& c) {
  unplace_solo(c);
  c.body = nullptr;
}

BodyRec* PhysicsWorld::Impl::owner_of(const Object& o) const {
  // As get_all<Rigidbody>() on each object up the chain, without a list or a
  // dynamic cast per component: this runs for every collider at every step. A
  // component with a registry entry is told by it (comparing type names costs a
  // string compare for every other type); one without, by its exact type.
  if (!body_type) body_type = registry().of<Rigidbody>();
  for (const Object* a = &o; a; a = a->parent())
    for (const auto& c : a->components()) {
      const TypeInfo* t = c->type();
      const bool body = t && body_type ? t == body_type && typeid(*c) == typeid(Rigidbody)
                                       : typeid(*c) == typeid(Rigidbody);
      if (body && !c->doomed())
        if (BodyRec* rec = static_cast<Rigidbody*>(c.get())->rec_) return rec;
    }
  return nullptr;
}

void PhysicsWorld::Impl::unplace(BodyRec& b) {
  if (!b.in_world) return;
  dyn->removeRigidBody(b.body.get());
  b.in_world = false;
}

void PhysicsWorld::Impl::apply_factors(BodyRec& b) {
  const int m = b.comp->constraints();
  b.body->setLinearFactor(
      btVector3(m & kFreezePositionX ? 0 : 1, m & kFreezePositionY ? 0 : 1, m & kFreezePositionZ ? 0 : 1));
  b.body->setAngularFactor(
      btVector3(m & kFreezeRotationX ? 0 : 1, m & kFreezeRotationY ? 0 : 1, m & kFreezeRotationZ ? 0 : 1));
  b.body->setLinearVelocity(bt(mask_linear(vec(b.body->getLinearVelocity()), m)));
  b.body->setAngularVelocity(bt(mask_angular(vec(b.body->getAngularVelocity()), m)));
}

void PhysicsWorld::Impl::place(BodyRec& b) {
  if (b.in_world) return;
  Rigidbody& rb = *b.comp;
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  for (ColliderRec* c : b.solids) compound->addChildShape(c->rel, c->shape.get());
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);

  b.applied = settings_of(rb);
  float mass = rb.mass;
  if (!(mass >= kMinMass)) {
    if (!b.warned)
      log_line("physics", "rigid body on \"" + object_path(&rb.object()) + "\" has mass " + std::to_string(mass) +
                              "; mass must be above 0. Using " + std::to_string(kMinMass));
    b.warned = true;
    mass = kMinMass;
  }
  if (rb.is_kinematic) {
    b.body->setMassProps(0, btVector3(0, 0, 0));
    // Bullet marks a massless body static; a kinematic one must stay in the moving list.
    b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
      const float i = 0.4f * mass * 0.25f;  // a solid ball of radius 0.5
      inertia = btVector3(i, i, i);
    } else {
      b.compound->calculateLocalInertia(mass, inertia);
    }
    b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setMassProps(mass, inertia);
  }
  b.body->updateInertiaTensor();
  b.body->setDamping(0, 0);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setGravity(rb.use_gravity && !rb.is_kinematic ? gravity : btVector3(0, 0, 0));
  apply_factors(b);
  dyn->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // A sleeping body ignores a velocity set on it; game bodies never sleep.
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.in_world = true;
}

void PhysicsWorld::Impl::unplace_solo(ColliderRec& c) {
  if (c.solo_in_world) dyn->removeCollisionObject(c.solo.get());
  c.solo_in_world = false;
}

void PhysicsWorld::Impl::place_solo(ColliderRec& c, const btTransform& t) {
  if (!c.solo) {
    c.solo = std::make_unique<btCollisionObject>();
    c.solo->setUserPointer(&c.proxy);
  }
  c.solo->setCollisionShape(c.shape.get());
  int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.solo->setCollisionFlags(flags);
  c.solo->setWorldTransform(t);
  c.solo->setInterpolationWorldTransform(t);
  c.bounds_kept = false;  // the world enters it with its bare bounds
  dyn->addCollisionObject(c.solo.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.solo_in_world = true;
}

// ---- 5. sync ----

// A contact point that Bullet keeps from step to step is only refreshed against
// the new poses; after a jump along its normal it reads as ever deeper instead of
// gone. So a jump drops the object's contacts, and the next step finds them anew.
void PhysicsWorld::Impl::moved(btCollisionObject& o) {
  dyn->updateSingleAabb(&o);
  if (o.getBroadphaseHandle())
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), &dispatcher);
}

// Brings Bullet in line with the components and the objects' transforms:
// ownership, shapes and trigger flags first (taking bodies out of the world while
// their compounds change), then bodies back in and teleports, then the colliders
// that are collision objects of their own.
void PhysicsWorld::Impl::sync() {
  for (auto& up : colliders) {
    ColliderRec& c = *up;
    BodyRec* owner = owner_of(c.comp->object());
    const ShapeKey key = shape_key(c);
    const bool trig = c.comp->is_trigger;
    if (!c.built || owner != c.body || !(key == c.key) || trig != c.trigger) {
      if (c.body) {
        std::erase(c.body->solids, &c);
        std::erase(c.body->triggers, &c);
        unplace(*c.body);
      }
      unplace_solo(c);
      if (!c.built || !(key == c.key) || !c.shape) {
        c.shape = make_shape(key);  // nothing in the world refers to the old shape now
        c.key = key;
      }
      c.built = true;
      c.trigger = trig;
      c.body = owner;
      if (owner) {
        (trig ? owner->triggers : owner->solids).push_back(&c);
        unplace(*owner);
        c.rel = relative_pose(owner->comp->object(), *c.comp);
      }
    }
    if (c.body) {
      btTransform rel = relative_pose(c.body->comp->object(), *c.comp);
      if (!(rel == c.rel)) {
        c.rel = rel;
        if (!c.trigger) unplace(*c.body);
      }
    }
  }

  for (auto& up : bodies) {
    BodyRec& b = *up;
    if (!(settings_of(*b.comp) == b.applied)) unplace(b);
    place(b);
    Object& o = b.comp->object();
    Pose now{o.position(), o.rotation()};
    if (!(now == b.written)) {
      // The game moved it: carry the new pose over, keep the velocity.
      b.body->setCenterOfMassTransform(bt(now));
      b.written = now;
      moved(*b.body);
    }
  }

  for (auto& up : colliders) {
    ColliderRec& c = *up;
    if (c.body && !c.trigger) continue;  // part of its body's compound
    if (c.body) {
      btTransform t = c.body->body->getWorldTransform() * c.rel;
      if (!c.solo_in_world) {
        place_solo(c, t);
      } else {
        c.solo->setWorldTransform(t);
        dyn->updateSingleAabb(c.solo.get());
      }
      continue;
    }
    Pose now = static_pose(*c.comp);
    if (!c.solo_in_world) {
      c.placed = now;
      place_solo(c, bt(now));
    } else if (!(now == c.placed)) {
      c.placed = now;
      c.solo->setWorldTransform(bt(now));
      c.solo->setInterpolationWorldTransform(bt(now));
      c.bounds_kept = false;
      moved(*c.solo);
    }
  }
}

// ---- 6. the step ----

namespace {

struct Side {
  Ref<Object> collider_obj;
  Ref<Object> body_obj;
  Vec3 velocity{0, 0, 0};
};

struct ContactEvent {
  bool trigger = false;
  bool report = true;  // false for solid contacts where nothing is simulated
  Side a, b;
  Vec3 point{0, 0, 0};
  Vec3 normal_on_a{0, 0, 0};  // points from b toward a
};

Side side_of(const ColliderRec& c) {
  Side s;
  s.collider_obj = c.comp->object().ref();
  if (c.body) {
    s.body_obj = c.body->comp->object().ref();
    s.velocity = vec(c.body->pre_vel);
  }
  return s;
}

// The live components of the collider's object, and of its body's object when
// that is another one, hear about the other collider's object.
void deliver(const ContactEvent& e, const Side& self, const Side& other, Vec3 normal) {
  Object* other_obj = other.collider_obj.get();
  if (!other_obj) return;
  Collision col{other_obj, e.point, normal, other.velocity - self.velocity};
  Object* targets[2] = {self.collider_obj.get(), self.body_obj.get()};
  if (targets[1] == targets[0]) targets[1] = nullptr;
  for (Object* t : targets) {
    if (!t) continue;
    Ref<Object> alive = t->ref();
    t->world().start_now(*t);  // a handler may rely on what its start-up found
    for (size_t i = 0; alive && i < t->components().size(); ++i) {
      Component* comp = t->components()[i].get();
      if (!comp->live()) continue;
      if (e.trigger)
        comp->on_trigger_enter(*other_obj);
      else
        comp->on_collision_enter(col);
    }
  }
}

}  // namespace

void PhysicsWorld::Impl::step(float dt) {
  sync();
  for (auto& up : bodies) {
    BodyRec& b = *up;
    btRigidBody& rb = *b.body;
    if (b.force != Vec3(0, 0, 0) && !b.comp->is_kinematic) rb.applyCentralForce(bt(b.force));
    b.force = Vec3(0, 0, 0);
    b.pre_pos = rb.getWorldTransform().getOrigin();
    b.pre_basis = rb.getWorldTransform().getBasis();
    b.pre_vel = rb.getLinearVelocity();
  }

  // Triggers need no contact history, and a trigger pair may overlap deeply, where
  // kept points go stale (see moved()): start their contacts afresh every step.
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
    if (!mf->getBody0()->hasContactResponse() || !mf->getBody1()->hasContactResponse()) mf->clearManifold();
  }

  dyn->stepSimulation(dt, 1, dt);

  for (auto& up : bodies) {
    BodyRec& b = *up;
    Rigidbody& comp = *b.comp;
    Object& o = comp.object();
    if (comp.is_kinematic) {
      b.written = Pose{o.position(), o.rotation()};
      continue;
    }
    btRigidBody& rb = *b.body;
    const int m = comp.constraints();
    // Drag as the game's designers know it: a per-second damping of the velocity.
    Vec3 v = vec(rb.getLinearVelocity()) * (1.0f / (1.0f + std::max(comp.drag, 0.0f) * dt));
    Vec3 w = vec(rb.getAngularVelocity()) * (1.0f / (1.0f + std::max(comp.angular_drag, 0.0f) * dt));
    // Bullet's linear factor does not stop a velocity that was set: hold frozen axes ourselves.
    rb.setLinearVelocity(bt(mask_linear(v, m)));
    rb.setAngularVelocity(bt(mask_angular(w, m)));
    btTransform t = rb.getWorldTransform();
    btVector3 p = t.getOrigin();
    if (m & kFreezePositionX) p.setX(b.pre_pos.x());
    if (m & kFreezePositionY) p.setY(b.pre_pos.y());
    if (m & kFreezePositionZ) p.setZ(b.pre_pos.z());
    t.setOrigin(p);
    const bool rotation_frozen = (m & kFreezeRotation) == kFreezeRotation;
    if (rotation_frozen) t.setBasis(b.pre_basis);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    o.set_position(vec(p));
    if (!rotation_frozen) o.set_rotation(glm::normalize(quat(t.getRotation())));
    b.written = Pose{o.position(), o.rotation()};
  }
  for (auto& up : colliders) {
    ColliderRec& c = *up;
    if (c.body && c.trigger && c.solo_in_world) {
      c.solo->setWorldTransform(c.body->body->getWorldTransform() * c.rel);
      dyn->updateSingleAabb(c.solo.get());
    }
  }

  // Contacts: every collider pair touching now, each pair once, by the first point
  // found; the ones that were not touching after the last step are new. Only new
  // ones become events (checked handles cost a reference count each).
  std::vector<PairContact>& hits = touches;
  hits.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
    auto* p0 = static_cast<const Proxy*>(mf->getBody0()->getUserPointer());
    auto* p1 = static_cast<const Proxy*>(mf->getBody1()->getUserPointer());
    for (int j = 0; j < mf->getNumContacts(); ++j) {
      const btManifoldPoint& pt = mf->getContactPoint(j);
      if (pt.getDistance() >= kContactOffset) continue;
      ColliderRec* c0 = resolve(p0, pt.m_index0);
      ColliderRec* c1 = resolve(p1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swap = c1->id < c0->id;
      ColliderRec* a = swap ? c1 : c0;
      ColliderRec* b = swap ? c0 : c1;
      hits.push_back(PairContact{std::make_pair(a->id, b->id), a, b,
                                 vec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                 vec(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB)});
    }
  }
  // By pair, the first found of each pair kept.
  std::stable_sort(hits.begin(), hits.end(), [](const PairContact& x, const PairContact& y) { return x.key < y.key; });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const PairContact& x, const PairContact& y) { return x.key == y.key; }),
             hits.end());
  std::vector<ContactEvent> fresh;
  for (const PairContact& h : hits) {
    if (std::binary_search(touching.begin(), touching.end(), h.key)) continue;
    ContactEvent e;
    e.trigger = h.a->trigger || h.b->trigger;
    // Solid contacts are reported only where something is simulated.
    const bool dynamic = (h.a->body && !h.a->body->comp->is_kinematic) || (h.b->body && !h.b->body->comp->is_kinematic);
    e.report = e.trigger || dynamic;
    if (!e.report) continue;
    e.a = side_of(*h.a);
    e.b = side_of(*h.b);
    e.point = h.point;
    e.normal_on_a = h.normal_on_a;
    fresh.push_back(std::move(e));
  }
  touching.clear();
  for (const PairContact& h : hits) touching.push_back(h.key);

  // Handlers may deactivate or destroy things; the events hold checked handles only.
  for (const ContactEvent& e : fresh) {
    deliver(e, e.a, e.b, e.normal_on_a);
    deliver(e, e.b, e.a, -e.normal_on_a);
  }
}

// ---- 7. ray casts ----

namespace {

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
  NearestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  int child = -1;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // Compound children report their index as the triangle index.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance) {
  const float len = magnitude(direction);
  if (!(len > 1e-6f) || !(max_distance > 0)) return std::nullopt;
  impl_->sync();
  const float dist = std::min(max_distance, kMaxRayLength);
  const btVector3 from = bt(origin);
  const btVector3 to = bt(origin + direction * (dist / len));
  NearestRay cb(from, to);
  impl_->dyn->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  ColliderRec* c = resolve(static_cast<const Proxy*>(cb.m_collisionObject->getUserPointer()), cb.child);
  if (!c) return std::nullopt;
  RaycastHit hit;
  hit.object = &c->comp->object();
  hit.point = vec(cb.m_hitPointWorld);
  hit.normal = normalized(vec(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * dist;
  return hit;
}

// ---- 8. the components' physics-facing operations ----

Vec3 Rigidbody::velocity() const { return rec_ ? vec(rec_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::set_velocity(Vec3 v) {
  v = mask_linear(v, constraints_);
  velocity_ = v;
  if (rec_) rec_->body->setLinearVelocity(bt(v));
}

Vec3 Rigidbody::angular_velocity() const { return rec_ ? vec(rec_->body->getAngularVelocity()) : angular_velocity_; }

void Rigidbody::set_angular_velocity(Vec3 w) {
  w = mask_angular(w, constraints_);
  angular_velocity_ = w;
  if (rec_) rec_->body->setAngularVelocity(bt(w));
}

void Rigidbody::add_velocity_change(Vec3 dv) { set_velocity(velocity() + dv); }

void Rigidbody::add_force(Vec3 f) {
  if (rec_) rec_->force += f;
}

void Rigidbody::set_constraints(int mask) {
  constraints_ = mask;
  velocity_ = mask_linear(velocity_, mask);
  angular_velocity_ = mask_angular(angular_velocity_, mask);
  if (rec_) rec_->owner->apply_factors(*rec_);
}

void Rigidbody::move_position(Vec3 p) { object().set_position(p); }

void Rigidbody::on_activate() {
  if (auto* pw = world().system<PhysicsWorld>()) pw->impl_->add_body(*this);
}
void Rigidbody::on_deactivate() {
  if (rec_) rec_->owner->remove_body(*this);
}
void Rigidbody::on_destroy() {
  if (rec_) rec_->owner->remove_body(*this);
}

Rigidbody* Collider::attached_rigidbody() const { return rec_ && rec_->body ? rec_->body->comp : nullptr; }

void Collider::on_activate() {
  if (auto* pw = world().system<PhysicsWorld>()) pw->impl_->add_collider(*this);
}
void Collider::on_deactivate() {
  if (rec_) rec_->owner->remove_collider(*this);
}
void Collider::on_destroy() {
  if (rec_) rec_->owner->remove_collider(*this);
}

}  // namespace q
