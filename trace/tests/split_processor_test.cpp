/*
 * Feeds hand-made bus transactions to the sequence processor and checks how they are joined into
 * sequences. Start() takes one transaction and returns the finished sequence, or null while it
 * stays open or turns out invalid. Meanwhile clocks are charted by the number of sequences
 * pending, and finished sequences add to running totals. Unfinished and invalid ones stay in a
 * linked list, from which the invalid report is made. Transactions come in clock order, since idle
 * time is the gap between one's end and the next one's start.
 */
#include "trace/split_processor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "trace/tests/perf_fixture.h"

namespace {

class SplitProcessorTest : public ::testing::Test {
 protected:
  // Files one transaction; the processor only borrows it.
  std::unique_ptr<SequenceClass> Start(const TxFields& fields) {
    // The vector keeps the transactions alive for the whole test, and since it holds pointers,
    // growing it does not move the objects the processor points to.
    transactions_.push_back(MakeTx(fields));
    return processor_.Start(transactions_.back().get());
  }
  // Clocks during which this many sequences were pending; bucket 6 also takes the higher counts.
  uint64_t Pending(int bucket) { return U(processor_.GetPendingTimeChart()->GetLongZ(0, bucket)); }
  uint64_t ChartTotal() { return U(processor_.GetPendingTimeChart()->GetTotal()); }
  // Flattens the report: [0] is the number of invalid or unfinished sequences, [1] their
  // transaction clocks without idle time, and from [2] on come bus, device, function and start
  // line of the first three.
  std::vector<uint64_t> Invalid() {
    LongZ report[ProcessTransactionClass::kInvalidReportSize];
    processor_.CountInvalidTransactions(report);
    std::vector<uint64_t> values;
    for (const LongZ& v : report) values.push_back(U(v));
    return values;
  }

  ProcessTransactionClass processor_;
  std::vector<std::unique_ptr<MeasureClass>> transactions_;
};

// Memory read block with split response, 6 clocks.
TxFields SplitRequest(uint64_t start, uint32_t requester, uint32_t byte_count) {
  // 2 address, 3 wait and 1 termination clock without data; byte_count is what the completions
  // have to deliver together.
  return {.command = 14,
          .termination = P_TERM_SPLIT_RESP,
          .requester = requester,
          .start = start,
          .addr = 2,
          .wait = 3,
          .term = 1,
          .byte_count = byte_count,
          .cbe = 14};
}

// Split completion of 12 clocks.
TxFields Completion(uint64_t start, uint32_t requester, uint32_t bytes, int bcm = 0) {
  // 2 + 1 + 8 + 1 clocks. The requester, tag included, ties it to its request.
  return {.command = 12,
          .requester = requester,
          .completer = Attr(9, 4, 1, 0),
          .start = start,
          .addr = 2,
          .wait = 1,
          .data = 8,
          .recover = 1,
          .bytes = bytes,
          .cbe = 12,
          .bcm = bcm};
}

constexpr uint32_t kReqA = Attr(1, 2, 0, 3);
constexpr uint32_t kReqB = Attr(4, 5, 1, 6);

TEST_F(SplitProcessorTest, SplitReadWithTwoCompletions) {
  // The three transactions cover clocks 10 to 16, 30 to 42 and 50 to 62. The last one brings the
  // bytes to 64 + 64 = 128 and closes the sequence.
  EXPECT_EQ(Start(SplitRequest(10, kReqA, 128)), nullptr);
  EXPECT_EQ(Start(Completion(30, kReqA, 64)), nullptr);
  const std::unique_ptr<SequenceClass> seq = Start(Completion(50, kReqA, 64));
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->next, nullptr);
  EXPECT_EQ(seq->prev, nullptr);

