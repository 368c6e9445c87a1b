/*
 * Checks the statistics that RequesterCompleterPair gathers for one requester and one completer,
 * using three small hand-built sequences whose clocks can be added up on paper. The fixture resets
 * the pair, binds it to a requester and a completer, selects a mode, feeds it sequences through
 * count and then gives it the total clock count. The tests then read back raw counters, histograms
 * and the fractions derived from them. Most expected numbers come from the same two matching
 * sequences, so a changed clock or byte value in a builder shifts results across many tests. Other
 * tests cover matching rules, what survives reset and setmode, and figures with nothing to divide
 * by.
 */
#include "trace/rc_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "trace/tests/perf_fixture.h"

namespace {

// The last argument is the tag and the third the function number. The two requesters differ in
// more than the tag, so they stay distinct although matching ignores it.
constexpr uint32_t kReq1 = Attr(1, 2, 0, 3);
constexpr uint32_t kReq2 = Attr(5, 0, 0, 1);

// A: memory read block of 128 bytes at 0x1000 by requester 1, split response
// and two completions of 64 bytes (6 + 12 + 12 clocks, 23 to the first data,
// 52 long).
std::unique_ptr<SequenceClass> RcPairSplitRead() {
  // The request moves no data: 2 address, 3 wait and 1 termination clock make 6. Each completion
  // takes 2 + 1 + 8 + 1 = 12. The first data comes at 20 + 2 + 1 = 23 and the last completion ends
  // at 40 + 12 = 52. The address is left to the default of MakeSequence, which the top list test
  // reads back as 0x1000.
  return MakeSequence({
      {.command = 14,
       .termination = P_TERM_SPLIT_RESP,
       .requester = kReq1,
       .start = 0,
       .idle = 5,
       .addr = 2,
       .wait = 3,
       .term = 1,
       .byte_count = 128,
       .cbe = 14},
      {.command = 12,
       .requester = kReq1,
       .completer = Attr(7, 0, 0, 0),
       .start = 20,
       .idle = 3,
       .addr = 2,
       .wait = 1,
       .data = 8,
       .recover = 1,
       .bytes = 64,
       .cbe = 12},
      {.command = 12,
       .requester = kReq1,
       .completer = Attr(7, 0, 0, 0),
       .start = 40,
       .idle = 2,
       .addr = 2,
       .wait = 1,
       .data = 8,
       .recover = 1,
       .bytes = 64,
       .cbe = 12},
  });
}

// B: memory write of 16 bytes at 0x2000 by requester 1 (9 clocks, 4 to the
// data).
std::unique_ptr<SequenceClass> Write() {
  // 2 address and 2 wait clocks precede the data, then 4 data and 1 recovery clock give 9, of
  // which 5 are overhead. The 7 idle clocks lie before the sequence and are not part of its
  // length.
  return MakeSequence({{.command = 7,
                        .requester = kReq1,
                        .start = 100,
                        .idle = 7,
                        .addr = 2,
                        .wait = 2,
                        .data = 4,
                        .recover = 1,
                        .bytes = 16,
                        .byte_count = 16,
                        .cbe = 7,
                        .address = 0x2000}});
}

// C: I/O read of 4 bytes at 0x60 by requester 2.
std::unique_ptr<SequenceClass> IoRead() {
  // This one must be rejected by the fixture's pair on either side: it has another requester, and
  // it is an I/O command at an address outside the memory range. Just P_OVERRIDE_ANY lets it in.
  return MakeSequence({{.command = 2,
                        .requester = kReq2,
                        .start = 200,
                        .addr = 2,
                        .wait = 4,
                        .data = 1,
                        .recover = 1,
                        .bytes = 4,
                        .byte_count = 4,
                        .cbe = 2,
                        .address = 0x60}});
}

requester_data_type Requester(uint32_t attr, const char* name) {
  requester_data_type r;
  r.id.Set(attr);
  // The copy stops one byte short of the field. For shorter names, as used here, strncpy pads with
  // zeros, which terminates the string.
  std::strncpy(r.name, name, kPartyNameSize - 1);
  return r;
}

completer_data_type Completer(uint64_t address, uint64_t size, int space, const char* name) {
  completer_data_type c;
  // Base and size keep their full 64 bits, which the range tests above 4 GB rely on.
  c.address = Z(address);
  c.size = Z(size);
  c.space = space;
  std::strncpy(c.name, name, kPartyNameSize - 1);
  return c;
}

// Owns the requester, the completer and the sequences that the pair refers to by pointer. A test
// may replace requester_ or completer_ and call Prepare again to try another combination.
class PairTest : public ::testing::Test {
 protected:
  void Prepare(p_m_t_task mode, int width = 64) {
    // The reset has to come first: it drops the bound requester and completer and puts the mode
    // back to not selected. It is also what clears the counters, since setmode alone keeps them.
    pair_.reset();
    pair_.set(nullptr, &requester_, &completer_, 133.0, width);
    pair_.setmode(mode);
  }
  // Counts A, B and C with a specific requester and completer, closes with
  // 1000 clocks.
  void CountAll() {
    // With this override both sides must match, so the totals cover A and B while C is turned
    // away.
    for (SequenceClass* s : {a_.get(), b_.get(), c_.get()}) {
      pair_.count(s, P_OVERRIDE_REQUESTER_COMPLETER, Z(0));
    }
    // The clock count is the divisor for the bus fractions. A and B are busy for 30 + 9 = 39 of
    // these 1000 clocks.
    pair_.SetCyclecount(Z(1000));
  }

