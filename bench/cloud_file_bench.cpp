// The ranking's local object store: answering a query over a cloud.json of N score
// records, as large as the file the game reads (8 MB holds about half a million).
// The time should grow with N, not with N squared.
#include <benchmark/benchmark.h>

#include <string>

#include "services/cloud_file.h"

namespace {

void BM_CloudAnswer(benchmark::State& state) {
  std::string text = R"({"Score": [)";
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (i) text += ", ";
    text += R"({"name": "p)" + std::to_string(i) + R"(", "score": )" + std::to_string((i * 7919) % 100000) + "}";
  }
  text += "]}";
  const q::CloudQueryRequest query{"Score", "score", 0};
  for (auto _ : state) {
    q::desk::CloudAnswer a = q::desk::cloud_answer(text, query, "cloud.json");
    benchmark::DoNotOptimize(a.records.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CloudAnswer)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
