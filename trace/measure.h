// Clocks, bytes and identities of one PCI-X transaction, of a sequence of
// transactions (a request with its continuations and split completions), or
// of totals. A sequence measure holds the sums; the chain in `more` keeps
// every transaction after the first, so that the first one's own values are
// the sums minus the chain.
#pragma once

#include <memory>

#include "trace/longz.h"
#include "trace/pcix_command.h"
#include "trace/sequence_id.h"

class ChartClass;
class MeasureClass;

enum p_measureclass_tasktype : int {
  P_MEAS_IDLE = 0,
  P_MEAS_BUSY = 1,
  P_MEAS_REQ_OVERHEAD = 2,
  P_MEAS_COMPL_OVERHEAD = 3,
  P_MEAS_FOLLOW_BYTES = 4,
  P_MEAS_FIRST_ADDR = 5,
  P_MEAS_FIRST_WAITS = 6,
  P_MEAS_REQ_ADDR = 7,
  P_MEAS_REQ_WAITS = 8,
  P_MEAS_REQ_RECOVER = 9,
  P_MEAS_REQ_TERMS = 10,
  P_MEAS_COMPL_ADDR = 11,
  P_MEAS_COMPL_WAITS = 12,
  P_MEAS_COMPL_RECOVER = 13,
  P_MEAS_COMPL_TERMS = 14,
};

// One transaction after the first of a sequence; index 1 is the second.
class AddTransactionMeasureClass {
 public:
  AddTransactionMeasureClass() = default;
  // Unlinks the successors one by one: a long chain must not recurse.
  ~AddTransactionMeasureClass();
  AddTransactionMeasureClass(const AddTransactionMeasureClass&) = delete;
  AddTransactionMeasureClass& operator=(const AddTransactionMeasureClass&) = delete;

  // Called on the head record: fills the record whose index is the
  // transaction's `transaction_count`, appending records up to it.
  void Store(const MeasureClass* transaction);

  LongZ transaction_clocks;
  int index = 1;
  LongZ idle_before;
  LongZ addr_clocks;
  LongZ wait_clocks;
  LongZ data_clocks;
  LongZ term_clocks;
  LongZ recover_clocks;
  int command = 0;
  p_term_type termination = P_TERM_INVALID;
  LongZ byte_lanes;
  LongZ bytes;
  std::unique_ptr<AddTransactionMeasureClass> next;
};

class MeasureClass {
 public:
  static constexpr int kPhaseSizes = 9;  // data phases moving 0 to 8 bytes

  MeasureClass() = default;
  MeasureClass(const MeasureClass&) = delete;
  MeasureClass& operator=(const MeasureClass&) = delete;

  void Reset();

  // Address, wait, data, termination and recovery clocks.
  LongZ BusyClocks() const;
  LongZ GetValue(p_measureclass_tasktype kind) const;
  // The values of several kinds, the chain summed once.
  void GetValues(const p_measureclass_tasktype* kinds, int count, LongZ* values) const;
  // Rows are the phases (address, waits, terms, recover), columns the cause
  // (requester, completer). Returns the sum of all eight cells afterwards.
  LongZ AddToOverheadDistriArray(LongZ (&distri)[4][2]) const;
  // One hit per sequence, or with per_transaction 1 one per transaction,
  // in the row of its command at its bytes.
  void AddToBCOverCommandChart(ChartClass& chart, int per_transaction) const;
  // One hit per transaction at its bytes in the row of who stopped it, and
  // one count in distri[command][termination column].
  void AddToBurstTermChartAndTermDistriArray(ChartClass& chart, LongZ (&distri)[16][8]) const;

  int command = 0;
  p_term_type termination = P_TERM_INVALID;
  SequenceIdClass completer_id;
  SequenceIdClass sequence_id;
  LongZ start_clock;
  LongZ start_line;
  LongZ data_phases_by_bytes[kPhaseSizes];
  LongZ idle_before;
  int cbe_command = 0;
  LongZ address;
  LongZ first_word_latency;
  LongZ transaction_clocks;
  LongZ sequence_length;
  int is_split = 0;
  LongZ transaction_count;
  LongZ multi_transaction;
  LongZ addr_clocks;
  LongZ wait_clocks;
  LongZ data_clocks;
  LongZ term_clocks;
  LongZ recover_clocks;
  LongZ byte_lanes;
  LongZ bytes;
  LongZ data64_clocks;
  LongZ data64_refused_clocks;
  LongZ byte_count;
  int bcm = 0;
  std::unique_ptr<AddTransactionMeasureClass> more;
};
