#pragma once
// The world: every scene object, the frame loop in its fixed order, delayed calls,
// timed sequences, scene loading, time, input and the random generator.
//
// Frame order: input -> physics steps due (hooks, then each system's step with its
// contact handlers) -> first-frame steps -> per-frame steps -> delayed calls due ->
// sequences due -> late steps -> render -> end-of-frame sequences -> deferred
// destroys -> a scene load that is due.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"

namespace q {

class PrefStore;
class WallClock;
struct Services;

struct WorldConfig {
  uint64_t seed = 1;
  int screen_width = 1280;
  int screen_height = 720;
  float physics_step = 0.02f;
  int max_physics_steps = 8;        // per frame, so a long stall cannot snowball
  float async_load_seconds = 0.5f;  // how long a background scene load takes
};

// Engine systems that live beside the objects (physics). The world owns them.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void physics_step(float /*dt*/) {}  // after the physics-step hooks of a fixed step
  virtual void scene_unloading() {}           // before the old scene's objects are freed
};

// Where scenes and templates come from (the content loader implements it).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool has_scene(std::string_view name) const = 0;
  virtual bool has_template(std::string_view name) const = 0;
  // Reads and checks a scene without building it; false (after one log line) when it
  // is missing or bad, so a load can refuse before the current scene is torn down.
  virtual bool prepare_scene(std::string_view name) { return has_scene(name); }
  // Builds the scene's objects; false (after one log line) when the file is bad.
  virtual bool build_scene(World& world, std::string_view name) = 0;
  // Builds one copy of a template under parent, its root placed at the given world
  // pose (when one is given) before any hook runs; null (after one log line) when bad.
  virtual Object* build_template(World& world, std::string_view name, Object* parent, const Vec3* position,
                                 const Quat* rotation) = 0;
};

// A background scene load: progress runs from 0 to 1, and done turns true once the
// new scene has replaced the old one, or once the load has failed (the scene was
// missing or broken, or a newer load replaced this one).
class SceneLoad {
 public:
  const std::string& scene() const { return scene_; }
  float progress() const { return progress_; }
  bool done() const { return done_; }
  bool failed() const { return failed_; }

 private:
  friend class World;
  std::string scene_;
  float progress_ = 0.0f;
  double elapsed_ = 0.0;
  bool done_ = false;
  bool failed_ = false;
};

