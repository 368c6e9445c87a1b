// A simulated offline card holding a trace of the given length, and the
// plain upload of its bytes that the trace benchmarks compare against.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapix/cardsim.h"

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

// The trace uploaded block by block into one buffer, as the trace cache
// uploads it, without any decoding.
inline void BM_PlainUpload(benchmark::State& state, uint32_t lines) {
  SimCard s(lines);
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
