// A simulated offline classic card holding a generated trace, and the plain
// upload of its bytes that the classic trace benchmarks compare against.
#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapia/cardasim.h"
#include "trace/pci/trace_cache.h"

// An offline 64-bit card of the decoded generation; the card settings given are set before it
// opens, and the trace is a performance trace when asked.
struct ClassicSimCard {
  Prop host, card;
  std::unique_ptr<Hwclass> hw;
  ClassicSimCard(uint32_t lines, bool performance,
                 std::initializer_list<std::pair<const char*, const char*>> settings = {}) {
    cardasim_reset();
    host.set("TestcardConfig.TestCard.MainBoard", "T4472B_DEEP");
    for (const auto& [key, value] : settings) card.set(key, value);
    hw = std::make_unique<Hwclass>(&host, nullptr, &card);
    hw->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    cardasim_trace_generate(hw->handle(), lines, lines / 2, 7, performance);
  }
  // The card connection holds the addresses of the settings.
  ClassicSimCard(const ClassicSimCard&) = delete;
  ClassicSimCard& operator=(const ClassicSimCard&) = delete;
  ~ClassicSimCard() {
    hw.reset();
    cardasim_reset();
  }
};

// The card reads of trace lines that one run of `body` makes, from the
// card's call log, and the trace's pages beside them: a walk over the
// whole trace reads each page once.
template <class Body>
void CountUploads(benchmark::State& state, uint32_t lines, uint32_t page, Body body) {
  cardasim_log_clear();
  cardasim_log_enable(true);
  body();
  cardasim_log_enable(false);
  state.counters["uploads"] = cardasim_calls("VornTraceDataRead(");
  cardasim_log_clear();
  state.counters["pages"] = (lines + page - 1) / page;
}

// The trace uploaded in the trace cache's pages, without any analysis.
inline void BM_ClassicPlainUpload(benchmark::State& state, ClassicSimCard& c, uint32_t lines) {
  constexpr uint32_t kPage = Data_Container::kPageLines, kWords = 6;
  c.hw->set_longs_per_lines(kWords);
  std::vector<uint32_t> page(kPage * kWords);
  const auto copy = [&] {
    for (uint32_t first = 0; first < lines; first += kPage) {
      const uint32_t n = lines - first < kPage ? lines - first : kPage;
      c.hw->TrcUploadData(first, n, page.data());
      benchmark::DoNotOptimize(page.data());
    }
  };
  for (auto _ : state) copy();
  CountUploads(state, lines, kPage, copy);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
