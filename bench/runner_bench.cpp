// The headless runner through an aquarium hour: a player past the tutorial, the shark
// hungry and growing, the script's "wait 1h" played at 60 frames a second with every
// physics step, exactly as a scenario plays it. Reported as game time over wall time
// (x_real_time); the scenarios in `make test` are mostly such waits. Goal: 5000 or more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "runner.h"

namespace {

constexpr const char* kHour = R"(pref int st_start01 1
pref int tutorial 100
pref int pool_p1 2
pref int manpuku_dosu 90
pref int t_timer_on_m 1
pref string startDateTime_m 639028542000000000
pref int t_timer_on_c 1
pref string startDateTime_c 639027684000000000
pref int tuto_lock_t4 1
launch
click start
wait 2s
expect scene == main_s
wait 1h
expect scene == main_s
)";

void BM_RunnerAquariumHour(benchmark::State& state) {
  double game_s = 0, wall_s = 0;
  for (auto _ : state) {
    std::istringstream script(kHour);
    std::ostringstream out, err;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = q::run_script(q::RunnerOptions{}, script, out, err);
    wall_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    game_s += 3602;
    if (rc != 0) state.SkipWithError(("the script failed: " + err.str()).c_str());
  }
  state.counters["x_real_time"] = wall_s > 0 ? game_s / wall_s : 0;
}
BENCHMARK(BM_RunnerAquariumHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
