#include "trace/split_processor.h"

namespace {

// Pending counts 0 to 5, and 6 or more in the last bucket.
constexpr int kMaxPendingBucket = 5;
constexpr int kPendingChartRows = 16;
constexpr int kPendingRow = 0;

}  // namespace

void ProcessTransactionClass::Reset() {
  pending_time_chart_ = std::make_unique<ChartClass>(0, kMaxPendingBucket, 1, ChartClass::kLinear,
                                                     kPendingChartRows, ChartClass::kLongZCells);
  first_sequence_ = std::make_unique<SequenceClass>();
  all_measures_ = std::make_unique<MeasureClass>();
  prev_start_ = LongZ();
  prev_clocks_ = LongZ();
  fwl_sequences_ = LongZ();
  split_sequences_ = LongZ();
  split_data_clocks_ = LongZ();
  split_first_word_latency_ = LongZ();
  split_sequence_length_ = LongZ();
  pending_ = 0;
}

std::unique_ptr<SequenceClass> ProcessTransactionClass::Start(MeasureClass* transaction) {
  MeasureClass& t = *transaction;
  t.idle_before = t.start_clock - prev_start_ - prev_clocks_;
  pending_time_chart_->Add(kPendingRow, LongZ(pending_), t.idle_before);
  const LongZ clocks = t.BusyClocks();
  prev_clocks_ = clocks;
  prev_start_ = t.start_clock;

  // A transaction offered again after an overflow has had its clocks counted
  // already.
  bool counted = false;
  SequenceClass* sequence = first_sequence_.get();
  for (;;) {
    const StoreResult result = sequence->Store(&t);
    Account(result, clocks, !counted);
    counted = counted || (result != STORE_NOT_MINE && result != STORE_ORPHAN);
    if (sequence->complete && !sequence->invalid) {
      std::unique_ptr<SequenceClass> done = CutOut(sequence);
      StoreInAllMeasures(done->measure.get());
      return done;
    }
    if (result == STORE_NOT_MINE) {
      sequence = sequence->next ? sequence->next.get() : PasteIn();
    } else if (result != STORE_OVERFLOW) {
      return nullptr;
    }
  }
}

void ProcessTransactionClass::Account(StoreResult result, LongZ clocks, bool add_clocks) {
  int at = pending_;
  switch (result) {
    case STORE_CONTINUED:
      break;
    case STORE_COMPLETED:
    case STORE_OVERFLOW:
      --pending_;
      break;
    case STORE_STARTED:
      at = ++pending_;
      break;
    case STORE_STARTED_COMPLETED:
      at = pending_ + 1;
      break;
    case STORE_NOT_MINE:
    case STORE_ORPHAN:
      return;
  }
  if (add_clocks) pending_time_chart_->Add(kPendingRow, LongZ(at), clocks);
}

void ProcessTransactionClass::StoreInAllMeasures(const MeasureClass* sequence) {
  const MeasureClass& s = *sequence;
  MeasureClass& all = *all_measures_;
  all.term_clocks += s.term_clocks;
  all.recover_clocks += s.recover_clocks;
  all.addr_clocks += s.addr_clocks;
  all.wait_clocks += s.wait_clocks;
  all.data_clocks += s.data_clocks;
  all.byte_count += s.byte_count;
  all.bytes += s.bytes;
  all.byte_lanes += s.byte_lanes;
  all.data64_clocks += s.data64_clocks;
  all.data64_refused_clocks += s.data64_refused_clocks;
  all.sequence_length += s.sequence_length;
  all.transaction_count += s.transaction_count;
  all.multi_transaction += s.multi_transaction;
  if (s.data_clocks > LongZ()) {
    all.first_word_latency += s.first_word_latency;
    ++fwl_sequences_;
  }
  if (s.is_split) {
    ++split_sequences_;
    split_data_clocks_ += s.data_clocks;
    split_first_word_latency_ += s.first_word_latency;
    split_sequence_length_ += s.sequence_length;
  }
}

void ProcessTransactionClass::CountInvalidTransactions(LongZ (&report)[kInvalidReportSize]) const {
  constexpr int kIdentified = 3;
  for (LongZ& entry : report) entry = LongZ();
  int left = 0;
  for (const SequenceClass* s = first_sequence_.get(); s; s = s->next.get()) {
    if (!s->started && !s->invalid) continue;
    ++report[0];
    report[1] += s->measure->sequence_length;
    if (left < kIdentified) {
      const SequenceIdClass& id = s->measure->sequence_id;
      report[4 * left + 2] = LongZ(id.bus);
      report[4 * left + 3] = LongZ(id.device);
      report[4 * left + 4] = LongZ(id.function);
      report[4 * left + 5] = s->measure->start_line;
    }
    ++left;
  }
}

SequenceClass* ProcessTransactionClass::PasteIn() {
  SequenceClass* last = first_sequence_.get();
  while (last->next) last = last->next.get();
  last->next = std::make_unique<SequenceClass>();
  last->next->prev = last;
  return last->next.get();
}

std::unique_ptr<SequenceClass> ProcessTransactionClass::CutOut(SequenceClass* sequence) {
  const bool head = sequence->prev == nullptr;
  std::unique_ptr<SequenceClass>& owner = head ? first_sequence_ : sequence->prev->next;
  std::unique_ptr<SequenceClass> cut = std::move(owner);
  std::unique_ptr<SequenceClass> successor = std::move(cut->next);
  if (head) {
    // The list always keeps a head.
    owner = std::make_unique<SequenceClass>();
    if (successor) successor->prev = owner.get();
    owner->next = std::move(successor);
  } else {
    if (successor) successor->prev = sequence->prev;
    owner = std::move(successor);
  }
  cut->prev = nullptr;
  return cut;
}
