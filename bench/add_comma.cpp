// Cost of AddComma per call, in both languages, against std::to_string of the same value in the
// same run. Heap allocations are counted by replacing the global operator new, and reported per
// call as the counter "allocs".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "core/format.h"

#include "alloc_counter.h"

namespace {

namespace rules = qv::rules;

// Representative values: a small damage number, a mid coin total in units with dropped zeros,
// a twelve-digit total, the largest and the smallest amount.
constexpr int64_t kValues[] = {1234, 50000, 123456789012, INT64_MAX, INT64_MIN};

void ReportAllocations(benchmark::State& state, int64_t before) {
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
}

void BM_ToString(benchmark::State& state) {
  const int64_t v = kValues[state.range(0)];
  const int64_t before = g_allocations;
  for (auto _ : state) {
    std::string s = std::to_string(v);
    benchmark::DoNotOptimize(s);
  }
  ReportAllocations(state, before);
}

void BM_AddComma(benchmark::State& state) {
  const int64_t v = kValues[state.range(0)];
  const bool isE = state.range(1) != 0;
  const bool isCoin = state.range(2) != 0;
  const int64_t before = g_allocations;
  for (auto _ : state) {
    std::string s = rules::AddComma(v, isCoin, false, true, isE);
    benchmark::DoNotOptimize(s);
  }
  ReportAllocations(state, before);
}

void ValueArgs(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kValues)); ++i) b->Arg(i);
}
void ValueLanguageArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"value", "isE", "coin"});
  for (int i = 0; i < static_cast<int>(std::size(kValues)); ++i) {
    for (int isE : {0, 1}) {
      for (int coin : {0, 1}) b->Args({i, isE, coin});
    }
  }
}

BENCHMARK(BM_ToString)->Apply(ValueArgs)->ArgName("value");
BENCHMARK(BM_AddComma)->Apply(ValueLanguageArgs);

}  // namespace

BENCHMARK_MAIN();
