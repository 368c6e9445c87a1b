// The classic performance run over a 1,000,000-line simulated performance
// trace, with two masters and two targets set up, next to a plain copy of
// the same trace bytes through the same card connection.
#include <benchmark/benchmark.h>

#include "bench/classic_sim_card.h"
#include "trace/pci/logic_analyzer.h"
#include "trace/pci/performance_data.h"

namespace {

constexpr uint32_t kClassicPerformanceBenchLines = 1000000;
constexpr int kPerformanceUpload = 8;

// An offline 64-bit card holding a generated performance trace, with two masters and two
// targets set up.
ClassicSimCard PerformanceCard() {
  return {kClassicPerformanceBenchLines,
          true,
          {{"PerfSetup.MasterSet.Master1", "CPU,3,3"},
           {"PerfSetup.MasterSet.Master2", "DMA,5,5"},
           {"PerfSetup.TargetSet.Target1", "RAM,10000000,00800000,MEM"},
           {"PerfSetup.TargetSet.Target2", "IO,1000,1000,IO"},
           {"PerfSetup.PairSelect.Pair", "CPU,RAM,READWRITE"}}};
}

void BM_ClassicPerformanceRun(benchmark::State& state) {
  ClassicSimCard c = PerformanceCard();
  LogicAnalyzer la(nullptr, nullptr, c.hw.get(), &c.host, &c.card);
  if (const char* e = la.vorn_result(nullptr, nullptr, kPerformanceUpload)) {
    state.SkipWithError(e);
    return;
  }
  auto perf = std::make_unique<PerformanceData>(&la, &c.card);
  int32_t aborted = 0;
  const char* error = nullptr;
  const auto run = [&] {
    perf->reset(0);
    error = perf->restart_and_calc(0, &aborted, nullptr);
  };
  for (auto _ : state) {
    run();
    if (error) return state.SkipWithError(error);
  }
  // A new trace empties the cache: the counted run starts cold.
  la.vorn_result(nullptr, nullptr, kPerformanceUpload);
  CountUploads(state, kClassicPerformanceBenchLines, Data_Container::kPageLines, run);
  state.counters["entries"] = perf->busact_lines;
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(perf->samples_analysed) * state.iterations(),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassicPerformanceRun)->Unit(benchmark::kMillisecond);

// The same trace uploaded in the trace cache's pages, without any analysis.
void BM_ClassicPerformancePlainCopy(benchmark::State& state) {
  ClassicSimCard c = PerformanceCard();
  BM_ClassicPlainUpload(state, c, kClassicPerformanceBenchLines);
}
BENCHMARK(BM_ClassicPerformancePlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
