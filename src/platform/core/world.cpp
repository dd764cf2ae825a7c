// The world's frame loop and bookkeeping.
//   1. construction, outside pieces
//   2. objects: create, build, activation, destroy
//   3. finding
//   4. the frame
//   5. delayed calls
//   6. sequences
//   7. scenes
//   8. app and UI events
#include "platform/core/world.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "platform/core/log.h"

namespace q {

// ---- the scheduler's bookkeeping ----

struct World::Sequence {
  Component* owner = nullptr;
  std::string name;
  Task::Handle handle;
  WaitKind wait = WaitKind::None;
  double due = 0;
  uint64_t frame = 0;
  bool running = false;
  bool stop = false;
};

struct World::Scheduler {
  struct Call {
    Component* target = nullptr;
    const MethodInfo* method = nullptr;
    uint32_t gen = 0;
    bool used = false;
  };
  struct HeapEntry {
    double due;
    uint64_t seq;
    uint32_t index;
    uint32_t gen;
    bool operator>(const HeapEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  std::vector<Call> calls;
  std::vector<uint32_t> free_calls;
  std::vector<Scheduler::HeapEntry> heap;  // min-heap on (due, seq); cancelled entries drop out lazily
  uint64_t call_seq = 0;
  size_t calls_live = 0;
  std::vector<std::unique_ptr<Sequence>> sequences;
};

// ---- 1. construction, outside pieces ----

World::World(WorldConfig config)
    : config_(config),
      random_(config.seed),
      screen_w_(config.screen_width),
      screen_h_(config.screen_height),
      sched_(std::make_unique<Scheduler>()) {}

size_t World::pending_calls() const { return sched_->calls_live; }

size_t World::running_sequences() const {
  size_t n = 0;
  for (const auto& s : sched_->sequences) n += s->handle ? 1 : 0;
  return n;
}

std::vector<World::SequenceInfo> World::sequence_list() const {
  std::vector<SequenceInfo> out;
  for (const auto& s : sched_->sequences)
    if (s->handle && s->owner) out.push_back({s->owner, s->name});
  return out;
}

World::~World() {
  // Sequences first: their frames may hold handles into objects.
  for (auto& s : sched_->sequences)
    if (s->handle) s->handle.destroy();
  sched_->sequences.clear();
  // Destroy handlers may still create objects; those go too.
  for (size_t i = 0; i < objects_.size(); ++i)
    for (size_t k = 0; k < objects_[i]->components_.size(); ++k)
      if (objects_[i]->components_[k]->created_) objects_[i]->components_[k]->on_destroy();
  for (auto& seq : sched_->sequences)
    if (seq->handle) seq->handle.destroy();
  sched_->sequences.clear();
  for (Object* o : objects_) delete o;
  objects_.clear();
}

PrefStore& World::store() const {
  assert(links_.store && "this world has no preference store");
  return *links_.store;
}
WallClock& World::clock() const {
  assert(links_.clock && "this world has no wall clock");
  return *links_.clock;
}
Services& World::services() const {
  assert(links_.services && "this world has no services");
  return *links_.services;
}

// ---- 2. objects ----

Object& World::create(std::string name, Object* parent) {
  auto* o = new Object(*this, next_serial_++, std::move(name));
  objects_.push_back(o);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    if (parent->doomed_) destroy(o);  // it goes with its parent
  }
  update_activation(*o, parent ? parent->active() : true);
  return *o;
}

Object& World::create_for_build(std::string name, Object* parent) {
  auto* o = new Object(*this, next_serial_++, std::move(name));
  o->building_ = true;
  objects_.push_back(o);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  return *o;
}

void World::finish_build(Object& root) { finish_build(std::vector<Object*>{&root}); }

void World::finish_build(const std::vector<Object*>& roots) {
  // Every object of the batch is in place and active before the first creation step,
  // so those steps can find each other.
  for (Object* r : roots) {
    std::vector<Object*> stack{r};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      o->building_ = false;
      for (Object* c : o->children_) stack.push_back(c);
    }
  }
  std::vector<Object*> order;
  for (Object* r : roots) set_flags(*r, r->parent_ ? r->parent_->active() : true, order);
  for (Object* o : order) reconcile(*o);
}

void World::attach(Object& o, Component& c) {
  c.object_ = &o;
  c.world_ = this;
  // What the registry knows of its type holds only for exactly that type: a subclass
  // added under its base's entry may override more.
  c.frame_hooks_ = c.type_ && c.type_->type == std::type_index(typeid(c)) ? c.type_->frame_hooks
                                                                          : uint8_t{kAllFrameHooks};
  components_.push_back(&c);
  for (int h = 0; h < kFrameHookLists; ++h)
    if (c.frame_hooks_ & (1 << h)) hooked_[h].push_back(&c);
  if (o.building_ || !o.active_in_scene_) return;
  c.created_ = true;
  c.on_create();
  if (c.live()) set_live(c, true);
}

void World::activation_changed(Object& o) {
  if (o.building_) return;
  update_activation(o, o.parent_ ? o.parent_->active() : true);
}

void World::set_live(Component& c, bool live) {
  if (c.live_ == live) return;
  c.live_ = live;
  if (live) {
    if (!c.started_) to_start_.push_back(&c);
    c.on_activate();
  } else {
    stop_sequences(c, {}, true);
    c.on_deactivate();
  }
}

// First the active flags of the whole tree, then, parent first, each object's
// components in order: the creation step, then the activation handler.
void World::update_activation(Object& o, bool parent_active) {
  std::vector<Object*> order;
  set_flags(o, parent_active, order);
  for (Object* x : order) reconcile(*x);
}

void World::set_flags(Object& o, bool parent_active, std::vector<Object*>& order) {
  o.active_in_scene_ = parent_active && o.active_self_ && !o.doomed_ && !o.building_;
  order.push_back(&o);
  for (Object* ch : o.children_) set_flags(*ch, o.active_in_scene_, order);
}

void World::reconcile(Object& o) {
  if (!o.active_in_scene_) {
    for (size_t i = 0; i < o.components_.size(); ++i) set_live(*o.components_[i], false);
    return;
  }
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.active_in_scene_) return;  // a hook of this object hid it
    Component& c = *o.components_[i];
    if (!c.created_ && !c.doomed_) {
      c.created_ = true;
      c.on_create();
    }
    if (!o.active_in_scene_) return;
    set_live(c, c.live());
  }
}

