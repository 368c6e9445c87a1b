// The performance calculation over a simulated trace of a million lines,
// next to a plain upload of the same trace bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/sim_card.h"
#include "trace/logic_analyzer.h"
#include "trace/performance_data.h"

namespace {

constexpr uint32_t kLines = 1000000;

void BM_PerfCalculation(benchmark::State& state) {
  SimCard s(kLines);
  // A 64-bit trace recorded with the performance bit.
  s.hw->set_pmode(3);
  LogicAnalyzer la(nullptr, nullptr, s.hw.get(), &s.host, &s.card);
  if (const char* e = la.vorn_result(nullptr, nullptr, 1)) {
    state.SkipWithError(e);
    return;
  }
  auto perf = std::make_unique<PerformanceData>(&la, &s.card);
  const char* error = nullptr;
  const auto run = [&] {
    perf->reset(0);
    int32_t aborted = 0;
    error = perf->restart_and_calc(0, &aborted, &s.card);
  };
  for (auto _ : state) {
    run();
    if (error) return state.SkipWithError(error);
  }
  // A new trace empties the cache: the counted run starts cold.
  la.vorn_result(nullptr, nullptr, 1);
  CountUploads(state, kLines, Data_Container::kBlockLines, run);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kLines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerfCalculation)->Unit(benchmark::kMillisecond);

void BM_PerfPlainCopy(benchmark::State& state) { BM_PlainUpload(state, kLines); }
BENCHMARK(BM_PerfPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
