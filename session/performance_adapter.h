// The part of a session's performance port that both card families' analyses
// answer alike; each family's performance_port.cpp adds the calls whose
// forms differ.
#pragma once

#include <memory>

#include "session/performance_port.h"

template <class Data>
class PerformanceAdapter : public PerformancePort {
 public:
  PerformanceAdapter(LogicAnalyzer* analyzer, Prop* card_settings)
      : data_(std::make_unique<Data>(analyzer, card_settings)) {}

  void reset(int keep_sets) override { data_->reset(keep_sets); }
  const char* restart_and_calc(int continue_run, int32_t* aborted, Prop* pair_settings) override {
    return data_->restart_and_calc(continue_run, aborted, pair_settings);
  }
  const char* GiveBusActHash(int to_line, int32_t value, int32_t* out) override {
    return data_->GiveBusActHash(to_line, value, out);
  }

 protected:
  std::unique_ptr<Data> data_;
};