  const MeasureClass& m = *seq->measure;
  EXPECT_EQ(U(m.transaction_count), 3u);
  EXPECT_EQ(U(m.multi_transaction), 1u);
  EXPECT_EQ(m.is_split, 1);
  EXPECT_EQ(m.command, 14);
  EXPECT_EQ(m.completer_id.bus, 9);
  EXPECT_EQ(m.sequence_id.tag, 3);
  EXPECT_EQ(U(m.bytes), 128u);
  EXPECT_EQ(U(m.start_clock), 10u);
  EXPECT_EQ(U(m.idle_before), 10u);
  EXPECT_EQ(U(m.sequence_length), 50u + 12 - 10);
  // The first data word follows the first completion's 2 address clocks and 1 wait clock, at 33,
  // which is 23 clocks after the request started.
  EXPECT_EQ(U(m.first_word_latency), 30u + 2 + 1 - 10);
  // The measure itself keeps the request's own clocks; the completions hang in the chain behind
  // more, each with its own figures.
  EXPECT_EQ(U(m.transaction_clocks), 6u);
  ASSERT_NE(m.more, nullptr);
  EXPECT_EQ(m.more->index, 1);
  EXPECT_EQ(U(m.more->idle_before), 30u - 10 - 6);
  EXPECT_EQ(U(m.more->next->transaction_clocks), 12u);

  // Idle 10 with nothing pending; the request, both completions and the idle
  // between them with one pending.
  EXPECT_EQ(Pending(0), 10u);
  EXPECT_EQ(Pending(1), 6u + 14 + 12 + 8 + 12);
  // Nothing pending any more: the next idle stretch counts at 0.
  const auto retry = Start({.termination = P_TERM_RETRY, .requester = kReqB, .start = 100});
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(Pending(0), 10u + 38);
  EXPECT_EQ(Pending(1), 52u + 2);

  EXPECT_EQ(U(processor_.GetTotalNumberOfSplitTransactions()), 1u);
  EXPECT_EQ(U(processor_.GetTotalSplitDatacount()), 16u);
  EXPECT_EQ(U(processor_.GetTotalSplitFirstWordLatency()), 23u);
  EXPECT_EQ(U(processor_.GetTotalSplitSequenceLen()), 52u);
  EXPECT_EQ(U(processor_.GetTotalNumberOfSeqFWlatLargerOne()), 1u);  // the retry has no data
  const MeasureClass& all = *processor_.GetAllMeasures();
  EXPECT_EQ(U(all.transaction_count), 4u);
  EXPECT_EQ(U(all.multi_transaction), 1u);
  EXPECT_EQ(U(all.bytes), 128u);
  EXPECT_EQ(U(all.byte_count), 128u);
  EXPECT_EQ(U(all.data_clocks), 16u);
  EXPECT_EQ(U(all.addr_clocks), 2u + 2 + 2 + 2);
  EXPECT_EQ(U(all.first_word_latency), 23u);
  EXPECT_EQ(U(all.sequence_length), 52u + 2);
  EXPECT_EQ(Invalid()[0], 0u);
}

TEST_F(SplitProcessorTest, InterleavedRequestsFindTheirOwnCompletions) {
  EXPECT_EQ(Start(SplitRequest(0, kReqA, 64)), nullptr);
  EXPECT_EQ(Start(SplitRequest(10, kReqB, 64)), nullptr);
  // Same requester as A, other tag: a request of its own.
  const uint32_t other_tag = Attr(1, 2, 0, 4);
  EXPECT_EQ(Start(SplitRequest(20, other_tag, 64)), nullptr);
  const auto b = Start(Completion(30, kReqB, 64));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->measure->sequence_id.bus, 4);
  const auto tagged = Start(Completion(50, other_tag, 64));
  ASSERT_NE(tagged, nullptr);
  EXPECT_EQ(tagged->measure->sequence_id.tag, 4);
  const auto a = Start(Completion(70, kReqA, 64));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->measure->sequence_id.tag, 3);
  // A was requested first and completes last, from 0 to 82, so completions need not follow the
  // order of the requests.
  EXPECT_EQ(U(a->measure->sequence_length), 70u + 12);
  EXPECT_EQ(Invalid()[0], 0u);
  EXPECT_EQ(U(processor_.GetTotalNumberOfSplitTransactions()), 3u);
}

