/*
 * Splits the clocks and bytes of a PCI-X sequence between requester and completer and feeds the
 * report's tables and charts. Store keeps the transactions after the first in a linked chain;
 * SumChain adds that chain up, and ValueOf combines these sums with the sequence's own totals. The
 * first transaction has no record of its own, so its share is found by subtraction, which holds
 * only while the chain's values are contained in the totals. The chart methods count the first
 * transaction from such a remainder and then walk the chain.
 */
#include "trace/measure.h"

#include "trace/chart.h"

namespace {

// Sums over the chain, split completions (completer drives the bus) apart
// from the request's own continuations (requester drives).
struct ChainSums {
  // Summed over both kinds of transaction, unlike the counters below, which are kept apart by who
  // drives the bus.
  LongZ idle;
  LongZ busy;
  LongZ bytes;
  LongZ compl_addr, compl_wait, compl_term, compl_recover_sdp, compl_recover_other;
  LongZ req_addr, req_wait, req_term, req_recover_sdp, req_recover_other;

  LongZ addr() const { return compl_addr + req_addr; }
  LongZ wait() const { return compl_wait + req_wait; }
  LongZ term() const { return compl_term + req_term; }
  LongZ recover() const {
    return compl_recover_sdp + compl_recover_other + req_recover_sdp + req_recover_other;
  }
};

// Walks the whole chain on each call; an empty chain gives zero sums, and the totals then belong
// to the first transaction alone.
ChainSums SumChain(const MeasureClass& m) {
  ChainSums s;
  for (const AddTransactionMeasureClass* r = m.more.get(); r; r = r->next.get()) {
    s.idle += r->idle_before;
    s.busy += r->transaction_clocks;
    s.bytes += r->bytes;
    // Recovery after a single data phase disconnect is summed apart because ValueOf charges it to
    // the other side than the remaining recovery.
    const bool sdp = r->termination == P_TERM_DISC_SDP;
    if (r->command == PCIX_CMD_SPLIT_COMPLETION) {
      s.compl_addr += r->addr_clocks;
      s.compl_wait += r->wait_clocks;
      s.compl_term += r->term_clocks;
      (sdp ? s.compl_recover_sdp : s.compl_recover_other) += r->recover_clocks;
    } else {
      s.req_addr += r->addr_clocks;
      s.req_wait += r->wait_clocks;
      s.req_term += r->term_clocks;
      (sdp ? s.req_recover_sdp : s.req_recover_other) += r->recover_clocks;
    }
  }
  return s;
}

constexpr int kTermRowInitiator = 0;
constexpr int kTermRowTarget = 1;
constexpr int kTermRowOther = 2;

// Picks the chart row by who ended the transfer; the pair report reads rows 0 and 1 as initiator
// and target.
int TermChartRow(p_term_type termination) {
  switch (termination) {
    case P_TERM_M_ABORT:
    case P_TERM_M_COMPL:
      return kTermRowInitiator;
    case P_TERM_SPLIT_RESP:
    case P_TERM_T_ABORT:
    case P_TERM_DISC_SDP:
    case P_TERM_RETRY:
    case P_TERM_DISC_ADB:
      return kTermRowTarget;
    default:
      return kTermRowOther;
  }
}

}  // namespace

