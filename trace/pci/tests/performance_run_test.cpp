/*
 * Checks the performance analysis in two stages: its setup from text settings without an analyzer,
 * then whole runs over traces of the simulated card. The setup tests fix how records become
 * masters, targets and the pair grid, and the run tests rely on those indices. A run test scripts
 * or generates a trace, patches it where needed, builds the analysis with perf() and calls
 * restart_and_calc. Settings have to be in card_ before perf(), since the grid is built with the
 * analysis. Two helpers turn pairs into plain vectors, one to check sums across the grid and one
 * to compare two pairs.
 */
#include <cmath>
#include <string>
#include <vector>

#include "trace/pci/tests/perf_fixture.h"

namespace {

// The setup alone: no analyzer, so the bus figures stay at their defaults.
struct Analysis {
  // Declared before perf because the analysis is given this object's address: members are built in
  // this order and destroyed in reverse, so the settings outlive the analysis.
  Prop settings;
  std::unique_ptr<PerformanceData> perf;
  // A pair with a null key is skipped, so a caller can end its list with an empty {}, whose two
  // pointers are null.
  explicit Analysis(const std::vector<std::pair<const char*, const char*>>& keys) {
    for (const auto& [k, v] : keys)
      if (k) settings.set(k, v);
    perf = std::make_unique<PerformanceData>(nullptr, &settings);
  }
};

// A record reads name, GNT# pin, REQ# pin. The expected bits fit (pin - 1) / 2: pin 3 gives bit 1,
// pin 5 bit 2, pin 15 bit 7, while pin 99 would give bit 49, which a 32-bit mask does not have. A
// count of 3 means "All Masters", "Other Master" and the configured one; without a usable grant
// pin only "All Masters" is left.
TEST(ClassicPerformanceSetup, MastersComeFromTheirPinsAndCountOnlyWithAGrantLine) {
  struct Case {
    const char* value;
    int count;          // master_count
    uint32_t gnt, req;  // of the configured master, when it counts
  };
  // clang-format off
  const Case cases[] = {
      {"CPU,3,5",   3, 1u << 1, 1u << 2},
      {"CPU,0,0",   3, 1u << 0, 1u << 0},  // pin 0: the bit no record sets
      {"CPU,1,2",   3, 1u << 0, 1u << 0},
      {"CPU,15,15", 3, 1u << 7, 1u << 7},
      {"CPU,99,3",  1, 0, 0},              // no bit of 32 bits: dropped
      {"CPU,-7,3",  1, 0, 0},
      {"CPU,7",     3, 1u << 3, 0},        // no REQ# token
      {"CPU",       1, 0, 0},              // no GNT# token: dropped, "Other" collapses
      {"CPU,,5",    1, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The record is entry 4 with entries 1 to 3 unset, yet it lands at index 2: gaps in the
    // numbering leave no gaps in masters.
    Analysis s({{"PerfSetup.MasterSet.Master4", c.value}, {}});
    PerformanceData& p = *s.perf;
    EXPECT_EQ(p.master_count, c.count);
    EXPECT_STREQ(p.masters[0].name, "All Masters");
    if (c.count == 3) {
      EXPECT_STREQ(p.masters[1].name, "Other Master");
      EXPECT_STREQ(p.masters[2].name, "CPU");
      EXPECT_EQ(p.masters[2].gnt_mask, c.gnt);
      EXPECT_EQ(p.masters[2].req_mask, c.req);
      // "Other Master" has no grant line of its own, so its mask stays empty.
      EXPECT_EQ(p.masters[1].gnt_mask, 0u);
    }
  }
}

// A record reads name, base, size, space. Numbers are hexadecimal, with an optional high word
// before a blank: "00000001 00000000" is high word 1 and low word 0. The space name is matched
// without regard to case. An unknown or absent space drops the record, whereas an empty base and
// size are kept as 0.
TEST(ClassicPerformanceSetup, TargetsComeFromTheirRangeAndClass) {
  struct Case {
    const char* value;
    int count;
    uint32_t base_hi, base_lo, size_lo;
    int space;
  };
  // clang-format off
  const Case cases[] = {
      {"RAM,00000001 00000000,00000000 00001000,MEM", 3, 1, 0, 0x1000, TARGET_SPACE_MEMORY},
      {"RAM,1000,200,io",                            3, 0, 0x1000, 0x200, TARGET_SPACE_IO},
      {"RAM,1000,200,Any",                           3, 0, 0x1000, 0x200, TARGET_SPACE_ANY},
      {"RAM,1000,200,CFG",                           1, 0, 0, 0, 0},
      {"RAM,1000,200",                               1, 0, 0, 0, 0},
      {"RAM,,,MEM",                                  3, 0, 0, 0, TARGET_SPACE_MEMORY},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Analysis s({{"PerfSetup.TargetSet.Target1", c.value}, {}});
    PerformanceData& p = *s.perf;
    EXPECT_EQ(p.target_count, c.count);
    EXPECT_STREQ(p.targets[0].name, "All Targets");
    EXPECT_EQ(p.targets[0].size, LongZ(0xFFFFFFFFu));
    EXPECT_EQ(p.targets[0].space, TARGET_SPACE_ANY);
    if (c.count == 3) {
      EXPECT_STREQ(p.targets[1].name, "Other Target");
      EXPECT_EQ(p.targets[1].space, TARGET_SPACE_ANY);
      // "Other Target" has an empty range although its space is ANY, so its range alone does not
      // say what belongs to it.
      EXPECT_EQ(p.targets[1].size, LongZ());
      EXPECT_EQ(p.targets[2].base, LongZ(c.base_hi, c.base_lo));
      EXPECT_EQ(p.targets[2].size, LongZ(c.size_lo));
      EXPECT_EQ(p.targets[2].space, c.space);
    }
  }
}

// The grid runs opposite to the records: row m belongs to masters[master_count - 1 - m], and
// columns follow the same rule for targets. Here masters holds All, Other, CPU and the long name,
// so row 0 is the long name, row 1 CPU and row 3 the summary. LOST is dropped for want of a grant
// pin.
TEST(ClassicPerformanceSetup, ThePairGridRunsFromTheConfiguredRecordsToTheSummaries) {
  const std::string long_name(100, 'x');
  // The temporary string behind c_str() lives to the end of this declaration, so its pointer stays
  // valid while the constructor fills the settings and builds the analysis.
  Analysis s({{"PerfSetup.MasterSet.Master1", "CPU,3,3"},
              {"PerfSetup.MasterSet.Master2", (long_name + ",5,5").c_str()},
              {"PerfSetup.MasterSet.Master3", "LOST"},
              {"PerfSetup.MasterSet.Master11", "BEYOND,7,7"},
              {"PerfSetup.TargetSet.Target10", "RAM,1000,1000,MEM"},
              {"PerfSetup.PairSelect.Pair", "cpu,ram,write"}});
  PerformanceData& p = *s.perf;
  ASSERT_EQ(p.master_count, 4) << "entries 1 to 10 only";
  EXPECT_EQ(std::string(p.masters[3].name), std::string(63, 'x')) << "cut to the field";
  ASSERT_EQ(p.target_count, 3);
  EXPECT_STREQ(p.pairs[0][0].mastername(), p.masters[3].name);
  EXPECT_STREQ(p.pairs[1][0].mastername(), "CPU");
  EXPECT_STREQ(p.pairs[2][0].mastername(), "Other Master");
  EXPECT_STREQ(p.pairs[3][2].mastername(), "All Masters");
  EXPECT_STREQ(p.pairs[3][0].targetname(), "RAM");
  EXPECT_STREQ(p.pairs[3][1].targetname(), "Other Target");
  EXPECT_STREQ(p.pairs[3][2].targetname(), "All Targets");
  // Names and task are matched without regard to case, and the task is set on the selected pair
  // while pairs[0][0] stays unselected.
  EXPECT_EQ(p.selected_pair, &p.pairs[1][0]);
  EXPECT_EQ(p.selected_pair->mode, P_M_T_WRITE);
  EXPECT_EQ(p.pairs[0][0].mode, P_M_T_NOT_SELECTED);
  EXPECT_EQ(p.pairs[1][0].cmd_mask, 4);
}

TEST(ClassicPerformanceSetup, ThePairSelectionFallsBackToTheSummaries) {
  struct Case {
    const char* value;
    int m, t;  // pair indices of the 3 x 3 grid
    p_m_t_task mode;
  };
  // Master and target fall back separately: "nobody,RAM,READ" keeps the RAM column and only its
  // master moves to the summary row 2. A pair named without a task gets READ_WRITE, but an unknown
  // task such as "both" gives NOT_SELECTED and still selects the named pair.
  const Case cases[] = {
      {nullptr, 2, 2, P_M_T_NOT_SELECTED},     {"", 2, 2, P_M_T_NOT_SELECTED},
      {"CPU,RAM", 0, 0, P_M_T_READ_WRITE},     {"nobody,RAM,READ", 2, 0, P_M_T_READ},
      {",,ReadWrite", 2, 2, P_M_T_READ_WRITE}, {"Other Master,RAM,both", 1, 0, P_M_T_NOT_SELECTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(none)");
    std::vector<std::pair<const char*, const char*>> keys = {
        {"PerfSetup.MasterSet.Master1", "CPU,3,3"},
        {"PerfSetup.TargetSet.Target1", "RAM,1000,1000,MEM"}};
    // A null value leaves the key unset, which is a different input from the empty string, though
    // both must give the same result.
    if (c.value) keys.push_back({"PerfSetup.PairSelect.Pair", c.value});
    Analysis s(keys);
    EXPECT_EQ(s.perf->selected_pair, &s.perf->pairs[c.m][c.t]);
    EXPECT_EQ(s.perf->selected_pair->mode, c.mode);
  }
}

// The signals are levels, so 0 means asserted. Several rows differ in a single input to show what
// decides: DEVSEL# separates retry from target abort, prev_state 5 or 6 separates master abort
// from none, prev_irdy 1 or 0 separates DISCONNECT_1 from DISCONNECT_2, and data 0 turns that last
// disconnect into a retry.
TEST(ClassicPerformanceRun, DetectTerminationFollowsItsTruthTable) {
  struct Case {
    int frame, devsel, stop, data;
    p_state_type phase, prev;
    int state, prev_state, prev_irdy;
    p_term_type term;
  };
  const auto W = P_STATE_WAIT, Dt = P_STATE_DATA, N = P_STATE_NONE, A = P_STATE_ADDRESS;
  // clang-format off
  const Case cases[] = {
      {1, 0, 0, 0, W,  A,  6, 5, 1, P_TERM_RETRY},
      {1, 1, 0, 0, W,  A,  6, 5, 1, P_TERM_TARGET_ABORT},
      {1, 1, 1, 0, N,  W,  1, 5, 1, P_TERM_MASTER_ABORT},
      {1, 1, 1, 0, N,  W,  1, 6, 1, P_TERM_NONE},   // idle after a wait state
      {1, 0, 1, 1, Dt, Dt, 7, 7, 0, P_TERM_NORMAL},
      {0, 0, 1, 1, Dt, Dt, 7, 7, 0, P_TERM_NONE},   // FRAME# still asserted
      {1, 0, 0, 1, W,  Dt, 6, 7, 0, P_TERM_DISCONNECT_B},
      {1, 0, 0, 1, Dt, W,  7, 6, 0, P_TERM_DISCONNECT_A},
      {1, 0, 0, 1, W,  W,  6, 6, 1, P_TERM_DISCONNECT_1},
      {1, 0, 0, 1, W,  W,  6, 6, 0, P_TERM_DISCONNECT_2},
      {1, 0, 0, 0, W,  W,  6, 6, 0, P_TERM_RETRY},  // no data yet: retry
      {0, 0, 0, 0, W,  A,  6, 5, 1, P_TERM_NONE},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "expected " << c.term);
    EXPECT_EQ(PerformanceData::DetectTermination(c.frame, c.devsel, c.stop, c.data, c.phase, c.prev,
                                                 c.state, c.prev_state, c.prev_irdy),
              c.term);
  }
}

// Each summary row and column holds what its configured and "Other"
// records took, no more and no less.
void ExpectSummariesAddUp(PerformanceData& p) {
  // Doubles hold whole numbers exactly up to 2^53, so the sums of these clock and byte counts can
  // be compared with == rather than with a tolerance.
  const auto figures = [](const MasterTargetPair& q) {
    return std::vector<double>{double(q.addr_clocks),       double(q.wait_clocks),
                               double(q.data_clocks),       double(q.transferred_bytes),
                               double(q.retry_addr_clocks), double(q.retry_wait_clocks)};
  };
  const auto add = [&](std::vector<double>& s, const MasterTargetPair& q) {
    const std::vector<double> f = figures(q);
    for (size_t i = 0; i < s.size(); ++i) s[i] += f[i];
  };
  const int m_all = p.master_count - 1, t_all = p.target_count - 1;
  // With one master the summary is the sole row and has no parts to add up, so the check is
  // skipped; otherwise the empty sum of 0 would be held against real counts. The loop runs through
  // t_all itself, so the corner pair is checked as a sum of rows here and as a sum of columns
  // below.
  for (int t = 0; m_all > 0 && t <= t_all; ++t) {
    std::vector<double> s(6, 0.0);
    for (int m = 0; m < m_all; ++m) add(s, p.pairs[m][t]);
    EXPECT_EQ(s, figures(p.pairs[m_all][t])) << "column " << t;
  }
  for (int m = 0; t_all > 0 && m <= m_all; ++m) {
    std::vector<double> s(6, 0.0);
    for (int t = 0; t < t_all; ++t) add(s, p.pairs[m][t]);
    EXPECT_EQ(s, figures(p.pairs[m][t_all])) << "row " << m;
  }
}

using PerfRunTest = PerfTest;

// Masters 2 and 3 are the configured CPU and DMA, while masters 4 and 5 have no record and must
// land in the "Other" row. Likewise 0x5000 and 0x8000 lie outside both ranges, since RAM covers
// 0x1000 to 0x1FFF and ROM 0x3000 to 0x3FFF.
TEST_F(PerfRunTest, TheOtherPairsTakeExactlyWhatNoConfiguredPairTook) {
  card_.set("PerfSetup.MasterSet.Master1", "CPU,5,5");  // arbitration line 2
  card_.set("PerfSetup.MasterSet.Master2", "DMA,7,7");  // line 3
  card_.set("PerfSetup.TargetSet.Target1", "RAM,1000,1000,MEM");
  card_.set("PerfSetup.TargetSet.Target2", "ROM,3000,1000,MEM");
  script({idle(1), by(xact(6, 2, 0x1000), 2), idle(1), by(xact(7, 1, 0x3000), 3), idle(1),
          by(xact(6, 3, 0x5000), 2), idle(1), by(xact(7, 1, 0x1000), 4), idle(1),
          by(xact(6, 4, 0x3010), 2), idle(1), by(xact(12, 2, 0x8000), 5), idle(1),
          by(ending(xact(6, 1, 0x1020), cardasim_end::retry), 3), idle(2)},
         0, true);
  // The grants are patched into the card's trace, so this has to come after script() and before
  // the run that reads it.
  grant_before_address_phases();
  PerformanceData& p = perf();
  ASSERT_EQ(p.restart_and_calc(0, &aborted_, nullptr), nullptr);
  ASSERT_EQ(p.master_count, 4);
  ASSERT_EQ(p.target_count, 4);
  // Rows 0 DMA, 1 CPU, 2 Other, 3 All; columns 0 ROM, 1 RAM, 2 Other, 3 All.
  EXPECT_EQ(p.pairs[1][1].data_clocks, LongZ(2u)) << "CPU to RAM";
  EXPECT_EQ(p.pairs[1][0].data_clocks, LongZ(4u)) << "CPU to ROM";
  EXPECT_EQ(p.pairs[1][2].data_clocks, LongZ(3u)) << "CPU elsewhere";
  EXPECT_EQ(p.pairs[0][0].data_clocks, LongZ(1u)) << "DMA to ROM";
  EXPECT_EQ(p.pairs[0][1].retry_addr_clocks, LongZ(1u)) << "DMA retried at RAM";
  EXPECT_EQ(p.pairs[2][1].data_clocks, LongZ(1u)) << "another master to RAM";
  EXPECT_EQ(p.pairs[2][2].data_clocks, LongZ(2u)) << "another master elsewhere";
  // The corner pair has to match the run's own totals: the six data figures above, 2 + 4 + 3 + 1 +
  // 1 + 2, make 13 data clocks.
  EXPECT_EQ(p.pairs[3][3].data_clocks, p.data_clocks);
  EXPECT_EQ(p.pairs[3][3].total_clocks, p.total_clocks);

  ExpectSummariesAddUp(p);
}

// Every counter of a pair, its tables and its retries.
std::vector<uint64_t> Counters(const MasterTargetPair& p) {
  // A mismatch shows up as a position in this vector, so the order matters when reading a failure:
  // positions 0 to 21 are the counters named here, followed by byte_count_clocks, cmd_stats row by
  // row, cmd_term_counts row by row, and three values for each retry slot.
  std::vector<uint64_t> v;
  for (const LongZ* z : {&p.total_clocks,
                         &p.addr_clocks,
                         &p.wait_clocks,
                         &p.data_clocks,
                         &p.data64_clocks,
                         &p.data64_refused_clocks,
                         &p.transferred_bytes,
                         &p.retry_addr_clocks,
                         &p.retry_wait_clocks,
                         &p.no_req_clocks,
                         &p.req_idle_clocks,
                         &p.req_busy_clocks,
                         &p.gnt_clocks,
                         &p.decode_wait_clocks,
                         &p.init_master_wait_clocks,
                         &p.init_target_wait_clocks,
                         &p.init_both_wait_clocks,
                         &p.later_master_wait_clocks,
                         &p.later_target_wait_clocks,
                         &p.later_both_wait_clocks,
                         &p.retries_started,
                         &p.resolved_retry_attempts})
    v.push_back(as_u64(*z));
  for (const LongZ& z : p.byte_count_clocks) v.push_back(as_u64(z));
  for (const auto& row : p.cmd_stats)
    for (const LongZ& z : row) v.push_back(as_u64(z));
  for (const auto& row : p.cmd_term_counts)
    for (const LongZ& z : row) v.push_back(as_u64(z));
  for (int k = 0; k < MasterTargetPair::kRetrySlots; ++k) {
    const retry_data_type s = p.retry_slot(k);
    // The address of an inactive slot is replaced by 0, so that a leftover address cannot make two
    // equal pairs differ. Attempts and clocks are compared whether the slot is active or not.
    v.push_back(s.active ? s.address : 0);
    v.push_back(as_u64(s.attempts));
    v.push_back(as_u64(s.clocks));
  }
  return v;
}

// A pair counts the same whether it leaves the records of the transactions
// it follows to the count it shares with the other pairs that follow them,
// or looks at each record itself as the selected pair with its charts: over
// a generated trace whose masters get their grants, where some transactions
// keep FRAME# asserted into the idle line and so end without a termination,
// their data phases left over for the next transaction of each pair.
TEST_F(PerfRunTest, APairCountsTheSameSharedAndSelected) {
  card_.set("PerfSetup.MasterSet.Master1", "CPU,3,3");
  card_.set("PerfSetup.MasterSet.Master2", "DMA,5,7");
  card_.set("PerfSetup.TargetSet.Target1", "RAM,10000000,00800000,MEM");
  card_.set("PerfSetup.TargetSet.Target2", "IO,1000,1000,IO");
  ASSERT_EQ(cardasim_trace_generate(handle(), 5000, 2500, 7, true), B_OK);
  grant_before_address_phases();
  {
    Data_Container* c = la_->give_data_container();
    int state = -1;
    for (int j = 0; j < c->label_count(); ++j)
      if (c->labels()[j].kind == B_SIG_BSTATE) state = j;
    uint32_t lines = 0;
    c->trigger_figures(nullptr, &lines, nullptr);
    std::vector<uint32_t> states(lines);
    ASSERT_EQ(la_->read_data(state, 0, lines, states.data()), nullptr);
    int ends = 0;
    // Written as l + 1 < lines because lines is unsigned: with an empty trace lines - 1 would wrap
    // around and the loop would read past the vector.
    for (uint32_t l = 0; l + 1 < lines; ++l) {
      const bool data = states[l] == B_STATE_DATA || states[l] == B_STATE_LAST_DATA;
      // The counter moves only when a data line is followed by an idle one, because || stops at
      // the first true operand. Ends 3, 6, 9 and so on are patched, and the others keep their
      // normal termination.
      if (!data || states[l + 1] != B_STATE_IDLE || ++ends % 3 != 0) continue;
      ASSERT_EQ(cardasim_trace_patch(handle(), l, B_SIG_FRAME, 0), B_OK);
    }
    // More than 60 ends means at least 20 patched ones, enough for the leftover data phases to
    // matter.
    ASSERT_GT(ends, 60);
  }
  PerformanceData& shared = perf();
  ASSERT_EQ(shared.restart_and_calc(0, &aborted_, nullptr), nullptr);
  ASSERT_EQ(shared.master_count, 4);
  ASSERT_EQ(shared.target_count, 4);
  // Without traffic in the configured pairs the comparison below would hold trivially, zero
  // against zero.
  EXPECT_GT(as_u64(shared.pairs[1][1].data_clocks), 0u) << "CPU to RAM";
  EXPECT_GT(as_u64(shared.pairs[0][0].data_clocks), 0u) << "DMA to IO";
  for (int m = 0; m < shared.master_count; ++m) {
    for (int t = 0; t < shared.target_count; ++t) {
      // The indices are reversed to name the master and target of pairs[m][t]. The summary and
      // "Other" records can be selected by name as well, so the loop reaches all 16 pairs.
      const std::string pair = std::string(shared.masters[shared.master_count - 1 - m].name) + "," +
                               shared.targets[shared.target_count - 1 - t].name + ",READWRITE";
      SCOPED_TRACE(pair);
      card_.set("PerfSetup.PairSelect.Pair", pair.c_str());
      // A new analysis is needed for each pair, as the selection is made when it is built. The
      // shared one stays alive in perf_ with its finished counts.
      auto own = std::make_unique<PerformanceData>(la_.get(), &card_);
      // Makes sure the names led back to the same indices; otherwise the counters of two different
      // pairs would be compared.
      ASSERT_EQ(own->selected_pair, &own->pairs[m][t]);
      ASSERT_EQ(own->restart_and_calc(0, &aborted_, nullptr), nullptr);
      EXPECT_EQ(Counters(own->pairs[m][t]), Counters(shared.pairs[m][t]));
    }
  }
}

TEST_F(PerfRunTest, WithFewerRecordsTheSummariesStillTakeTheRest) {
  struct Case {
    const char* master;
    const char* target;
    int masters, targets;
  };
  const Case cases[] = {
      {"CPU,5,5", nullptr, 3, 1}, {nullptr, "RAM,1000,1000,MEM", 1, 3}, {nullptr, nullptr, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.master ? c.master : "-") << " " << (c.target ? c.target : "-"));
    // card_ keeps its settings from one case to the next, so an absent record is written as an
    // empty value, which drops the one set before.
    card_.set("PerfSetup.MasterSet.Master1", c.master ? c.master : "");
    card_.set("PerfSetup.TargetSet.Target1", c.target ? c.target : "");
    script({idle(1), by(xact(6, 2, 0x1000), 2), idle(1), by(xact(7, 1, 0x1000), 3), idle(1),
            by(xact(6, 3, 0x5000), 2), idle(1), by(xact(7, 1, 0x5000), 4), idle(1)},
           0, true);
    grant_before_address_phases();
    PerformanceData& p = perf();
    ASSERT_EQ(p.restart_and_calc(0, &aborted_, nullptr), nullptr);
    ASSERT_EQ(p.master_count, c.masters);
    ASSERT_EQ(p.target_count, c.targets);
    ExpectSummariesAddUp(p);
    EXPECT_EQ(p.pairs[c.masters - 1][c.targets - 1].data_clocks, LongZ(7u));
    if (c.master) {
      // No target is configured in this case, so column 0 is "All Targets" and the pair holds both
      // of master 2's transactions, 2 + 3 data phases.
      EXPECT_EQ(p.pairs[0][0].data_clocks, LongZ(5u)) << "the master's own transactions";
    }
    if (c.target) {
      // Here row 0 is "All Masters", so the pair holds the two transactions at 0x1000 whoever made
      // them, 2 + 1 data phases.
      EXPECT_EQ(p.pairs[0][0].data_clocks, LongZ(3u)) << "the target's own transactions";
    }
  }
}

// The retried transaction's address clock goes to retry_addr_clocks and not to addr_clocks, yet it
// still gets its own bus activity entry, which makes three entries for three transactions.
TEST_F(PerfRunTest, RunTotalsSplitRetriesFromCompletedTransactions) {
  ASSERT_EQ(run({xact(6, 2), idle(1), ending(xact(7, 1), cardasim_end::retry), idle(1),
                 ending(xact(6, 1), cardasim_end::master_abort), idle(1)}),
            nullptr);
  PerformanceData& p = *perf_;
  EXPECT_EQ(aborted_, 0);
  EXPECT_EQ(p.run_number, 1);
  EXPECT_EQ(p.data_clocks, LongZ(2u));
  EXPECT_EQ(p.transferred_bytes, LongZ(8u)) << "two 32-bit data phases, all bytes";
  EXPECT_EQ(p.retry_addr_clocks, LongZ(1u));
  EXPECT_GT(double(p.retry_wait_clocks), 0.0);
  EXPECT_EQ(p.addr_clocks, LongZ(2u)) << "the completion and the master abort";
  EXPECT_EQ(p.busact_lines, 3);
  EXPECT_EQ(p.total_clocks, LongZ(p.samples_analysed));

  // A continued run adds the capture; the table gets its entries appended.
  const LongZ first_total = p.total_clocks;
  // A first argument of 1 continues: the same capture is counted again on top of the old totals,
  // so 2 data clocks become 4 and 3 entries become 6. With no records configured, pairs[0][0] is
  // the one pair of the grid.
  ASSERT_EQ(p.restart_and_calc(1, &aborted_, nullptr), nullptr);
  EXPECT_EQ(p.run_number, 2);
  EXPECT_EQ(p.total_clocks, first_total + first_total);
  EXPECT_EQ(p.pairs[0][0].data_clocks, LongZ(4u));
  EXPECT_EQ(p.busact_lines, 6);
  ASSERT_EQ(p.restart_and_calc(0, &aborted_, nullptr), nullptr);
  EXPECT_EQ(p.total_clocks, first_total) << "a fresh run starts the totals from 0";
}

// Each refused run has to answer with its message and, where checked, leave the totals at 0. The
// first case fails because perf(0) omits the performance flag, the second because the read is made
// to fail, the third because there is no analyzer.
TEST_F(PerfRunTest, ARunNeedsAPerformanceTraceThatUploads) {
  script({xact(6)}, 0, true);
  EXPECT_STREQ(perf(0).restart_and_calc(0, &aborted_, nullptr),
               "The data does not contain performance data. Can't decode.\nChange to "
               "performance mode and record again.");
  EXPECT_EQ(perf_->total_clocks, LongZ());

  script({xact(6), idle(2)}, 0, true);
  perf();
  cardasim_fault("VornTraceDataRead", static_cast<b_errtype>(1), true);
  EXPECT_STREQ(perf_->restart_and_calc(0, &aborted_, nullptr),
               "An Error occurred while uploading data. Please check connection and try again.");
  EXPECT_EQ(perf_->total_clocks, LongZ());
  // Cleared before the last case, so that the same message there comes from the null analyzer and
  // not from the fault.
  cardasim_fault_clear();

  PerformanceData alone(nullptr, &card_);
  EXPECT_STREQ(alone.restart_and_calc(0, &aborted_, nullptr),
               "An Error occurred while uploading data. Please check connection and try again.");
}

// Stopping is not an error: the run answers null, reports the stop through aborted_ alone and
// keeps what it had counted so far.
TEST_F(PerfRunTest, TheUserMayStopTheRun) {
  ASSERT_EQ(cardasim_trace_generate(handle(), 25000, 10, 1, true), B_OK);
  PerformanceData& p = perf();
  HostLog::get().cancel = 1;
  EXPECT_EQ(p.restart_and_calc(0, &aborted_, nullptr), nullptr);
  EXPECT_EQ(aborted_, 1);
  EXPECT_GT(double(p.total_clocks), 0.0);
  EXPECT_LT(double(p.total_clocks), 100.0) << "the run ended after the first record";
}

TEST_F(PerfRunTest, TheEndSettingLimitsTheRun) {
  const std::vector<cardasim_step> steps = {
      xact(6, 2, 0x1000), idle(1), xact(7, 1, 0x2000), idle(1), xact(6, 1, 0x3000), idle(3)};
  script(steps, 0, true);
  perf();
  ASSERT_EQ(perf_->restart_and_calc(0, &aborted_, nullptr), nullptr);
  // The full length is taken from a run without an end setting, so the table below does not depend
  // on how many lines the script produces.
  const uint32_t all = perf_->samples_analysed;
  struct Case {
    const char* end;
    uint32_t samples;
    int entries;
  };
  // "Address,0,7,2000" matches the step xact(7, 1, 0x2000) and cuts the table after that second
  // entry, while samples_analysed still shows the full length. Address 2001 matches nothing, and
  // an end setting with its last value missing sets no limit.
  const Case cases[] = {
      {"All,0,0,0", all, 3},   {"samplenum,4,0,0", 4, 1},    {"SampleNum,99999", all, 3},
      {"SampleNum", all, 3},   {"Address,0,7,2000", all, 2}, {"Address,0,7,2001", all, 3},
      {"Address,0,6", all, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    card_.set("PerfSetup.Settings.End", c.end);
    perf();
    ASSERT_EQ(perf_->restart_and_calc(0, &aborted_, nullptr), nullptr);
    EXPECT_EQ(perf_->samples_analysed, c.samples);
    EXPECT_EQ(perf_->busact_lines, c.entries);
  }
}

TEST_F(PerfRunTest, BusActivityEntriesMapToTraceLinesBothWays) {
  ASSERT_EQ(run({xact(6, 2), idle(2), xact(7, 1), idle(2), xact(6, 1), idle(1)}), nullptr);
  PerformanceData& p = *perf_;
  ASSERT_EQ(p.busact_lines, 3);
  const int32_t first[3] = {p.busact_first_line[0], p.busact_first_line[1], p.busact_first_line[2]};
  EXPECT_EQ(first[0], 1);
  struct Case {
    int direction;
    int32_t value;
    const char* error;
    int32_t result;
  };
  const int32_t samples = static_cast<int32_t>(p.samples_analysed);
  const Case cases[] = {
      {1, 0, nullptr, first[0]},
      {1, 2, nullptr, first[2]},
      {1, 3, nullptr, samples},  // the end of the last entry
      {1, 4, "Value is out of bound, sorry.", 0},
      {1, -1, "Value is out of bound, sorry.", 0},
      {0, 0, nullptr, 0},
      {0, first[1] - 1, nullptr, 1},
      {0, first[1], nullptr, 2},
      {0, samples + 1, nullptr, 3},
      {0, samples + 2, "Value is out of bound, sorry.", 0},
      {0, -5, "Value is out of bound, sorry.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " " << c.value);
    // Starts at -1 to show that the call writes a result even when it refuses the value, namely 0.
    int32_t result = -1;
    const char* e = p.GiveBusActHash(c.direction, c.value, &result);
    EXPECT_STREQ(e, c.error);
    EXPECT_EQ(result, c.result);
  }
}

// Before a run each known chart still hands out an array of its full size with default values,
// marked by valid 0. The four kinds given as bare numbers yield no array and a count of 0, but no
// error either.
TEST_F(PerfRunTest, ChartDataHasNoDataArraysBeforeARunAndTheSelectedPairsAfter) {
  script({xact(6, 4), idle(1), xact(7, 2), idle(1)}, 0, true);
  PerformanceData& p = perf();
  struct Case {
    p_charttype kind;
    int count;
    std::vector<double> head;  // the first values without data
  };
  const Case cases[] = {
      {P_CHART_UTILIZATION, 4, {1.0, 0, 0, 0}},
      {P_CHART_EFFICIENCY, 2, {0, 0}},
      {P_CHART_64BIT_USAGE, 3, {0.001, 0.001, 0.998}},
      {P_CHART_COMMAND_USAGE, 18, {0, 0}},
      {P_CHART_COMMAND_OVER_BURST, 603, {0}},
      {P_CHART_BURST_USAGE, 201, {0}},
      {P_CHART_LATENCIES, 268, {0}},
      {P_CHART_FULL_CLOCKS, 67, {0}},
      {static_cast<p_charttype>(3), 0, {}},
      {static_cast<p_charttype>(4), 0, {}},
      {static_cast<p_charttype>(8), 0, {}},
      {static_cast<p_charttype>(11), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    int count = -1, valid = -1;
    double* values = nullptr;
    EXPECT_EQ(p.ChartData(c.kind, &count, &values, &valid), nullptr);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(values == nullptr, c.count == 0);
    for (size_t i = 0; i < c.head.size(); ++i) EXPECT_EQ(values[i], c.head[i]) << i;
  }
  ASSERT_EQ(p.restart_and_calc(0, &aborted_, nullptr), nullptr);
  int count = 0, valid = 0;
  double* v = nullptr;
  p.ChartData(P_CHART_UTILIZATION, &count, &v, &valid);
  EXPECT_EQ(valid, 1);
  double rest, ovh, retry, data;
  // PCI_util returns retry before data, whereas the chart holds data before retry, so the two are
  // swapped in the comparison below.
  p.selected_pair->PCI_util(&rest, &ovh, &retry, &data);
  EXPECT_EQ(std::vector<double>(v, v + 4), std::vector<double>({rest, ovh, data, retry}))
      << "idle, overhead, data, retry";
  EXPECT_GT(data, 0.0);
  p.ChartData(P_CHART_FULL_CLOCKS, &count, &v, &valid);
  EXPECT_EQ(valid, 1);
}

// Command 0 is the PCI interrupt acknowledge. Each one serves a single waiting interrupt: the
// first finds none, the second takes INTA#, and INTB# and INTC#, raised together by mask 0x6, need
// the third and the fourth.
TEST_F(PerfRunTest, InterruptsWaitForTheirAcknowledge) {
  cardasim_step ack = xact(0, 1, 0);
  ASSERT_EQ(run({ack, idle(1), interrupt(0x1), idle(5), xact(6, 1), idle(1), ack, idle(1),
                 interrupt(0x6), idle(40), ack, idle(1), xact(7, 1), idle(1), ack, idle(1)}),
            nullptr);
  PerformanceData& p = *perf_;
  EXPECT_EQ(p.int_count[0], LongZ(1u));
  EXPECT_EQ(p.int_count[1], LongZ(1u));
  EXPECT_EQ(p.int_count[2], LongZ(1u));
  EXPECT_EQ(p.int_count[3], LongZ());
  const double a = double(p.int_latency[0]), b = double(p.int_latency[1]),
               c = double(p.int_latency[2]);
  EXPECT_GT(a, 5.0);
  EXPECT_LT(a, 20.0);
  EXPECT_GE(b, 40.0) << "INTB# waits for the first acknowledge after it";
  EXPECT_GT(c, b) << "INTC# for the next one";
  // The bucket is the whole part of log2, so a latency of 9 clocks would fall into bucket 3, which
  // covers 8 to 15.
  const int bucket_a = static_cast<int>(std::floor(std::log2(a)));
  EXPECT_EQ(p.int_latency_chart->GetInt(0, bucket_a), 1) << "the latency's log2 bucket";
  EXPECT_EQ(p.int_latency_chart->GetTotal(), LongZ(3u)) << "the first acknowledge served none";
}

TEST_F(PerfRunTest, AFifthWaitingInterruptTakesTheOldestSlot) {
  cardasim_step ack = xact(0, 1, 0);
  // INTA# on line 1, INTB# on 5, INTC# on 9, INTD# on 13; INTA# released
  // on line 10 only, so that it falls again on line 11.
  script({idle(1), interrupt(0x1), idle(4), interrupt(0x2), idle(4), interrupt(0x4), idle(4),
          interrupt(0x8), idle(4), ack, idle(1), ack, idle(1), ack, idle(1), ack, idle(1), ack,
          idle(1)},
         0, true);
  // Level 1 releases the line. Its second fall makes INTA# the fourth to wait, so INTD# is the
  // fifth and takes the slot of the first INTA#.
  ASSERT_EQ(cardasim_trace_patch(handle(), 10, B_SIG_INTA, 1), B_OK);
  PerformanceData& p = perf();
  ASSERT_EQ(p.restart_and_calc(0, &aborted_, nullptr), nullptr);
  // Interrupts are counted when they arrive, so both falls of INTA# appear here although just one
  // of them gets a latency. The fifth acknowledge finds nothing left to serve.
  EXPECT_EQ(p.int_count[0], LongZ(2u));
  EXPECT_EQ(p.int_latency_chart->GetTotal(), LongZ(4u)) << "four slots, four acknowledges served";
  int inta = 0;
  for (int b = 0; b < 16; ++b) inta += p.int_latency_chart->GetInt(0, b);
  EXPECT_EQ(inta, 1) << "the first INTA# was overwritten in the ring";
}

// A wait above 2^33 clocks has a log2 of 33, past the chart's last bucket, 15, and must be held
// there. A latency cut to 32 bits would come out as a small number and miss both checks.
TEST_F(PerfRunTest, ALatencyBeyondThirtyTwoBitsLandsInTheLastBucket) {
  constexpr uint64_t k2to33 = uint64_t{1} << 33;
  ASSERT_EQ(run({idle(1), interrupt(0x1), idle(k2to33 + 10), xact(0, 1, 0), idle(1)}), nullptr);
  EXPECT_GT(double(perf_->int_latency[0]), double(k2to33));
  EXPECT_EQ(perf_->int_latency_chart->GetInt(0, 15), 1);
}

}  // namespace
