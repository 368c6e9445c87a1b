// Analyzer start, stop and trigger pattern, through the card connection.
#include "hwlayer/hwclass.h"
#include "trace/logic_analyzer.h"

const char* LogicAnalyzer::start_la() {
  error_ = card_->LaRun();
  return error_text();
}

const char* LogicAnalyzer::stop_la() {
  error_ = card_->LaStop();
  return error_text();
}

const char* LogicAnalyzer::set_trigger(const char* pattern) {
  error_ = card_->TrcPatternSet(pattern, static_cast<vx_patttype>(0));
  return error_text();
}
