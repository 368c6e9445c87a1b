/*
 * Checks the simulated trace memory: its status figures, the refusal of impossible ranges, and the
 * bus traffic found in the lines. cardsim_trace_set fixes how many lines are stored, where the
 * trigger lies and the seed; read_trace fetches lines as 32-bit words, and label picks one signal
 * out of a line. transactions() groups lines into Xact records that point back into the trace, and
 * the bus rule test walks them in order, carrying state from one to the next. The reset code
 * decides whether a line takes 4 or 6 words, so callers must step by the matching width.
 */
#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/cardapix/tests/fixture.h"

namespace {

class cardapixTraceData : public CardTest {};

TEST_F(cardapixTraceData, StatusFiguresFollowTheTrace) {
  struct Case {
    vx_hwtype hw;
    bool set;  // else the trace a card opens with
    uint32_t stored, trigger;
    bool triggered;
    // Expected 1 only when the stored lines fill that board's memory: VX_TRACE_DEPTH lines fill a
    // T4475A but not its deep variant.
    uint32_t memfull;
  };
  const Case cases[] = {
      {VX_HW_T4475A, false, 4096, 1024, true, 0},
      {VX_HW_T4475A, true, VX_TRACE_DEPTH, 100, false, 1},
      {VX_HW_T4475A_DEEP, true, VX_TRACE_DEPTH, 0, true, 0},
      {VX_HW_T4475A_DEEP, true, VX_TRACE_DEPTH_DEEP, VX_TRACE_DEPTH_DEEP - 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const int h = open_offline(c.hw);
    if (c.set) {
      ASSERT_EQ(cardsim_trace_set(h, c.stored, c.trigger, c.triggered, 3), VX_OK);
    }
    EXPECT_EQ(status(h, VX_STAT_TRC_RUNNING), 0u);
    EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), c.triggered ? 1u : 0u);
    EXPECT_EQ(status(h, VX_STAT_TRC_MEMFULL), c.memfull);
    EXPECT_EQ(status(h, VX_STAT_TRC_TRIGPOS), c.trigger);
    EXPECT_EQ(status(h, VX_STAT_TRC_LINES), c.stored);
    VornXClose(h);
  }
}

TEST_F(cardapixTraceData, TestApiRefusesImpossibleTraces) {
  const int h = open_offline();
  EXPECT_EQ(cardsim_trace_set(h, 0, 0, true, 1), VX_ERR_RANGE);
  EXPECT_EQ(cardsim_trace_set(h, VX_TRACE_DEPTH + 1, 0, true, 1), VX_ERR_RANGE)
      << "deeper than the memory";
  EXPECT_EQ(cardsim_trace_set(h, 100, 100, true, 1), VX_ERR_RANGE) << "trigger past the lines";
  EXPECT_EQ(cardsim_trace_set(VX_NO_HANDLE, 100, 0, true, 1), VX_ERR_INVALID_HANDLE);
  EXPECT_EQ(status(h, VX_STAT_TRC_LINES), 4096u);
}

TEST_F(cardapixTraceData, TriggerLineIsTheAddressPhaseOfAWrite) {
  struct Case {
    uint32_t stored, trigger, seed;
  };
  // 498 is the last trigger in 500 lines that leaves room for the attribute line read after it.
  const Case cases[] = {{4096, 1024, 1}, {500, 0, 9}, {500, 498, 77}, {65536, 31337, 123456}};
  const int h = open_offline();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    ASSERT_EQ(cardsim_trace_set(h, c.stored, c.trigger, true, c.seed), VX_OK);
    const auto w = read_trace(h, c.trigger, 2);
    const uint32_t* addr = &w[0];
    const uint32_t* attr = &w[4];
    EXPECT_EQ(label(addr, VX_SIG_bstate), 3u);
    EXPECT_EQ(label(addr, VX_SIG_CBE3_0), 7u) << "Memory Write command on C/BE#";
    EXPECT_EQ(label(addr, VX_SIG_xact_cmd), 7u);
    EXPECT_EQ(label(addr, VX_SIG_FRAME), 0u);
    EXPECT_EQ(label(addr, VX_SIG_IRDY), 1u);
    EXPECT_EQ(label(addr, VX_SIG_REQ64), 0u);
    EXPECT_EQ(label(addr, VX_SIG_AD32) % 8, 0u);
    EXPECT_EQ(label(addr, VX_SIG_ri_act), 1u);
    EXPECT_EQ(label(attr, VX_SIG_bstate), 5u);
    EXPECT_EQ(label(attr, VX_SIG_AD32) >> 8 & 0xFFFF, 0x200u) << "requester: bus 2, device 0";
  }
}

