// The performance analysis of one classic PCI trace: the masters and
// targets of the card settings with their summary records, one
// master/target pair for every combination, and the run over the trace's
// performance records that feeds them, with the interrupt statistics and
// the bus-activity table behind the bus activity lister. The report, the
// lister lines and the chart arrays are read from it afterwards.
#pragma once

#include <cstdint>
#include <memory>

#include "trace/chart.h"
#include "trace/longz.h"
#include "trace/pci/master_target_pair.h"
#include "trace/pci/perform_types.h"

class LogicAnalyzer;
class Prop;

class PerformanceData {
 public:
  static constexpr int kRecords = 12;  // "All", "Other" and ten configured
  static constexpr int kSetEntries = 10;
  static constexpr int kBusActEntries = 262144;
  static constexpr int kBusActTextSize = 1024;
  static constexpr long kReportSize = 65536;
  static constexpr int kInterruptLines = 4;
  // The interrupt latency histogram: power-of-two buckets, the last from
  // the maximum on.
  static constexpr int kIntLatencyMax = 16384;
  static constexpr int kIntLatencyBuckets = 16;

  // The object holds large tables: keep it on the heap.
  PerformanceData(LogicAnalyzer* la, Prop* card_settings);
  PerformanceData(const PerformanceData&) = delete;
  PerformanceData& operator=(const PerformanceData&) = delete;
  ~PerformanceData();

  // Frees the report and chart buffers and empties the bus-activity table;
  // release_only 0 also reloads the setup from the settings.
  void reset(int release_only);
  // Null or the error text; *aborted is 1 when the user stopped the upload
  // (the partial results stay). continue_run adds the capture to the totals.
  const char* restart_and_calc(int continue_run, int32_t* aborted, Prop* unused);
  // Entry → trace line (direction non-zero) or trace line → entries that
  // begin at or before it; null or the error text, *result 0 on error.
  const char* GiveBusActHash(int direction, int32_t value, int32_t* result) const;
  const char* BusActLines(int32_t* result) const {
    *result = busact_lines;
    return nullptr;
  }
  void set_bus_speed(double mhz) { bus_speed = mhz; }
  // The array of one chart kind for the selected pair, valid until the next
  // call or reset; kinds without an array give null and count 0.
  const char* ChartData(p_charttype kind, int* count, double** values, int* valid);
  // The line of one bus-activity entry: "" when there is none, "Invalid
  // Line." when its transaction does not end in the trace.
  const char* BusActivityLister(unsigned long entry, char** text, Prop* unused);
  // The report as text or HTML page, valid until the next call or reset.
  const char* ReportFile(char** text, int html);

  static p_term_type DetectTermination(int frame, int devsel, int stop, int data_flag,
                                       p_state_type phase, p_state_type prev_phase, int state,
                                       int prev_state, int prev_irdy);

  LogicAnalyzer* analyzer;
  Prop* settings;
  int32_t run_number = 0;
  std::unique_ptr<char[]> report_text;
  int32_t busact_first_line[kBusActEntries] = {};  // counted from 1
  uint32_t busact_clock_msw[kBusActEntries] = {};
  uint32_t busact_clock_lsw[kBusActEntries] = {};
  char busact_text[kBusActTextSize] = {};
  uint32_t samples_analysed = 0;
  double bus_speed = 33.0;  // MHz
  int32_t bus_width = 32;
  int32_t busact_lines = 0;
  std::unique_ptr<double[]> chart_values;
  LongZ total_clocks;
  LongZ addr_clocks;
  LongZ wait_clocks;
  LongZ data_clocks;
  LongZ transferred_bytes;
  LongZ retry_addr_clocks;
  LongZ retry_wait_clocks;
  LongZ data64_clocks;
  LongZ data64_refused_clocks;
  LongZ int_count[kInterruptLines];
  LongZ int_latency[kInterruptLines];
  std::unique_ptr<ChartClass> int_latency_chart;  // rows INTA# .. INTD#
  master_data_type masters[kRecords];
  target_data_type targets[kRecords];
  int32_t master_count = 1;
  int32_t target_count = 1;
  // pairs[m][t]: masters[master_count-1-m] with targets[target_count-1-t].
  MasterTargetPair pairs[kRecords][kRecords];
  MasterTargetPair* selected_pair = nullptr;

 private:
  void load_masters();
  void load_targets();
  void select_pair();
  // Hands one record to every pair in use.
  void count_pairs(perform_data_type& record, p_state_type phase, p_term_type term);
  // At an address phase, and at the first record of a run: every pair
  // tests the record, and the followers and the other pairs that look at
  // the records until the next address phase are chosen.
  void count_address(perform_data_type& record, p_state_type phase, p_term_type term);
  // The followers end the transaction they share.
  void end_followed(perform_data_type& record, p_state_type phase, p_term_type term);
  // A pair looks at a record: 1 when it belongs to the pair.
  int look(MasterTargetPair& p, perform_data_type& record, p_state_type phase, p_term_type term,
           p_override_type how);
  // Every pair in use takes its share of the ledger.
  void settle_pairs();
  PairLedger ledger_;
  // Until the next address phase, with their tests: the pairs that share
  // the transaction they follow, and the other pairs that look at the
  // records.
  struct Looking {
    int m, t;
    p_override_type how;
  };
  Looking followers_[kRecords * kRecords];
  int follower_count_ = 0;
  Looking looking_[kRecords * kRecords];
  int looking_count_ = 0;
  bool looking_valid_ = false;
  // The transaction the followers share; handing it to them as it stands,
  // and starting it again from theirs after they looked at a record.
  PairTransaction followed_;
  void hand_over();
  void restart_followed();
};

// Read for every record: inline.
inline p_term_type PerformanceData::DetectTermination(int frame, int devsel, int stop,
                                                      int data_flag, p_state_type phase,
                                                      p_state_type prev_phase, int state,
                                                      int prev_state, int prev_irdy) {
  // The later rows of the table take precedence.
  const bool ending = frame == 1 && stop == 0;  // the target stops the last phase
  const bool wait = phase == P_STATE_WAIT, data = phase == P_STATE_DATA;
  if (wait && prev_phase == P_STATE_WAIT && ending && data_flag == 1)
    return prev_irdy != 0 ? P_TERM_DISCONNECT_1 : P_TERM_DISCONNECT_2;
  if (data && ending && data_flag == 1) return P_TERM_DISCONNECT_A;
  if (wait && prev_phase == P_STATE_DATA && ending && data_flag == 1) return P_TERM_DISCONNECT_B;
  if (data && frame == 1 && stop == 1 && data_flag == 1) return P_TERM_NORMAL;
  if (prev_phase == P_STATE_WAIT && state == 1 && prev_state == 5) return P_TERM_MASTER_ABORT;
  if (wait && ending && devsel == 1 && data_flag == 0) return P_TERM_TARGET_ABORT;
  if (wait && ending && devsel == 0 && data_flag == 0) return P_TERM_RETRY;
  return P_TERM_NONE;
}
