/*
 * Gathers the transactions of one request into a summed measure and decides when the request has
 * been answered. Store tests whether a transaction belongs here, lets Count add it to the measure
 * through current, and then asks CheckSequenceCompleted whether it was the last. A sequence is
 * empty until its first transaction starts it, and it refuses everything once it is complete or
 * invalid.
 */
#include "trace/sequence.h"

SequenceClass::~SequenceClass() {
  // Each link is detached before its owner is deleted, so every destructor run by the loop finds
  // next empty.
  std::unique_ptr<SequenceClass> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

StoreResult SequenceClass::Store(MeasureClass* transaction) {
  current = transaction;
  MeasureClass& t = *transaction;
  MeasureClass& m = *measure;
  const LongZ clocks = t.BusyClocks();
  if (complete || invalid) return STORE_NOT_MINE;
  if (started) {
    if (!(m.sequence_id == t.sequence_id)) return STORE_NOT_MINE;
    // With a byte count of 512 and 384 bytes stored, a further 256 would make 640: the sequence
    // turns invalid and the transaction is not added. Other command kinds skip this test.
    if (m.bytes + t.bytes > m.byte_count && pcix_command_kind(m.command) == PCIX_KIND_BURST) {
      invalid = 1;
      return STORE_OVERFLOW;
    }
    t.transaction_clocks = clocks;
    Count();
    // Must follow Count, because the byte test reads the sums that Count has just updated.
    complete = CheckSequenceCompleted();
    if (!complete) return STORE_CONTINUED;
    // From the start of the first transaction to the end of this one: 100 to 180 + 12 gives 92.
    m.sequence_length = t.start_clock + clocks - m.start_clock;
    return STORE_COMPLETED;
  }
  // Only the last sequence of the list may be started.
  if (next) return STORE_NOT_MINE;
  if (t.command == PCIX_CMD_SPLIT_COMPLETION) {
    m.command = PCIX_CMD_SPLIT_COMPLETION;
    m.sequence_id = t.sequence_id;
    m.start_clock = t.start_clock;
    m.start_line = t.start_line;
    m.sequence_length = clocks;
    // Count is not called and started stays 0, so an orphan carries only its identity, start and
    // length.
    invalid = 1;
    return STORE_ORPHAN;
  }
  started = 1;
  m.sequence_id = t.sequence_id;
  Count();
  complete = CheckSequenceCompleted();
  m.transaction_clocks = clocks;
  m.sequence_length = clocks;
  return complete ? STORE_STARTED_COMPLETED : STORE_STARTED;
}

void SequenceClass::Count() {
  MeasureClass& t = *current;
  MeasureClass& m = *measure;
  const bool first = m.transaction_count == LongZ();
  if (t.command == PCIX_CMD_SPLIT_COMPLETION) {
    if (!m.is_split) m.completer_id = t.completer_id;
    m.is_split = 1;
  } else {
    // A split completion leaves the command alone, so the measure keeps that of the request, which
    // the overflow and completion tests depend on.
    m.command = t.command;
  }
  if (first) {
    m.address = m.command == 0 ? LongZ() : t.address;
    m.byte_count = t.byte_count;
    m.cbe_command = t.cbe_command;
  }
  for (int k = 0; k < MeasureClass::kPhaseSizes; ++k) {
    m.data_phases_by_bytes[k] += t.data_phases_by_bytes[k];
  }
  m.bytes += t.bytes;
  m.byte_lanes += t.byte_lanes;
  m.addr_clocks += t.addr_clocks;
  m.wait_clocks += t.wait_clocks;
  m.data_clocks += t.data_clocks;
  m.data64_clocks += t.data64_clocks;
  m.data64_refused_clocks += t.data64_refused_clocks;
  m.recover_clocks += t.recover_clocks;
  m.term_clocks += t.term_clocks;
  // Position within the sequence, counted from 0, as the total is raised only at the end.
  t.transaction_count = m.transaction_count;
  if (first) {
    m.start_clock = t.start_clock;
    m.start_line = t.start_line;
    m.idle_before = t.idle_before;
    m.termination = t.termination;
  } else {
    m.multi_transaction = LongZ(1u);
    if (!m.more) m.more = std::make_unique<AddTransactionMeasureClass>();
    m.more->Store(&t);
  }
  // Zero means not yet set. A request at clock 100 whose first data comes in a transaction at 160
  // with 2 address and 3 wait clocks gives 65.
  if (t.data_clocks > LongZ() && m.first_word_latency == LongZ()) {
    m.first_word_latency = t.start_clock + t.addr_clocks + t.wait_clocks - m.start_clock;
  }
  ++m.transaction_count;
}

int SequenceClass::CheckBCSatisfied() const { return measure->bytes == measure->byte_count; }

int SequenceClass::CheckSequenceCompleted() const {
  const MeasureClass& t = *current;
  if (t.command == PCIX_CMD_SPLIT_COMPLETION) return t.bcm || CheckBCSatisfied();
  switch (t.termination) {
    case P_TERM_INVALID:
    // After a split response the data is still to come in split completions, so the sequence stays
    // open.
    case P_TERM_SPLIT_RESP:
      return 0;
    case P_TERM_DISC_SDP:
    case P_TERM_DISC_ADB:
    case P_TERM_M_COMPL:
      switch (pcix_command_kind(measure->command)) {
        case PCIX_KIND_DWORD:
          return 1;
        case PCIX_KIND_BURST:
          return CheckBCSatisfied();
        default:
          return 0;
      }
    default:
      return 1;  // no termination, aborts, retries and unknown codes above
  }
}