TEST_F(SplitProcessorTest, ByteCountModifiedEndsTheSequenceEarly) {
  EXPECT_EQ(Start(SplitRequest(0, kReqA, 128)), nullptr);
  // Only 32 of 128 bytes arrive, but with bcm set to 1 the completion closes the sequence all the
  // same.
  const auto seq = Start(Completion(20, kReqA, 32, 1));
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(U(seq->measure->bytes), 32u);
  EXPECT_EQ(Invalid()[0], 0u);
}

TEST_F(SplitProcessorTest, ACompletionWithoutARequestIsAnOrphan) {
  EXPECT_EQ(Start(Completion(40, Attr(3, 7, 2, 1), 64)), nullptr);
  // Only the idle stretch before it is charted.
  EXPECT_EQ(ChartTotal(), 40u);
  EXPECT_EQ(Pending(0), 40u);
  const SequenceClass* orphan = processor_.GetFirstSequence();
  // The orphan sits at the head of the list without having been started, so its transaction is
  // missing from the totals.
  EXPECT_EQ(orphan->invalid, 1);
  EXPECT_EQ(orphan->started, 0);
  EXPECT_EQ(orphan->measure->command, 12);
  EXPECT_EQ(U(orphan->measure->transaction_count), 0u);
  const std::vector<uint64_t> report = Invalid();
  EXPECT_EQ(report[0], 1u);
  EXPECT_EQ(report[1], 12u);
  EXPECT_EQ(report[2], 3u);
  EXPECT_EQ(report[3], 7u);
  EXPECT_EQ(report[4], 2u);
  // Later transactions go past it.
  const auto retry = Start({.termination = P_TERM_RETRY, .start = 60});
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(Pending(1), 2u);
  EXPECT_EQ(Invalid()[0], 1u);
  EXPECT_EQ(U(processor_.GetAllMeasures()->transaction_count), 1u);
}

TEST_F(SplitProcessorTest, DisconnectedWriteWaitsForItsContinuation) {
  // 2 + 32 + 1 clocks move 128 of the 256 bytes, so the write stays open after the disconnect.
  EXPECT_EQ(Start({.termination = P_TERM_DISC_ADB,
                   .addr = 2,
                   .data = 32,
                   .recover = 1,
                   .bytes = 128,
                   .byte_count = 256}),
            nullptr);
  EXPECT_EQ(Pending(1), 35u);
  // The continuation joins the open write and announces just the 128 bytes still to come; the
  // sequence keeps the byte count of its first transaction, 256.
  const auto seq = Start({.termination = P_TERM_M_COMPL,
                          .start = 40,
                          .addr = 2,
                          .data = 32,
                          .recover = 1,
                          .bytes = 128,
                          .byte_count = 128});
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(U(seq->measure->transaction_count), 2u);
  EXPECT_EQ(U(seq->measure->bytes), 256u);
  EXPECT_EQ(U(seq->measure->byte_count), 256u);
  EXPECT_EQ(seq->measure->is_split, 0);
  EXPECT_EQ(U(seq->measure->first_word_latency), 2u);
  EXPECT_EQ(Pending(1), 35u + 5 + 35);
}

