// A classic performance analysis over a scripted trace of the simulated
// card, with the card settings of its setup.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trace/pci/performance_data.h"
#include "trace/pci/tests/fixture.h"

class PerfTest : public ClassicTest {
 protected:
  static constexpr int kPerformanceUpload = 8;

  void SetUp() override {
    ClassicTest::SetUp();
    open("T4472B");
  }
  void TearDown() override {
    perf_.reset();
    ClassicTest::TearDown();
  }
  // The analyzer takes the card's trace (marked as a performance trace by
  // the upload's flags); the analysis is set up afresh.
  PerformanceData& perf(int flags = kPerformanceUpload) {
    analyzer(flags);
    perf_ = std::make_unique<PerformanceData>(la_.get(), &card_);
    return *perf_;
  }
  // A performance trace of the steps, analysed; the run's answer.
  const char* run(const std::vector<cardasim_step>& steps) {
    script(steps, 0, true);
    return perf().restart_and_calc(0, &aborted_, nullptr);
  }
  std::string line(unsigned long entry) {
    char* text = nullptr;
    EXPECT_EQ(perf_->BusActivityLister(entry, &text, nullptr), nullptr);
    return text;
  }

  // Every address phase gets its master's grant on the line before, as an
  // arbiter would give it.
  void grant_before_address_phases() {
    analyzer();
    Data_Container* c = la_->give_data_container();
    int state = -1, arb[B_ARB_LINES];
    for (int j = 0; j < c->label_count(); ++j) {
      if (c->labels()[j].kind == B_SIG_BSTATE) state = j;
      for (int n = 0; n < B_ARB_LINES; ++n)
        if (c->labels()[j].kind == B_SIG_ARB1 + n) arb[n] = j;
    }
    uint32_t lines = 0;
    c->trigger_figures(nullptr, &lines, nullptr);
    std::vector<uint32_t> states(lines);
    ASSERT_EQ(la_->read_data(state, 0, lines, states.data()), nullptr);
    for (uint32_t l = 1; l < lines; ++l) {
      if (states[l] != B_STATE_ADDR && states[l] != B_STATE_DAC_LO) continue;
      for (int n = 0; n < B_ARB_LINES; ++n) {
        uint32_t low = 1;
        ASSERT_EQ(la_->read_data(arb[n], l, 1, &low), nullptr);
        if (low != 0) continue;
        ASSERT_EQ(cardasim_trace_patch(handle(), l - 1, static_cast<b_sigkind>(B_SIG_ARB1 + n), 0),
                  B_OK);
      }
    }
  }

  std::unique_ptr<PerformanceData> perf_;
  int32_t aborted_ = -1;
};

inline cardasim_step ending(cardasim_step s, cardasim_end end) {
  s.transaction.end = end;
  return s;
}
inline cardasim_step by(cardasim_step s, uint32_t master) {
  s.transaction.master = master;
  return s;
}
inline cardasim_step interrupt(uint32_t lines) {
  cardasim_step s;
  s.kind = cardasim_step::interrupt;
  s.lines = lines;
  return s;
}
