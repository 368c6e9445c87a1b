// Transaction lister over a 1,000,000-line simulated trace, next to a plain
// copy of the same trace bytes through the same card connection.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/sim_card.h"
#include "trace/logic_analyzer.h"

namespace {

constexpr uint32_t kLines = 1000000;
constexpr uint32_t kRequest = LogicAnalyzer::kMaxListerLines;

void BM_XListerTransactions(benchmark::State& state) {
  SimCard s(kLines, kLines / 2, 7);
  LogicAnalyzer la(nullptr, nullptr, s.hw.get(), &s.host, &s.card);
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
  CountUploads(state, kLines, Data_Container::kBlockLines, list);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kLines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_XListerTransactions)->Unit(benchmark::kMillisecond);

void BM_XListerPlainCopy(benchmark::State& state) { BM_PlainUpload(state, kLines); }
BENCHMARK(BM_XListerPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