TEST_F(SplitProcessorTest, OverflowInvalidatesTheSequenceAndChartsTheClocksOnce) {
  EXPECT_EQ(Start({.termination = P_TERM_DISC_ADB,
                   .addr = 2,
                   .data = 32,
                   .recover = 1,
                   .bytes = 128,
                   .byte_count = 256}),
            nullptr);
  // 128 + 200 bytes exceed 256.
  EXPECT_EQ(Start({.termination = P_TERM_DISC_ADB,
                   .start = 40,
                   .addr = 2,
                   .data = 50,
                   .recover = 1,
                   .bytes = 200,
                   .byte_count = 256}),
            nullptr);
  // The second transaction takes 2 + 50 + 1 = 53 clocks and moves to a new sequence of its own,
  // yet neither its clocks nor the 5 idle ones may enter the chart twice.
  EXPECT_EQ(ChartTotal(), 35u + 5 + 53);
  EXPECT_EQ(Pending(1), 35u + 5 + 53);

  SequenceClass* first = processor_.GetFirstSequence();
  EXPECT_EQ(first->invalid, 1);
  EXPECT_EQ(U(first->measure->bytes), 128u);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->started, 1);
  EXPECT_EQ(first->next->prev, first);
  EXPECT_EQ(U(first->next->measure->bytes), 200u);
  EXPECT_EQ(U(first->next->measure->start_clock), 40u);
  const std::vector<uint64_t> report = Invalid();
  // One invalid and one still open sequence both count, with 35 + 53 clocks and without the idle
  // ones between them.
  EXPECT_EQ(report[0], 2u);
  EXPECT_EQ(report[1], 35u + 53);
  EXPECT_EQ(report[5], 0u);  // start lines of both
  EXPECT_EQ(report[9], 0u);

  // The continuation's new sequence is the one still pending.
  Start({.termination = P_TERM_RETRY, .requester = kReqB, .start = 100});
  // The 7 idle clocks from 93 to 100 count at 1, since the invalid sequence is no longer pending;
  // the retry then makes it two.
  EXPECT_EQ(Pending(1), 35u + 5 + 53 + 7);
  EXPECT_EQ(Pending(2), 2u);
}

TEST_F(SplitProcessorTest, AnOverflowingCompletionEndsAsAnOrphan) {
  EXPECT_EQ(Start(SplitRequest(0, kReqA, 64)), nullptr);
  EXPECT_EQ(Start(Completion(20, kReqA, 128)), nullptr);
  // Its clocks are charted once, while its request still counted as pending.
  EXPECT_EQ(ChartTotal(), 6u + 14 + 12);
  EXPECT_EQ(Pending(1), 6u + 14 + 12);
  EXPECT_EQ(Invalid()[0], 2u);
  Start({.termination = P_TERM_RETRY, .requester = kReqB, .start = 100});
  // Neither the request nor its completion is pending any more, so the 68 clocks from 32 to 100
  // count at 0.
  EXPECT_EQ(Pending(0), 100u - 20 - 12);
}

TEST_F(SplitProcessorTest, ARetryIsCompleteAtOnceAndChartedAsOneMorePending) {
  EXPECT_EQ(Start(SplitRequest(0, kReqA, 64)), nullptr);
  // Starts right where the request ends, so no idle clocks come in between. Its 2 + 2 clocks are
  // charted at 2, for the open request and the retry itself.
  const auto retry =
      Start({.termination = P_TERM_RETRY, .requester = kReqB, .start = 6, .addr = 2, .wait = 2});
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(U(retry->measure->transaction_count), 1u);
  EXPECT_EQ(U(retry->measure->sequence_length), 4u);
  EXPECT_EQ(Pending(2), 4u);
  // Cut out behind the head, which stays alone.
  EXPECT_EQ(processor_.GetFirstSequence()->next, nullptr);
  // The retry left the open request alone, so this completion, from 10 to 22, still finds it.
  EXPECT_NE(Start(Completion(10, kReqA, 64)), nullptr);
  EXPECT_EQ(Pending(1), 6u + 12);
}

TEST_F(SplitProcessorTest, InterruptAcknowledgeKeepsNoAddress) {
  // Both transactions carry 0x1234; command 0 leaves the sequence's address at 0, while command 6
  // takes it over.
  const auto seq = Start({.command = 0,
                          .termination = P_TERM_M_COMPL,
                          .data = 1,
                          .bytes = 4,
                          .byte_count = 4,
                          .cbe = 0,
                          .address = 0x1234});
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(U(seq->measure->address), 0u);
  const auto read = Start({.command = 6,
                           .termination = P_TERM_M_COMPL,
                           .start = 10,
                           .data = 1,
                           .bytes = 4,
                           .byte_count = 4,
                           .cbe = 6,
                           .address = 0x1234});
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(U(read->measure->address), 0x1234u);
}

