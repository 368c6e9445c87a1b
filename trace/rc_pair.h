// Statistics of the PCI-X sequences that one requester (or any) ran against
// one completer (or any): a summed measure, overhead and split counters,
// per-command tables, six histograms and the ten longest first-word
// latencies, with the throughput, efficiency and utilization figures drawn
// from them. Histograms count only in a counting mode (Read, Write, Read
// Write); everything else counts in every mode.
#pragma once

#include <cstdint>
#include <memory>

#include "trace/chart.h"
#include "trace/longz.h"
#include "trace/measure.h"
#include "trace/requester_completer.h"
#include "trace/sequence.h"
#include "trace/toplist.h"

class Prop;

enum p_m_t_task : int32_t {
  P_M_T_READ = 0,
  P_M_T_WRITE = 1,
  P_M_T_READ_WRITE = 2,
  P_M_T_NOT_SELECTED = 3,  // histograms off
};

// Which sides of the pair a sequence must match to be counted.
enum p_override_type : int {
  P_OVERRIDE_REQUESTER_COMPLETER = 0,
  P_OVERRIDE_NEVER = 1,
  P_OVERRIDE_ANY_REQUESTER = 2,
  P_OVERRIDE_ANY_COMPLETER = 3,
  P_OVERRIDE_ANY = 4,
};

class RequesterCompleterPair {
 public:
  static constexpr int kCommands = 16;
  // Power-of-two buckets of 0 to 4096: 0, 1, 2-3, ..., 2048-4095, 4096 up.
  static constexpr int kLogBuckets = 14;
  static constexpr int kCmdUsageValues = 18;
  static constexpr int kBurstUsageValues = 3 * kLogBuckets;
  static constexpr int kCmdOverBurstValues = 8 * kLogBuckets;
  static constexpr int kLatencyValues = kLogBuckets;
  static constexpr int kFullClocksValues = 4098;

  RequesterCompleterPair() { reset(); }
  // Copies would share the owned measure, charts and list.
  RequesterCompleterPair(const RequesterCompleterPair&) = delete;
  RequesterCompleterPair& operator=(const RequesterCompleterPair&) = delete;

  // Clears counters and tables, drops measure, charts and list, forgets the
  // requester, completer and settings; keeps seqmeasure and cmd_space.
  void reset();
  void set(Prop* settings, requester_data_type* requester_entry,
           completer_data_type* completer_entry, double speed, int width);
  // Fresh measure, charts and list; counters are kept.
  void setmode(p_m_t_task new_mode);
  void SetCyclecount(LongZ clocks) { cyclecount = clocks; }
  void reset_hitflag_only() { hitflag = 0; }
  char* initiatorname() { return requester ? requester->name : nullptr; }
  char* targetname() { return completer ? completer->name : nullptr; }

  // Returns 1 when the pair counted the sequence, else 0. The clock count is
  // not used.
  int count(SequenceClass* sequence, p_override_type override_, LongZ clocks);

  // A zero divisor gives the figure's default, never inf or nan.
  double throughput(double seconds) const;  // MB per second
  double efficiency() const;                // percent
  double utilization() const;               // percent
  // Fractions for the charts of the performance windows.
  void PCI_util(double* idle, double* ovh, double* split, double* dat) const;
  void PCI_throughput(double* used, double* free) const;
  void PCI_eff(double* eff, double* rest) const;
  void PCI_64usage(double* unsplit, double* single, double* multi) const;
  void Cmd_usage(double* out) const;
  void Burst_usage(double* out) const;
  void CmdOverBurst_usage(double* out) const;
  void Latencies(double* out) const;
  void FullClocks(double* out) const;

  // Writes the pair's report block at buffer, cut at room bytes; nothing in
  // mode 3 or before set. Returns 0.
  int print(char* buffer, long room, int html, int section);

  // The analyzer's termination code: 2..8 give 1..7, anything else 0.
  static int ConvertPTermToObsterm(p_term_type termination);

  std::unique_ptr<MeasureClass> measure;
  const MeasureClass* seqmeasure = nullptr;  // last one offered to count
  LongZ split_overhead;
  LongZ overhead;
  LongZ split_multi;
  LongZ split_single;
  LongZ split_count;
  LongZ split_data;
  LongZ split_latency;
  LongZ split_length;
  // Sequences counted. The measure's transaction_count minus its
  // multi_transaction is one too many for every sequence of three or more
  // transactions.
  LongZ sequences;
  LongZ cyclecount;
  // [0] overhead, [1] data clocks, [2] bytes, [3] split sequences, [4]
  // 64-bit data clocks.
  LongZ cmd_stat[kCommands][5];
  LongZ term_distri[kCommands][8];
  LongZ overhead_distri[4][2];
  std::unique_ptr<ChartClass> bc_seq_chart;
  std::unique_ptr<ChartClass> bc_trans_chart;
  std::unique_ptr<ChartClass> eff_chart;
  std::unique_ptr<ChartClass> burst_term_chart;
  std::unique_ptr<ChartClass> latency_chart;
  std::unique_ptr<ChartClass> seqlen_chart;
  p_m_t_task mode = P_M_T_NOT_SELECTED;
  Prop* prop = nullptr;
  std::unique_ptr<TopList> toplist;
  int32_t hitflag = 0;
  int32_t cmd_space = 0;  // 4 memory, 2 I/O, 0 any, 15 none
  requester_data_type* requester = nullptr;
  completer_data_type* completer = nullptr;
  double bus_speed = 33.3;
  int32_t bus_width = 32;
  double bytes_per_clock = 4.0;

 private:
  bool Matches(const MeasureClass& s, p_override_type override_) const;
  void Accumulate(const MeasureClass& s);
};
