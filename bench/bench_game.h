#pragma once
// The game the benchmarks play, headless: a player past the tutorial with a pool, a
// shark in good health and its growth clock running, on a fake clock and fake services.
#include <cmath>
#include <memory>

#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"

namespace bench {

struct BenchGame {
  q::MemoryStore store;
  q::DateTime now = q::DateTime::from_civil(2026, 1, 1, 9, 0, 0);
  q::FakeClock clock{now};
  q::FakeServices services;
  std::unique_ptr<q::GameApp> app;

  // hungry: the fullness clock runs from ten minutes ago (else the shark is full
  // and stays so). The game starts in `scene` (null: on the title, as a player does).
  explicit BenchGame(bool hungry = true, const char* scene = "main_s") {
    store.set_int("st_start01", 1);
    store.set_int("tutorial", 100);
    store.set_int("pool_p1", 2);
    store.set_int("manpuku_dosu", 90);
    store.set_int("t_timer_on_m", hungry ? 1 : 0);
    if (hungry) store.set_string("startDateTime_m", q::to_tick_string(now - q::TimeSpan::from_seconds(600)));
    store.set_int("t_timer_on_c", 1);
    store.set_string("startDateTime_c", q::to_tick_string(now - q::TimeSpan::from_seconds(86400)));
    store.set_int("tuto_lock_t4", 1);
    app = std::make_unique<q::GameApp>(q::GameAppConfig{}, q::WorldLinks{&store, &clock, &services.services});
    app->launch();
    if (scene != nullptr) app->world().load_scene_now(scene);
  }

  // `seconds` of play at `fps` frames a second, the clock moving with the frames.
  void play(double seconds, int fps) {
    const long long frames = std::llround(seconds * fps);
    const q::DateTime from = now;
    for (long long f = 1; f <= frames; ++f) {
      services.pump();
      app->frame(1.0f / static_cast<float>(fps));
      now = from + q::TimeSpan::from_ticks(f * q::kTicksPerSecond / fps);
      clock.set(now);
    }
  }
};

}  // namespace bench
