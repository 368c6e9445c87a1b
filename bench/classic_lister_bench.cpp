// The decoded-label transaction lister over a 1,000,000-line simulated
// classic trace, next to a plain copy of the same trace bytes through the
// same card connection. Its own program: the classic libraries cannot share
// a process with the PCI-X ones that vorn_bench links.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/classic_sim_card.h"
#include "trace/pci/logic_analyzer.h"

namespace {

constexpr uint32_t kLines = 1000000;
constexpr uint32_t kRequest = LogicAnalyzer::kMaxListerLines;

void BM_ClassicTransactions(benchmark::State& state) {
  ClassicSimCard c(kLines, false);
  LogicAnalyzer la(nullptr, nullptr, c.hw.get(), &c.host, &c.card);
  if (const char* e = la.vorn_result(nullptr, nullptr, 0)) {
    state.SkipWithError(e);
    return;
  }
  std::vector<char*> rows(kRequest, nullptr);
  size_t filled = 0;
  const auto list = [&] {
    for (uint32_t first = 0; first < kLines; first += kRequest) {
      la.read_transaction_lister(first, kRequest, 1, rows.data());
      for (char* r : rows) filled += r != nullptr;
      LogicAnalyzer::erase_lister(rows.data(), kRequest);
    }
  };
  for (auto _ : state) list();
  state.counters["rows"] = static_cast<double>(filled / state.iterations());
  // A new trace empties the cache: the counted walk starts cold.
  la.vorn_result(nullptr, nullptr, 0);
  CountUploads(state, kLines, Data_Container::kPageLines, list);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kLines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassicTransactions)->Unit(benchmark::kMillisecond);

// The trace uploaded in the trace cache's pages, without any decoding.
void BM_ClassicPlainCopy(benchmark::State& state) {
  ClassicSimCard c(kLines, false);
  BM_ClassicPlainUpload(state, c, kLines);
}
BENCHMARK(BM_ClassicPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
