/*
 * Checks what the simulated card stores in its trace memory: the layout of the labels, the signal
 * levels of long generated traces and the exact lines of scripted transactions. A test opens an
 * offline card of one model, fills its trace by generating, scripting or patching, and then builds
 * a StoredTrace. That object copies the lines when it is built, so it has to come after the last
 * change to the trace. Values are read through the card's own labels, since bit positions and the
 * set of labels may differ between models. Control signals keep their bus level, so 0 means
 * asserted.
 */
#include <bit>
#include <set>
#include <string>

#include "platform/cardapia/tests/fixture.h"

namespace {

class cardapiaTrace : public ClassicCardTest {};

// The models differ in what the tests branch on: T4471A and T4472A have no gap counters, T4471B is
// a 32-bit card, and T4483A alone has the overflow label.
constexpr b_hwtype kModels[] = {B_HW_T4471A, B_HW_T4471B, B_HW_T4472A, B_HW_T4472B, B_HW_T4483A};

TEST_F(cardapiaTrace, LabelTablesFitTheLineAndOnlyTheGapLabelsShareBits) {
  for (b_hwtype hw : kModels) {
    SCOPED_TRACE(hw);
    const int h = open_offline(hw);
    const b_generic_infotype* info = nullptr;
    ASSERT_EQ(VornGenInfoGet(h, B_PARAM_TRACE, &info), B_OK);
    const auto labels = card_labels(h);
    // The map is keyed by kind, so two labels of one kind would collapse into one entry and make
    // it smaller than the count.
    ASSERT_EQ(labels.size(), info->count) << "one label per kind";
    std::set<std::string> names;
    // One entry for each bit of a line, holding the kind that claimed it last, or -1 while it is
    // free.
    std::vector<int> owner(info->bytesperline * 8, -1);
    for (const auto& [kind, p] : labels) {
      names.insert(p.name);
      EXPECT_LE(std::string(p.name).size(), 11u);
      // A label of width 0 occupies no bits, and the last-bit sum below could wrap around for it.
      if (p.width == 0) continue;
      EXPECT_LT(p.bitpos + p.width - 1, info->bytesperline * 8) << p.name;
      // StoredTrace takes a value out of a single 32-bit word. A label at bit 30 with width 4
      // would end at bit 33, in the next word, and be read wrongly.
      EXPECT_EQ(p.bitpos / 32, (p.bitpos + p.width - 1) / 32) << p.name << " crosses a word";
      for (uint32_t b = p.bitpos; b < p.bitpos + p.width; ++b) {
        const int other = owner[b];
        owner[b] = kind;
        if (other < 0) continue;
        const std::set<int> pair{other, kind};
        // The gap labels reuse the address bits of a line. Comparing sets makes it irrelevant
        // which of the two labels comes first.
        EXPECT_TRUE(pair == std::set<int>({B_SIG_AD32, B_SIG_GAPCLOCKS}) ||
                    pair == std::set<int>({B_SIG_AD64, B_SIG_GAPADDR_HI}))
            << p.name << " overlaps kind " << other;
      }
    }
    EXPECT_EQ(names.size(), labels.size()) << "names are unique";
    // What the inverse assembler finds by name on either generation.
    for (const char* name :
         {"FRAME",   "IRDY",  "TRDY",   "CBE3_0", "DEVSEL", "STOP",       "LOCK", "PERR",
          "SERR",    "IDSEL", "CBE7_4", "AD64",   "PAR64",  "AD32",       "PAR",  "REQ",
          "b_state", "GNT",   "ACK64",  "REQ64",  "gap",    "_gap_clocks"})
      EXPECT_TRUE(names.count(name)) << name;
    // Termination codes are stored only by models for which VornHasTessaro is true; the others
    // have no such label at all.
    EXPECT_EQ(labels.count(B_SIG_TERM), VornHasTessaro(h) ? 1u : 0u);
    EXPECT_EQ(labels.count(B_SIG_OVERFLOW), hw == B_HW_T4483A ? 1u : 0u);
    VornClose(h);
  }
}

TEST_F(cardapiaTrace, LabelsACardDoesNotStoreReadTheirFixedValue) {
  const int h = open_offline(B_HW_T4471B);  // 32-bit
  const auto labels = card_labels(h);
  struct Case {
    b_sigkind kind;
    uint32_t fixed;
  };
  // The fixed values are those of an unused upper half: REQ64# and ACK64# are high, C/BE#[7:4] =
  // 0xF enables no byte, and address and parity are 0.
  for (const Case& c : {Case{B_SIG_AD64, 0}, Case{B_SIG_CBE7_4, 0xF}, Case{B_SIG_REQ64, 1},
                        Case{B_SIG_ACK64, 1}, Case{B_SIG_PAR64, 0}}) {
    EXPECT_EQ(labels.at(c.kind).width, 0u) << c.kind;
    EXPECT_EQ(labels.at(c.kind).fixed, c.fixed) << c.kind;
  }
  // The opposite mix: gap clocks are not stored but the upper address is, so neither label can be
  // inferred from the other.
  const int a = open_offline(B_HW_T4472A);  // no gap counters
  EXPECT_EQ(card_labels(a).at(B_SIG_GAPCLOCKS).width, 0u);
  EXPECT_EQ(card_labels(a).at(B_SIG_AD64).width, 32u);
}

TEST_F(cardapiaTrace, TheSameSeedGivesTheSameTrace) {
  const int h = open_offline(B_HW_T4472B);
  ASSERT_EQ(cardasim_trace_generate(h, 5000, 100, 7, true), B_OK);
  // Has to be a copy, because words() refers into a temporary that is gone after this statement.
  const std::vector<uint32_t> first = StoredTrace(h).words();
  // The run with seed 8 overwrites the trace in between, so the last comparison cannot pass on
  // lines left over from the first run.
  ASSERT_EQ(cardasim_trace_generate(h, 5000, 100, 8, true), B_OK);
  EXPECT_NE(StoredTrace(h).words(), first);
  ASSERT_EQ(cardasim_trace_generate(h, 5000, 100, 7, true), B_OK);
  EXPECT_EQ(StoredTrace(h).words(), first);
}

// Everything a long generated trace must hold, for both generations and widths.
TEST_F(cardapiaTrace, GeneratedTracesKeepTheSignalRules) {
  for (b_hwtype hw : kModels) {
    SCOPED_TRACE(hw);
    const int h = open_offline(hw);
    ASSERT_EQ(cardasim_trace_generate(h, 30000, 0, 5, true), B_OK);
    const StoredTrace t(h);
    // A width of 0 marks a label without stored bits, which here means a 32-bit card.
    const bool wide = card_labels(h).at(B_SIG_AD64).width != 0;
    std::set<uint32_t> states, terms;
    int dual = 0, interrupts = 0, gaps = 0, wide_data = 0, masters = 0;
    for (uint32_t l = 1; l < t.lines(); ++l) {
      const uint32_t st = t(B_SIG_BSTATE, l);
      states.insert(st);
      // PCI parity follows its address or data by one clock. XOR keeps the parity of the two bit
      // counts together: AD = 3 and C/BE# = 1 have three ones, their XOR 2 has one, and both are
      // odd, so PAR is 1.
      EXPECT_EQ(t(B_SIG_PAR, l), std::popcount(t(B_SIG_AD32, l - 1) ^ t(B_SIG_CBE3_0, l - 1)) & 1)
          << "line " << l;
      if (wide) {
        EXPECT_EQ(t(B_SIG_PAR64, l),
                  std::popcount(t(B_SIG_AD64, l - 1) ^ t(B_SIG_CBE7_4, l - 1)) & 1);
      }
      if (st == B_STATE_IDLE) {
        for (b_sigkind k :
             {B_SIG_FRAME, B_SIG_IRDY, B_SIG_TRDY, B_SIG_DEVSEL, B_SIG_STOP, B_SIG_LOCK, B_SIG_PERR,
              B_SIG_SERR, B_SIG_REQ64, B_SIG_ACK64, B_SIG_REQ, B_SIG_GNT})
          EXPECT_EQ(t(k, l), 1u) << "kind " << k << " line " << l;
      }
      EXPECT_EQ(t(B_SIG_LOCK, l), 1u);
      if (t(B_SIG_FRAME, l) == 1) {
        EXPECT_EQ(t(B_SIG_REQ64, l), 1u) << "REQ64# only with FRAME#";
      }
      if (t(B_SIG_DEVSEL, l) == 1) {
        EXPECT_EQ(t(B_SIG_ACK64, l), 1u) << "ACK64# only with DEVSEL#";
      }
      if (t(B_SIG_TRDY, l) == 0) {
        EXPECT_EQ(t(B_SIG_DEVSEL, l), 0u) << "TRDY# only with DEVSEL#";
      }
      if (st == B_STATE_DAC_LO) ++dual;
      if (t(B_SIG_INTA, l) == 0) ++interrupts;
      if (t(B_SIG_GAP, l)) ++gaps;
      // The comparison with >= also counts the separate last-data state that the models without
      // termination codes use.
      if (st >= B_STATE_DATA && t(B_SIG_ACK64, l) == 0) ++wide_data;
      // ARB1 + n belongs to master n + 1, so starting at 1 leaves out master 1.
      for (int n = 1; n < B_ARB_LINES; ++n)
        if (t(static_cast<b_sigkind>(B_SIG_ARB1 + n), l) == 0) ++masters;
      if (t.has(B_SIG_TERM)) terms.insert(t(B_SIG_TERM, l));
    }
    const bool decoded = VornHasTessaro(h);
    // The last-data state and the termination codes exclude each other: a model has one or the
    // other.
    EXPECT_EQ(states.count(B_STATE_LAST_DATA), decoded ? 0u : 1u);
    for (uint32_t st : {1, 2, 3, 4, 5, 6, 7}) EXPECT_TRUE(states.count(st)) << "state " << st;
    if (decoded) {
      // An exact set, so code 2 must not turn up, and a generator that stops producing one of the
      // others fails as well.
      EXPECT_EQ(terms, (std::set<uint32_t>{0, 1, 3, 4, 5, 6, 7}));
    }
    EXPECT_GT(dual, 0);
    EXPECT_GT(interrupts, 0);
    EXPECT_GT(masters, 0) << "other masters than the card";
    // Cards without gap counters must not show a single gap line, even in a trace generated the
    // same way.
    EXPECT_EQ(gaps > 0, hw != B_HW_T4471A && hw != B_HW_T4472A) << "gap counters fold idle";
    EXPECT_EQ(wide_data > 0, wide);
    VornClose(h);
  }
}

// The lines of one transaction: bus states and the termination, line by line.
struct Shape {
  const char* what;
  cardasim_xact x;
  std::vector<uint32_t> states;
  // Left empty where a case does not check the termination.
  std::vector<uint32_t> terms;
};

TEST_F(cardapiaTrace, TransactionsTakeTheirPciShape) {
  // Address and waits have defaults, so most rows name only the command, data count, decode speed
  // and ending.
  auto x = [](uint32_t command, uint32_t data, uint32_t decode, cardasim_end end,
              uint64_t address = 0x1000, uint32_t waits = 0) {
    cardasim_xact t;
    t.command = command;
    t.data = data;
    t.decode = decode;
    t.end = end;
    t.address = address;
    t.waits = waits;
    return t;
  };
  using E = cardasim_end;
  const Shape shapes[] = {
      {"write, fast decode", x(7, 2, 1, E::complete), {3, 7, 7, 1}, {0, 0, 0, 0}},
      {"read turns AD around", x(6, 1, 1, E::complete), {3, 6, 7, 1}, {0, 0, 0, 0}},
      {"medium decode, a wait", x(6, 1, 2, E::complete, 0x1000, 1), {3, 5, 6, 7, 1}, {}},
      {"dual address", x(7, 1, 1, E::complete, 0x300001000), {2, 4, 7, 1}, {}},
      {"retry", x(6, 4, 2, E::retry), {3, 5, 6, 6, 1}, {0, 0, 6, 0, 0}},
      {"single-phase retry", x(6, 1, 2, E::retry), {3, 5, 6, 1}, {0, 0, 6, 0}},
      {"target abort", x(7, 2, 1, E::target_abort), {3, 6, 6, 6, 1}, {0, 0, 7, 0, 0}},
      {"master abort", x(11, 1, 1, E::master_abort), {3, 5, 5, 5, 5, 1}, {0, 0, 0, 0, 1, 0}},
      {"disconnect A", x(7, 2, 1, E::disconnect_a), {3, 7, 7, 7, 1}, {0, 0, 3, 0, 0}},
      {"disconnect B", x(7, 2, 1, E::disconnect_b), {3, 7, 7, 6, 1}, {0, 0, 4, 0, 0}},
      {"disconnect", x(7, 2, 1, E::disconnect), {3, 7, 7, 6, 6, 1}, {0, 0, 0, 6, 0, 0}},
  };
  const int h = open_offline(B_HW_T4472B);
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    // Each script replaces the trace of the one before, so the lines read below belong to this
    // shape alone.
    ASSERT_EQ(cardasim_trace_script(h, {xact(s.x)}, 0), B_OK);
    const StoredTrace t(h);
    std::vector<uint32_t> states, terms;
    for (uint32_t l = 0; l < t.lines(); ++l) {
      states.push_back(t(B_SIG_BSTATE, l));
      terms.push_back(t(B_SIG_TERM, l));
    }
    EXPECT_EQ(states, s.states);
    if (!s.terms.empty()) {
      EXPECT_EQ(terms, s.terms);
    }
    // FRAME# ends with the master's last data phase, STOP# with the bus.
    EXPECT_EQ(t(B_SIG_FRAME, t.lines() - 2), 1u);
    EXPECT_EQ(t(B_SIG_STOP, t.lines() - 1), 1u);
  }
}