void World::destroy(Object* o) {
  if (!o || o->doomed_) return;
  mark_doomed(*o);
  have_doomed_ = true;
}

void World::mark_doomed(Object& o) {
  o.doomed_ = true;
  for (Object* c : o.children_) mark_doomed(*c);
}

void World::destroy(Component* c) {
  if (!c || c->doomed_) return;
  c->doomed_ = true;
  lone_doomed_ = true;
  set_live(*c, false);
  have_doomed_ = true;
}

void World::flush_destroys() {
  // Destroy handlers may destroy more; go round until nothing new is doomed.
  for (int round = 0; have_doomed_ && round < 16; ++round) {
    have_doomed_ = false;
    flush_round();
  }
}

void World::flush_round() {
  // A snapshot: the hooks below may create or destroy objects, which wait for the next round.
  std::vector<Object*> dead;
  std::vector<Component*> dying;  // single components of objects that stay
  std::vector<Object*> thinned;   // the objects they are on
  // Most rounds free whole objects only: the components are looked at when one was destroyed alone.
  const bool lone = lone_doomed_;
  lone_doomed_ = false;
  for (Object* o : objects_) {
    if (o->doomed_) {
      o->freeing_ = true;
      dead.push_back(o);
      continue;
    }
    if (!lone) continue;
    const size_t before = dying.size();
    for (auto& c : o->components_)
      if (c->doomed_) {
        c->freeing_ = true;
        dying.push_back(c.get());
      }
    if (dying.size() != before) thinned.push_back(o);
  }
  if (dead.empty() && dying.empty()) return;
  // Deactivation, then destroy handlers, while everything is still in place.
  for (Object* o : dead)
    for (size_t i = 0; i < o->components_.size(); ++i) set_live(*o->components_[i], false);
  for (Component* c : dying)
    if (c->created_) c->on_destroy();
  for (Object* o : dead)
    for (size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]->created_) o->components_[i]->on_destroy();
  // Nothing may reach them any more: no pending calls (also ones made by destroy
  // handlers), no sequences, no list entries; only then are they freed.
  auto forget = [this](Component& c) {
    cancel_all_calls(c);
    stop_sequences(c, {}, true);
  };
  for (Component* c : dying) forget(*c);
  for (Object* o : dead)
    for (auto& c : o->components_) {
      forget(*c);
      c->freeing_ = true;  // it goes with its object
    }
  auto gone = [](Component* c) { return c->freeing_; };
  std::erase_if(components_, gone);
  for (auto& list : hooked_) std::erase_if(list, gone);
  std::erase_if(to_start_, gone);
  for (Object* o : thinned)
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->freeing_; });
  std::erase_if(objects_, [](Object* o) { return o->freeing_; });
  for (Object* o : dead) {
    if (o->parent_ && !o->parent_->freeing_) std::erase(o->parent_->children_, o);
    // A child attached after its parent was doomed is doomed too, and goes next round.
    for (Object* ch : o->children_)
      if (!ch->freeing_) {
        ch->parent_ = nullptr;
        ch->forget_world_pose();
      }
  }
  for (Object* o : dead) {
    o->children_.clear();
    o->parent_ = nullptr;
    delete o;  // components go with it
  }
}

