// The classic performance run over a 1,000,000-line simulated performance
// trace, with two masters and two targets set up, next to a plain copy of
// the same trace bytes through the same card connection.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapia/cardasim.h"
#include "trace/pci/logic_analyzer.h"
#include "trace/pci/performance_data.h"

namespace {

constexpr uint32_t kLines = 1000000;
constexpr int kPerformanceUpload = 8;

// An offline 64-bit card holding a generated performance trace.
struct PerformanceCard {
  Prop host, card;
  std::unique_ptr<Hwclass> hw;
  PerformanceCard() {
    cardasim_reset();
    host.set("TestcardConfig.TestCard.MainBoard", "T4472B_DEEP");
    card.set("PerfSetup.MasterSet.Master1", "CPU,3,3");
    card.set("PerfSetup.MasterSet.Master2", "DMA,5,5");
    card.set("PerfSetup.TargetSet.Target1", "RAM,10000000,00800000,MEM");
    card.set("PerfSetup.TargetSet.Target2", "IO,1000,1000,IO");
    card.set("PerfSetup.PairSelect.Pair", "CPU,RAM,READWRITE");
    hw = std::make_unique<Hwclass>(&host, nullptr, &card);
    hw->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    cardasim_trace_generate(hw->handle(), kLines, kLines / 2, 7, true);
  }
  ~PerformanceCard() {
    hw.reset();
    cardasim_reset();
  }
};

void BM_ClassicPerformanceRun(benchmark::State& state) {
  PerformanceCard c;
  LogicAnalyzer la(nullptr, nullptr, c.hw.get(), &c.host, &c.card);
  if (const char* e = la.vorn_result(nullptr, nullptr, kPerformanceUpload)) {
    state.SkipWithError(e);
    return;
  }
  auto perf = std::make_unique<PerformanceData>(&la, &c.card);
  int32_t aborted = 0;
  for (auto _ : state) {
    perf->reset(0);
    if (const char* e = perf->restart_and_calc(0, &aborted, nullptr)) {
      state.SkipWithError(e);
      return;
    }
  }
  state.counters["entries"] = perf->busact_lines;
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(perf->samples_analysed) * state.iterations(),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassicPerformanceRun)->Unit(benchmark::kMillisecond);

// The same trace uploaded in the trace cache's pages, without any analysis.
void BM_ClassicPerformancePlainCopy(benchmark::State& state) {
  PerformanceCard c;
  constexpr uint32_t kPage = 128, kWords = 6;
  c.hw->set_longs_per_lines(kWords);
  std::vector<uint32_t> page(kPage * kWords);
  for (auto _ : state) {
    for (uint32_t first = 0; first < kLines; first += kPage) {
      const uint32_t n = kLines - first < kPage ? kLines - first : kPage;
      c.hw->TrcUploadData(first, n, page.data());
      benchmark::DoNotOptimize(page.data());
    }
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kLines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassicPerformancePlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