// The outside pieces the host app links the world to; any may be null in a test.
struct WorldLinks {
  PrefStore* store = nullptr;
  WallClock* clock = nullptr;
  Services* services = nullptr;
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- outside pieces ----
  WorldLinks& links() { return links_; }
  PrefStore& store() const;
  WallClock& clock() const;
  Services& services() const;
  void set_scene_source(SceneSource* s) { source_ = s; }
  SceneSource* scene_source() const { return source_; }
  template <class T>
  T& add_system(std::unique_ptr<T> s) {
    T& ref = *s;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(s));
    return ref;
  }
  template <class T>
  T* system() const {
    for (auto& [t, s] : systems_)
      if (t == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
  }
  Input& input() { return input_; }
  Random& random() { return random_; }

  // ---- shared pieces, found by type ----
  // What a world's components share (the game-state record, the aquarium's manager,
  // the main camera) is handed to the world by whoever owns it and found by its type,
  // not by an object's name. provided<T>() is null while nothing provides a T, so a
  // caller decides what a missing piece means. A component provided here reads as
  // null once it is destroyed; anything else must outlive the world or be withdrawn.
  template <class T>
  void provide(T& piece) {
    Provided p{std::type_index(typeid(T)), &piece, nullptr};
    if constexpr (std::is_base_of_v<Component, T>) p.slot = piece.life_slot();
    for (auto& e : provided_)
      if (e.type == p.type) {
        e = std::move(p);
        return;
      }
    provided_.push_back(std::move(p));
  }
  // Takes back what was provided as a T, when it is still that piece.
  template <class T>
  void withdraw(const T& piece) {
    for (size_t i = 0; i < provided_.size(); ++i)
      if (provided_[i].type == std::type_index(typeid(T)) && provided_[i].piece == &piece) {
        provided_.erase(provided_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  template <class T>
  T* provided() const {
    for (const auto& e : provided_)
      if (e.type == std::type_index(typeid(T))) {
        if (e.slot && !e.slot->component) return nullptr;
        return static_cast<T*>(e.piece);
      }
    return nullptr;
  }

  // ---- time ----
  float time() const { return static_cast<float>(time_); }  // game seconds since start
  double time_precise() const { return time_; }
  float delta_time() const { return in_physics_ ? config_.physics_step : delta_; }
  float fixed_delta_time() const { return config_.physics_step; }
  uint64_t frame_count() const { return frame_; }
  int screen_width() const { return screen_w_; }
  int screen_height() const { return screen_h_; }
  void set_screen_size(int w, int h) {
    screen_w_ = w;
    screen_h_ = h;
  }

  // ---- objects ----
  // An empty active object; components added to it get their hooks at once.
  Object& create(std::string name, Object* parent = nullptr);
  // A copy of a template named "<template>(Clone)"; null when the template is missing or bad.
  Object* spawn(const TemplateRef& t, Object* parent = nullptr);
  Object* spawn(const TemplateRef& t, Vec3 position, Quat rotation, Object* parent = nullptr);
  void destroy(Object* o);     // deferred to the end of the frame
  void destroy(Component* c);  // only the component, also deferred

  // Active objects only, in creation order.
  Object* find(std::string_view name) const;
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  T* find_component() const {
    for (auto* o : objects_)
      if (o->active())
        if (T* c = o->get<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const {
    std::vector<T*> out;
    for (auto* o : objects_)
      if (include_inactive || o->active())
        for (T* c : o->get_all<T>()) out.push_back(c);
    return out;
  }
  const std::vector<Object*>& objects() const { return objects_; }  // creation order, all

  // ---- scenes ----
  const std::string& scene_name() const { return scene_; }
  void load_scene(std::string name);                              // at the end of this frame
  std::shared_ptr<SceneLoad> load_scene_async(std::string name);  // over a few frames
  bool load_scene_now(std::string name);                          // outside a frame only

  // ---- the frame ----
  void frame(float dt);
  void set_render_hook(std::function<void()> hook) { render_ = std::move(hook); }

  // ---- app and UI events, delivered to live components ----
  void pause(bool paused);
  void quit();
  void send_click(Object& o);
  void send_press(Object& o, bool down);
  // Calls a registered one-string method on every live component of o that declares it;
  // false, after one log line, when none does.
  bool send_message(Object& o, std::string_view method, const std::string& arg);

  // ---- used by the loader and by components; not for game code ----
  Object& create_for_build(std::string name, Object* parent);  // no hooks until finish_build
  void finish_build(Object& root);
  void finish_build(const std::vector<Object*>& roots);  // all roots active before any hook
  void attach(Object& o, Component& c);
  void activation_changed(Object& o);
  // Runs the first-frame steps that o's live components are still waiting for. The
  // physics system calls it before it tells o of a contact: an object spawned late in
  // one frame can touch something in the next frame's physics, before the start pass.
  void start_now(Object& o);
  void schedule_call(Component& c, std::string_view method, float seconds);
  void cancel_calls(Component& c, std::string_view method);
  void cancel_all_calls(Component& c);
  bool has_call(const Component& c, std::string_view method) const;
  void start_sequence(Component& owner, std::string_view name, Task task);
  void stop_sequences(Component& owner, std::string_view name, bool all);
  size_t pending_calls() const;
  size_t running_sequences() const;  // started and not yet finished
  // The running sequences in the order they started; a sequence started without a
  // name has an empty one.
  struct SequenceInfo {
    const Component* owner;
    std::string_view name;
  };
  std::vector<SequenceInfo> sequence_list() const;

 private:
  // The delayed calls and timed sequences; their bookkeeping lives in world.cpp.
  struct Sequence;
  struct Scheduler;

  void run_physics(float dt);
  void run_starts();
  template <class F>
  void each_live(FrameHook hook, F&& f);
  void run_calls();
  void run_sequences(bool end_of_frame);
  void resume(Sequence& s);
  void finish_sequence(Sequence& s);
  void free_call(uint32_t index);
  void update_activation(Object& o, bool parent_active);
  void set_flags(Object& o, bool parent_active, std::vector<Object*>& order);
  void reconcile(Object& o);
  void set_live(Component& c, bool live);
  void mark_doomed(Object& o);
  void flush_destroys();
  void flush_round();
  bool do_scene_load(const std::string& name);

  WorldConfig config_;
  WorldLinks links_;
  SceneSource* source_ = nullptr;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
  struct Provided {
    std::type_index type;
    void* piece;
    std::shared_ptr<detail::Slot> slot;  // a component's, so a destroyed one reads as null
  };
  std::vector<Provided> provided_;
  Input input_;
  Random random_;
  std::function<void()> render_;

  double time_ = 0;
  float delta_ = 0;
  double physics_acc_ = 0;
  bool in_physics_ = false;
  bool in_frame_ = false;
  uint64_t frame_ = 0;
  int screen_w_, screen_h_;

  uint64_t next_serial_ = 1;
  std::vector<Object*> objects_;        // creation order; owned here
  std::vector<Component*> components_;  // order of attachment
  static constexpr int kFrameHookLists = 3;
  std::vector<Component*> hooked_[kFrameHookLists];  // the same, per FrameHook bit: those whose type has it
  std::vector<Component*> to_start_;
  bool have_doomed_ = false;
  bool lone_doomed_ = false;  // a component was destroyed on its own since the last look

  std::unique_ptr<Scheduler> sched_;

  std::string scene_;
  std::string pending_load_;
  std::shared_ptr<SceneLoad> async_;
};

template <class T, class... Args>
T* Object::add(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  add(std::move(c), registry().of<T>());
  return raw;
}

}  // namespace q