// ---- 3. finding ----

Object* World::find(std::string_view name) const {
  for (Object* o : objects_)
    if (o->active_in_scene_ && o->name_ == name) return o;
  return nullptr;
}

Object* World::find_with_tag(std::string_view tag) const {
  for (Object* o : objects_)
    if (o->active_in_scene_ && o->tag_ == tag) return o;
  return nullptr;
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* o : objects_)
    if (o->active_in_scene_ && o->tag_ == tag) out.push_back(o);
  return out;
}

Object* World::spawn(const TemplateRef& t, Object* parent) {
  if (!source_ || t.name.empty()) {
    log_line("world", "cannot spawn \"" + t.name + "\": no such template");
    return nullptr;
  }
  return source_->build_template(*this, t.name, parent, nullptr, nullptr);
}

Object* World::spawn(const TemplateRef& t, Vec3 position, Quat rotation, Object* parent) {
  if (!source_ || t.name.empty()) {
    log_line("world", "cannot spawn \"" + t.name + "\": no such template");
    return nullptr;
  }
  return source_->build_template(*this, t.name, parent, &position, &rotation);
}

// ---- 4. the frame ----

template <class F>
void World::each_live(FrameHook hook, F&& f) {
  // Only the components whose type has this hook, in attachment order. New ones
  // attached during the pass wait for their first-frame step. The test is
  // Component::live(), spelt out as this runs several times a frame.
  const std::vector<Component*>& list = hooked_[std::countr_zero(static_cast<unsigned>(hook))];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->enabled_ || c->doomed_) continue;
    const Object* o = c->object_;
    if (o && o->active_in_scene_ && !o->doomed_) f(*c);
  }
}

void World::run_physics(float dt) {
  physics_acc_ += dt;
  int steps = 0;
  const double step = config_.physics_step;
  while (physics_acc_ + 1e-9 >= step && steps < config_.max_physics_steps) {
    physics_acc_ -= step;
    ++steps;
    in_physics_ = true;
    each_live(kHookPhysics, [](Component& c) { c.on_physics(); });
    for (auto& [t, s] : systems_) s->physics_step(config_.physics_step);
    in_physics_ = false;
  }
  if (steps == config_.max_physics_steps && physics_acc_ > step) physics_acc_ = 0;
}

void World::run_starts() {
  // Components that become live during this pass start in it too.
  for (size_t i = 0; i < to_start_.size(); ++i) {
    Component* c = to_start_[i];
    if (c->started_ || !c->live()) continue;
    c->started_ = true;
    c->on_start();
  }
  std::erase_if(to_start_, [](Component* c) { return c->started_; });
}

void World::start_now(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.started_ || !c.live()) continue;
    c.started_ = true;
    c.on_start();
  }
}

void World::frame(float dt) {
  in_frame_ = true;
  ++frame_;
  delta_ = dt;
  time_ += dt;
  if (async_ && !async_->done_) {
    async_->elapsed_ += dt;
    float p = config_.async_load_seconds > 0 ? static_cast<float>(async_->elapsed_ / config_.async_load_seconds) : 1.0f;
    async_->progress_ = std::min(p, 1.0f);
    if (p >= 1.0f && pending_load_.empty()) pending_load_ = async_->scene_;
  }
  run_physics(dt);
  run_starts();
  each_live(kHookUpdate, [](Component& c) { c.on_update(); });
  run_calls();
  run_sequences(false);
  each_live(kHookLateUpdate, [](Component& c) { c.on_late_update(); });
  if (render_) render_();
  run_sequences(true);
  flush_destroys();
  input_.end_frame();
  in_frame_ = false;
  if (!pending_load_.empty()) {
    std::string name = std::move(pending_load_);
    pending_load_.clear();
    do_scene_load(name);
  }
}

