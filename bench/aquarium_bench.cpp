// The aquarium with a living shark, headless: one hour of game time at 60 frames a
// second (both clocks, the growth popups, the shark's steering, physics). Goal: under 2 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_game.h"

namespace {

void BM_AquariumOneHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<bench::BenchGame>();
    state.ResumeTiming();

    game->play(3600, 60);

    state.PauseTiming();
    benchmark::DoNotOptimize(game->store.get_int("score_point"));
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AquariumOneHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
