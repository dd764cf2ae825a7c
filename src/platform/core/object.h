#pragma once
// A scene object: name, tag, own active flag, a transform with a parent, and an
// ordered list of components. Objects are made and destroyed through the World.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/mat4x4.hpp>
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include "platform/math/math.h"

namespace q {

class World;

namespace detail {
// Whether a component is a T, remembered per exact type: a dynamic_cast walks the class
// tree comparing type names, and get<T>() runs many times a frame on the same few types.
template <class T>
bool is_a(const Component& c) {
  struct Seen {
    const std::type_info* type;
    bool yes;
  };
  thread_local Seen seen[16];
  thread_local unsigned count = 0;
  const std::type_info* t = &typeid(c);
  for (unsigned i = 0; i < count; ++i)
    if (seen[i].type == t) return seen[i].yes;
  const bool yes = dynamic_cast<const T*>(&c) != nullptr;
  if (count < 16) seen[count++] = Seen{t, yes};
  return yes;
}
}  // namespace detail

// Where a UI element sits on its parent's rectangle, in fractions of it (0 = left or
// bottom, 1 = right or top). min == max on an axis anchors a point there; min < max
// stretches the element between the two. Unset means the centre (platform/ui/ui.h).
struct UiAnchor {
  Vec2 min{0.5f, 0.5f}, max{0.5f, 0.5f};
  bool set = false;
  bool operator==(const UiAnchor&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  World& world() const { return *world_; }
  uint64_t serial() const { return serial_; }  // creation order, never reused
  Ref<Object> ref() const { return Ref<Object>(slot_); }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }

  // Own flag, and active in the scene (this and every parent active).
  bool active_self() const { return active_self_; }
  bool active() const { return active_in_scene_; }
  void set_active(bool on);
  bool doomed() const { return doomed_; }  // destroy requested, freed at the end of the frame

  // Survives scene loads (set on the root of its hierarchy).
  void keep_across_scenes();
  bool kept_across_scenes() const;

  // ---- transform ----
  Vec3 local_position() const { return local_pos_; }
  Quat local_rotation() const { return local_rot_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p);
  void set_local_rotation(Quat r);
  void set_local_scale(Vec3 s);
  Vec3 local_euler() const { return to_euler(local_rot_); }
  void set_local_euler(Vec3 deg) { set_local_rotation(euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 euler_angles() const { return to_euler(rotation()); }
  void set_position(Vec3 p);
  void set_rotation(Quat r);
  void set_euler_angles(Vec3 deg) { set_rotation(euler(deg)); }
  Vec3 lossy_scale() const;
  Vec3 forward() const { return q::rotate(rotation(), Vec3(0, 0, 1)); }
  Vec3 up() const { return q::rotate(rotation(), Vec3(0, 1, 0)); }
  Vec3 right() const { return q::rotate(rotation(), Vec3(1, 0, 0)); }
  glm::mat4 local_to_world() const;
  Vec3 transform_point(Vec3 local) const;
  void translate(Vec3 world_delta) { set_position(position() + world_delta); }
  void rotate_around_world_axis(Vec3 axis, float degrees);
  void look_at(Vec3 world_target, Vec3 up = Vec3(0, 1, 0));
  // UI layout: the anchor on the parent's rectangle; the local position is the offset.
  const UiAnchor& anchor() const { return anchor_; }
  void set_anchor(const UiAnchor& a) { anchor_ = a; }
  // Bumped on every transform change of this object (not its parents), so systems
  // that mirror transforms can tell when the game moved something.
  uint32_t transform_version() const { return transform_version_; }

  Object* parent() const { return parent_; }
  // keep_world: the object stays where it is in the world; otherwise its local
  // transform is kept and it moves with the new parent.
  void set_parent(Object* p, bool keep_world = true);
  const std::vector<Object*>& children() const { return children_; }
  // A descendant by path, "a/b/c"; inactive ones included. Null when missing.
  Object* child(std::string_view path) const;
  Object* root();

  // ---- components ----
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (!c->doomed_ && is<T>(*c)) return as<T>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_all() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->doomed_ && is<T>(*c)) out.push_back(as<T>(c.get()));
    return out;
  }
  // Depth-first over this object and its descendants.
  template <class T>
  std::vector<T*> get_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    collect<T>(out, include_inactive);
    return out;
  }
  template <class T, class... Args>
  T* add(Args&&... args);
  Component* add(std::unique_ptr<Component> c, const TypeInfo* type);

 private:
  friend class World;
  Object(World& w, uint64_t serial, std::string name);
  // A component type is told by its remembered answer; any other T (an interface a
  // component may also have) by a plain dynamic_cast.
  template <class T>
  static bool is(const Component& c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return detail::is_a<T>(c);
    else
      return dynamic_cast<const T*>(&c) != nullptr;
  }
  template <class T>
  static T* as(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }
  template <class T>
  void collect(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_scene_) return;
    for (auto* t : get_all<T>()) out.push_back(t);
    for (auto* ch : children_) ch->collect<T>(out, include_inactive);
  }
  void touch_transform() {
    ++transform_version_;
    forget_world_pose();
  }
  // Drops the cached world matrix, rotation and scale here and below. An object has one
  // cached only while its parent has, so the walk stops where nothing is cached.
  void forget_world_pose() {
    if (!world_matrix_ok_ && !world_rotation_ok_ && !world_scale_ok_) return;
    world_matrix_ok_ = world_rotation_ok_ = world_scale_ok_ = false;
    for (Object* c : children_) c->forget_world_pose();
  }

  World* world_;
  uint64_t serial_;
  std::string name_;
  std::string tag_;
  std::shared_ptr<detail::Slot> slot_;
  bool active_self_ = true;
  bool active_in_scene_ = false;
  bool doomed_ = false;
  bool freeing_ = false;  // in the destroy round that frees it
  bool kept_ = false;
  bool building_ = false;  // being assembled by a loader: hooks wait until it is placed
  Vec3 local_pos_{0, 0, 0};
  Quat local_rot_{1, 0, 0, 0};
  Vec3 local_scale_{1, 1, 1};
  uint32_t transform_version_ = 0;
  // The world matrix, rotation and scale as last computed, read many times a frame.
  mutable glm::mat4 world_matrix_{1.0f};
  mutable Quat world_rotation_{1, 0, 0, 0};
  mutable Vec3 world_scale_{1, 1, 1};
  mutable bool world_matrix_ok_ = false, world_rotation_ok_ = false, world_scale_ok_ = false;
  UiAnchor anchor_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace q
