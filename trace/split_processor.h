// Files finished PCI-X transactions, in trace order, into the sequences they
// belong to, hands each completed sequence back and keeps totals over the
// completed ones, split-sequence totals and a chart of the clocks spent with
// 0 to 5 (and 6 or more) requests pending.
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>

#include "trace/chart.h"
#include "trace/longz.h"
#include "trace/measure.h"
#include "trace/sequence.h"

class ProcessTransactionClass {
 public:
  static constexpr int kInvalidReportSize = 20;

  ProcessTransactionClass() { Reset(); }
  ProcessTransactionClass(const ProcessTransactionClass&) = delete;
  ProcessTransactionClass& operator=(const ProcessTransactionClass&) = delete;

  // Replaces the chart, the pending list and the totals by empty ones.
  // Objects lent before are gone.
  void Reset();
  // Files one transaction; returns the sequence it completed, now the
  // caller's, or null.
  std::unique_ptr<SequenceClass> Start(MeasureClass* transaction);
  void StoreInAllMeasures(const MeasureClass* sequence);
  MeasureClass* GetAllMeasures() { return all_measures_.get(); }
  // [0] sequences left pending or invalid, [1] their summed length, then bus,
  // device, function and start line of the first three; the rest 0.
  void CountInvalidTransactions(LongZ (&report)[kInvalidReportSize]) const;
  // Appends an empty sequence to the pending list.
  SequenceClass* PasteIn();
  // Unlinks a sequence of the pending list and hands it over; a cut head is
  // replaced by an empty sequence.
  std::unique_ptr<SequenceClass> CutOut(SequenceClass* sequence);
  LongZ GetTotalNumberOfSeqFWlatLargerOne() const { return fwl_sequences_; }
  LongZ GetTotalNumberOfSplitTransactions() const { return split_sequences_; }
  LongZ GetTotalSplitSequenceLen() const { return split_sequence_length_; }
  LongZ GetTotalSplitDatacount() const { return split_data_clocks_; }
  LongZ GetTotalSplitFirstWordLatency() const { return split_first_word_latency_; }
  ChartClass* GetPendingTimeChart() { return pending_time_chart_.get(); }
  SequenceClass* GetFirstSequence() { return first_sequence_.get(); }

 private:
  // Counts the transaction's clocks at the pending count the result leaves;
  // with add_clocks false only the pending count moves.
  void Account(StoreResult result, LongZ clocks, bool add_clocks);

  std::unique_ptr<ChartClass> pending_time_chart_;
  std::unique_ptr<SequenceClass> first_sequence_;
  SequenceClass* last_sequence_ = nullptr;
  // Started sequences that can still take transactions, by identity, in
  // list order: a transaction goes to the first of its identity, else to
  // the list's last element, so the rest of the list need not be walked.
  std::unordered_map<uint32_t, std::deque<SequenceClass*>> open_;
  std::unique_ptr<MeasureClass> all_measures_;
  LongZ prev_start_;
  LongZ prev_clocks_;
  LongZ fwl_sequences_;
  LongZ split_sequences_;
  LongZ split_data_clocks_;
  LongZ split_first_word_latency_;
  LongZ split_sequence_length_;
  int pending_ = 0;
};