TEST_F(cardapiaTrace, TheRawGenerationMarksTheLastDataPhase) {
  const int h = open_offline(B_HW_T4471A);
  cardasim_xact w;
  w.command = 7;
  w.data = 3;
  ASSERT_EQ(cardasim_trace_script(h, {xact(w)}, 0), B_OK);
  const StoredTrace t(h);
  std::vector<uint32_t> states;
  for (uint32_t l = 0; l < t.lines(); ++l) states.push_back(t(B_SIG_BSTATE, l));
  // Three data phases read 7, 7, 8. Without a termination label the state itself marks the last
  // one, where a decoding card stores 7 again.
  EXPECT_EQ(states, (std::vector<uint32_t>{3, 7, 7, 8, 1}));
}

TEST_F(cardapiaTrace, PerformanceTracesFoldIdleStretchesIntoGapLines) {
  constexpr uint64_t k2to32 = uint64_t{1} << 32;
  struct Case {
    b_hwtype hw;
    bool performance;
    std::vector<uint32_t> gap, clocks, overflow;
  };
  const Case cases[] = {
      {B_HW_T4472B, true, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 10, 0}, {}},
      {B_HW_T4483A, true, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 0, 10, 0}, {0, 0, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hw);
    const int h = open_offline(c.hw);
    cardasim_xact w;
    w.command = 7;
    w.address = 0x2000;
    // The idle step of 2 * 2^32 + 12 clocks becomes one plain line, two gap lines of 2^32 clocks
    // each, a gap line of 10 and a final plain line: 1 + 2^33 + 10 + 1. A full 32-bit counter
    // reads 0, and only the T4483A's overflow bit tells that apart from an empty one.
    ASSERT_EQ(cardasim_trace_script(h, {xact(w), idle(2 * k2to32 + 12)}, 0, 1, c.performance),
              B_OK);
    const StoredTrace t(h);
    std::vector<uint32_t> gap, clocks, overflow, address;
    for (uint32_t l = 2; l < t.lines(); ++l) {
      gap.push_back(t(B_SIG_GAP, l));
      // Gap clocks share their bits with AD32, so the value means something only on a gap line.
      clocks.push_back(t(B_SIG_GAP, l) ? t(B_SIG_GAPCLOCKS, l) : 0);
      if (t.has(B_SIG_OVERFLOW)) overflow.push_back(t(B_SIG_OVERFLOW, l));
      if (t(B_SIG_GAP, l)) address.push_back(t(B_SIG_GAPADDR_LO, l));
    }
    EXPECT_EQ(gap, c.gap);
    EXPECT_EQ(clocks, c.clocks);
    EXPECT_EQ(overflow, c.overflow);
    EXPECT_EQ(address, (std::vector<uint32_t>{0x2000, 0x2000, 0x2000}))
        << "a gap line carries the last address";
  }
  // Outside performance mode every clock is a line; one that cannot be held is refused.
  const int h = open_offline(B_HW_T4472B);
  ASSERT_EQ(cardasim_trace_script(h, {idle(100)}, 0), B_OK);
  EXPECT_EQ(StoredTrace(h).lines(), 100u);
  EXPECT_EQ(cardasim_trace_script(h, {idle(k2to32)}, 0), B_ERR_RANGE);
}