TEST_F(SplitProcessorTest, SixOrMorePendingShareTheLastBucket) {
  // Seven requests of 2 + 1 + 1 clocks run back to back and none is completed. Request k is
  // charted with k + 1 pending, itself included, and no idle clocks arise.
  for (uint32_t k = 0; k < 7; ++k) {
    const TxFields request = {.command = 14,
                              .termination = P_TERM_SPLIT_RESP,
                              .requester = Attr(k + 1, k, 1, k),
                              .start = 4 * k,
                              .addr = 2,
                              .wait = 1,
                              .term = 1,
                              .byte_count = 64,
                              .cbe = 14,
                              .line = 100 + k};
    EXPECT_EQ(Start(request), nullptr);
  }
  for (int bucket = 1; bucket <= 5; ++bucket) EXPECT_EQ(Pending(bucket), 4u) << bucket;
  EXPECT_EQ(Pending(6), 8u);
  EXPECT_EQ(Pending(0), 0u);

  const std::vector<uint64_t> report = Invalid();
  EXPECT_EQ(report[0], 7u);
  EXPECT_EQ(report[1], 7u * 4);
  const std::vector<uint64_t> identities = {1, 0, 1, 100, 2, 1, 1, 101, 3, 2, 1, 102};
  EXPECT_EQ(std::vector<uint64_t>(report.begin() + 2, report.begin() + 14), identities);
  for (int i = 14; i < 20; ++i) EXPECT_EQ(report[i], 0u) << i;
}

TEST_F(SplitProcessorTest, WhenEachTransactionEndsItsSequence) {
  enum Bytes { kShort, kFull };
  // In the DWORD rows the byte count plays no part: only INVALID and SPLIT_RESP leave them open.
  // Burst rows with DISC_SDP, DISC_ADB or M_COMPL need all 16 bytes, while aborts, retry and NONE
  // end them even when short. Command 4 ends on NONE but stays open on both disconnects and
  // M_COMPL, although all bytes have moved.
  const struct {
    int command;
    int termination;
    Bytes bytes;
    bool complete;
  } cases[] = {
      // DWORD command.
      {6, P_TERM_INVALID, kFull, false},
      {6, P_TERM_NONE, kFull, true},
      {6, P_TERM_M_ABORT, kFull, true},
      {6, P_TERM_SPLIT_RESP, kFull, false},
      {6, P_TERM_T_ABORT, kFull, true},
      {6, P_TERM_DISC_SDP, kShort, true},
      {6, P_TERM_RETRY, kShort, true},
      {6, P_TERM_DISC_ADB, kShort, true},
      {6, P_TERM_M_COMPL, kShort, true},
      {6, 9, kShort, true},
      // Burst command.
      {7, P_TERM_INVALID, kFull, false},
      {7, P_TERM_NONE, kShort, true},
      {7, P_TERM_M_ABORT, kShort, true},
      {7, P_TERM_SPLIT_RESP, kFull, false},
      {7, P_TERM_T_ABORT, kShort, true},
      {7, P_TERM_RETRY, kShort, true},
      {7, 12, kShort, true},
      {7, P_TERM_DISC_SDP, kShort, false},
      {7, P_TERM_DISC_ADB, kShort, false},
      {7, P_TERM_M_COMPL, kShort, false},
      {7, P_TERM_DISC_SDP, kFull, true},
      {7, P_TERM_DISC_ADB, kFull, true},
      {7, P_TERM_M_COMPL, kFull, true},
      // Neither.
      {4, P_TERM_NONE, kFull, true},
      {4, P_TERM_SPLIT_RESP, kFull, false},
      {4, P_TERM_DISC_SDP, kFull, false},
      {4, P_TERM_DISC_ADB, kFull, false},
      {4, P_TERM_M_COMPL, kFull, false},
  };
  for (const auto& c : cases) {
    // Each case needs an empty list, or a sequence left open by an earlier one would add to the
    // report and could take up the next transaction.
    processor_.Reset();
    const auto seq = Start({.command = c.command,
                            .termination = static_cast<p_term_type>(c.termination),
                            .bytes = c.bytes == kFull ? 16u : 8u,
                            .byte_count = 16,
                            .cbe = c.command});
    EXPECT_EQ(seq != nullptr, c.complete)
        << "command " << c.command << " termination " << c.termination << " bytes " << c.bytes;
    EXPECT_EQ(Invalid()[0], c.complete ? 0u : 1u) << c.command << "/" << c.termination;
  }
}