// A transaction: its lines from the address phase up to the next idle line.
struct Xact {
  // Pointers into the caller's trace, which must outlive this record. attr() and bytes() need at
  // least two lines, the address and the attribute phase.
  std::vector<const uint32_t*> lines;
  uint32_t cmd() const { return label(lines[0], VX_SIG_xact_cmd); }
  uint32_t addr() const { return label(lines[0], VX_SIG_AD32); }
  uint32_t attr() const { return label(lines[1], VX_SIG_AD32); }
  uint32_t bytes() const {
    // The byte count has 12 bits: the upper four come from C/BE#, the lower eight from AD. With 2
    // and 0x10 it is 0x210, or 528 bytes. A full 4096 does not fit and is coded as 0.
    const uint32_t bc = (label(lines[1], VX_SIG_CBE3_0) << 8) | (attr() & 0xFF);
    return bc ? bc : 4096;
  }
  std::vector<const uint32_t*> data() const {
    std::vector<const uint32_t*> d;
    for (const uint32_t* l : lines)
      if (label(l, VX_SIG_bstate) == 8) d.push_back(l);
    return d;
  }
  uint32_t term() const {
    for (const uint32_t* l : lines)
      if (label(l, VX_SIG_term)) return label(l, VX_SIG_term);
    return 0;
  }
};

// The complete transactions of a trace, in order.
std::vector<Xact> transactions(const std::vector<uint32_t>& trace, uint32_t words) {
  std::vector<Xact> out;
  Xact* open = nullptr;
  for (size_t i = 0; i < trace.size(); i += words) {
    const uint32_t* l = &trace[i];
    if (label(l, VX_SIG_bstate) == 1) {
      open = nullptr;
      continue;
    }
    // Lines before the first address phase are dropped, as open is still null. Growing the vector
    // may move its elements, but open is replaced in the same statement, so it never points at an
    // old place.
    if (label(l, VX_SIG_bstate) == 3) open = &out.emplace_back();
    if (open) open->lines.push_back(l);
  }
  // The trace ran out before an idle line, so the last transaction may be cut short and is left
  // out.
  if (open) out.pop_back();
  return out;
}

