/*
 * Checks how the clocks and bytes of PCI-X transactions are added up and shared out between
 * requester and completer. Sequences are built by hand through MakeSequence, which stores
 * transactions one after another; the tests then read the totals from the sequence's measure,
 * through GetValue or by letting it add to charts and distribution arrays. SplitRead is the common
 * example, with numbers small enough to add by hand. The last tests cover the chain of
 * per-transaction records, its reset and its release.
 */
#include "trace/measure.h"

#include <gtest/gtest.h>

#include <memory>

#include "trace/chart.h"
#include "trace/sequence.h"
#include "trace/tests/perf_fixture.h"

namespace {

// Taking an int lets the tests loop over kinds and also pass values that are no kind at all, such
// as 15 or -1.
uint64_t Value(const MeasureClass& m, int kind) {
  return U(m.GetValue(static_cast<p_measureclass_tasktype>(kind)));
}

// Idle and data clocks are left out. For SplitRead this gives 7 address, 6 wait, 2 termination and
// 3 recovery clocks, 18 in all.
uint64_t Overhead(const MeasureClass& m) {
  return U(m.addr_clocks + m.wait_clocks + m.term_clocks + m.recover_clocks);
}

// A memory read block answered with a split response, then two split
// completions of 64 bytes.
std::unique_ptr<SequenceClass> SplitRead(p_term_type completion_end = P_TERM_M_COMPL) {
  // The end passed in applies to both completions, while the request always ends with a split
  // response. The two completions of 64 bytes add up to the 128 requested.
  return MakeSequence({
      {.command = 14,
       .termination = P_TERM_SPLIT_RESP,
       .start = 0,
       .idle = 4,
       .addr = 2,
       .wait = 3,
       .term = 1,
       .byte_count = 128,
       .cbe = 14},
      {.command = 12,
       .termination = completion_end,
       .completer = Attr(7, 1, 0, 0),
       .start = 20,
       .idle = 5,
       .addr = 2,
       .wait = 1,
       .data = 8,
       .recover = 1,
       .bytes = 64,
       .cbe = 12},
      {.command = 12,
       .termination = completion_end,
       .completer = Attr(7, 1, 0, 0),
       .start = 40,
       .idle = 6,
       .addr = 3,
       .wait = 2,
       .data = 8,
       .term = 1,
       .recover = 2,
       .bytes = 64,
       .cbe = 12},
  });
}

TEST(MeasureClassGetValue, OneTransaction) {
  const auto seq = MakeSequence({{.termination = P_TERM_M_COMPL,
                                  .idle = 9,
                                  .addr = 2,
                                  .wait = 3,
                                  .data = 4,
                                  .term = 1,
                                  .recover = 1,
                                  .bytes = 16,
                                  .byte_count = 16}});
  const MeasureClass& m = *seq->measure;
  EXPECT_EQ(Value(m, P_MEAS_IDLE), 9u);
  // Busy time is everything but idle: 2 + 3 + 4 + 1 + 1 = 11.
  EXPECT_EQ(Value(m, P_MEAS_BUSY), 11u);
  EXPECT_EQ(Value(m, P_MEAS_FIRST_ADDR), 2u);
  EXPECT_EQ(Value(m, P_MEAS_FIRST_WAITS), 3u);
  EXPECT_EQ(Value(m, P_MEAS_REQ_OVERHEAD), 2u);
  // The recovery clock counts for the completer here, giving 3 waits + 1 termination + 1 recovery,
  // although P_MEAS_REQ_RECOVER below reports the same clock for the requester. The two groups of
  // kinds follow different rules for the first transaction.
  EXPECT_EQ(Value(m, P_MEAS_COMPL_OVERHEAD), 5u);
  for (const int zero :
       {P_MEAS_FOLLOW_BYTES, P_MEAS_REQ_WAITS, P_MEAS_REQ_TERMS, P_MEAS_COMPL_ADDR}) {
    EXPECT_EQ(Value(m, zero), 0u) << zero;
  }
  EXPECT_EQ(Value(m, P_MEAS_REQ_ADDR), 2u);
  EXPECT_EQ(Value(m, P_MEAS_REQ_RECOVER), 1u);
  EXPECT_EQ(Value(m, P_MEAS_COMPL_WAITS), 3u);
  EXPECT_EQ(Value(m, P_MEAS_COMPL_RECOVER), 0u);
  EXPECT_EQ(Value(m, P_MEAS_COMPL_TERMS), 1u);
}

TEST(MeasureClassGetValue, SplitReadSeparatesRequesterAndCompleter) {
  const auto seq = SplitRead();
  const MeasureClass& m = *seq->measure;
  // The sums are written in the order of the transactions: the request, then the two completions.
  // In a split completion the completer drives the bus, so its address clocks are charged to the
  // completer and its waits to the requester, the reverse of the request.
  const struct {
    int kind;
    uint64_t value;
  } expected[] = {
      {P_MEAS_IDLE, 4 + 5 + 6},
      {P_MEAS_BUSY, 6 + 12 + 16},
      {P_MEAS_REQ_OVERHEAD, 2 + (1 + 2) + (0 + 1)},  // first addr; completions' waits, terms
      {P_MEAS_COMPL_OVERHEAD,
       (3 + 1) + (2 + 3) + (1 + 2)},  // first waits, terms; compl addr, recover
      {P_MEAS_FOLLOW_BYTES, 128},
      {P_MEAS_FIRST_ADDR, 2},
      {P_MEAS_FIRST_WAITS, 3},
      {P_MEAS_REQ_ADDR, 2},
      {P_MEAS_REQ_WAITS, 1 + 2},
      {P_MEAS_REQ_RECOVER, 0},
      {P_MEAS_REQ_TERMS, 0 + 1},
      {P_MEAS_COMPL_ADDR, 2 + 3},
      {P_MEAS_COMPL_WAITS, 3},
      {P_MEAS_COMPL_RECOVER, 1 + 2},
      {P_MEAS_COMPL_TERMS, 1},
  };
  for (const auto& e : expected) EXPECT_EQ(Value(m, e.kind), e.value) << "kind " << e.kind;
  // Both ways of dividing the overhead must come to the same 18 clocks: 6 + 12 by party here, and
  // the sum by cause below. The loop relies on the cause kinds having consecutive values.
  EXPECT_EQ(Value(m, P_MEAS_REQ_OVERHEAD) + Value(m, P_MEAS_COMPL_OVERHEAD), Overhead(m));
  uint64_t by_cause = 0;
  for (int kind = P_MEAS_REQ_ADDR; kind <= P_MEAS_COMPL_TERMS; ++kind) by_cause += Value(m, kind);
  EXPECT_EQ(by_cause, Overhead(m));
}

TEST(MeasureClassGetValue, SingleDataPhaseDisconnectMovesRecoveryToTheTarget) {
  // Completions ended by the completer as target at a single data phase:
  // their recovery is the requester's.
  const auto split = SplitRead(P_TERM_DISC_SDP);
  // The completions' recovery of 1 + 2 clocks changes sides, so the requester's share rises from 6
  // to 9 and the completer's falls from 12 to 9. The total stays 18.
  EXPECT_EQ(Value(*split->measure, P_MEAS_REQ_RECOVER), 3u);
  EXPECT_EQ(Value(*split->measure, P_MEAS_COMPL_RECOVER), 0u);
  EXPECT_EQ(Value(*split->measure, P_MEAS_REQ_OVERHEAD), 2u + 3 + 1 + 3);
  EXPECT_EQ(Value(*split->measure, P_MEAS_COMPL_OVERHEAD), 4u + 5);

  for (const p_term_type end : {P_TERM_DISC_SDP, P_TERM_DISC_ADB}) {
    // An unsplit sequence of two transactions, 8 bytes each, with 4 + 8 = 12 recovery clocks. Only
    // the way they end differs between the two rounds.
    const auto seq = MakeSequence({
        {.termination = end,
         .addr = 2,
         .wait = 1,
         .data = 2,
         .recover = 4,
         .bytes = 8,
         .byte_count = 16},
        {.termination = end, .start = 20, .addr = 2, .data = 2, .recover = 8, .bytes = 8},
    });
    const MeasureClass& m = *seq->measure;
    const bool sdp = end == P_TERM_DISC_SDP;
    EXPECT_EQ(Value(m, P_MEAS_REQ_RECOVER), sdp ? 0u : 12u) << end;
    EXPECT_EQ(Value(m, P_MEAS_COMPL_RECOVER), sdp ? 12u : 0u) << end;
    // The first transaction's recovery is the completer's for the overhead
    // split either way.
    EXPECT_EQ(Value(m, P_MEAS_COMPL_OVERHEAD), sdp ? 1u + 4 + 8 : 1u + 4) << end;
    EXPECT_EQ(Value(m, P_MEAS_REQ_OVERHEAD), sdp ? 4u : 4u + 8) << end;
  }
}

TEST(MeasureClassGetValue, UnknownKindsGiveZero) {
  const auto seq = SplitRead();
  EXPECT_EQ(Value(*seq->measure, 15), 0u);
  EXPECT_EQ(Value(*seq->measure, -1), 0u);
}

TEST(MeasureClass, OverheadDistributionAccumulates) {
  const auto seq = SplitRead();
  LongZ distri[4][2];
  const LongZ first = seq->measure->AddToOverheadDistriArray(distri);
  EXPECT_EQ(U(first), Overhead(*seq->measure));
  // The rows are address, wait, termination and recovery clocks, and the columns are requester and
  // completer. The cells match the by-cause values of the split read above and add up to 18.
  const uint64_t cells[4][2] = {{2, 5}, {3, 3}, {1, 1}, {0, 3}};
  for (int phase = 0; phase < 4; ++phase) {
    for (int cause = 0; cause < 2; ++cause) {
      EXPECT_EQ(U(distri[phase][cause]), cells[phase][cause]) << phase << "," << cause;
    }
  }
  // The array is added to, not cleared, and the returned total covers what it already held: 36
  // after the second call.
  const LongZ second = seq->measure->AddToOverheadDistriArray(distri);
  EXPECT_EQ(U(second), 2 * Overhead(*seq->measure));
}

TEST(MeasureClass, ByteCountOverCommandPerSequenceOrPerTransaction) {
  const auto seq = SplitRead();
  // The chart has one row for each of the 16 commands. Its columns grow by powers of two: 0 bytes
  // fall in column 0, 16 in 5, 64 in 7 and 128 in 8.
  ChartClass per_sequence(0, 4096, 1, ChartClass::kPowerOfTwo, 16, ChartClass::kLongZCells);
  // With 0 the whole sequence is one entry, filed under the command of its first transaction with
  // the full 128 bytes.
  seq->measure->AddToBCOverCommandChart(per_sequence, 0);
  EXPECT_EQ(U(per_sequence.GetTotal()), 1u);
  EXPECT_EQ(U(per_sequence.GetLongZ(14, 8)), 1u);  // 128 bytes

  ChartClass per_transaction(0, 4096, 1, ChartClass::kPowerOfTwo, 16, ChartClass::kLongZCells);
  seq->measure->AddToBCOverCommandChart(per_transaction, 1);
  EXPECT_EQ(U(per_transaction.GetTotal()), 3u);
  EXPECT_EQ(U(per_transaction.GetLongZ(14, 0)), 1u);  // the request moved nothing
  EXPECT_EQ(U(per_transaction.GetLongZ(12, 7)), 2u);  // 64 bytes each

  // A sequence with a single transaction must still give one entry when counting by transaction.
  const auto single = MakeSequence({{.command = 7, .bytes = 16, .byte_count = 16}});
  ChartClass one(0, 4096, 1, ChartClass::kPowerOfTwo, 16, ChartClass::kLongZCells);
  single->measure->AddToBCOverCommandChart(one, 1);
  EXPECT_EQ(U(one.GetTotal()), 1u);
  EXPECT_EQ(U(one.GetLongZ(7, 5)), 1u);
}

TEST(MeasureClass, TerminationChartRowsAndDistributionColumns) {
  const struct {
    int termination;
    int row;
    int column;
  } cases[] = {
      {P_TERM_INVALID, 2, 0}, {P_TERM_NONE, 2, 0},
      {P_TERM_M_ABORT, 0, 1}, {P_TERM_SPLIT_RESP, 1, 2},
      {P_TERM_T_ABORT, 1, 3}, {P_TERM_DISC_SDP, 1, 4},
      {P_TERM_RETRY, 1, 5},   {P_TERM_DISC_ADB, 1, 6},
      {P_TERM_M_COMPL, 0, 7}, {9, 2, 0},
  };
  for (const auto& c : cases) {
    MeasureClass m;
    m.command = 6;
    m.termination = static_cast<p_term_type>(c.termination);
    // With linear columns 128 wide, 300 bytes land in column 2, which covers 256 to 383.
    m.bytes = Z(300);
    ChartClass chart(0, 4096, 128, ChartClass::kLinear, 3, ChartClass::kLongZCells);
    LongZ distri[16][8];
    m.AddToBurstTermChartAndTermDistriArray(chart, distri);
    EXPECT_EQ(U(chart.GetLongZ(c.row, 2)), 1u) << c.termination;
    EXPECT_EQ(U(chart.GetTotal()), 1u) << c.termination;
    EXPECT_EQ(U(distri[6][c.column]), 1u) << c.termination;
  }
}

TEST(MeasureClass, TerminationChartVisitsEveryTransaction) {
  const auto seq = SplitRead();
  ChartClass chart(0, 4096, 128, ChartClass::kLinear, 3, ChartClass::kLongZCells);
  LongZ distri[16][8];
  seq->measure->AddToBurstTermChartAndTermDistriArray(chart, distri);
  EXPECT_EQ(U(chart.GetLongZ(1, 0)), 1u);  // request, split response, no bytes
  EXPECT_EQ(U(chart.GetLongZ(0, 0)), 2u);  // completions, 64 bytes each
  EXPECT_EQ(U(distri[14][2]), 1u);
  EXPECT_EQ(U(distri[12][7]), 2u);
}

TEST(MeasureClass, ResetClearsEverythingAndTheChain) {
  const auto seq = SplitRead();
  MeasureClass& m = *seq->measure;
  // Without a chain to begin with, the null check after Reset would prove nothing.
  ASSERT_NE(m.more, nullptr);
  m.Reset();
  EXPECT_EQ(m.more, nullptr);
  EXPECT_EQ(m.command, 0);
  EXPECT_EQ(m.is_split, 0);
  EXPECT_EQ(m.completer_id.bus, 0);
  EXPECT_EQ(U(m.bytes) + U(m.byte_count) + U(m.addr_clocks) + U(m.transaction_count) +
                U(m.sequence_length) + U(m.first_word_latency) + U(m.idle_before),
            0u);
  EXPECT_EQ(Value(m, P_MEAS_FOLLOW_BYTES), 0u);
}

TEST(AddTransactionMeasureClass, StoresByPositionAndAppendsMissingRecords) {
  AddTransactionMeasureClass head;
  MeasureClass t;
  // The count is the position in the chain, with the head as 1. Storing at 3 appends records 2 and
  // 3 and fills the last one, leaving the head as it was.
  t.transaction_count = Z(3);
  t.bytes = Z(77);
  t.command = 12;
  head.Store(&t);
  ASSERT_NE(head.next, nullptr);
  ASSERT_NE(head.next->next, nullptr);
  EXPECT_EQ(head.next->index, 2);
  EXPECT_EQ(head.next->next->index, 3);
  EXPECT_EQ(U(head.next->next->bytes), 77u);
  EXPECT_EQ(head.next->next->command, 12);
  EXPECT_EQ(U(head.bytes), 0u);

  t.transaction_count = Z(1);
  t.bytes = Z(5);
  head.Store(&t);
  EXPECT_EQ(U(head.bytes), 5u);

  t.transaction_count = Z(0);  // below the chain: nothing to fill
  t.bytes = Z(9);
  head.Store(&t);
  EXPECT_EQ(U(head.bytes), 5u);
  EXPECT_EQ(head.next->next->next, nullptr);
}

TEST(AddTransactionMeasureClass, ALongChainIsReleasedWithoutRecursion) {
  auto m = std::make_unique<MeasureClass>();
  m->more = std::make_unique<AddTransactionMeasureClass>();
  AddTransactionMeasureClass* last = m->more.get();
  // Each record owns the next, so plain nested destruction would go one call deeper per record and
  // could use up the stack at this length. The release has to unlink them in a loop; reaching
  // SUCCEED is the whole check.
  for (int i = 0; i < 100000; ++i) {
    last->next = std::make_unique<AddTransactionMeasureClass>();
    last = last->next.get();
  }
  m.reset();
  SUCCEED();
}

}  // namespace
