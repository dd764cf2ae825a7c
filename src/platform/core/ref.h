#pragma once
// Checked handles: a reference to an object or component that reads as null once its
// target is destroyed, instead of dangling. Every object and component owns one slot;
// handles share it, and destruction clears it.
#include <memory>
#include <type_traits>

namespace q {

class Object;
class Component;

namespace detail {
struct Slot {
  Object* object = nullptr;
  Component* component = nullptr;
};
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::shared_ptr<detail::Slot> slot) : slot_(std::move(slot)) {}
  // A handle to a derived component converts to one of its base.
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : slot_(other.slot()) {}

  T* get() const {
    if (!slot_) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return slot_->object;
    } else {
      return static_cast<T*>(slot_->component);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { slot_.reset(); }

  const std::shared_ptr<detail::Slot>& slot() const { return slot_; }

 private:
  std::shared_ptr<detail::Slot> slot_;
};

}  // namespace q
