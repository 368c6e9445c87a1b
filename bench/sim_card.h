// A simulated offline card holding a trace of the given length, and the
// plain upload of its bytes that the trace benchmarks compare against.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapix/cardsim.h"
#include "trace/trace_cache.h"

struct SimCard {
  Prop host, card;
  std::unique_ptr<Hwclass> hw;
  explicit SimCard(uint32_t lines, uint32_t trigger = 0, uint32_t seed = 1) {
    cardsim_reset();
    host.set("TestcardConfig.TestCard.MainBoard", "T4475A_DEEP");
    hw = std::make_unique<Hwclass>(&host, nullptr, &card);
    hw->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    cardsim_trace_set(hw->handle(), lines, trigger, true, seed);
  }
  ~SimCard() {
    hw.reset();
    cardsim_reset();
  }
};

// The card reads of trace lines that one run of `body` makes, from the
// card's call log, and the trace's blocks of `block` lines beside them: a
// walk over the whole trace reads each block once.
template <class Body>
void CountUploads(benchmark::State& state, uint32_t lines, uint32_t block, Body body) {
  cardsim_log_clear();
  cardsim_log_enable(true);
  body();
  cardsim_log_enable(false);
  int uploads = 0;
  for (const std::string& call : cardsim_log()) uploads += call.rfind("VornXTraceDataRead", 0) == 0;
  cardsim_log_clear();
  state.counters["uploads"] = uploads;
  state.counters["blocks"] = (lines + block - 1) / block;
}

// The trace uploaded block by block into one buffer, as the trace cache
// uploads it, without any decoding.
inline void BM_PlainUpload(benchmark::State& state, uint32_t lines) {
  SimCard s(lines);
  s.hw->set_longs_per_lines(4);
  constexpr uint32_t kBlock = Data_Container::kBlockLines;
  std::vector<uint32_t> block(kBlock * 6);
  const auto copy = [&] {
    for (uint32_t first = 0; first < lines; first += kBlock) {
      const uint32_t n = lines - first < kBlock ? lines - first : kBlock;
      s.hw->TrcUploadData(first, n, block.data());
      benchmark::DoNotOptimize(block.data());
    }
  };
  for (auto _ : state) copy();
  CountUploads(state, lines, kBlock, copy);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
