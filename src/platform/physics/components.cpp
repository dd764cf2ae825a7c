// Content bindings of the physics components.
#include "platform/physics/physics.h"

namespace q {

namespace {
// The fields every collider shares; named explicitly since they live on the base.
template <class T>
void describe_collider(TypeBuilder<T>& t) {
  // A pointer to an inherited member has the base's class type, so the value type is given here
  // and the pointer converts to T's.
  t.template field<bool>("is_trigger", &T::is_trigger);
  t.template field<Vec3>("center", &T::center);
}
}  // namespace

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
  // constraints binds the raw member and so bypasses set_constraints(); the next sync() sees the
  // changed settings and places the body again with the new mask.
  t.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angular_drag", &Rigidbody::angular_drag)
      .field("use_gravity", &Rigidbody::use_gravity)
      .field("is_kinematic", &Rigidbody::is_kinematic)
      .field("constraints", &Rigidbody::constraints_);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  describe_collider(t);
  t.field("radius", &SphereCollider::radius);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describe_collider(t);
  t.field("size", &BoxCollider::size);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  describe_collider(t);
  // The height includes both caps: radius 0.5 and height 2 leave a straight part of 1.
  t.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}

void register_physics_components() {
  // The physics world also uses this entry to recognise bodies; until it exists, it compares exact
  // types.
  registry().add<Rigidbody>("Rigidbody");
  registry().add<SphereCollider>("SphereCollider");
  registry().add<BoxCollider>("BoxCollider");
  registry().add<CapsuleCollider>("CapsuleCollider");
}

}  // namespace q