TEST_F(cardapixTraceData, TransactionsFollowTheBusRules) {
  for (uint32_t reset_code : {8u, 4u}) {
    SCOPED_TRACE(reset_code);
    const int h = open_offline();
    cardsim_status_set(h, VX_STAT_RESETCODE, reset_code);
    const bool mode2 = reset_code == 4;
    const uint32_t words = mode2 ? 6 : 4;
    const auto trace = read_trace(h, 0, 4096);

    std::set<uint32_t> cmds, terms;
    std::map<uint32_t, uint32_t> pending_reads;  // requester id and tag -> byte count
    unsigned completions = 0, continued = 0;
    const Xact* disconnected = nullptr;
    for (const Xact& x : transactions(trace, words)) {
      std::string phases;
      unsigned with_term = 0;
      for (const uint32_t* l : x.lines) {
        // Maps the bus state to a letter by position: states 3, 5, 6, 7, 8, 8, 9 become ATRWDDE,
        // which the pattern below accepts.
        phases += std::string("?..A.TRWDE.X????")[label(l, VX_SIG_bstate)];
        EXPECT_EQ(label(l, VX_SIG_xact_cmd), x.cmd());
        if (label(l, VX_SIG_term)) ++with_term;
      }
      SCOPED_TRACE(phases);
      // A recover line follows data only; a transaction without data ends
      // with its termination.
      EXPECT_TRUE(std::regex_match(phases, std::regex("ATRW*(D+E|X+)")));
      EXPECT_EQ(label(x.lines[0], VX_SIG_CBE3_0), x.cmd());
      EXPECT_EQ(with_term, 1u) << "one termination code per transaction";
      cmds.insert(x.cmd());
      terms.insert(x.term());

      const auto data = x.data();
      if (!data.empty()) {
        EXPECT_EQ(label(data.back(), VX_SIG_FRAME), 1u) << "FRAME# released on the last data phase";
        for (size_t i = 0; i + 1 < data.size(); ++i) EXPECT_EQ(label(data[i], VX_SIG_FRAME), 0u);
      }
      const uint32_t lanes = mode2 && (x.cmd() == 12 || x.cmd() == 15) ? 16 : 8;
      if (x.term() == 7) {
        // Rounds up to whole data phases, counting the start offset. An offset of 6 with 20 bytes
        // over 8 lanes gives (6 + 20 + 7) / 8 = 4.
        EXPECT_EQ(data.size(), ((x.addr() & 0x7F) % lanes + x.bytes() + lanes - 1) / lanes);
      }
      if (disconnected) {
        // The requester goes on with the rest under the same tag.
        const uint32_t moved = static_cast<uint32_t>(disconnected->data().size()) * lanes;
        EXPECT_EQ(x.cmd(), disconnected->cmd());
        EXPECT_EQ(x.attr() & 0x1FFFFF00, disconnected->attr() & 0x1FFFFF00);
        EXPECT_EQ(x.addr(), disconnected->addr() + moved);
        EXPECT_EQ(x.bytes(), disconnected->bytes() - moved);
        EXPECT_EQ(x.term(), 7u);
        ++continued;
        disconnected = nullptr;
      }
      if (x.term() == 6) {
        EXPECT_EQ(label(data.back(), VX_SIG_STOP), 0u);
        EXPECT_EQ((x.addr() + data.size() * lanes) % 128, 0u) << "disconnect at the boundary";
        EXPECT_LT(data.size() * lanes, x.bytes()) << "bytes left to move";
        // The pointer stays valid because the list of transactions lives until the loop ends and
        // is not changed in it.
        disconnected = &x;
      }
      if (x.cmd() == 7) {
        unsigned enabled = 0;
        for (const uint32_t* l : data) {
          const uint32_t be = label(l, VX_SIG_CBE7_4) << 4 | label(l, VX_SIG_CBE3_0);
          // Byte enables are active low, so clear bits are counted; 0x0F means four bytes.
          for (int b = 0; b < 8; ++b) enabled += (be >> b & 1) == 0;
        }
        EXPECT_EQ(enabled, x.bytes()) << "byte enables cover the byte count";
      }
      if (mode2 && lanes == 16) {
        for (const uint32_t* l : data) EXPECT_NE(l[4] | l[5], 0u) << "second data words";
      }
      // Command 14 ending with code 2 leaves a read open until a command 12 transaction carries
      // the same key in its address. The full byte count is kept to compare then.
      if (x.cmd() == 14 && x.term() == 2) pending_reads[x.attr() & 0x1FFFFF00] = x.bytes();
      if (x.cmd() == 12) {
        auto it = pending_reads.find(x.addr() & 0x1FFFFF00);
        // The continue ends this pass of the loop, so a check added after this block would miss
        // such completions.
        if (it == pending_reads.end()) continue;  // its read lies before line 0
        EXPECT_EQ(x.bytes(), it->second);
        pending_reads.erase(it);
        ++completions;
      }
    }
    EXPECT_GT(completions, 10u);
    EXPECT_GT(continued, 10u);
    EXPECT_LE(pending_reads.size(), 1u) << "every split read completes later";
    EXPECT_EQ(cmds, (std::set<uint32_t>{7, 12, 14, 15}));
    EXPECT_EQ(terms, (std::set<uint32_t>{2, 5, 6, 7}));
    VornXClose(h);
  }
}

TEST_F(cardapixTraceData, GapAndIdleLines) {
  const int h = open_offline();
  const auto trace = read_trace(h, 0, 4096);
  unsigned gaps = 0, idles = 0;
  for (size_t i = 0; i < trace.size(); i += 4) {
    const uint32_t* l = &trace[i];
    // Tested before the idle case because a gap line also has bus state 1 and would otherwise
    // count as idle.
    if (label(l, VX_SIG_gap)) {
      ++gaps;
      EXPECT_GE(label(l, VX_SIG_gap_count), 1u);
      for (const vx_trace_label& lab : vx_trace_layout) {
        // A mode 1 line ends at bit 128; reading a label beyond it would run into the next line.
        if (lab.pos >= 128) continue;
        const bool own = lab.code == VX_SIG_gap || lab.code == VX_SIG_gap_count ||
                         lab.code == VX_SIG_AD32 || lab.code == VX_SIG_bstate ||
                         lab.code == VX_SIG_addr_phase_occ;
        if (!own) {
          EXPECT_EQ(label(l, lab.code), 0u) << lab.name << " on a gap line";
        }
      }
      EXPECT_EQ(label(l, VX_SIG_bstate), 1u);
    } else if (label(l, VX_SIG_bstate) == 1) {
      ++idles;
      for (vx_sigtype s : {VX_SIG_FRAME, VX_SIG_IRDY, VX_SIG_TRDY, VX_SIG_DEVSEL, VX_SIG_STOP})
        EXPECT_EQ(label(l, s), 1u) << "released on an idle line";
    }
  }
  EXPECT_GT(gaps, 10u);
  EXPECT_GT(idles, gaps);
}