TEST_F(SplitProcessorTest, ResetStartsAfresh) {
  Start(SplitRequest(100, kReqA, 128));
  Start(Completion(120, kReqA, 128));
  Start(SplitRequest(200, kReqB, 64));
  processor_.Reset();
  EXPECT_EQ(ChartTotal(), 0u);
  EXPECT_EQ(U(processor_.GetTotalNumberOfSplitTransactions()), 0u);
  EXPECT_EQ(U(processor_.GetTotalSplitSequenceLen()), 0u);
  EXPECT_EQ(U(processor_.GetTotalNumberOfSeqFWlatLargerOne()), 0u);
  EXPECT_EQ(U(processor_.GetAllMeasures()->transaction_count), 0u);
  EXPECT_EQ(Invalid()[0], 0u);
  EXPECT_EQ(processor_.GetFirstSequence()->started, 0);
  EXPECT_EQ(processor_.GetFirstSequence()->next, nullptr);
  // Idle time is measured from the start of the trace again.
  EXPECT_NE(Start({.termination = P_TERM_RETRY, .start = 30}), nullptr);
  EXPECT_EQ(U(transactions_.back()->idle_before), 30u);
  EXPECT_EQ(Pending(0), 30u);
  EXPECT_EQ(Pending(1), 2u);
}

TEST_F(SplitProcessorTest, PasteInAndCutOutKeepTheListLinked) {
  SequenceClass* head = processor_.GetFirstSequence();
  // PasteIn appends at the end of the list. next owns the following node, while prev is a plain
  // back pointer that a cut has to redirect in the node behind.
  SequenceClass* a = processor_.PasteIn();
  SequenceClass* b = processor_.PasteIn();
  EXPECT_EQ(head->next.get(), a);
  EXPECT_EQ(a->next.get(), b);
  EXPECT_EQ(b->prev, a);

  const std::unique_ptr<SequenceClass> cut_a = processor_.CutOut(a);
  EXPECT_EQ(cut_a.get(), a);
  EXPECT_EQ(cut_a->next, nullptr);
  EXPECT_EQ(cut_a->prev, nullptr);
  EXPECT_EQ(head->next.get(), b);
  EXPECT_EQ(b->prev, head);

  // Cutting the head puts a fresh, unstarted sequence in its place, so GetFirstSequence still has
  // one to give and the rest stays linked behind it.
  const std::unique_ptr<SequenceClass> cut_head = processor_.CutOut(head);
  EXPECT_EQ(cut_head.get(), head);
  SequenceClass* new_head = processor_.GetFirstSequence();
  // cut_head still holds the old node, so its address cannot have been reused for the new one.
  EXPECT_NE(new_head, head);
  EXPECT_EQ(new_head->started, 0);
  EXPECT_EQ(new_head->next.get(), b);
  EXPECT_EQ(b->prev, new_head);

  const std::unique_ptr<SequenceClass> cut_b = processor_.CutOut(b);
  EXPECT_EQ(new_head->next, nullptr);
}

// Invalid sequences stay in the list until the next reset, so it can grow
// long.
TEST(SequenceClass, ALongListIsReleasedWithoutRecursion) {
  // Each node owns the next one, so plain member destruction would nest one destructor call per
  // node, 100000 deep here, and could exhaust the stack.
  auto head = std::make_unique<SequenceClass>();
  SequenceClass* last = head.get();
  for (int i = 0; i < 100000; ++i) {
    last->next = std::make_unique<SequenceClass>();
    last->next->prev = last;
    last = last->next.get();
  }
  // Getting past this line is the whole check.
  head.reset();
  SUCCEED();
}

}  // namespace