AddTransactionMeasureClass::~AddTransactionMeasureClass() {
  // Each step detaches the successor before the old record is deleted, so that record's own
  // destructor finds no next and the call depth stays constant.
  std::unique_ptr<AddTransactionMeasureClass> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

void AddTransactionMeasureClass::Store(const MeasureClass* transaction) {
  const LongZ position = transaction->transaction_count;
  AddTransactionMeasureClass* r = this;
  // For position 3 on a lone head, records 2 and 3 are appended and 3 is filled; record 2 keeps
  // its defaults until its own transaction is stored.
  while (LongZ(r->index) < position) {
    if (!r->next) {
      r->next = std::make_unique<AddTransactionMeasureClass>();
      r->next->index = r->index + 1;
    }
    r = r->next.get();
  }
  // Reached with a smaller position, such as 0 for the first transaction, which has no place in
  // the chain; nothing is stored then.
  if (LongZ(r->index) != position) return;
  r->transaction_clocks = transaction->transaction_clocks;
  r->idle_before = transaction->idle_before;
  r->addr_clocks = transaction->addr_clocks;
  r->wait_clocks = transaction->wait_clocks;
  r->data_clocks = transaction->data_clocks;
  r->term_clocks = transaction->term_clocks;
  r->recover_clocks = transaction->recover_clocks;
  r->command = transaction->command;
  r->termination = transaction->termination;
  r->byte_lanes = transaction->byte_lanes;
  r->bytes = transaction->bytes;
}

void MeasureClass::Reset() {
  command = 0;
  termination = P_TERM_INVALID;
  completer_id = SequenceIdClass();
  sequence_id = SequenceIdClass();
  start_clock = LongZ();
  start_line = LongZ();
  for (LongZ& phases : data_phases_by_bytes) phases = LongZ();
  idle_before = LongZ();
  cbe_command = 0;
  address = LongZ();
  first_word_latency = LongZ();
  transaction_clocks = LongZ();
  sequence_length = LongZ();
  is_split = 0;
  transaction_count = LongZ();
  multi_transaction = LongZ();
  addr_clocks = LongZ();
  wait_clocks = LongZ();
  data_clocks = LongZ();
  term_clocks = LongZ();
  recover_clocks = LongZ();
  byte_lanes = LongZ();
  bytes = LongZ();
  data64_clocks = LongZ();
  data64_refused_clocks = LongZ();
  byte_count = LongZ();
  bcm = 0;
  // Frees the whole chain, so pointers to its records are invalid afterwards.
  more.reset();
}

LongZ MeasureClass::BusyClocks() const {
  return addr_clocks + wait_clocks + data_clocks + term_clocks + recover_clocks;
}

namespace {

// A value of the sequence from the sums over its chain.
LongZ ValueOf(const MeasureClass& m, const ChainSums& s, p_measureclass_tasktype kind) {
  // Total minus chain leaves the first transaction's part: 6 address clocks with 2 from
  // completions and 1 from continuations leave 3. A chain larger than the total would wrap modulo
  // 2^64.
  const LongZ first_addr = m.addr_clocks - s.addr();
  const LongZ first_wait = m.wait_clocks - s.wait();
  const LongZ first_term = m.term_clocks - s.term();
  const LongZ first_recover = m.recover_clocks - s.recover();
  // The first transaction's recovery belongs to the completer only when it
  // disconnected at a single data phase.
  const bool first_sdp = m.termination == P_TERM_DISC_SDP;
  switch (kind) {
    case P_MEAS_IDLE:
      // Idle and busy add the chain where the phase counters subtract it: idle_before and
      // transaction_clocks are taken as the first transaction's own values.
      return m.idle_before + s.idle;
    case P_MEAS_BUSY:
      return m.transaction_clocks + s.busy;
    case P_MEAS_REQ_OVERHEAD:
      return first_addr + s.req_addr + s.req_recover_other + s.compl_wait + s.compl_term +
             s.compl_recover_sdp;
    case P_MEAS_COMPL_OVERHEAD:
      return first_wait + first_term + first_recover + s.req_wait + s.req_term + s.req_recover_sdp +
             s.compl_addr + s.compl_recover_other;
    case P_MEAS_FOLLOW_BYTES:
      return s.bytes;
    case P_MEAS_FIRST_ADDR:
      return first_addr;
    case P_MEAS_FIRST_WAITS:
      return first_wait;
    case P_MEAS_REQ_ADDR:
      // Equals the first transaction's address clocks plus those of the continuations: a total of
      // 6 less 2 from completions gives 4.
      return m.addr_clocks - s.compl_addr;
    case P_MEAS_REQ_WAITS:
      // In a split completion the completer drives the bus, so waits and terminations there are
      // charged to the requester.
      return s.compl_wait;
    case P_MEAS_REQ_RECOVER:
      return s.compl_recover_sdp + s.req_recover_other + (first_sdp ? LongZ() : first_recover);
    case P_MEAS_REQ_TERMS:
      return s.compl_term;
    case P_MEAS_COMPL_ADDR:
      return s.compl_addr;
    case P_MEAS_COMPL_WAITS:
      return first_wait + s.req_wait;
    case P_MEAS_COMPL_RECOVER:
      return s.compl_recover_other + s.req_recover_sdp + (first_sdp ? first_recover : LongZ());
    case P_MEAS_COMPL_TERMS:
      return first_term + s.req_term;
  }
  // Reached for a value outside the enumeration; the result is 0.
  return LongZ();
}

}  // namespace

LongZ MeasureClass::GetValue(p_measureclass_tasktype kind) const {
  return ValueOf(*this, SumChain(*this), kind);
}

// The caller's values array must hold count entries; use this rather than repeated GetValue calls,
// which walk the chain again for each kind.
void MeasureClass::GetValues(const p_measureclass_tasktype* kinds, int count, LongZ* values) const {
  const ChainSums s = SumChain(*this);
  for (int i = 0; i < count; ++i) values[i] = ValueOf(*this, s, kinds[i]);
}

LongZ MeasureClass::AddToOverheadDistriArray(LongZ (&distri)[4][2]) const {
  static constexpr p_measureclass_tasktype kKinds[4][2] = {
      {P_MEAS_REQ_ADDR, P_MEAS_COMPL_ADDR},
      {P_MEAS_REQ_WAITS, P_MEAS_COMPL_WAITS},
      {P_MEAS_REQ_TERMS, P_MEAS_COMPL_TERMS},
      {P_MEAS_REQ_RECOVER, P_MEAS_COMPL_RECOVER},
  };
  LongZ values[4][2];
  // Both arrays are passed as eight consecutive cells in row order, so the cell for a phase and
  // cause sits at 2 * phase + cause in each.
  GetValues(&kKinds[0][0], 8, &values[0][0]);
  LongZ sum;
  for (int phase = 0; phase < 4; ++phase) {
    for (int cause = 0; cause < 2; ++cause) {
      distri[phase][cause] += values[phase][cause];
      // Adds the updated cell, not just this sequence's share, so the result covers what earlier
      // calls have put into distri.
      sum += distri[phase][cause];
    }
  }
  return sum;
}

void MeasureClass::AddToBCOverCommandChart(ChartClass& chart, int per_transaction) const {
  const LongZ hit(1u);
  // Starts as the bytes of the whole sequence. Per transaction, the chain's bytes are taken off:
  // 512 in total with 128 and 64 in the chain leaves 320 for the first.
  LongZ first_bytes = bytes;
  if (per_transaction == 1) {
    for (const AddTransactionMeasureClass* r = more.get(); r; r = r->next.get()) {
      chart.Add(r->command, r->bytes, hit);
      first_bytes = first_bytes - r->bytes;
    }
  }
  chart.Add(command, first_bytes, hit);
}

void MeasureClass::AddToBurstTermChartAndTermDistriArray(ChartClass& chart,
                                                         LongZ (&distri)[16][8]) const {
  const auto count = [&](LongZ transferred, int cmd, p_term_type term) {
    chart.Add(TermChartRow(term), transferred, LongZ(1u));
    // A command outside 0 to 15 has no row in distri and is counted in the chart alone.
    if (cmd >= 0 && cmd < 16) ++distri[cmd][pcix_observer_term(term)];
  };
  // The first transaction moved what the chain did not.
  count(bytes - GetValue(P_MEAS_FOLLOW_BYTES), command, termination);
  for (const AddTransactionMeasureClass* r = more.get(); r; r = r->next.get()) {
    count(r->bytes, r->command, r->termination);
  }
}
