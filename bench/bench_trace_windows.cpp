// The transaction lister's model over a simulated trace of 1 k and 1 M lines: going to a line
// and paging down fetch only the rows shown.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/sim_card.h"
#include "gui/windows/xlister_model.h"
#include "trace/logic_analyzer.h"

namespace {

constexpr int kRows = 40;  // rows of a lister window

// The model's host over the trace library, without dialogs or a progress window.
class BenchHost : public XListerHost, public XListerProgress {
 public:
  explicit BenchHost(LogicAnalyzer* la) : la_(la) {}
  const char* TriggerInfo(uint32_t* trigger, uint32_t* lines) override {
    int flags = 0;
    return la_->trigger_info(trigger, lines, &flags);
  }
  const char* ReadRows(uint32_t line, uint32_t count, int forward,
                       std::vector<std::optional<std::string>>* slots) override {
    rows_.assign(count, nullptr);
    const char* error = la_->read_transaction_lister(line, count, forward, rows_.data());
    for (uint32_t i = 0; i < count; ++i)
      if (rows_[i]) (*slots)[i] = rows_[i];
    LogicAnalyzer::erase_lister(rows_.data(), count);
    ++reads;
    return error;
  }
  void Message(const std::string&) override {}
  int RunProgress(XListerModel& model) override { return model.RunJob(*this); }
  int Update(unsigned, const char*) override { return 0; }
  bool AskExportRange(int*, int*, int*, bool, int, int) override { return false; }
  bool AskExportFile(std::string*) override { return false; }
  long reads = 0;

 private:
  LogicAnalyzer* la_;
  std::vector<char*> rows_;
};

struct Lister {
  SimCard card;
  LogicAnalyzer la;
  BenchHost host;
  XListerModel model;
  explicit Lister(uint32_t lines)
      : card(lines, lines / 2, 7),
        la(nullptr, nullptr, card.hw.get(), &card.host, &card.card),
        host(&la),
        model(&host) {}
  const char* Start() {
    if (const char* e = la.vorn_result(nullptr, nullptr, 0)) return e;
    model.ReadTriggerInfo();
    model.StartWindow(kRows);
    return nullptr;
  }
};

void Report(benchmark::State& state, const Lister& l) {
  state.counters["reads/op"] =
      benchmark::Counter(double(l.host.reads), benchmark::Counter::kAvgIterations);
}

void BM_XListerGotoLine(benchmark::State& state) {
  const auto lines = uint32_t(state.range(0));
  Lister l(lines);
  if (const char* e = l.Start()) return state.SkipWithError(e);
  // Far apart lines in turn, so that each jump lands away from the last.
  const long targets[] = {long(lines) / 7, long(lines) * 5 / 7, long(lines) / 3, long(lines) - 300};
  size_t i = 0;
  for (auto _ : state) {
    l.model.GotoLine(targets[i++ % std::size(targets)]);
    benchmark::DoNotOptimize(l.model.RowText(1));
  }
  Report(state, l);
}
BENCHMARK(BM_XListerGotoLine)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_XListerPageDown(benchmark::State& state) {
  const auto lines = uint32_t(state.range(0));
  Lister l(lines);
  if (const char* e = l.Start()) return state.SkipWithError(e);
  l.model.GotoLine(0);
  for (auto _ : state) {
    if (l.model.GetState() != XListerModel::kFull ||
        l.model.Scrollbar().position > long(lines) - 400)
      l.model.GotoLine(0);
    l.model.ScrollHit(4, 0);  // a page press: two requests, one page
    l.model.ScrollHit(4, 0);
    benchmark::DoNotOptimize(l.model.RowText(kRows));
  }
  Report(state, l);
}
BENCHMARK(BM_XListerPageDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
