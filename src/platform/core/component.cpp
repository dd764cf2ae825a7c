/*
 * Runs a component's named methods at once through its type's method table, or hands them to its
 * world as delayed calls. Sequences go to the world too, passed with this component as their
 * owner. Both hand-overs need world_ to be set, while a direct call just returns false for an
 * unknown method.
 */
#include "platform/core/component.h"

#include <cassert>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace q {

// Whoever still holds the slot then reads null instead of a dangling pointer.
Component::~Component() { slot_->component = nullptr; }

bool Component::live() const { return enabled_ && !doomed_ && object_ && object_->active() && !object_->doomed(); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an object the flag is just recorded, and world_ is not touched.
  if (object_) world_->activation_changed(*object_);
}

void Component::invoke(std::string_view method, float secs) { world_->schedule_call(*this, method, secs); }
void Component::cancel_invoke(std::string_view method) { world_->cancel_calls(*this, method); }
void Component::cancel_all_invokes() { world_->cancel_all_calls(*this); }
bool Component::is_invoking(std::string_view method) const { return world_->has_call(*this, method); }

bool Component::call(std::string_view method) {
  const MethodInfo* m = type_ ? type_->method(method) : nullptr;
  if (!m || !m->call) return false;
  m->call(*this);
  return true;
}

bool Component::call(std::string_view method, const std::string& arg) {
  const MethodInfo* m = type_ ? type_->method(method) : nullptr;
  if (!m || !m->call_string) return false;
  m->call_string(*this, arg);
  return true;
}

void Component::start_sequence(Task task) { world_->start_sequence(*this, {}, std::move(task)); }
void Component::start_sequence(std::string_view name, Task task) {
  world_->start_sequence(*this, name, std::move(task));
}
void Component::stop_sequences(std::string_view name) { world_->stop_sequences(*this, name, false); }
void Component::stop_all_sequences() { world_->stop_sequences(*this, {}, true); }

}  // namespace q
