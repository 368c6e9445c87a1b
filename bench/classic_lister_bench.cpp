// The decoded-label transaction lister over a 1,000,000-line simulated
// classic trace, next to a plain copy of the same trace bytes through the
// same card connection. Its own program: the classic libraries cannot share
// a process with the PCI-X ones that vorn_bench links.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapia/cardasim.h"
#include "trace/pci/logic_analyzer.h"

namespace {

constexpr uint32_t kLines = 1000000;
constexpr uint32_t kRequest = LogicAnalyzer::kMaxListerLines;

// An offline 64-bit card of the decoded generation holding a generated trace.
struct ClassicCard {
  Prop host, card;
  std::unique_ptr<Hwclass> hw;
  ClassicCard() {
    cardasim_reset();
    host.set("TestcardConfig.TestCard.MainBoard", "T4472B_DEEP");
    hw = std::make_unique<Hwclass>(&host, nullptr, &card);
    hw->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    cardasim_trace_generate(hw->handle(), kLines, kLines / 2, 7);
  }
  ~ClassicCard() {
    hw.reset();
    cardasim_reset();
  }
};

void BM_ClassicTransactions(benchmark::State& state) {
  ClassicCard c;
  LogicAnalyzer la(nullptr, nullptr, c.hw.get(), &c.host, &c.card);
  if (const char* e = la.vorn_result(nullptr, nullptr, 0)) {
    state.SkipWithError(e);
    return;
  }
  std::vector<char*> rows(kRequest, nullptr);
  size_t filled = 0;
  for (auto _ : state) {
    for (uint32_t first = 0; first < kLines; first += kRequest) {
      la.read_transaction_lister(first, kRequest, 1, rows.data());
      for (char* r : rows) filled += r != nullptr;
      LogicAnalyzer::erase_lister(rows.data(), kRequest);
    }
  }
  state.counters["rows"] = static_cast<double>(filled / state.iterations());
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kLines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassicTransactions)->Unit(benchmark::kMillisecond);

// The trace uploaded in the trace cache's pages, without any decoding.
void BM_ClassicPlainCopy(benchmark::State& state) {
  ClassicCard c;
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
BENCHMARK(BM_ClassicPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
