/*
 * Assigns each finished transaction to a pending sequence, hands a sequence to the caller once it
 * completes, and charts clocks by the number of sequences pending. The linked list owns the
 * sequences, while open_ only points at the started ones by identity, which spares a walk through
 * the list. Start stores the transaction, has Account keep the pending count, and for a completed
 * sequence calls CutOut and adds its sums to the totals. Overflowed and orphaned sequences stay in
 * the list for CountInvalidTransactions. Reset builds the chart, list and totals that Start works
 * on.
 */
#include "trace/split_processor.h"

namespace {

// Pending counts 0 to 5, and 6 or more in the last bucket.
constexpr int kMaxPendingBucket = 5;
constexpr int kPendingChartRows = 16;
constexpr int kPendingRow = 0;

// Packs the fields without overlap: bus 2, device 3, function 1, tag 5 give 0x00021905. This is
// not the layout that SequenceIdClass::Set reads, which has the tag at the top.
uint32_t id_key(const SequenceIdClass& id) {
  return (static_cast<uint32_t>(id.bus & 0xFF) << 16) |
         (static_cast<uint32_t>(id.device & 0x1F) << 11) |
         (static_cast<uint32_t>(id.function & 0x7) << 8) | static_cast<uint32_t>(id.tag & 0x1F);
}

}  // namespace

void ProcessTransactionClass::Reset() {
  pending_time_chart_ = std::make_unique<ChartClass>(0, kMaxPendingBucket, 1, ChartClass::kLinear,
                                                     kPendingChartRows, ChartClass::kLongZCells);
  first_sequence_ = std::make_unique<SequenceClass>();
  last_sequence_ = first_sequence_.get();
  // Replacing the head above destroyed the old sequences, so the pointers kept here would dangle.
  open_.clear();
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
  // Clocks between the end of the previous transaction and this start: 120 - 100 - 12 = 8. They
  // are charted under the pending count from before this transaction, so this has to come before
  // the prev_ fields are updated.
  t.idle_before = t.start_clock - prev_start_ - prev_clocks_;
  pending_time_chart_->Add(kPendingRow, LongZ(pending_), t.idle_before);
  const LongZ clocks = t.BusyClocks();
  prev_clocks_ = clocks;
  prev_start_ = t.start_clock;

  // A transaction offered again after an overflow has had its clocks counted
  // already.
  bool counted = false;
  auto file = [&](SequenceClass* sequence) {
    const StoreResult result = sequence->Store(&t);
    Account(result, clocks, !counted);
    counted = counted || (result != STORE_NOT_MINE && result != STORE_ORPHAN);
    return result;
  };
  auto finish = [&](SequenceClass* sequence) {
    // The caller becomes the owner of the sequence; its sums are added to the totals before it
    // leaves.
    std::unique_ptr<SequenceClass> done = CutOut(sequence);
    StoreInAllMeasures(done->measure.get());
    return done;
  };
  // The first open sequence of the transaction's identity takes it; every
  // sequence before it in the list would have refused it.
  const uint32_t key = id_key(t.sequence_id);
  if (auto found = open_.find(key); found != open_.end()) {
    std::deque<SequenceClass*>& candidates = found->second;
    for (size_t i = 0; i < candidates.size();) {
      SequenceClass* sequence = candidates[i];
      const StoreResult result = file(sequence);
      if (result == STORE_NOT_MINE) {
        ++i;
        continue;
      }
      if (result == STORE_CONTINUED) return nullptr;
      // Erased before finish gives the sequence away, so open_ never points at one the list no
      // longer owns. After an overflow the next candidate has moved to index i, which is why i is
      // not raised.
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
      if (result == STORE_COMPLETED) return finish(sequence);
      // STORE_OVERFLOW: the transaction travels on.
    }
  }
  // Only the last element of the list may start a sequence.
  SequenceClass* last = last_sequence_;
  // An overflowed, orphaned or started sequence can sit at the end of the list; a new empty one
  // then goes behind it.
  if (last->started || last->invalid || last->complete) last = PasteIn();
  const StoreResult result = file(last);
  // Only a sequence that stays open is registered; one that ends with its first transaction is
  // finished below, and an orphan cannot take further transactions.
  if (result == STORE_STARTED) open_[key].push_back(last);
  if (last->complete && !last->invalid) return finish(last);
  return nullptr;
}

void ProcessTransactionClass::Account(StoreResult result, LongZ clocks, bool add_clocks) {
  // The count under which the busy clocks are charted includes the sequence served. With 2
  // pending, a completing transaction is charted at 2 and leaves 1, a starting one is charted at 3
  // and leaves 3, and one that starts and ends is charted at 3 and leaves 2.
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
  // Sequences without data have no first word, so they enter neither the latency sum nor its
  // count.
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
    // Skips the empty element. Sequences still waiting for their end are reported along with the
    // invalid ones.
    if (!s->started && !s->invalid) continue;
    ++report[0];
    // For a sequence that never completed, this is still the busy time of its first transaction,
    // as Store sets the full length only on completion.
    report[1] += s->measure->sequence_length;
    if (left < kIdentified) {
      const SequenceIdClass& id = s->measure->sequence_id;
      // Four entries for each of the first three sequences: the second one fills 6 to 9, the third
      // 10 to 13. Later ones only add to entries 0 and 1.
      report[4 * left + 2] = LongZ(id.bus);
      report[4 * left + 3] = LongZ(id.device);
      report[4 * left + 4] = LongZ(id.function);
      report[4 * left + 5] = s->measure->start_line;
    }
    ++left;
  }
}

SequenceClass* ProcessTransactionClass::PasteIn() {
  SequenceClass* last = last_sequence_;
  // Relies on last_sequence_ having no successor, as this assignment would destroy one.
  last->next = std::make_unique<SequenceClass>();
  last->next->prev = last;
  last_sequence_ = last->next.get();
  return last_sequence_;
}

std::unique_ptr<SequenceClass> ProcessTransactionClass::CutOut(SequenceClass* sequence) {
  const bool head = sequence->prev == nullptr;
  std::unique_ptr<SequenceClass>& owner = head ? first_sequence_ : sequence->prev->next;
  std::unique_ptr<SequenceClass> cut = std::move(owner);
  // Detached first, or the caller would receive the whole rest of the list along with the cut
  // sequence.
  std::unique_ptr<SequenceClass> successor = std::move(cut->next);
  if (head) {
    // The list always keeps a head.
    owner = std::make_unique<SequenceClass>();
    // An empty head with successors is never offered a transaction; it can serve once it is the
    // last element again.
    if (successor) successor->prev = owner.get();
    owner->next = std::move(successor);
  } else {
    if (successor) successor->prev = sequence->prev;
    owner = std::move(successor);
  }
  // Reads sequence->prev, so it has to run before prev is cleared below.
  if (cut.get() == last_sequence_) last_sequence_ = head ? first_sequence_.get() : sequence->prev;
  cut->prev = nullptr;
  return cut;
}
