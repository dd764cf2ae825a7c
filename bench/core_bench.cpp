// The core loop's own cost: a frame with many live components and no rendering, and
// the delayed-call queue under load.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"

namespace {

struct Spin : q::Component {
  float acc = 0;
  void on_update() override { acc += world().delta_time(); }
  void on_physics() override { acc -= 0.5f * world().delta_time(); }
  void noop() {}
  static void describe(q::TypeBuilder<Spin>& t) { t.method("noop", &Spin::noop); }
};
struct Idle : q::Component {};
struct Late : q::Component {
  int n = 0;
  void on_late_update() override { ++n; }
};

void BM_Frame300Objects(benchmark::State& state) {
  q::registry().add<Spin>("BenchSpin");
  q::World world;
  for (int i = 0; i < 300; ++i) {
    q::Object& o = world.create("o" + std::to_string(i));
    o.add<Spin>();
    o.add<Idle>();
    o.add<Late>();
  }
  world.frame(0.02f);
  for (auto _ : state) world.frame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame300Objects);

void BM_ScheduleAndCancelWith1000Pending(benchmark::State& state) {
  q::registry().add<Spin>("BenchSpin");
  q::World world;
  std::vector<Spin*> spins;
  for (int i = 0; i < 1000; ++i) {
    auto* s = world.create("s").add<Spin>();
    s->invoke("noop", 100.0f + static_cast<float>(i));
    spins.push_back(s);
  }
  Spin* target = world.create("target").add<Spin>();
  for (auto _ : state) {
    target->invoke("noop", 50.0f);
    target->cancel_invoke("noop");
  }
  // Cancelled entries leave the queue as they come due; run far enough to drain them.
  state.counters["pending"] = static_cast<double>(world.pending_calls());
}
BENCHMARK(BM_ScheduleAndCancelWith1000Pending);

}  // namespace
