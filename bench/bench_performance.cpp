// The performance calculation over a simulated trace of a million lines,
// next to a plain copy of the same number of trace bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapix/cardapix.h"
#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/vx_trace.h"
#include "trace/functionptr.h"
#include "trace/logic_analyzer.h"
#include "trace/performance_data.h"

namespace {

constexpr uint32_t kLines = 1000000;

struct Card {
  Card() {
    cardsim_reset();
    host.set("TestcardConfig.TestCard.MainBoard", "T4475A");
    hw = std::make_unique<Hwclass>(&host, nullptr, &card);
    hw->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    cardsim_trace_set(hw->handle(), kLines, 0, true, 1);
    la = std::make_unique<LogicAnalyzer>(nullptr, nullptr, hw.get(), &host, &card);
    la->vorn_result("", nullptr, 1);
  }
  Prop host;
  Prop card;
  std::unique_ptr<Hwclass> hw;
  std::unique_ptr<LogicAnalyzer> la;
};

void BM_PerfCalculation(benchmark::State& state) {
  Card c;
  auto perf = std::make_unique<PerformanceData>(c.la.get(), &c.card);
  for (auto _ : state) {
    perf->reset(0);
    int32_t aborted = 0;
    benchmark::DoNotOptimize(perf->restart_and_calc(0, &aborted, &c.card));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PerfCalculation)->Unit(benchmark::kMillisecond);

void BM_PerfTraceCopy(benchmark::State& state) {
  const size_t bytes = size_t{kLines} * VX_TRACE_WORDS_MODE1 * 4;
  std::vector<char> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PerfTraceCopy)->Unit(benchmark::kMillisecond);

}  // namespace
