#include <benchmark/benchmark.h>

#include "trace/longz.h"

namespace {

// Printing runs for every counter shown in the performance report.
void BM_LongZPrint(benchmark::State& state) {
  LongZ value(0xFFFFFFFFu, 0xFFFFFFFFu);
  for (auto _ : state) benchmark::DoNotOptimize(value.print());
}
BENCHMARK(BM_LongZPrint);

// Summing clock and byte counts is the inner loop of the analysis.
void BM_LongZAdd(benchmark::State& state) {
  LongZ sum;
  const LongZ step(0u, 0xFFFFFFF1u);
  for (auto _ : state) {
    sum += step;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LongZAdd);

}  // namespace