// ---- 5. delayed calls ----

void World::schedule_call(Component& c, std::string_view method, float secs) {
  if (c.freeing_ || c.object_->freeing_) return;  // it is being freed: nothing could answer
  const MethodInfo* m = c.type_ ? c.type_->method(method) : nullptr;
  assert(m && m->call && "delayed calls reach registered no-argument methods only");
  if (!m || !m->call) {
    log_line("world", "no method \"" + std::string(method) + "\" to call later");
    return;
  }
  uint32_t idx;
  if (!sched_->free_calls.empty()) {
    idx = sched_->free_calls.back();
    sched_->free_calls.pop_back();
  } else {
    idx = static_cast<uint32_t>(sched_->calls.size());
    sched_->calls.emplace_back();
  }
  Scheduler::Call& call = sched_->calls[idx];
  call.target = &c;
  call.method = m;
  call.used = true;
  ++sched_->calls_live;
  // Cancelled entries stay in the heap until they come due; when they outnumber the
  // live ones, sweep them so frequent schedule-and-cancel cannot grow it without bound.
  if (sched_->heap.size() > 2 * sched_->calls_live + 1024) {
    std::erase_if(sched_->heap, [this](const Scheduler::HeapEntry& e) {
      return !sched_->calls[e.index].used || sched_->calls[e.index].gen != e.gen;
    });
    std::make_heap(sched_->heap.begin(), sched_->heap.end(), std::greater<>());
  }
  sched_->heap.push_back(Scheduler::HeapEntry{time_ + std::max(0.0f, secs), sched_->call_seq++, idx, call.gen});
  std::push_heap(sched_->heap.begin(), sched_->heap.end(), std::greater<>());
  c.pending_calls_.push_back(idx);
}

void World::free_call(uint32_t idx) {
  Scheduler::Call& call = sched_->calls[idx];
  call.used = false;
  call.target = nullptr;
  ++call.gen;
  --sched_->calls_live;
  sched_->free_calls.push_back(idx);
}

void World::cancel_calls(Component& c, std::string_view method) {
  auto& list = c.pending_calls_;
  for (size_t i = 0; i < list.size();) {
    if (sched_->calls[list[i]].method->name == method) {
      free_call(list[i]);
      list[i] = list.back();
      list.pop_back();
    } else {
      ++i;
    }
  }
}

void World::cancel_all_calls(Component& c) {
  for (uint32_t idx : c.pending_calls_) free_call(idx);
  c.pending_calls_.clear();
}

bool World::has_call(const Component& c, std::string_view method) const {
  for (uint32_t idx : c.pending_calls_)
    if (sched_->calls[idx].method->name == method) return true;
  return false;
}

void World::run_calls() {
  // Calls scheduled while this pass runs wait for the next frame.
  const uint64_t limit = sched_->call_seq;
  auto pop = [this] {
    std::pop_heap(sched_->heap.begin(), sched_->heap.end(), std::greater<>());
    sched_->heap.pop_back();
  };
  while (!sched_->heap.empty()) {
    Scheduler::HeapEntry e = sched_->heap.front();
    Scheduler::Call& call = sched_->calls[e.index];
    if (!call.used || call.gen != e.gen) {  // cancelled
      pop();
      continue;
    }
    if (e.due > time_ + 1e-9 || e.seq >= limit) break;
    pop();
    Component* target = call.target;
    const MethodInfo* m = call.method;
    std::erase(target->pending_calls_, e.index);
    free_call(e.index);
    if (!target->doomed_ && !target->object_->doomed_) m->call(*target);
  }
}

// ---- 6. sequences ----

void World::start_sequence(Component& owner, std::string_view name, Task task) {
  if (!task.valid()) return;
  if (!owner.live()) return;  // like the engines we follow: an inactive owner starts nothing
  auto s = std::make_unique<Sequence>();
  s->owner = &owner;
  s->name = std::string(name);
  s->handle = task.release();
  Sequence& ref = *s;
  sched_->sequences.push_back(std::move(s));
  ++owner.sequences_;
  resume(ref);
}

void World::resume(Sequence& s) {
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done() || s.stop) {
    finish_sequence(s);
    return;
  }
  auto& p = s.handle.promise();
  s.wait = p.wait;
  s.frame = frame_;
  s.due = time_ + std::max(0.0f, p.wait_seconds);
}

