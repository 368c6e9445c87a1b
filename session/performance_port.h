// What a session needs of its performance analysis: reset it from the card
// settings, calculate over the analyzer's trace, and hand out the report,
// chart arrays and bus-activity lookups. Every call answers null on success,
// else a text owned by the performance object.
#pragma once

#include <cstdint>
#include <memory>

class LogicAnalyzer;
class Prop;

class PerformancePort {
 public:
  virtual ~PerformancePort() = default;

  // keep_sets 0 also rebuilds the requester and completer sets from the settings.
  virtual void reset(int keep_sets) = 0;
  virtual const char* restart_and_calc(int continue_run, int32_t* aborted, Prop* pair_settings) = 0;
  virtual const char* ReportFile(const char** text, int html) = 0;
  virtual const char* GiveBusActHash(int to_line, int32_t value, int32_t* out) = 0;
  virtual const char* ChartData(int chart, int* count, double** values, int* valid) = 0;
  // The bus activity lister of an analysis that keeps one (the classic
  // one); the others answer nothing and leave the outs as they are.
  virtual const char* BusActLines(int32_t*) { return nullptr; }
  virtual const char* BusActivityLister(uint32_t, char**) { return nullptr; }
};

// Makes a session's performance object over its analyzer and card settings.
using PerformanceFactory = std::unique_ptr<PerformancePort> (*)(LogicAnalyzer* analyzer,
                                                                Prop* card_settings);

// The factory sessions use; it gives null until the performance analysis
// of the trace library is built, and the session then answers its
// performance requests with a "not available" text.
std::unique_ptr<PerformancePort> make_performance_port(LogicAnalyzer* analyzer,
                                                       Prop* card_settings);
