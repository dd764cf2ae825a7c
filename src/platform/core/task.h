#pragma once
// Timed sequences as C++20 coroutines. A component starts a Task with
// start_sequence(); the task runs at once up to its first wait, and the world
// resumes it when the wait is over:
//
//   q::Task fade(Ref<Object> o, float t) {
//     co_await q::seconds(t);
//     if (o) o->set_active(false);
//   }
//
// A sequence ends when it returns, when its owner is deactivated or destroyed, or
// with its scene; its frame is then destroyed, so locals are released.
#include <coroutine>
#include <exception>
#include <utility>

namespace q {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Task {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float wait_seconds = 0.0f;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  // The world takes the coroutine over when the sequence starts.
  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  float secs;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().wait_seconds = secs;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume after t seconds of game time (checked once a frame, after the delayed calls).
inline detail::WaitAwaiter seconds(float t) { return {WaitKind::Seconds, t}; }
// Resume in the next frame's sequence phase.
inline detail::WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0.0f}; }
// Resume at the end of this frame, after rendering.
inline detail::WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0.0f}; }

}  // namespace q