void World::finish_sequence(Sequence& s) {
  if (s.handle) s.handle.destroy();
  s.handle = {};
  if (s.owner) --s.owner->sequences_;
  s.owner = nullptr;
}

void World::stop_sequences(Component& owner, std::string_view name, bool all) {
  if (owner.sequences_ == 0) return;
  for (auto& s : sched_->sequences) {
    if (s->owner != &owner || !s->handle) continue;
    if (!all && s->name != name) continue;
    if (s->running)
      s->stop = true;  // it stops itself; freed once it suspends
    else
      finish_sequence(*s);
  }
}

void World::run_sequences(bool end_of_frame) {
  const size_t n = sched_->sequences.size();
  for (size_t i = 0; i < n; ++i) {
    Sequence& s = *sched_->sequences[i];
    if (!s.handle || s.running) continue;
    if (!s.owner->live()) {  // e.g. its creation step hid its own object before it went live
      finish_sequence(s);
      continue;
    }
    bool due = false;
    switch (s.wait) {
      case WaitKind::EndOfFrame: due = end_of_frame; break;
      case WaitKind::NextFrame: due = !end_of_frame && frame_ > s.frame; break;
      case WaitKind::Seconds: due = !end_of_frame && frame_ > s.frame && time_ + 1e-9 >= s.due; break;
      case WaitKind::None: due = !end_of_frame; break;
    }
    if (due) resume(s);
  }
  std::erase_if(sched_->sequences, [](const std::unique_ptr<Sequence>& s) { return !s->handle; });
}

// ---- 7. scenes ----

void World::load_scene(std::string name) { pending_load_ = std::move(name); }

std::shared_ptr<SceneLoad> World::load_scene_async(std::string name) {
  if (async_) async_->done_ = async_->failed_ = true;  // a newer load replaces it
  auto l = std::make_shared<SceneLoad>();
  l->scene_ = std::move(name);
  async_ = l;
  return l;
}

bool World::load_scene_now(std::string name) {
  assert(!in_frame_ && "scene loads inside a frame wait for its end");
  return do_scene_load(name);
}

bool World::do_scene_load(const std::string& name) {
  // A missing or broken scene leaves the current one as it is.
  if (!source_ || !source_->prepare_scene(name)) {
    log_line("world", "cannot load scene \"" + name + "\"; staying in \"" + scene_ + "\"");
    if (async_ && async_->scene_ == name) {
      async_->done_ = async_->failed_ = true;  // a loading screen must not wait for ever
      async_.reset();
    }
    return false;
  }
  for (auto& [t, s] : systems_) s->scene_unloading();
  // Objects that destroy handlers create during the teardown belong to the old scene too.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (Object* o : objects_)
      if (!o->kept_across_scenes() && !o->doomed_) {
        mark_doomed(*o);
        any = true;
      }
    if (!any) break;
    have_doomed_ = true;
    flush_destroys();
  }
  scene_ = name;
  const bool built = source_->build_scene(*this, name);
  if (async_ && async_->scene_ == name) {
    async_->progress_ = 1.0f;
    async_->done_ = true;
    async_->failed_ = !built;  // a build that stopped part way is no finished load
    async_.reset();
  }
  return built;
}

// ---- 8. app and UI events ----

void World::pause(bool paused) {
  auto list = components_;
  for (Component* c : list)
    if (c->live()) c->on_pause(paused);
}

void World::quit() {
  auto list = components_;
  for (Component* c : list)
    if (c->live()) c->on_quit();
}

void World::send_click(Object& o) {
  if (!o.active()) return;
  for (size_t i = 0; i < o.components_.size(); ++i)
    if (o.components_[i]->live()) o.components_[i]->on_click();
}

void World::send_press(Object& o, bool down) {
  if (!o.active()) return;
  for (size_t i = 0; i < o.components_.size(); ++i)
    if (o.components_[i]->live()) o.components_[i]->on_press(down);
}

bool World::send_message(Object& o, std::string_view method, const std::string& arg) {
  bool any = false;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.live() && c.call(method, arg)) any = true;
  }
  // A message nobody takes is a fault (a renamed method, the wrong receiver): say so.
  if (!any) log_line("world", "nothing on \"" + object_path(&o) + "\" answers \"" + std::string(method) + "\"");
  return any;
}

}  // namespace q
