#pragma once
// The base of every behaviour and data component. The world calls the hooks below
// in the frame order of the design notes; a component overrides the ones it needs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace q {

class Object;
class World;
struct TypeInfo;
struct Collision;

class Component {
 public:
  Component() : slot_(std::make_shared<detail::Slot>()) { slot_->component = this; }
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  World& world() const { return *world_; }
  const TypeInfo* type() const { return type_; }

  // A disabled component keeps its data but gets no frame hooks.
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, on an object that is active in the scene, and not being destroyed.
  bool live() const;
  bool doomed() const { return doomed_; }  // destroy requested

  // ---- hooks ----
  virtual void on_create() {}       // creation step (first activation for inactive objects)
  virtual void on_start() {}        // first-frame step, just before the first on_update
  virtual void on_update() {}       // per-frame step
  virtual void on_physics() {}      // physics step (each fixed step of 0.02 s)
  virtual void on_late_update() {}  // after all per-frame steps
  virtual void on_activate() {}     // whenever the component becomes live
  virtual void on_deactivate() {}   // whenever it stops being live
  virtual void on_destroy() {}      // just before it is freed
  virtual void on_trigger_enter(Object& /*other*/) {}
  virtual void on_collision_enter(const Collision& /*contact*/) {}
  virtual void on_pause(bool /*paused*/) {}
  virtual void on_quit() {}
  virtual void on_click() {}
  virtual void on_press(bool /*down*/) {}

  // ---- delayed calls, by registered method name ----
  void invoke(std::string_view method, float seconds);
  void cancel_invoke(std::string_view method);  // every pending call of that name
  void cancel_all_invokes();
  bool is_invoking(std::string_view method) const;

  // Calls a registered method now; false when the type declares none of that name.
  bool call(std::string_view method);
  bool call(std::string_view method, const std::string& arg);

  // ---- timed sequences ----
  void start_sequence(Task task);
  void start_sequence(std::string_view name, Task task);  // stoppable by name
  void stop_sequences(std::string_view name);
  void stop_all_sequences();

  // ---- handles ----
  const std::shared_ptr<detail::Slot>& life_slot() const { return slot_; }

 private:
  friend class World;
  friend class Object;
  Object* object_ = nullptr;
  World* world_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::shared_ptr<detail::Slot> slot_;
  bool enabled_ = true;
  bool created_ = false;                 // on_create has run
  bool started_ = false;                 // on_start has run
  bool live_ = false;                    // last state reported through on_activate/on_deactivate
  bool doomed_ = false;                  // destroy requested
  bool freeing_ = false;                 // in the destroy round that frees it
  uint8_t frame_hooks_ = 7;              // the per-frame hooks it overrides (FrameHook bits; all when unknown)
  std::vector<uint32_t> pending_calls_;  // indices into the world's call pool
  int sequences_ = 0;                    // running sequences owned by this component
};

// A checked handle to a component, typed as the pointer given.
template <class T>
Ref<T> ref_to(T* c) {
  return c ? Ref<T>(c->life_slot()) : Ref<T>();
}

}  // namespace q
