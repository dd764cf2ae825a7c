// A day of play, headless: 24 hours of game time in the aquarium, then 24 hours in
// the feeding scene, at 10 frames a second (each frame still runs its five physics
// steps; 60 would take the better part of an hour). Reported: objects alive and resident
// memory after the first hour and at the end of each day. Both should stay flat
// (no popups, sounds or sequences left behind).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/app.h"
#include "platform/clock/clock.h"
#include "platform/services/fakes.h"
#include "platform/store/store.h"

namespace {

double rss_mb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_OneDayInEachScene(benchmark::State& state) {
  for (auto _ : state) {
    q::MemoryStore store;
    const q::DateTime start = q::DateTime::from_civil(2026, 1, 1, 9, 0, 0);
    q::FakeClock clock(start);
    q::FakeServices services;
    store.set_int("st_start01", 1);
    store.set_int("tutorial", 100);
    store.set_int("pool_p1", 2);
    store.set_int("manpuku_dosu", 90);
    store.set_int("t_timer_on_m", 0);  // full now: alive through both days
    store.set_int("t_timer_on_c", 1);
    store.set_string("startDateTime_c", q::to_tick_string(start - q::TimeSpan::from_seconds(86400)));
    store.set_int("tuto_lock_t4", 1);
    auto app = std::make_unique<q::GameApp>(q::GameAppConfig{}, q::WorldLinks{&store, &clock, &services.services});
    app->launch();
    long long frame = 0;
    auto play_hours = [&](int hours) {
      constexpr int kFps = 10;
      const long long n = static_cast<long long>(kFps) * 3600 * hours;
      for (long long i = 0; i < n; ++i) {
        services.pump();
        app->frame(1.0f / kFps);
        ++frame;
        clock.set(start + q::TimeSpan::from_ticks(frame * q::kTicksPerSecond / kFps));
      }
    };
    auto objects = [&] { return static_cast<double>(app->world().objects().size()); };

    app->world().load_scene_now("main_s");
    play_hours(1);
    state.counters["aquarium_objects_1h"] = objects();
    state.counters["aquarium_rss_mb_1h"] = rss_mb();
    play_hours(23);
    state.counters["aquarium_objects_24h"] = objects();
    state.counters["aquarium_rss_mb_24h"] = rss_mb();

    app->world().load_scene_now("esa");
    play_hours(1);
    state.counters["feeding_objects_1h"] = objects();
    state.counters["feeding_rss_mb_1h"] = rss_mb();
    play_hours(23);
    state.counters["feeding_objects_24h"] = objects();
    state.counters["feeding_rss_mb_24h"] = rss_mb();
    benchmark::DoNotOptimize(store.get_int("score_point"));
  }
}
BENCHMARK(BM_OneDayInEachScene)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
