// One tick of perf's measurement cycle on a simulated card on a USB port, as
// the timer calls it at its shortest interval: the counter update and twelve
// reads, the status reads, and what the options add (a report line per tick;
// with a protocol error pending, four reads per rule slot).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "perfmon/pool.h"
#include "platform/cardapix/cardsim.h"

namespace {

enum Extra { kPlain, kReport, kProtocolError };

struct RunningCard {
  std::unique_ptr<perf::TVKPool> pool;
  perf::TVKPCIXCard* card = nullptr;
  explicit RunningCard(Extra extra) {
    cardsim_reset();
    cardsim_figures figures;
    figures.hw = VX_HW_T4475A_DEEP;
    cardsim_place_card(VX_PORT_USB, 1, figures);
    pool = std::make_unique<perf::TVKPool>(nullptr, T_TESTCARD);
    pool->FileLoad(nullptr, false);
    card = dynamic_cast<perf::TVKPCIXCard*>(pool->GetSelected());
    if (extra == kReport) {
      pool->GetPropA(perf::pOptionsReportCreate) = true;
      pool->GetPropA(perf::pOptionsReportFilename) = "bench_perf_tick.qsl";
    }
    if (extra == kProtocolError) card->GetPropA(pUseObserver) = true;
    card->PrepareRun();
    card->Run();
  }
  ~RunningCard() {
    pool.reset();
    std::remove("bench_perf_tick.qsl");
    cardsim_reset();
  }
};

void BM_PerfTick(benchmark::State& state) {
  const auto extra = static_cast<Extra>(state.range(0));
  RunningCard running(extra);
  for (auto _ : state) {
    if (extra == kProtocolError) {
      state.PauseTiming();
      cardsim_obs_error_set(running.card->Handle(), 0, 1, 1);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(running.card->UpdateStatus());
  }
}
BENCHMARK(BM_PerfTick)->ArgName("extra")->Arg(kPlain)->Arg(kReport)->Arg(kProtocolError);

}  // namespace