TEST_F(cardapixTraceData, ReadsRepeatAndAgree) {
  const int h = open_offline();
  const auto whole = read_trace(h, 0, 1024);
  EXPECT_EQ(read_trace(h, 0, 1024), whole);

  // Any block reads as the same slice, through either call.
  std::vector<uint32_t> block(256 * 4);
  uint32_t state = 0;
  ASSERT_EQ(VornXTraceDataReadAdv(h, 0, 256, block.data(), 1, &state), VX_OK);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), whole.begin()));
  ASSERT_EQ(VornXTraceDataReadAdv(h, 256, 256, block.data(), 0, &state), VX_OK);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), whole.begin() + 256 * 4));
  EXPECT_EQ(read_trace(h, 777, 1),
            std::vector<uint32_t>(whole.begin() + 777 * 4, whole.begin() + 778 * 4));

  ASSERT_EQ(cardsim_trace_set(h, 4096, 1024, true, 2), VX_OK);
  EXPECT_NE(read_trace(h, 0, 1024), whole) << "another seed, other data";
}

TEST_F(cardapixTraceData, BadRangesAndPointersWriteNothing) {
  const int h = open_offline();
  ASSERT_EQ(cardsim_trace_set(h, 1000, 10, true, 1), VX_OK);
  struct Case {
    uint32_t first, count;
    vx_errtype rc;
  };
  const Case cases[] = {
      {999, 1, VX_OK},
      {1000, 0, VX_OK},
      {1000, 1, VX_ERR_RANGE},
      {900, 101, VX_ERR_RANGE},
      {0xFFFFFFFFu, 2, VX_ERR_RANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    for (bool adv : {false, true}) {
      // Two lines' worth of a known pattern: room for the one line that succeeds, and proof that
      // refused reads wrote nothing here.
      std::vector<uint32_t> buf(8, 0xA5A5A5A5u);
      uint32_t state = 0;
      const vx_errtype rc = adv ? VornXTraceDataReadAdv(h, c.first, c.count, buf.data(), 1, &state)
                                : VornXTraceDataRead(h, c.first, c.count, buf.data());
      EXPECT_EQ(rc, c.rc);
      if (rc == VX_OK) continue;
      EXPECT_EQ(VornXLastErrorGet(h), rc);
      EXPECT_STRNE(VornXLastErrorStringGet(h), "");
      EXPECT_EQ(buf, std::vector<uint32_t>(8, 0xA5A5A5A5u));
    }
  }
  uint32_t buf[4], state = 0;
  EXPECT_EQ(VornXTraceDataRead(h, 0, 1, nullptr), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXTraceDataReadAdv(h, 0, 1, nullptr, 1, &state), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXTraceDataReadAdv(h, 0, 1, buf, 1, nullptr), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXTraceDataRead(VX_NO_HANDLE, 0, 1, buf), VX_ERR_INVALID_HANDLE);
}

TEST_F(cardapixTraceData, LineWidthFollowsTheResetCode) {
  const int h = open_offline();
  // Bit 3 alone decides: 8 and 0xC give 4 words a line, 4 and 0 give 6.
  for (uint32_t reset_code : {8u, 0xCu, 4u, 0u}) {
    SCOPED_TRACE(reset_code);
    cardsim_status_set(h, VX_STAT_RESETCODE, reset_code);
    const uint32_t words = reset_code & 8 ? 4 : 6;
    // Holds two lines of the wider form plus one guard word, 13 in all; whatever lies past the two
    // lines read must keep the pattern.
    std::vector<uint32_t> buf(2 * 6 + 1, 0xA5A5A5A5u);
    ASSERT_EQ(VornXTraceDataRead(h, 1024, 2, buf.data()), VX_OK);
    EXPECT_EQ(label(&buf[words], VX_SIG_bstate), 5u)
        << "second line starts after " << words << " words";
    for (size_t i = 2 * words; i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xA5A5A5A5u);
  }
}

TEST_F(cardapixTraceData, DeepTraceReadsAnyLine) {
  const int h = open_offline(VX_HW_T4475B_DEEP);
  ASSERT_EQ(cardsim_trace_set(h, VX_TRACE_DEPTH_DEEP, 1000000, true, 5), VX_OK);
  EXPECT_EQ(label(read_trace(h, 1000000, 1).data(), VX_SIG_xact_cmd), 7u);
  // Ends exactly at the last stored line.
  EXPECT_EQ(read_trace(h, VX_TRACE_DEPTH_DEEP - 256, 256).size(), 256u * 4);
}

}  // namespace
