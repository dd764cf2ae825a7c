// The aquarium with a living shark, headless: one hour of game time at 60 frames a
// second (both clocks, the growth popups, the shark's steering, physics). Goal: under 2 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"

namespace {

void BM_AquariumOneHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    q::MemoryStore store;
    const q::DateTime start = q::DateTime::from_civil(2026, 1, 1, 9, 0, 0);
    q::FakeClock clock(start);
    q::FakeServices services;
    store.set_int("st_start01", 1);
    store.set_int("tutorial", 100);
    store.set_int("pool_p1", 2);
    store.set_int("manpuku_dosu", 90);
    store.set_int("t_timer_on_m", 1);
    store.set_string("startDateTime_m", q::to_tick_string(start - q::TimeSpan::from_seconds(600)));
    store.set_int("t_timer_on_c", 1);
    store.set_string("startDateTime_c", q::to_tick_string(start - q::TimeSpan::from_seconds(86400)));
    store.set_int("tuto_lock_t4", 1);
    q::WorldLinks p;
    p.store = &store;
    p.clock = &clock;
    p.services = &services.services;
    auto app = std::make_unique<q::GameApp>(q::GameAppConfig{}, p);
    app->launch();
    app->world().load_scene_now("main_s");
    state.ResumeTiming();

    constexpr long long kFrames = 60LL * 60 * 60;
    for (long long f = 1; f <= kFrames; ++f) {
      services.pump();
      app->frame(1.0f / 60.0f);
      clock.set(start + q::TimeSpan::from_ticks(f * q::kTicksPerSecond / 60));
    }

    state.PauseTiming();
    benchmark::DoNotOptimize(store.get_int("score_point"));
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AquariumOneHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
