// The save's costs: a write of a value already stored (goal: under 1 us, no I/O), a
// changed value (its own transaction, synchronous=FULL: the disk's fsync decides),
// and a cached read. The file goes in a fresh folder under $QUELLORY_BENCH_DIR, else
// the system temp folder; a tmpfs there makes fsync free, so the label names it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

class BenchSave {
 public:
  BenchSave() {
    q::set_log_sink([](std::string_view, std::string_view) {});
    const char* base = std::getenv("QUELLORY_BENCH_DIR");
    std::string tmpl = (base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                       "quellory-bench-XXXXXX";
    if (::mkdtemp(tmpl.data()) != nullptr) dir_ = tmpl;
    store = q::SqliteStore::open(dir_ + "/save.sqlite3", nullptr);
  }
  ~BenchSave() {
    store.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    q::set_log_sink({});
  }
  const std::string& dir() const { return dir_; }
  std::unique_ptr<q::SqliteStore> store;

 private:
  std::string dir_;
};

void fill(q::PrefStore& s) {
  // About the game's key count, so lookups walk a realistic map.
  for (int i = 1; i <= 12; ++i) {
    s.set_int("kurage" + std::to_string(i) + "_1_pn", 0);
    s.set_int("pool_p" + std::to_string(i), 0);
  }
  for (int i = 1; i <= 9; ++i) s.set_int("bg" + std::to_string(i), 0);
  s.set_int("score_point", 1234);
  s.set_float("taicyou_h", 300.0f);
  s.set_string("k_name1_1", "Nameless Whale shark");
  s.set_string("startDateTime_m", "639028548000000000");
}

void BM_UnchangedIntWrite(benchmark::State& state) {
  BenchSave save;
  fill(*save.store);
  const std::int64_t writes = save.store->file_writes();
  for (auto _ : state) save.store->set_int("score_point", 1234);
  if (save.store->file_writes() != writes) state.SkipWithError("an unchanged write reached the file");
}
BENCHMARK(BM_UnchangedIntWrite);

void BM_UnchangedStringWrite(benchmark::State& state) {
  BenchSave save;
  fill(*save.store);
  const std::string same = "639028548000000000";
  const std::int64_t writes = save.store->file_writes();
  for (auto _ : state) save.store->set_string("startDateTime_m", same);
  if (save.store->file_writes() != writes) state.SkipWithError("an unchanged write reached the file");
}
BENCHMARK(BM_UnchangedStringWrite);

void BM_CachedRead(benchmark::State& state) {
  BenchSave save;
  fill(*save.store);
  for (auto _ : state) benchmark::DoNotOptimize(save.store->get_int("score_point"));
}
BENCHMARK(BM_CachedRead);

// One committed transaction per iteration; the median over repetitions is the figure.
void BM_ChangedIntWriteSyncFull(benchmark::State& state) {
  BenchSave save;
  fill(*save.store);
  int v = 0;
  for (auto _ : state) save.store->set_int("score_point", ++v);
  state.SetLabel(save.dir());
}
BENCHMARK(BM_ChangedIntWriteSyncFull)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
