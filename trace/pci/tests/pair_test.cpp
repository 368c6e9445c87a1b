/*
 * Feeds hand-made bus records to a MasterTargetPair and checks the figures it builds from them. An
 * address record decides whether a transaction belongs to the pair; the records after it add to a
 * running transaction, which folds into totals, tables and charts when a termination arrives.
 * Retried transactions are held in a fixed set of slots until their address completes. One long
 * test compares a pair that skips records and catches up from a PairLedger with one that counts
 * them all, and the last test covers TopList. The grant is read from the global prev_arb_bits,
 * which has to be set before an address is counted.
 */
#include <cstdint>
#include <vector>

#include "trace/pci/tests/pair_fixture.h"

namespace {

uint64_t U(const LongZ& v) { return as_u64(v); }

// The override says which conditions are dropped. Any master drops the grant but keeps range and
// direction, any target drops the range but keeps grant and direction, and plain any drops all
// three: its row hits although a write meets a read cell. An override value outside the named ones
// hits nothing.
TEST_F(PairTest, AttributionFollowsTheModeOfTheCell) {
  struct Case {
    p_override_type how;
    bool in_range, granted, read;
    p_m_t_task mode;
    int hit;
  };
  // clang-format off
  const Case cases[] = {
      {P_OVERRIDE_MASTER_TARGET, true,  true,  true,  P_M_T_READ_WRITE, 1},
      {P_OVERRIDE_MASTER_TARGET, false, true,  true,  P_M_T_READ_WRITE, 0},
      {P_OVERRIDE_MASTER_TARGET, true,  false, true,  P_M_T_READ_WRITE, 0},
      {P_OVERRIDE_MASTER_TARGET, true,  true,  false, P_M_T_READ,       0},
      {P_OVERRIDE_MASTER_TARGET, true,  true,  false, P_M_T_WRITE,      1},
      {P_OVERRIDE_MASTER_TARGET, true,  true,  true,  P_M_T_WRITE,      0},
      {P_OVERRIDE_NEVER,         true,  true,  true,  P_M_T_READ_WRITE, 0},
      {P_OVERRIDE_ANY_MASTER,    true,  false, true,  P_M_T_READ_WRITE, 1},
      {P_OVERRIDE_ANY_MASTER,    false, true,  true,  P_M_T_READ_WRITE, 0},
      {P_OVERRIDE_ANY_MASTER,    true,  false, true,  P_M_T_WRITE,      0},
      {P_OVERRIDE_ANY_TARGET,    false, true,  true,  P_M_T_READ_WRITE, 1},
      {P_OVERRIDE_ANY_TARGET,    false, false, true,  P_M_T_READ_WRITE, 0},
      {P_OVERRIDE_ANY_TARGET,    false, true,  false, P_M_T_READ,       0},
      {P_OVERRIDE_ANY,           false, false, false, P_M_T_READ,       1},
      {static_cast<p_override_type>(9), true, true, true, P_M_T_READ_WRITE, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "how " << c.how << " range " << c.in_range << " granted "
                                    << c.granted << " read " << c.read << " mode " << c.mode);
    // Rebinding clears the pair, so no hit carries over from the row before.
    bind(c.mode);
    // The grant belongs to the line before the address, so it goes into the global and not into
    // the record's own arb_bits.
    prev_arb_bits = c.granted ? kMasterBit : 0;
    // The target covers 0x1000 up to but not including 0x2000, so the two addresses are the last
    // one inside and the first one outside. Command 6 is a read, 7 a write.
    perform_data_type r = Rec(3, c.read ? 6 : 7, c.in_range ? 0x1FFF : 0x2000);
    EXPECT_EQ(pair_.count(r, P_STATE_ADDRESS, P_TERM_NONE, c.how), c.hit);
  }
}

TEST_F(PairTest, TheTargetsCommandClassPicksTheCommands) {
  struct Case {
    int space;
    std::vector<int> pass;
  };
  // The I/O list holds the commands with bit 1 set and the memory list those with bit 2 set, so 6
  // and 7 are in both. Space 7 behaves like the empty class, which lets just command 15 through.
  const Case cases[] = {
      {TARGET_SPACE_IO, {2, 3, 6, 7, 10, 11, 14, 15}},
      {TARGET_SPACE_MEMORY, {4, 5, 6, 7, 12, 13, 14, 15}},
      {TARGET_SPACE_ANY, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {TARGET_SPACE_NONE, {15}},
      {7, {15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.space);
    target_.space = c.space;
    // The target is changed first and then handed to the pair again by bind.
    bind(P_M_T_READ_WRITE);
    std::vector<int> pass;
    for (int cmd = 0; cmd < 16; ++cmd) {
      perform_data_type r = Rec(3, cmd, 0x1000);
      // With any master allowed, the address at the base of the range and both directions
      // accepted, the command class is the one filter left.
      if (pair_.count(r, P_STATE_ADDRESS, P_TERM_NONE, P_OVERRIDE_ANY_MASTER)) pass.push_back(cmd);
    }
    EXPECT_EQ(pass, c.pass);
  }
}

TEST_F(PairTest, ATargetRangeIsSixtyFourBitsWide) {
  // The high word comes first: the base is 2^32.
  target_.base = LongZ(1u, 0u);
  target_.size = LongZ(0x100u);
  bind(P_M_T_READ_WRITE);
  perform_data_type dac = Rec(2, 6, 0x10);
  // State 2 is an address in two parts. The high half comes from ad_next, giving 0x100000010,
  // inside the range.
  dac.ad_next = 1;
  EXPECT_EQ(pair_.count(dac, P_STATE_ADDRESS, P_TERM_NONE, P_OVERRIDE_ANY_MASTER), 1);
  // The same low word as a single address is just 0x10, far below the base. It would hit if the
  // compare dropped the high half.
  perform_data_type low = Rec(3, 6, 0x10);
  EXPECT_EQ(pair_.count(low, P_STATE_ADDRESS, P_TERM_NONE, P_OVERRIDE_ANY_MASTER), 0);
}

TEST_F(PairTest, ACompletedTransactionFoldsIntoTotalsTablesAndCharts) {
  // Six records: one address, two waits and three data phases. C/BE# of 0 enables all four bytes,
  // so each data phase moves 4 and the total is 12.
  feed(transaction(6, 0x1000, 2, 3, P_TERM_NORMAL, 0x0));
  EXPECT_EQ(pair_.addr_clocks, LongZ(1u));
  EXPECT_EQ(pair_.wait_clocks, LongZ(2u));
  EXPECT_EQ(pair_.data_clocks, LongZ(3u));
  EXPECT_EQ(pair_.transferred_bytes, LongZ(12u));
  EXPECT_EQ(pair_.init_target_wait_clocks, LongZ(2u));
  EXPECT_EQ(pair_.byte_count_clocks[4], LongZ(3u));
  EXPECT_EQ(pair_.cmd_stats[6][0], LongZ(3u));
  EXPECT_EQ(pair_.cmd_stats[6][1], LongZ(3u));
  EXPECT_EQ(pair_.cmd_stats[6][2], LongZ(12u));
  // The 6 is the whole transaction: 1 address, 2 wait and 3 data clocks.
  EXPECT_EQ(pair_.cmd_stats[6][3], LongZ(6u));
  EXPECT_EQ(pair_.cmd_term_counts[6][3], LongZ(1u));
  // The row is the command and the column the number of data phases.
  EXPECT_EQ(pair_.burst_chart->GetLongZ(6, 3), LongZ(1u));
  EXPECT_EQ(pair_.eff_chart->GetLongZ(0, 3), LongZ(12u));
  EXPECT_EQ(pair_.length_chart->GetLongZ(0, 6), LongZ(1u));
  EXPECT_EQ(pair_.latency_chart->GetLongZ(0, 3), LongZ(1u)) << "address and two waits";
  EXPECT_EQ(pair_.wait_chart->GetLongZ(1, 2), LongZ(1u)) << "two TRDY# waits before data";
  EXPECT_EQ(pair_.term_chart->GetLongZ(0, 3), LongZ(1u));
  // Folding has closed the transaction, so the next address starts a new one.
  EXPECT_EQ(pair_.tx.phase, 0);
  // 12 bytes in 6 clocks, where a 32-bit bus could move 24. Utilization is 100 because no clock
  // passed outside the transaction.
  EXPECT_DOUBLE_EQ(pair_.efficiency(), 50.0);
  EXPECT_DOUBLE_EQ(pair_.utilization(), 100.0);
}

TEST_F(PairTest, TwoRetriesThenACompletionResolveOneRetriedTransaction) {
  // One wait is asked for and transaction() adds another to carry the retry, so this makes three
  // records.
  feed(transaction(6, 0x1100, 1, 0, P_TERM_RETRY));
  feed({{Rec(1)}});
  feed(transaction(6, 0x1100, 1, 0, P_TERM_RETRY));
  // The second retry matches the open slot by its address: it raises the attempts and starts no
  // new retried transaction.
  EXPECT_EQ(pair_.retries_started, LongZ(1u));
  EXPECT_EQ(pair_.retry_slot(0).attempts, LongZ(2u));
  feed(transaction(6, 0x1100, 0, 1));
  EXPECT_EQ(pair_.retries_started, LongZ(1u));
  EXPECT_EQ(pair_.resolved_retry_attempts, LongZ(2u));
  EXPECT_EQ(pair_.retry_slot(0).active, 0);
  // Clocks spent on the two retries are kept apart from data clocks: two addresses and two times
  // two waits.
  EXPECT_EQ(pair_.retry_addr_clocks, LongZ(2u));
  EXPECT_EQ(pair_.retry_wait_clocks, LongZ(4u));
  EXPECT_EQ(pair_.data_clocks, LongZ(1u)) << "only the completion moved data";
  // Row 1 is summed over its buckets, so the check holds wherever the length falls: the retried
  // transaction is entered there once.
  LongZ row1;
  for (int k = 0; k < MasterTargetPair::kBuckets; ++k) row1 += pair_.length_chart->GetLongZ(1, k);
  EXPECT_EQ(row1, LongZ(1u));
  top_n_type* top = pair_.retry_top->GiveList();
  EXPECT_EQ(top[0].used, 1);
  EXPECT_EQ(top[0].key, 6);
  EXPECT_EQ(top[0].address, 0x1100u);
  // value_b holds the attempts and value_a the clocks from the first retry up to the data phase.
  EXPECT_EQ(top[0].value_b, LongZ(2u));
  // The first retry's clocks (address and two waits), then every record
  // until the data phase: the idle line, the second retry, the address.
  EXPECT_EQ(top[0].value_a, LongZ(3u + 1 + 3 + 1));
  EXPECT_EQ(top[1].used, 0);
}

TEST_F(PairTest, AThirteenthOpenRetryIsNotTracked) {
  // The addresses lie 16 apart, so none shares a slot with another. Twelve slots fill up and the
  // thirteenth retry finds no room.
  for (uint32_t i = 0; i < 13; ++i) feed(transaction(6, 0x1000 + 16 * i, 0, 0, P_TERM_RETRY));
  EXPECT_EQ(pair_.retries_started, LongZ(12u));
  // Completes the address that got no slot, while the twelve others stay open.
  feed(transaction(6, 0x1000 + 16 * 12, 0, 1));
  EXPECT_EQ(pair_.resolved_retry_attempts, LongZ()) << "the untracked address resolves nothing";
  EXPECT_EQ(pair_.retry_top->GiveList()[0].used, 0);
}

TEST_F(PairTest, OpenRetriesResolveInAnyOrder) {
  // Twelve open slots, resolved from the middle out, each address retried
  // again while others are resolved.
  const auto address = [](uint32_t i) { return 0x1000 + 0x40 * i; };
  for (uint32_t i = 0; i < 12; ++i) feed(transaction(6, address(i), 0, 0, P_TERM_RETRY));
  // Starts in the middle and alternates outwards, so that slots are freed between others still in
  // use and not just at the ends.
  const uint32_t order[] = {6, 5, 7, 4, 8, 3, 9, 2, 10, 1, 11, 0};
  for (uint32_t n = 0; n < 12; ++n) {
    feed(transaction(6, address(order[n]), 0, 1));
    // Retries the address that is resolved next. Its slot is still open, so this adds an attempt
    // and not a new slot. All but the first address in the order get one, hence the 12 + 11
    // attempts below.
    if (n + 1 < 12) feed(transaction(6, address(order[n + 1]), 0, 0, P_TERM_RETRY));
  }
  EXPECT_EQ(pair_.retries_started, LongZ(12u));
  EXPECT_EQ(pair_.resolved_retry_attempts, LongZ(12u + 11u));
  for (int k = 0; k < MasterTargetPair::kRetrySlots; ++k) EXPECT_EQ(pair_.retry_slot(k).active, 0);
  feed(transaction(6, address(3), 0, 0, P_TERM_RETRY));
  EXPECT_EQ(pair_.retries_started, LongZ(13u)) << "a resolved address opens a slot again";
}

TEST_F(PairTest, RecordsOutsideATransactionTheStartOfWhichWasNotSeenAddNothing) {
  feed({{Rec(3, 6, 0x1000), P_STATE_ADDRESS}, {Rec(1)}});  // hit, then idle: phase 0
  ASSERT_EQ(pair_.hit, 1);
  // Taken after the idle record has ended the transaction, so that it can be compared with the
  // value after three stray records.
  const uint64_t waits = pair_.tx.wait_clocks;
  feed({{Rec(6), P_STATE_WAIT}, {Rec(7, 0), P_STATE_DATA}, {Rec(5)}});
  EXPECT_EQ(pair_.tx.wait_clocks, waits);
  EXPECT_EQ(pair_.tx.data_clocks, 0u);
  EXPECT_EQ(pair_.tx.bytes, 0u);
  // State 5 counts as a decode wait even without a running transaction.
  EXPECT_EQ(pair_.decode_wait_clocks, LongZ(1u)) << "a decode wait still counts as such";
  // Two records came before and three after; all of them count as clocks, whether or not they
  // belong to a transaction.
  EXPECT_EQ(pair_.total_clocks, LongZ(5u));
}

TEST_F(PairTest, LongValuesLandInTheLastBucket) {
  // 91 clocks: one address, 20 waits and 70 data phases.
  std::vector<Step> s = transaction(7, 0x1000, 20, 70);
  feed(s);
  EXPECT_EQ(pair_.burst_chart->GetLongZ(7, 66), LongZ(1u)) << "70 data clocks";
  EXPECT_EQ(pair_.length_chart->GetLongZ(0, 66), LongZ(1u));
  // Not clipped: the address and 20 waits give 21, which still has a bucket of its own. The burst
  // and length charts end at 66 and the wait chart at 17.
  EXPECT_EQ(pair_.latency_chart->GetLongZ(0, 21), LongZ(1u));
  EXPECT_EQ(pair_.wait_chart->GetLongZ(1, 17), LongZ(1u)) << "20 TRDY# waits";
  EXPECT_EQ(pair_.wait_chart->GetLongZ(0, 0), LongZ(70u));
}

TEST_F(PairTest, MetricsOfAPairWithoutDataGiveTheirNoDataValues) {
  MasterTargetPair unbound;  // no charts: counting and metrics stay safe
  perform_data_type r = Rec(3, 6, 0x1000);
  EXPECT_EQ(unbound.count(r, P_STATE_ADDRESS, P_TERM_NORMAL, P_OVERRIDE_ANY), 1);
  for (MasterTargetPair* p : {&unbound, &pair_}) {
    double rest, ovh, retry, data, eff, eff_rest, wide, refused, narrow;
    MasterTargetPair empty;
    // unbound has counted an address by now, so a fresh pair that was never set takes its place.
    // pair_ is bound but has counted nothing.
    MasterTargetPair& q = p == &unbound ? empty : *p;
    q.PCI_util(&rest, &ovh, &retry, &data);
    // The shares add up to one even without data, so the rest share takes the whole.
    EXPECT_EQ(std::vector<double>({rest, ovh, retry, data}), std::vector<double>({1, 0, 0, 0}));
    q.PCI_eff(&eff, &eff_rest);
    EXPECT_EQ(std::vector<double>({eff, eff_rest}), std::vector<double>({0, 1}));
    q.PCI_64usage(&wide, &refused, &narrow);
    EXPECT_EQ(std::vector<double>({wide, refused, narrow}), std::vector<double>({0, 0, 1}));
    EXPECT_EQ(q.throughput(0), 0);
    EXPECT_EQ(q.efficiency(), 0);
    EXPECT_EQ(q.utilization(), 0);
  }
  // Clocks but no data clock: the 64-bit shares stay at their no-data values.
  feed({{Rec(1)}});
  double wide, refused, narrow;
  pair_.PCI_64usage(&wide, &refused, &narrow);
  EXPECT_EQ(std::vector<double>({wide, refused, narrow}), std::vector<double>({0, 0, 1}));
}

TEST_F(PairTest, UsageArraysHaveTheirSizesAndSumToOne) {
  // Two completed bursts, of 4 and 2 data phases, and a retry without data, so the arrays have
  // more than one entry to share out.
  feed(transaction(6, 0x1000, 1, 4));
  feed(transaction(7, 0x1000, 0, 2));
  feed(transaction(3, 0x1000, 2, 0, P_TERM_RETRY));
  struct Array {
    void (MasterTargetPair::*fill)(double*) const;
    int size;
    double sum;
  };
  // The charts have 67 buckets, 0 to 66: 603 is nine rows of them, 268 four rows and 67 a single
  // one.
  const Array arrays[] = {
      {&MasterTargetPair::Cmd_usage, 18, 1.0},
      {&MasterTargetPair::CmdOverBurst_usage, 603, 1.0},
      {&MasterTargetPair::Latencies, 268, 1.0},
      {&MasterTargetPair::FullClocks, 67, 1.0},
  };
  for (const Array& a : arrays) {
    SCOPED_TRACE(a.size);
    // One element more than the array needs, holding -1 as a guard against writing past the end.
    std::vector<double> v(a.size + 1, -1.0);
    (pair_.*a.fill)(v.data());
    EXPECT_EQ(v[a.size], -1.0) << "writes no more than its size";
    double sum = 0;
    for (int i = 0; i < a.size; ++i) sum += v[i];
    EXPECT_NEAR(sum, a.sum, 1e-9);
  }
  std::vector<double> burst(MasterTargetPair::kBurstUsageValues + 1, -1.0);
  pair_.Burst_usage(burst.data());
  EXPECT_EQ(burst[201], -1.0);
  // Three values are kept for each burst length, so length 4 starts at 12. Four of the six data
  // clocks came in that burst.
  EXPECT_DOUBLE_EQ(burst[3 * 4], 4.0 / 6.0) << "data share of the 4-phase burst";
  // Its 16 bytes took 6 clocks, one address, one wait and four data, at 4 bytes each at best: 16 /
  // 24.
  EXPECT_DOUBLE_EQ(burst[3 * 4 + 2], 1.0 * 16 / 6 / 4) << "its efficiency";

  MasterTargetPair empty;
  // Sized for the largest of the arrays and filled with -1, so that a zero shows the call wrote it
  // even without data.
  std::vector<double> zeros(MasterTargetPair::kCmdOverBurstValues, -1.0);
  for (auto fill : {&MasterTargetPair::Cmd_usage, &MasterTargetPair::CmdOverBurst_usage,
                    &MasterTargetPair::Burst_usage, &MasterTargetPair::Latencies,
                    &MasterTargetPair::FullClocks}) {
    (empty.*fill)(zeros.data());
  }
  EXPECT_EQ(zeros[0], 0.0);
  // Beyond the 201 values of Burst_usage, but within the reach of Latencies and
  // CmdOverBurst_usage.
  EXPECT_EQ(zeros[266], 0.0);
}

// A pair that leaves to the ledger the records it may skip ends with the
// figures of a pair that counts every record: over records of every state,
// with requests and grants of the master and of others, retries that stay
// open and long gap records.
TEST_F(PairTest, TheLedgerGivesTheFiguresOfCountingEveryRecord) {
  for (const p_override_type how :
       {P_OVERRIDE_MASTER_TARGET, P_OVERRIDE_ANY_MASTER, P_OVERRIDE_ANY_TARGET, P_OVERRIDE_ANY}) {
    SCOPED_TRACE(how);
    bind(P_M_T_READ_WRITE);
    // Set up exactly like pair_, so that any difference at the end comes from skipping.
    MasterTargetPair lazy;
    lazy.set(&settings_, &master_, &target_, 33.0, 32);
    lazy.setmode(P_M_T_READ_WRITE);
    PairLedger ledger;
    // Another master's masks take a group of their own.
    ASSERT_EQ(ledger.group_of(1u << 5, 1u << 5), PairLedger::kNoMasks + 1);
    ASSERT_TRUE(lazy.join(ledger));
    // A fixed seed, shifted by the override, makes a failing run repeatable.
    uint32_t seed = 12345 + how;
    const auto next = [&](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      // The low bits of such a generator repeat after a short period, so they are dropped before
      // the remainder is taken.
      return (seed >> 8) % n;
    };
    constexpr p_term_type kTerms[] = {P_TERM_NORMAL,       P_TERM_RETRY,        P_TERM_MASTER_ABORT,
                                      P_TERM_TARGET_ABORT, P_TERM_DISCONNECT_A, P_TERM_DISCONNECT_B,
                                      P_TERM_DISCONNECT_1, P_TERM_DISCONNECT_2};
    prev_arb_bits = 0;
    int skipped_with_open_retries = 0, skipped_addresses = 0;
    for (int i = 0; i < 20000; ++i) {
      const int state = 1 + static_cast<int>(next(8));
      // A few addresses, so that retries come back to theirs.
      perform_data_type r = Rec(state, static_cast<int>(next(16)),
                                0x1000 + 0x40 * next(6) + (next(9) == 0 ? 0x4000 : 0),
                                next(20) == 0 ? 1000 + next(5000) : 1);
      // Random levels replace those that Rec picked for the state, so unusual combinations are
      // compared as well.
      r.irdy = next(2);
      r.trdy = next(2);
      r.req64 = next(2);
      r.ack64 = next(2);
      r.cbe_hi = static_cast<int32_t>(next(16));
      r.arb_bits = (next(2) ? kMasterBit : 0) | (next(2) ? 1u << 5 : 0);
      // The phase and the termination are drawn without regard to the state, as the two ways of
      // counting have to agree on any input.
      const p_state_type phase = static_cast<p_state_type>(next(4));
      const p_term_type term = next(6) == 0 ? kTerms[next(8)] : P_TERM_NONE;
      pair_.count(r, phase, term, how);
      const bool address = state == 2 || state == 3;
      // An address may open a transaction, so it is judged by the override and the ledger; other
      // records are judged together with their termination.
      const bool skip = address ? lazy.skips_address(r, how, ledger) : lazy.may_skip(r, term);
      skipped_addresses += address && skip ? 1 : 0;
      if (!skip) {
        // The skipped records have to be in the figures before this one is counted, because they
        // came earlier.
        lazy.catch_up(ledger);
        lazy.count(r, phase, term, how);
        // The record goes into the ledger below even though lazy counted it itself; took lets lazy
        // allow for that, or its next catch_up would add it twice.
        lazy.took(r);
      } else {
        for (int k = 0; k < MasterTargetPair::kRetrySlots; ++k)
          if (pair_.retry_slot(k).active) {
            // An open retry gathers clocks from passing records, so these are the skips most
            // likely to go wrong. The break counts a record once, however many slots are open.
            ++skipped_with_open_retries;
            break;
          }
      }
      // Added after both pairs are done, so that the ledger holds just the earlier records when
      // lazy catches up.
      ledger.add(r, phase);
      // Both pairs read this global for the grant, so it may move on only after both have seen the
      // record.
      prev_arb_bits = r.arb_bits;
    }
    // Records skipped since the last count are still missing here; the figures can be compared
    // once these two calls have run.
    lazy.catch_up(ledger);
    lazy.settle(ledger);

    const MasterTargetPair &a = pair_, &b = lazy;
    for (LongZ MasterTargetPair::*v :
         {&MasterTargetPair::total_clocks, &MasterTargetPair::addr_clocks,
          &MasterTargetPair::wait_clocks, &MasterTargetPair::data_clocks,
          &MasterTargetPair::data64_clocks, &MasterTargetPair::data64_refused_clocks,
          &MasterTargetPair::transferred_bytes, &MasterTargetPair::retry_addr_clocks,
          &MasterTargetPair::retry_wait_clocks, &MasterTargetPair::no_req_clocks,
          &MasterTargetPair::req_idle_clocks, &MasterTargetPair::req_busy_clocks,
          &MasterTargetPair::gnt_clocks, &MasterTargetPair::decode_wait_clocks,
          &MasterTargetPair::init_master_wait_clocks, &MasterTargetPair::later_both_wait_clocks,
          &MasterTargetPair::retries_started, &MasterTargetPair::resolved_retry_attempts})
      EXPECT_EQ(U(a.*v), U(b.*v));
    for (uint64_t MasterTargetPair::*v :
         {&MasterTargetPair::tx_req_idle_clocks, &MasterTargetPair::tx_req_busy_clocks,
          &MasterTargetPair::tx_gnt_clocks, &MasterTargetPair::tx_addr_clocks})
      EXPECT_EQ(a.*v, b.*v);
    // Guards against comparing zero with zero: the random records must have produced these cases.
    EXPECT_GT(U(a.req_idle_clocks), 0u) << "requests without a grant came up";
    EXPECT_GT(U(a.gnt_clocks), 0u);
    EXPECT_EQ(a.tx.phase, b.tx.phase);
    EXPECT_EQ(a.hit, b.hit);
    EXPECT_EQ(a.tx.data_phases, b.tx.data_phases);
    // Likewise makes sure that the harder skips did occur, in numbers.
    EXPECT_GT(skipped_with_open_retries, 1000);
    // Every pair but the one any transaction belongs to skips some.
    EXPECT_EQ(skipped_addresses > 20, how != P_OVERRIDE_ANY) << skipped_addresses;
    for (int k = 0; k < MasterTargetPair::kRetrySlots; ++k) {
      EXPECT_EQ(a.retry_slot(k).active, b.retry_slot(k).active) << k;
      EXPECT_EQ(U(a.retry_slot(k).clocks), U(b.retry_slot(k).clocks)) << k;
      EXPECT_EQ(U(a.retry_slot(k).attempts), U(b.retry_slot(k).attempts)) << k;
    }
    // The six charts are compared by their totals, and the latency chart cell by cell as well,
    // which also catches an entry put in the wrong bucket.
    for (const auto chart : {&MasterTargetPair::wait_chart, &MasterTargetPair::latency_chart,
                             &MasterTargetPair::length_chart, &MasterTargetPair::eff_chart,
                             &MasterTargetPair::term_chart, &MasterTargetPair::burst_chart})
      EXPECT_EQ(U((a.*chart)->GetTotal()), U((b.*chart)->GetTotal()));
    for (int k = 0; k < MasterTargetPair::kBuckets; ++k)
      for (int row = 0; row < 4; ++row)
        EXPECT_EQ(U(a.latency_chart->GetLongZ(row, k)), U(b.latency_chart->GetLongZ(row, k)));
  }
}

TEST(ClassicTopList, KeepsTheLargestInOrderOfArrival) {
  TopList list(3);
  const int keys[] = {1, 2, 3, 4};
  const uint32_t values[] = {5, 9, 9, 3};
  // The last argument is the value ranked by. Of 5, 9, 9 and 3 the two nines keep their order of
  // arrival, 5 comes third, and 3 finds the list full.
  for (int i = 0; i < 4; ++i) list.Insert(keys[i], 0x100u * keys[i], values[i], 0u, values[i]);
  // Fetched once and read again after further inserts, so the list has to keep its entries in
  // place.
  top_n_type* e = list.GiveList();
  EXPECT_EQ(std::vector<int>({e[0].key, e[1].key, e[2].key}), std::vector<int>({2, 3, 1}));
  EXPECT_EQ(e[0].address, 0x200u);
  list.Insert(5, 0, 5u, 0u, 5u);
  EXPECT_EQ(e[2].key, 1) << "not larger than the last: dropped";
  // 6 is larger than the last value, 5, and pushes key 1 out.
  list.Insert(6, 0, 6u, 0u, 6u);
  EXPECT_EQ(std::vector<int>({e[0].key, e[1].key, e[2].key}), std::vector<int>({2, 3, 6}));
}

}  // namespace