  requester_data_type requester_ = Requester(kReq1, "Req_1");
  completer_data_type completer_ = Completer(0x1000, 0x2000, COMPLETER_SPACE_MEMORY, "Memory");
  std::unique_ptr<SequenceClass> a_ = RcPairSplitRead();
  std::unique_ptr<SequenceClass> b_ = Write();
  std::unique_ptr<SequenceClass> c_ = IoRead();
  // Declared last so that it is destroyed first, before the requester, completer and sequences it
  // points to.
  RequesterCompleterPair pair_;
};

// Feeds the sequences one at a time to see the return value and hitflag after each, then compares
// the sums over A and B.
TEST_F(PairTest, CountsTheMatchingSequencesIntoItsTotals) {
  Prepare(P_M_T_READ_WRITE);
  EXPECT_EQ(pair_.count(a_.get(), P_OVERRIDE_REQUESTER_COMPLETER, Z(0)), 1);
  EXPECT_EQ(pair_.hitflag, 1);
  EXPECT_EQ(pair_.count(b_.get(), P_OVERRIDE_REQUESTER_COMPLETER, Z(0)), 1);
  EXPECT_EQ(pair_.count(c_.get(), P_OVERRIDE_REQUESTER_COMPLETER, Z(0)), 0);
  EXPECT_EQ(pair_.hitflag, 0);
  // The pair remembers the measure of the last sequence offered, even though C was not counted.
  EXPECT_EQ(pair_.seqmeasure, c_->measure.get());

  const MeasureClass& m = *pair_.measure;
  // A contributes three transactions and B one. Just A has more than one transaction, so it alone
  // counts as a multi transaction sequence.
  EXPECT_EQ(U(m.transaction_count), 4u);
  EXPECT_EQ(U(m.multi_transaction), 1u);
  EXPECT_EQ(U(pair_.sequences), 2u);
  EXPECT_EQ(U(m.bytes), 144u);
  // Each sum runs over all four transactions: 2 + 2 + 2 + 2 address clocks, then 3 + 1 + 1 + 2
  // waits and 8 + 8 + 4 data clocks. Together with 1 termination and 3 recovery clocks this gives
  // the 39 busy clocks used as a divisor in later tests.
  EXPECT_EQ(U(m.addr_clocks), 8u);
  EXPECT_EQ(U(m.wait_clocks), 7u);
  EXPECT_EQ(U(m.data_clocks), 20u);
  EXPECT_EQ(U(m.term_clocks), 1u);
  EXPECT_EQ(U(m.recover_clocks), 3u);
  EXPECT_EQ(U(m.sequence_length), 52u + 9);
  EXPECT_EQ(U(m.idle_before), 5u + 3 + 2 + 7);
  EXPECT_EQ(U(m.first_word_latency), 0u);  // not summed into the measure

  // A: overhead 14, of which the first address and waits (5) are ordinary.
  EXPECT_EQ(U(pair_.split_overhead), 9u);
  // The first 5 are A's address and wait clocks before the split response, the other 5 are B's
  // whole overhead. The remaining 9 clocks of A are kept apart as the cost of splitting.
  EXPECT_EQ(U(pair_.overhead), 5u + 5);
  EXPECT_EQ(U(pair_.split_count), 1u);
  // A split sequence is single or multi by its number of completions; A has two.
  EXPECT_EQ(U(pair_.split_multi), 1u);
  EXPECT_EQ(U(pair_.split_single), 0u);
  EXPECT_EQ(U(pair_.split_data), 16u);
  EXPECT_EQ(U(pair_.split_latency), 23u);
  EXPECT_EQ(U(pair_.split_length), 52u);
}

TEST_F(PairTest, PerCommandTablesAndOverheadDistribution) {
  Prepare(P_M_T_READ_WRITE);
  CountAll();
  // The columns start with overhead clocks, data clocks and bytes. The 16 data clocks of A belong
  // to its completions but are booked under command 14, which opened the sequence.
  const uint64_t read_block[5] = {14, 16, 128, 1, 0};
  const uint64_t write[5] = {5, 4, 16, 0, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(U(pair_.cmd_stat[14][i]), read_block[i]) << i;
    EXPECT_EQ(U(pair_.cmd_stat[7][i]), write[i]) << i;
    EXPECT_EQ(U(pair_.cmd_stat[2][i]), 0u) << i;
  }
  // Phases by cause, requester then completer.
  const uint64_t distri[4][2] = {{4, 4}, {2, 5}, {0, 1}, {1, 2}};
  for (int phase = 0; phase < 4; ++phase) {
    for (int cause = 0; cause < 2; ++cause) {
      EXPECT_EQ(U(pair_.overhead_distri[phase][cause]), distri[phase][cause])
          << phase << "," << cause;
    }
  }
  EXPECT_EQ(U(pair_.term_distri[14][2]), 1u);  // split response
  // Terminations are booked under the command of each single transaction, so the completions
  // appear under 12 here, unlike in the per-command table.
  EXPECT_EQ(U(pair_.term_distri[12][7]), 2u);  // completions, master completion
  EXPECT_EQ(U(pair_.term_distri[7][7]), 1u);
}

// Values are sorted into bins by their number of binary digits: 128 goes to bin 8, 64 to 7, 16 to
// 5 and 0 to 0. Latencies and lengths follow the same rule, so 23 lands in bin 5 and 52 in bin 6.
TEST_F(PairTest, HistogramsAndTopList) {
  Prepare(P_M_T_READ_WRITE);
  CountAll();
  EXPECT_EQ(U(pair_.bc_seq_chart->GetLongZ(14, 8)), 1u);  // 128 bytes
  EXPECT_EQ(U(pair_.bc_seq_chart->GetLongZ(7, 5)), 1u);   // 16 bytes
  EXPECT_EQ(U(pair_.bc_seq_chart->GetTotal()), 2u);
  EXPECT_EQ(U(pair_.bc_trans_chart->GetLongZ(14, 0)), 1u);
  // This chart looks at transactions rather than sequences: the read request itself moved 0 bytes
  // and the two completions 64 each.
  EXPECT_EQ(U(pair_.bc_trans_chart->GetLongZ(12, 7)), 2u);
  EXPECT_EQ(U(pair_.bc_trans_chart->GetTotal()), 4u);
  // The rows hold bytes, data clocks and busy clocks, summed under the byte count bin of the whole
  // sequence. A gives 128, 16 and 30 in bin 8.
  EXPECT_EQ(U(pair_.eff_chart->GetLongZ(0, 8)), 128u);
  EXPECT_EQ(U(pair_.eff_chart->GetLongZ(1, 8)), 16u);
  EXPECT_EQ(U(pair_.eff_chart->GetLongZ(2, 8)), 30u);
  EXPECT_EQ(U(pair_.eff_chart->GetLongZ(2, 5)), 9u);
  EXPECT_EQ(U(pair_.burst_term_chart->GetLongZ(0, 0)), 3u);
  EXPECT_EQ(U(pair_.burst_term_chart->GetLongZ(1, 0)), 1u);
  EXPECT_EQ(U(pair_.latency_chart->GetLongZ(0, 5)), 1u);  // 23
  EXPECT_EQ(U(pair_.latency_chart->GetLongZ(0, 3)), 1u);  // 4
  EXPECT_EQ(U(pair_.seqlen_chart->GetLongZ(0, 6)), 1u);   // 52
  EXPECT_EQ(U(pair_.seqlen_chart->GetLongZ(0, 4)), 1u);   // 9

  const top_n_type* top = pair_.toplist->GiveList();
  EXPECT_EQ(top[0].key, 14);
  EXPECT_EQ(U(top[0].value1), 0x1000u);
  EXPECT_EQ(U(top[0].value2), 23u);
  EXPECT_EQ(U(top[0].value3), 0u);
  EXPECT_EQ(U(top[0].value4), 23u);
  EXPECT_EQ(top[1].key, 7);
  EXPECT_EQ(U(top[1].value1), 0x2000u);
  // Two sequences were counted, so the third entry must still be marked as free.
  EXPECT_EQ(top[2].used, 0);
}

// A 32 bit bus moves 4 bytes per clock, which makes the divisor here differ from the 64 bit tests.
TEST_F(PairTest, ThroughputEfficiencyAndUtilization) {
  Prepare(P_M_T_READ_WRITE, 32);
  CountAll();
  // The argument is the time in seconds, and the result is in units of 1048576 bytes per second.
  EXPECT_DOUBLE_EQ(pair_.throughput(0.5), 144 / 0.5 / 1048576);
  // Bytes moved against what 39 busy clocks could carry: 144 / (39 * 4) is about 92.3 percent.
  // Idle clocks do not count against it.
  EXPECT_DOUBLE_EQ(pair_.efficiency(), 144.0 / 39 / 4 * 100);
  EXPECT_DOUBLE_EQ(pair_.utilization(), 39.0 / 1000 * 100);

  double idle = -1, ovh = -1, split = -1, dat = -1;
  // The four results are fractions, not percentages, and add up to 1: 0.01 overhead, 0.009 split
  // overhead, 0.02 data and 0.961 idle.
  pair_.PCI_util(&idle, &ovh, &split, &dat);
  EXPECT_DOUBLE_EQ(ovh, 10.0 / 1000);
  EXPECT_DOUBLE_EQ(split, 9.0 / 1000);
  EXPECT_DOUBLE_EQ(dat, 20.0 / 1000);
  EXPECT_DOUBLE_EQ(idle, 1 - 0.01 - 0.009 - 0.02);

  double used = -1, free = -1;
  pair_.PCI_throughput(&used, &free);
  // Here all 1000 clocks are the capacity, so 144 of 4000 possible bytes give 0.036.
  EXPECT_DOUBLE_EQ(used, 144.0 / 1000 / 4);
  EXPECT_DOUBLE_EQ(free, 1 - 144.0 / 1000 / 4);

  double eff = -1, rest = -1;
  pair_.PCI_eff(&eff, &rest);
  EXPECT_DOUBLE_EQ(eff, 144.0 / 39 / 4);
  EXPECT_DOUBLE_EQ(rest, 1 - 144.0 / 39 / 4);

  // Two sequences, one of them split with two completions.
  double unsplit = -1, single = -1, multi = -1;
  pair_.PCI_64usage(&unsplit, &single, &multi);
  EXPECT_DOUBLE_EQ(unsplit, 0.5);
  EXPECT_DOUBLE_EQ(single, 0.0);
  EXPECT_DOUBLE_EQ(multi, 0.5);
}

TEST_F(PairTest, ChartFractions) {
  Prepare(P_M_T_READ_WRITE);
  CountAll();
  // Filled with -1 so that a slot the method fails to write shows up in the comparison.
  std::vector<double> cmd(RequesterCompleterPair::kCmdUsageValues, -1);
  pair_.Cmd_usage(cmd.data());
  std::vector<double> expected_cmd(18, 0.0);
  // Each command group has an overhead slot followed by a data slot, as shares of the 39 busy
  // clocks. The four entries for A and B, 5 + 4 + 14 + 16, add up to the whole.
  expected_cmd[6] = 5.0 / 39;  // memory write: overhead, data
  expected_cmd[7] = 4.0 / 39;
  expected_cmd[12] = 14.0 / 39;  // memory read block
  expected_cmd[13] = 16.0 / 39;
  expected_cmd[16] = 0.002;
  expected_cmd[17] = 0.002;
  for (int i = 0; i < 18; ++i) EXPECT_DOUBLE_EQ(cmd[i], expected_cmd[i]) << i;

  std::vector<double> burst(RequesterCompleterPair::kBurstUsageValues, -1);
  pair_.Burst_usage(burst.data());
  std::vector<double> expected_burst(42, 0.0);
  // Three values per size bin: the share of the 20 data clocks, the share of the 39 busy clocks,
  // and the efficiency inside the bin. For bin 8 the last is 128 bytes over 30 clocks of 8 bytes,
  // about 0.53.
  expected_burst[3 * 8] = 16.0 / 20;
  expected_burst[3 * 8 + 1] = 30.0 / 39;
  expected_burst[3 * 8 + 2] = 128.0 / 30 / 8;
  expected_burst[3 * 5] = 4.0 / 20;
  expected_burst[3 * 5 + 1] = 9.0 / 39;
  expected_burst[3 * 5 + 2] = 16.0 / 9 / 8;
  for (int i = 0; i < 42; ++i) EXPECT_DOUBLE_EQ(burst[i], expected_burst[i]) << i;

  std::vector<double> over(RequesterCompleterPair::kCmdOverBurstValues, -1);
  pair_.CmdOverBurst_usage(over.data());
  std::vector<double> expected_over(112, 0.0);
  // Eight command columns per size bin, holding shares of the sequences. Columns 6 and 3 are the
  // same command groups as the slot pairs starting at 12 and 6 in the command usage.
  expected_over[8 * 8 + 6] = 0.5;  // memory read block, 128 bytes
  expected_over[8 * 5 + 3] = 0.5;  // memory write, 16 bytes
  for (int i = 0; i < 112; ++i) EXPECT_DOUBLE_EQ(over[i], expected_over[i]) << i;

  std::vector<double> latencies(RequesterCompleterPair::kLatencyValues, -1);
  pair_.Latencies(latencies.data());
  // The indexes are bins: 4 clocks for the write fall in bin 3 and 23 for the read in bin 5, half
  // of the sequences each.
  for (int i = 0; i < 14; ++i) EXPECT_DOUBLE_EQ(latencies[i], i == 3 || i == 5 ? 0.5 : 0) << i;

  std::vector<double> full(RequesterCompleterPair::kFullClocksValues, -1);
  pair_.FullClocks(full.data());
  // The entries at 4 and 6 coincide with the bins of seqlen_chart for lengths 9 and 52.
  for (int i = 0; i < 4098; ++i) EXPECT_DOUBLE_EQ(full[i], i == 4 || i == 6 ? 0.5 : 0) << i;
}

// With no mode selected, matching sequences still reach the measure, the per-command table and the
// top list. The histograms exist but stay empty, so figures built on them are written as 0 while
// those built on counters keep their values.
TEST_F(PairTest, WithHistogramsOffOnlyTheChartFiguresAreEmpty) {
  Prepare(P_M_T_NOT_SELECTED);
  CountAll();
  EXPECT_EQ(U(pair_.measure->bytes), 144u);
  EXPECT_EQ(U(pair_.cmd_stat[14][1]), 16u);
  EXPECT_EQ(pair_.toplist->GiveList()[0].key, 14);
  EXPECT_EQ(U(pair_.bc_seq_chart->GetTotal()), 0u);
  EXPECT_EQ(U(pair_.eff_chart->GetLongZ(0, 8)), 0u);

  std::vector<double> burst(42, -1), over(112, -1), latencies(14, -1), cmd(18, -1);
  pair_.Burst_usage(burst.data());
  pair_.CmdOverBurst_usage(over.data());
  pair_.Latencies(latencies.data());
  for (const double v : burst) EXPECT_EQ(v, 0.0);
  for (const double v : over) EXPECT_EQ(v, 0.0);
  for (const double v : latencies) EXPECT_EQ(v, 0.0);
  pair_.Cmd_usage(cmd.data());
  EXPECT_DOUBLE_EQ(cmd[12], 14.0 / 39);
  double idle = -1, ovh = -1, split = -1, dat = -1;
  pair_.PCI_util(&idle, &ovh, &split, &dat);
  EXPECT_DOUBLE_EQ(dat, 0.02);
  double unsplit = -1, single = -1, multi = -1;
  pair_.PCI_64usage(&unsplit, &single, &multi);
  EXPECT_DOUBLE_EQ(multi, 0.5);
}

// The mode limits the direction of what is counted, and the override says which side need not
// match. P_OVERRIDE_ANY skips the direction as well, so a write is counted even in read mode.
// Override values outside the enum count nothing.
TEST_F(PairTest, OverridesAndDirections) {
  const struct {
    p_m_t_task mode;
    // Held as an int so the table can contain values that are not enumerators.
    int override_;
    bool read_block, write, io_read;
  } cases[] = {
      {P_M_T_READ_WRITE, P_OVERRIDE_REQUESTER_COMPLETER, true, true, false},
      {P_M_T_READ, P_OVERRIDE_REQUESTER_COMPLETER, true, false, false},
      {P_M_T_WRITE, P_OVERRIDE_REQUESTER_COMPLETER, false, true, false},
      {P_M_T_NOT_SELECTED, P_OVERRIDE_REQUESTER_COMPLETER, true, true, false},
      {P_M_T_READ_WRITE, P_OVERRIDE_NEVER, false, false, false},
      {P_M_T_READ_WRITE, P_OVERRIDE_ANY_REQUESTER, true, true, false},
      {P_M_T_READ, P_OVERRIDE_ANY_COMPLETER, true, false, false},
      {P_M_T_READ_WRITE, P_OVERRIDE_ANY_COMPLETER, true, true, false},
      {P_M_T_READ, P_OVERRIDE_ANY, true, true, true},
      {P_M_T_WRITE, P_OVERRIDE_ANY, true, true, true},
      {P_M_T_READ_WRITE, 5, false, false, false},
      {P_M_T_READ_WRITE, -1, false, false, false},
  };
  for (const auto& c : cases) {
    Prepare(c.mode);
    const auto ovr = static_cast<p_override_type>(c.override_);
    EXPECT_EQ(pair_.count(a_.get(), ovr, Z(0)), c.read_block ? 1 : 0)
        << "mode " << c.mode << " override " << c.override_;
    EXPECT_EQ(pair_.count(b_.get(), ovr, Z(0)), c.write ? 1 : 0)
        << "mode " << c.mode << " override " << c.override_;
    EXPECT_EQ(pair_.count(c_.get(), ovr, Z(0)), c.io_read ? 1 : 0)
        << "mode " << c.mode << " override " << c.override_;
  }
}

TEST_F(PairTest, RequesterMatchIgnoresTheTag) {
  requester_ = Requester(Attr(1, 2, 0, 30), "Req_1");
  Prepare(P_M_T_READ_WRITE);
  EXPECT_EQ(pair_.count(a_.get(), P_OVERRIDE_ANY_COMPLETER, Z(0)), 1);
  // Prepare is not called again. The pair reads the requester through its stored pointer, so the
  // changed id takes effect at the next count.
  requester_ = Requester(Attr(1, 2, 1, 3), "Req_1");  // other function
  EXPECT_EQ(pair_.count(a_.get(), P_OVERRIDE_ANY_COMPLETER, Z(0)), 0);
}

// The range includes its base and excludes base plus size: 0x10FF is in and 0x1100 is out, and a
// size of 0 matches nothing. The upper half of the address counts too. In the top range, base plus
// size is 2^64, which becomes 0 in 64 bits, so comparing against a computed end would reject valid
// addresses.
TEST_F(PairTest, CompleterAddressRange) {
  const struct {
    uint64_t base, size, address;
    bool match;
  } cases[] = {
      {0x1000, 0x100, 0x1000, true},
      {0x1000, 0x100, 0x10FF, true},
      {0x1000, 0x100, 0x1100, false},
      {0x1000, 0x100, 0x0FFF, false},
      {0x1000, 0, 0x1000, false},
      {0x100000000ull, 0x1000, 0x100000800ull, true},
      {0x100000000ull, 0x1000, 0x800, false},
      // A range up to the top of the address space does not wrap.
      {0xFFFFFFFFFFFFF000ull, 0x1000, 0xFFFFFFFFFFFFFFF0ull, true},
      {0xFFFFFFFFFFFFF000ull, 0x1000, 0x10, false},
      {0, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFEull, true},
  };
  for (const auto& c : cases) {
    completer_ = Completer(c.base, c.size, COMPLETER_SPACE_MEMORY, "Memory");
    Prepare(P_M_T_READ_WRITE);
    auto seq = MakeSequence({{.command = 7,
                              .requester = kReq1,
                              .data = 1,
                              .bytes = 4,
                              .byte_count = 4,
                              .address = c.address}});
    // Any requester is accepted, which leaves the completer's range to decide the result.
    EXPECT_EQ(pair_.count(seq.get(), P_OVERRIDE_ANY_REQUESTER, Z(0)), c.match ? 1 : 0)
        << std::hex << c.base << " + " << c.size << " : " << c.address;
  }
}

// Tries all 16 commands at an address inside the range, so the space alone decides. A retried
// transaction without data still counts as a match, and command 12, a completion, is claimed just
// by the space that takes everything.
TEST_F(PairTest, CommandSpacesAgainstCompleterSpaces) {
  // Which commands each completer space claims.
  const struct {
    int space;
    std::vector<int> commands;
  } cases[] = {
      {COMPLETER_SPACE_MEMORY, {6, 7, 8, 9, 14, 15}},
      {COMPLETER_SPACE_IO, {2, 3}},
      {COMPLETER_SPACE_ANY, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {COMPLETER_SPACE_NONE, {}},
      {9, {}},
  };
  for (const auto& c : cases) {
    completer_ = Completer(0, 0x10000, c.space, "Range");
    for (int command = 0; command < 16; ++command) {
      Prepare(P_M_T_READ_WRITE);
      auto seq = MakeSequence({{.command = command,
                                .termination = P_TERM_RETRY,
                                .requester = kReq1,
                                .cbe = command,
                                .address = 0x100}});
      const bool claimed =
          std::find(c.commands.begin(), c.commands.end(), command) != c.commands.end();
      EXPECT_EQ(pair_.count(seq.get(), P_OVERRIDE_ANY_REQUESTER, Z(0)), claimed ? 1 : 0)
          << "space " << c.space << " command " << command;
    }
  }
}

TEST_F(PairTest, SetDerivesCommandSpaceAndBytesPerClock) {
  const struct {
    int space;
    int32_t cmd_space;
  } cases[] = {{0, 4}, {1, 2}, {2, 0}, {3, 15}, {7, 15}};
  // Calls set repeatedly without a reset in between, so each call must replace the derived command
  // space of the one before.
  for (const auto& c : cases) {
    completer_.space = c.space;
    pair_.set(nullptr, &requester_, &completer_, 100.0, 64);
    EXPECT_EQ(pair_.cmd_space, c.cmd_space) << c.space;
  }
  // The width is given in bits: 64 / 8 = 8 bytes per clock.
  EXPECT_DOUBLE_EQ(pair_.bytes_per_clock, 8.0);
  EXPECT_DOUBLE_EQ(pair_.bus_speed, 100.0);
  EXPECT_EQ(pair_.mode, P_M_T_NOT_SELECTED);
  EXPECT_STREQ(pair_.initiatorname(), "Req_1");
  EXPECT_STREQ(pair_.targetname(), "Memory");
}

// Most state goes back to its initial value, but cmd_space and seqmeasure survive. Because
// seqmeasure still points into the last sequence offered, that sequence must outlive any use of
// it.
TEST_F(PairTest, ResetRestoresTheDefaultsButKeepsCommandSpaceAndLastSequence) {
  Prepare(P_M_T_READ);
  CountAll();
  completer_.space = COMPLETER_SPACE_IO;
  // Binding to an I/O completer gives cmd_space the value 2, so the check after the reset sees a
  // kept value rather than a default.
  pair_.set(nullptr, &requester_, &completer_, 66.0, 64);
  pair_.reset();
  EXPECT_EQ(pair_.measure, nullptr);
  EXPECT_EQ(pair_.bc_seq_chart, nullptr);
  EXPECT_EQ(pair_.seqlen_chart, nullptr);
  EXPECT_EQ(pair_.toplist, nullptr);
  EXPECT_EQ(pair_.mode, P_M_T_NOT_SELECTED);
  EXPECT_EQ(pair_.hitflag, 0);
  EXPECT_EQ(pair_.requester, nullptr);
  // Without a bound requester or completer the names are null pointers, not empty strings, so
  // callers have to test them before printing.
  EXPECT_EQ(pair_.initiatorname(), nullptr);
  EXPECT_EQ(pair_.targetname(), nullptr);
  EXPECT_DOUBLE_EQ(pair_.bus_speed, 33.3);
  EXPECT_EQ(pair_.bus_width, 32);
  EXPECT_DOUBLE_EQ(pair_.bytes_per_clock, 4.0);
  EXPECT_EQ(U(pair_.cyclecount) + U(pair_.overhead) + U(pair_.split_count) + U(pair_.sequences) +
                U(pair_.cmd_stat[14][1]) + U(pair_.term_distri[12][7]) +
                U(pair_.overhead_distri[1][1]),
            0u);
  EXPECT_EQ(pair_.cmd_space, 2);
  EXPECT_EQ(pair_.seqmeasure, c_->measure.get());
}

// Changing the mode in the middle of a run replaces the measure, the histograms and the top list,
// while the overhead, command table and clock count go on from before. The two groups then
// describe different sets of sequences unless reset is called first.
TEST_F(PairTest, SetmodeReplacesHistogramsButKeepsCounters) {
  Prepare(P_M_T_READ_WRITE);
  CountAll();
  pair_.setmode(P_M_T_READ);
  EXPECT_EQ(U(pair_.measure->bytes), 0u);
  EXPECT_EQ(U(pair_.bc_seq_chart->GetTotal()), 0u);
  EXPECT_EQ(pair_.toplist->GiveList()[0].used, 0);
  EXPECT_EQ(U(pair_.overhead), 10u);
  EXPECT_EQ(U(pair_.cmd_stat[7][2]), 16u);
  EXPECT_EQ(U(pair_.cyclecount), 1000u);
}

TEST_F(PairTest, HitflagAndCountBeforeSetmode) {
  pair_.set(nullptr, &requester_, &completer_, 133.0, 64);
  // Until setmode has created the measure nothing is counted, even with the widest override, yet
  // the last sequence is still remembered.
  EXPECT_EQ(pair_.count(a_.get(), P_OVERRIDE_ANY, Z(0)), 0);
  EXPECT_EQ(pair_.seqmeasure, a_->measure.get());
  EXPECT_EQ(U(pair_.overhead), 0u);
  EXPECT_EQ(pair_.count(nullptr, P_OVERRIDE_ANY, Z(0)), 0);

  Prepare(P_M_T_READ_WRITE);
  EXPECT_EQ(pair_.count(a_.get(), P_OVERRIDE_ANY, Z(0)), 1);
  // Clears the flag alone, so the counters gathered so far stay.
  pair_.reset_hitflag_only();
  EXPECT_EQ(pair_.hitflag, 0);
  EXPECT_EQ(U(pair_.split_count), 1u);
}

// Two behaviours without a measure: PCI_util and Burst_usage return without touching their
// outputs, so callers must initialise them, whereas the other figures write a result for an idle
// bus.
TEST_F(PairTest, FiguresBeforeSetmode) {
  double idle = -1, ovh = -1, split = -1, dat = -1;
  pair_.PCI_util(&idle, &ovh, &split, &dat);
  EXPECT_EQ(idle, -1);
  EXPECT_EQ(dat, -1);
  std::vector<double> burst(42, -1);
  pair_.Burst_usage(burst.data());
  EXPECT_EQ(burst[0], -1);
  EXPECT_EQ(pair_.throughput(1.0), 0);
  EXPECT_EQ(pair_.efficiency(), 0);
  EXPECT_EQ(pair_.utilization(), 0);
  double used = -1, free = -1, eff = -1, rest = -1, unsplit = -1, single = -1, multi = -1;
  pair_.PCI_throughput(&used, &free);
  pair_.PCI_eff(&eff, &rest);
  pair_.PCI_64usage(&unsplit, &single, &multi);
  EXPECT_EQ(std::vector<double>({used, free, eff, rest, unsplit, single, multi}),
            std::vector<double>({0, 1, 0, 1, 1, 0, 0}));
}

// Sequences are counted but SetCyclecount is not called. The bus figures fall back to fully idle,
// free and unsplit, and the arrays are filled with 0 instead of being left alone.
TEST_F(PairTest, WithoutClocksTheFiguresKeepTheirDefaults) {
  Prepare(P_M_T_READ_WRITE);
  for (SequenceClass* s : {a_.get(), b_.get()}) pair_.count(s, P_OVERRIDE_ANY, Z(0));
  double idle = -1, ovh = -1, split = -1, dat = -1;
  pair_.PCI_util(&idle, &ovh, &split, &dat);
  EXPECT_EQ(std::vector<double>({idle, ovh, split, dat}), std::vector<double>({1, 0, 0, 0}));
  double used = -1, free = -1, eff = -1, rest = -1, unsplit = -1, single = -1, multi = -1;
  pair_.PCI_throughput(&used, &free);
  // PCI_eff also depends on the clock count and gives 0 here, although efficiency, checked below,
  // computes a positive value from the same sequences.
  pair_.PCI_eff(&eff, &rest);
  pair_.PCI_64usage(&unsplit, &single, &multi);
  EXPECT_EQ(std::vector<double>({used, free, eff, rest, unsplit, single, multi}),
            std::vector<double>({0, 1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(pair_.utilization(), 0);
  EXPECT_GT(pair_.efficiency(), 0);  // needs no clock count
  std::vector<double> cmd(18, -1), burst(42, -1), latencies(14, -1), full(4098, -1);
  pair_.Cmd_usage(cmd.data());
  pair_.Burst_usage(burst.data());
  pair_.Latencies(latencies.data());
  pair_.FullClocks(full.data());
  for (const auto* values : {&cmd, &burst, &latencies, &full}) {
    for (const double v : *values) EXPECT_EQ(v, 0.0);
  }
}

// Degenerate pairs: every figure stays finite.
TEST_F(PairTest, ZeroDivisorsNeverGiveInfinityOrNotANumber) {
  // Bytes without busy clocks, on a bus of width 0 and of width 4.
  auto odd =
      MakeSequence({{.command = 7, .requester = kReq1, .addr = 0, .bytes = 16, .byte_count = 16}});
  auto empty =
      MakeSequence({{.command = 7, .termination = P_TERM_RETRY, .requester = kReq1, .addr = 0}});
  for (const int width : {0, 4, 64}) {
    for (SequenceClass* s : {odd.get(), empty.get()}) {
      Prepare(P_M_T_READ_WRITE, width);
      pair_.count(s, P_OVERRIDE_ANY, Z(0));
      pair_.SetCyclecount(Z(100));
      // A time of zero or below must also give a finite throughput.
      std::vector<double> values = {pair_.throughput(0), pair_.throughput(-1), pair_.throughput(1),
                                    pair_.efficiency(), pair_.utilization()};
      std::vector<double> four(4), two(2), three(3), cmd(18), burst(42), over(112), lat(14),
          full(4098);
      pair_.PCI_util(&four[0], &four[1], &four[2], &four[3]);
      pair_.PCI_throughput(&two[0], &two[1]);
      // The pair of results is copied now because the same vector is reused for PCI_eff right
      // after.
      values.insert(values.end(), two.begin(), two.end());
      pair_.PCI_eff(&two[0], &two[1]);
      pair_.PCI_64usage(&three[0], &three[1], &three[2]);
      pair_.Cmd_usage(cmd.data());
      pair_.Burst_usage(burst.data());
      pair_.CmdOverBurst_usage(over.data());
      pair_.Latencies(lat.data());
      pair_.FullClocks(full.data());
      for (const auto* v : {&four, &two, &three, &cmd, &burst, &over, &lat, &full}) {
        values.insert(values.end(), v->begin(), v->end());
      }
      for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_TRUE(std::isfinite(values[i])) << "width " << width << " value " << i;
      }
    }
  }
  // With no bytes per clock and no busy clocks the efficiency is exactly 0, not merely finite.
  Prepare(P_M_T_READ_WRITE, 0);
  pair_.count(odd.get(), P_OVERRIDE_ANY, Z(0));
  EXPECT_EQ(pair_.efficiency(), 0);
}

TEST(RequesterCompleterPair, ConvertPTermToObsterm) {
  // Inputs 0 and 1 share the result 0, inputs 2 to 8 map to one less than themselves, and 9, past
  // the end of that range, falls back to 0.
  const int expected[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 0};
  for (int term = 0; term <= 9; ++term) {
    EXPECT_EQ(RequesterCompleterPair::ConvertPTermToObsterm(static_cast<p_term_type>(term)),
              expected[term])
        << term;
  }
}

}  // namespace