TEST_F(cardapiaTrace, InterruptsWaitForTheirAcknowledgeAndMastersOwnTheirArbitrationLine) {
  const int h = open_offline(B_HW_T4472B);
  cardasim_step irq;
  irq.kind = cardasim_step::interrupt;
  // Bit 0 would be INTA#, so bit 1 selects the second interrupt line.
  irq.lines = 0x2;  // INTB#
  cardasim_xact other;
  other.command = 7;
  // Master 3 shows on ARB1 + 2. The acknowledge names no master and is the card's own, which shows
  // on GNT# instead.
  other.master = 3;
  cardasim_xact ack;
  ack.command = 0;
  ack.address = 0;
  ASSERT_EQ(cardasim_trace_script(h, {idle(1), irq, xact(other), xact(ack), idle(1)}, 0), B_OK);
  const StoredTrace t(h);
  std::vector<uint32_t> intb, arb3, gnt, command;
  for (uint32_t l = 0; l < t.lines(); ++l) {
    intb.push_back(t(static_cast<b_sigkind>(B_SIG_INTA + 1), l));
    arb3.push_back(t(static_cast<b_sigkind>(B_SIG_ARB1 + 2), l));
    gnt.push_back(t(B_SIG_GNT, l));
    command.push_back(t(B_SIG_BUSCMD, l));
  }
  // idle, write of master 3 (3 lines), acknowledge of the card (4 lines), idle.
  EXPECT_EQ(intb, (std::vector<uint32_t>{1, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(arb3, (std::vector<uint32_t>{1, 0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(gnt, (std::vector<uint32_t>{1, 1, 1, 1, 0, 0, 0, 1, 1}));
  EXPECT_EQ(command, (std::vector<uint32_t>{0, 7, 7, 7, 0, 0, 0, 0, 0}));
}

TEST_F(cardapiaTrace, SixtyFourBitTransfersNeedAWideCard) {
  cardasim_xact x;
  x.command = 7;
  x.data = 2;
  x.wide = true;
  // Above 32 bits, so the transfer needs two address phases, with 5 as the upper half.
  x.address = 0x500000100;
  const int h = open_offline(B_HW_T4472B);
  ASSERT_EQ(cardasim_trace_script(h, {xact(x)}, 0), B_OK);
  StoredTrace t(h);
  // Dual address: AD[63:32] and C/BE#[7:4] carry the upper address and
  // the command in both address phases.
  EXPECT_EQ(t(B_SIG_AD64, 0), 5u);
  EXPECT_EQ(t(B_SIG_AD64, 1), 5u);
  EXPECT_EQ(t(B_SIG_CBE7_4, 0), 7u);
  // The low lanes carry 13, the dual address command, while the real command 7 is on the upper
  // lanes.
  EXPECT_EQ(t(B_SIG_CBE3_0, 0), 13u);
  EXPECT_EQ(t(B_SIG_AD32, 1), 5u);
  for (uint32_t l = 0; l < 4; ++l) {
    EXPECT_EQ(t(B_SIG_REQ64, l), t(B_SIG_FRAME, l)) << l;
    EXPECT_EQ(t(B_SIG_NO64, l), 0u) << l;
  }
  EXPECT_EQ(t(B_SIG_ACK64, 2), 0u);
  const int narrow = open_offline(B_HW_T4471B);
  ASSERT_EQ(cardasim_trace_script(narrow, {xact(x)}, 0), B_OK);
  StoredTrace n(narrow);
  // The 32-bit card stores no REQ64# and reads its fixed 1. The difference shows in NO64, which
  // was 0 throughout on the wide card.
  EXPECT_EQ(n(B_SIG_REQ64, 0), 1u);
  EXPECT_EQ(n(B_SIG_NO64, 2), 1u);
}

TEST_F(cardapiaTrace, TestsCanPatchLinesAndRenameLabels) {
  const int h = open_offline(B_HW_T4471A);
  // A freshly opened offline card can be patched without generating a trace first.
  ASSERT_EQ(cardasim_trace_patch(h, 5, B_SIG_BSTATE, 12), B_OK);
  ASSERT_EQ(cardasim_trace_patch(h, 6, B_SIG_AD32, 0xCAFEBABE), B_OK);
  EXPECT_EQ(cardasim_trace_patch(h, 5, B_SIG_TERM, 1), B_ERR_BAD_ARGUMENT)
      << "the raw generation stores no termination";
  EXPECT_EQ(cardasim_trace_patch(h, 4096, B_SIG_AD32, 1), B_ERR_RANGE);
  // Renaming changes the name only: the reads by kind below still find the label, and so does the
  // search by ID.
  ASSERT_EQ(cardasim_label_rename(h, B_SIG_BSTATE, "BSTATE"), B_OK);
  StoredTrace t(h);
  EXPECT_EQ(t(B_SIG_BSTATE, 5), 12u);
  EXPECT_EQ(t(B_SIG_AD32, 6), 0xCAFEBABEu);
  const b_param_infotype* p = nullptr;
  // B_ID_SEARCH takes the label's kind here, where card_labels passes a running index with
  // B_INDEX_SEARCH.
  ASSERT_EQ(VornParamInfoGet(h, B_PARAM_TRACE, B_SIG_BSTATE, 0, &p, B_ID_SEARCH), B_OK);
  EXPECT_STREQ(p->name, "BSTATE");
}

}  // namespace
