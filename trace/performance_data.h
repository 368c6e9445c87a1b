// Performance analysis of one captured PCI-X trace: the requesters and
// completers named in the card settings, statistics per requester/completer
// pair, and the calculation, report and chart data over them.
#pragma once

#include <cstdint>
#include <memory>

#include "trace/longz.h"
#include "trace/measure.h"
#include "trace/perform_data.h"
#include "trace/rc_pair.h"
#include "trace/requester_completer.h"
#include "trace/split_processor.h"

class LogicAnalyzer;
class Prop;

enum p_charttype : int {
  P_CHART_UTILIZATION = 0,
  P_CHART_EFFICIENCY = 1,
  P_CHART_64BIT_USAGE = 2,
  P_CHART_COMMAND_USAGE = 5,
  P_CHART_COMMAND_OVER_BURST = 6,
  P_CHART_BURST_USAGE = 7,
  P_CHART_LATENCIES = 9,
  P_CHART_THROUGHPUT = 11,
};

class PerformanceData {
 public:
  static constexpr int kMaxRequesters = 12;
  static constexpr int kMaxCompleters = 12;
  static constexpr int kSettingKeys = 10;
  static constexpr int kBusActEntries = 262144;
  static constexpr long kReportSize = 65536;

  // The object is large (pair table, bus-activity table): keep it on the heap.
  PerformanceData(LogicAnalyzer* analyzer, Prop* settings);
  // The pairs point into the sets.
  PerformanceData(const PerformanceData&) = delete;
  PerformanceData& operator=(const PerformanceData&) = delete;
  ~PerformanceData();

  // Drops the report and chart buffers and empties the bus-activity table;
  // keep_sets 0 also rebuilds the sets and pairs from the settings.
  void reset(int keep_sets);
  // Null, or the text of what stopped it; *aborted is 1 when the user
  // cancelled the scan (what was read is still counted).
  const char* restart_and_calc(int continue_run, int32_t* aborted, Prop* pair_settings);
  void set_bus_speed(double mhz) { bus_speed = mhz; }
  // Requester key n of the settings; 1 when it exists.
  int FindReqIdInVrnProp(uint32_t n, requester_data_type* out);

  // Never fails; *out stays valid until the next call or reset.
  const char* ReportFile(const char** out, int html);
  // Null always; *values stays valid until the next call or reset.
  const char* ChartData(int type, int* count, double** values, int* valid);
  // Null, or the error text; *out is 0 on error.
  const char* GiveBusActHash(int to_line, int32_t value, int32_t* out);

  static uint32_t ReturnTransferredByteForMemWrite(const perform_data_type& rec, uint32_t n,
                                                   int mode, LongZ address);
  static p_term_type DetectTermination(int code);
  static LongZ HandleInvalidTransaction(MeasureClass* m);

  std::unique_ptr<MeasureClass> current_measure;
  std::unique_ptr<ProcessTransactionClass> transaction_processor;
  LogicAnalyzer* analyzer;
  Prop* settings;
  int upload_count = 0;
  int trace_lines = 0;
  double bus_speed = 33.0;  // MHz
  int bus_width = 32;
  int busact_line[kBusActEntries] = {};
  int busact_count = 0;
  LongZ invalid_clocks;
  LongZ phase_bytes;
  LongZ cycle_count;
  RequesterDataClass requesters{3};
  int requester_count = 0;
  completer_data_type completers[kMaxCompleters];
  int completer_count = 0;
  RequesterCompleterPair pairs[kMaxRequesters][kMaxCompleters];
  RequesterCompleterPair* selected_pair = nullptr;
  std::unique_ptr<char[]> report_buffer;
  std::unique_ptr<double[]> chart_buffer;

 private:
  class Scan;

  void rebuild_sets();
  void add_completer_key(const char* value);
  void select_pair();
  void bind_pair(int row, int column, Prop* pair_settings, p_m_t_task mode);
  // Every pair of the used rows and columns.
  template <typename Fn>
  void for_used_pairs(Fn fn) {
    for (int r = 0; r < requester_count; ++r)
      for (int c = 0; c < completer_count; ++c) fn(pairs[r][c]);
  }
  void StoreInRequesterCompleterPair(std::unique_ptr<SequenceClass> seq);
  void discover_requester(Prop* pair_settings);

  void PrintTable(class ReportText& out, int kind, double seconds);
  void report_general_information(ReportText& out, int html, int n);
};
