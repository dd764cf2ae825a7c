/*
 * Keeps an object's local transform and its place in the tree, and works out the world pose on
 * demand. World getters go up through the parents and cache what they compute; world setters
 * convert to local values and use the local setters, which drop the caches here and below.
 * Activation changes and added components are reported to the World.
 */
#include "platform/core/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cassert>

#include "platform/core/world.h"

namespace q {

Object::Object(World& w, uint64_t serial, std::string name)
    : world_(&w), serial_(serial), name_(std::move(name)), slot_(std::make_shared<detail::Slot>()) {
  slot_->object = this;
}

Object::~Object() { slot_->object = nullptr; }

void Object::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  world_->activation_changed(*this);
}

// The flag sits on the current root, and kept_across_scenes() reads only the topmost object, so a
// flag lower down has no effect.
void Object::keep_across_scenes() {
  Object* r = root();
  r->kept_ = true;
}

bool Object::kept_across_scenes() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->kept_;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void Object::set_local_position(Vec3 p) {
  local_pos_ = p;
  touch_transform();
}
void Object::set_local_rotation(Quat r) {
  local_rot_ = glm::normalize(r);
  touch_transform();
}
void Object::set_local_scale(Vec3 s) {
  local_scale_ = s;
  touch_transform();
}

glm::mat4 Object::local_to_world() const {
  if (world_matrix_ok_) return world_matrix_;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), local_pos_) * glm::mat4_cast(local_rot_) *
                glm::scale(glm::mat4(1.0f), local_scale_);
  // Asking the parent fills its cache first. forget_world_pose() relies on this: it stops at an
  // object with nothing cached.
  world_matrix_ = parent_ ? parent_->local_to_world() * m : m;
  world_matrix_ok_ = true;
  return world_matrix_;
}

Vec3 Object::transform_point(Vec3 local) const { return Vec3(local_to_world() * glm::vec4(local, 1.0f)); }

// Needs only the parent's matrix, so moving an object does not force its own to be rebuilt.
Vec3 Object::position() const { return parent_ ? parent_->transform_point(local_pos_) : local_pos_; }

Quat Object::rotation() const {
  if (world_rotation_ok_) return world_rotation_;
  world_rotation_ = parent_ ? parent_->rotation() * local_rot_ : local_rot_;
  world_rotation_ok_ = true;
  return world_rotation_;
}

Vec3 Object::lossy_scale() const {
  if (world_scale_ok_) return world_scale_;
  world_scale_ = parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
  world_scale_ok_ = true;
  return world_scale_;
}

void Object::set_position(Vec3 p) {
  if (parent_) {
    glm::mat4 inv = glm::inverse(parent_->local_to_world());
    set_local_position(Vec3(inv * glm::vec4(p, 1.0f)));
  } else {
    set_local_position(p);
  }
}

// World rotation is parent * local, so the parent's inverse on the left gives the local part.
void Object::set_rotation(Quat r) { set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * r : r); }

void Object::rotate_around_world_axis(Vec3 axis, float degrees) {
  set_rotation(angle_axis(degrees, axis) * rotation());
}

void Object::look_at(Vec3 world_target, Vec3 up_dir) { set_rotation(look_rotation(world_target - position(), up_dir)); }

void Object::set_parent(Object* p, bool keep_world) {
  if (p == parent_ || p == this) return;
  for (Object* a = p; a; a = a->parent_) assert(a != this && "an object cannot be its own ancestor");
  // The world pose must be read before parent_ changes, since it is derived through the old
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (keep_world) {
    set_position(wp);
    set_rotation(wr);
    Vec3 ps = p ? p->lossy_scale() : Vec3(1, 1, 1);
    // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent has 0 takes
    // the world value, avoiding a division by zero.
    set_local_scale(
        Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  // Without keep_world no setter has run, yet the cached world pose belongs to the old parent.
  touch_transform();
  if (p && p->doomed() && !doomed_) world_->destroy(this);  // it goes with its new parent
  if (!building_) world_->activation_changed(*this);
}

// Each part matches a direct child by name, the first one winning among duplicates. An empty path
// gives this object.
Object* Object::child(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const Object* c : cur->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(cur);
}

Component* Object::add(std::unique_ptr<Component> c, const TypeInfo* type) {
  Component* raw = c.get();
  raw->type_ = type;
  components_.push_back(std::move(c));
  // The type and ownership are set before the world is told of the component.
  world_->attach(*this, *raw);
  return raw;
}

}  // namespace q
