#pragma once
// The game over fake services, an in-memory store and a fake wall clock that moves
// with the frames, as the runner has it; helpers to write a save, enter the aquarium
// and reach its components.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "aquarium/haichi.h"
#include "clocks/tes_timer3.h"
#include "clocks/tes_timer4.h"
#include "creatures/k_ai1.h"
#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/core/log.h"
#include "platform/media/camera.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"
#include "state/score.h"

namespace q::test {

inline DateTime aquarium_start() { return DateTime::from_civil(2026, 1, 1, 9, 0, 0); }

class Aquarium {
 public:
  MemoryStore store;
  FakeClock clock{aquarium_start()};
  FakeServices services;
  std::unique_ptr<GameApp> app;
  // When set, the game writes through this store (which keeps `store` behind it).
  PrefStore* front_store = nullptr;

  ~Aquarium() { app.reset(); }

  // A finished tutorial: the fullness clock started `since_fed` ago, the growth
  // clock `since_born` ago, with the stored level and length.
  void finished_save(TimeSpan since_fed, TimeSpan since_born, int level = 0, float length = 300, int fullness = 90) {
    store.set_int("st_start01", 1);
    store.set_int("tutorial", 100);
    store.set_int("pool_p1", 2);
    store.set_int("manpuku_dosu", fullness);
    store.set_int("j_lv", level);
    store.set_int("old_j_lv", level);
    store.set_float("taicyou_h", length);
    store.set_float("old_taicyou", 0);
    store.set_int("t_timer_on_m", 1);
    store.set_string("startDateTime_m", to_tick_string(clock.now() - since_fed));
    store.set_int("t_timer_on_c", 1);
    store.set_string("startDateTime_c", to_tick_string(clock.now() - since_born));
    store.set_int("tuto_lock_t4", 1);
  }
  // A save whose shark is fully grown: the growth popup never shows, so nothing
  // holds the input lock when the visit begins.
  void grown_save(int fullness = 90) {
    finished_save(TimeSpan::from_seconds(60), TimeSpan::from_seconds(600.0 * 86400), 3, 20000, fullness);
  }

  void launch() {
    GameAppConfig cfg;
    WorldLinks p;
    p.store = front_store ? front_store : &store;
    p.clock = &clock;
    p.services = &services.services;
    app = std::make_unique<GameApp>(cfg, p);
    ASSERT_TRUE(app->launch());
  }
  // The title, then straight into the aquarium, and its first frame.
  void enter() {
    launch();
    ASSERT_TRUE(world().load_scene_now("main_s"));
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      services.pump();
      app->frame(1.0f / 60.0f);
      ++frame_count_;
      clock.set(base_ + TimeSpan::from_ticks(frame_count_ * kTicksPerSecond / 60));
    }
  }
  void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
  // Moves the wall clock without running frames.
  void shift_clock(TimeSpan d) {
    base_ = base_ + d;
    clock.set(base_ + TimeSpan::from_ticks(frame_count_ * kTicksPerSecond / 60));
  }

  World& world() { return app->world(); }
  score& rec() { return *world().find("score")->get<score>(); }
  haichi& manager() { return *world().find("Main Camera")->get<haichi>(); }
  tes_timer3& fullness() { return *world().find("fullness_clock")->get<tes_timer3>(); }
  tes_timer4& growth() { return *world().find("taicyou")->get<tes_timer4>(); }
  Object* shark() {
    auto all = world().find_all_with_tag("Player");
    std::erase_if(all, [](Object* o) { return o->doomed(); });
    return all.empty() ? nullptr : all.back();
  }
  bool active(const std::string& name) { return world().find(name) != nullptr; }
  int count(const std::string& name) {
    int n = 0;
    for (Object* o : world().objects())
      if (o->active() && !o->doomed() && o->name() == name) ++n;
    return n;
  }

  Vec2 screen_of(Vec3 p) {
    Vec3 s = Camera::main(world())->world_to_screen(p);
    return Vec2(s.x, s.y);
  }
  // A touch down at px, up `hold` seconds later, then one more frame.
  void tap(Vec2 px, double hold = 0.1) {
    world().input().touch_begin(0, px);
    frames(std::max(1, static_cast<int>(hold * 60 + 0.5)));
    world().input().touch_end(0, px);
    frames(1);
  }
  // A point on the far view's water, away from the shark at the pool's centre.
  Vec2 water_px() { return screen_of(Vec3(3.0f, 2.0f, 0.5f)); }

 private:
  DateTime base_ = aquarium_start();
  long long frame_count_ = 0;
};

// Lines logged while it lives.
class Logged {
 public:
  Logged()
      : old_(set_log_sink([this](std::string_view tag, std::string_view msg) {
          lines.push_back(std::string(tag) + ": " + std::string(msg));
        })) {}
  ~Logged() { set_log_sink(std::move(old_)); }
  int count_with(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  LogSink old_;
};

}  // namespace q::test
