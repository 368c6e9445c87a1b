// Transaction lister over a 1,000,000-line simulated trace, next to a plain
// copy of the same trace bytes through the same card connection.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "hwlayer/hwclass.h"
#include "platform/cardapix/cardsim.h"
#include "trace/logic_analyzer.h"

namespace {

constexpr uint32_t kLines = 1000000;
constexpr uint32_t kRequest = LogicAnalyzer::kMaxListerLines;

struct Setup {
  Prop host, card;
  std::unique_ptr<Hwclass> hw;
  Setup() {
    cardsim_reset();
    host.set("TestcardConfig.TestCard.MainBoard", "T4475A_DEEP");
    hw = std::make_unique<Hwclass>(&host, nullptr, &card);
    hw->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    cardsim_trace_set(hw->handle(), kLines, kLines / 2, true, 7);
  }
  ~Setup() {
    hw.reset();
    cardsim_reset();
  }
};

void BM_XListerTransactions(benchmark::State& state) {
  Setup s;
  LogicAnalyzer la(nullptr, nullptr, s.hw.get(), &s.host, &s.card);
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
BENCHMARK(BM_XListerTransactions)->Unit(benchmark::kMillisecond);

// The trace bytes uploaded block by block into one buffer, as the cache
// uploads them, without any decoding.
void BM_XListerPlainCopy(benchmark::State& state) {
  Setup s;
  uint32_t trigger = 0, lines = 0;
  int flags = 0, mode = 0;
  s.hw->TrcTriggerInfo(&trigger, &lines, &flags, &mode);
  s.hw->set_longs_per_lines(4);
  std::vector<uint32_t> block(256 * 6);
  for (auto _ : state) {
    for (uint32_t first = 0; first < lines; first += 256) {
      const uint32_t n = lines - first < 256 ? lines - first : 256;
      s.hw->TrcUploadData(first, n, block.data());
      benchmark::DoNotOptimize(block.data());
    }
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_XListerPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
