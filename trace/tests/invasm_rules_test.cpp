/*
 * Feeds short hand-written PCI bus traces to the disassembler with its protocol checks on and
 * compares the rule reports that come out with fixed lists. Small helpers build a trace as a
 * vector of lines, Disassembly runs it on construction, and reports() reduces the row texts to
 * short strings that can be compared as a whole. One table pairs faulty traces with the reports
 * they must cause, a second list holds traces that must stay silent, and the remaining tests cover
 * repeated faults, masked rules and wait limits.
 */
#include "trace/invasm_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "trace/tests/invasm_fixture.h"

namespace {

using namespace ia;

using L = PciLine;

// Reports of a run as "row:rule", in row and column order.
std::vector<std::string> reports(const Disassembly& d) {
  std::vector<std::string> out;
  for (int r = 0; r < d.result.rows->row_count(); ++r) {
    // The rule columns are read from left to right, so two reports on one row come out in column
    // order: "3:C4" stands before "3:E2" in the expected lists.
    for (int f = fRulesA; f < fRulesA + 8; ++f) {
      // One field can hold several reports, so the search goes on after each hit. The rule name is
      // the two characters behind the six of "ERROR ".
      const std::string text = d.field(r, f);
      for (size_t at = text.find("ERROR "); at != std::string::npos;
           at = text.find("ERROR ", at + 1))
        out.push_back(std::to_string(r) + ":" + text.substr(at + 6, 2));
    }
  }
  return out;
}

// The top bit of the mask belongs to parity. The bit of a rule is its index in kRuleTable, which
// is how the masking tests set it.
InvasmOptions checks_on() {
  InvasmOptions o;
  o.error_mask = 0x80000000u;  // the traces do not bother with PAR
  return o;
}

// The first entry of expected must lie on a row where the rule itself reports, because the test
// takes its row from there to check text and flag. The entry may belong to another rule: the B5
// case starts with "3:B2", which shares row 3 with "3:B5".
struct RuleCase {
  const char* rule;
  std::vector<L> lines;
  std::vector<std::string> expected;
};

// The idle line in front makes the first line of body row 1. The three behind leave room for
// faults that show late, such as the H1 on row 3 of the two-line B2 case.
std::vector<L> with(std::vector<L> body) {
  body.insert(body.begin(), L());
  body.insert(body.end(), {L(), L(), L()});
  return body;
}

std::vector<L> waits(int n, const char* low, uint32_t phase) {
  return std::vector<L>(n, L(low, phase));
}

// Adds no idle lines, unlike with(), so its callers write them out and count rows from their own
// first line.
std::vector<L> cat(std::initializer_list<std::vector<L>> parts) {
  std::vector<L> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One fault can set off others, and every report has to be listed. In the H5 case row 0 is idle,
// row 1 the address and rows 2 to 17 the waits, so "17:H5" is the sixteenth wait; the silent trace
// further down stops at 15.
const RuleCase kBroken[] = {
    {"A1", with({L("F", kAddr, 6), L("FDS", kWait), L("FIDS", kWait), L("IDS", kWait)}), {"3:A1"}},
    {"A2",
     with({L("F", kAddr, 6), L("ID", kWait), L("IDT", kData), L("F", kAddr, 7), L("IDT", kData)}),
     {"4:A2"}},
    {"B1", with({L("FI", kAddr, 7), L("IDT", kData)}), {"1:B1", "2:B5"}},
    {"B2", with({L("F", kAddr, 7), L("", kIdle)}), {"2:B2", "3:H1"}},
    {"B3", with({L("F", kAddr, 7), L("IDT", kData), L("I", kWait)}), {"3:B3"}},
    {"B4", with({L("I", kIdle)}), {"1:B4"}},
    {"B5",
     with({L("F", kAddr, 7), L("FID", kWait), L("D", kWait), L("IDT", kData)}),
     {"3:B2", "3:B5"}},
    {"C1", with({L("F", kAddr, 1), L("ID", kWait)}), {"2:C1", "3:C3"}},
    {"C2", with({L("FD", kAddr, 7), L("IDT", kData)}), {"1:C2"}},
    {"C3",
     with({L("F", kAddr, 7), L("FID", kWait), L("FI", kDecode), L("IDT", kData)}),
     {"3:C3", "4:B5"}},
    {"C4", with({L("F", kAddr, 7), L("IDT", kData), L("D", kIdle)}), {"3:C4"}},
    {"D1", with({L("T", kIdle)}), {"1:D1"}},
    {"D2", with({L("F", kAddr, 6), L("IDT", kData)}), {"2:D2"}},
    {"D3", with({L("F", kAddr, 7), L("FDT", kWait), L("FD", kWait), L("IDT", kData)}), {"3:D3"}},
    {"E1", with({L("F", kAddr, 7), L("FIS", kWait), L("", kIdle)}), {"2:E1", "3:B2", "4:H1"}},
    {"E2",
     with({L("F", kAddr, 7), L("IDS", kWait), L("DS", kWait), L("", kIdle)}),
     {"3:C4", "3:E2"}},
    {"E3",
     with({L("F", kAddr, 7), L("IDS", kWait), L("IS", kWait), L("", kIdle)}),
     {"3:E2", "3:E3"}},
    {"F1", with({L("L", kIdle)}), {"1:F1"}},
    {"F2",
     with({L("F", kAddr, 7), L("FIDL", kWait), L("FIDTL", kData), L("IDTL", kData)}),
     {"2:F2"}},
    {"F3",
     with({L("F", kAddr, 6), L("FL", kDecode), L("IL", kDecode), L("IL", kDecode), L("IL", kDecode),
           L("L", kIdle)}),
     {"6:F3"}},
    {"G1", with({L("R", kIdle)}), {"1:G1", "2:G1"}},
    {"G2", with({L("K", kIdle)}), {"1:G2"}},
    {"G3",
     with({L("FR", kAddr, 2), L("FIDR", kWait), L("FIDTR", kData), L("IDT", kData)}),
     {"1:G3"}},
    {"G4", with({L("F", kAddr, 7), L("FIDTK", kData), L("IDT", kData)}), {"2:G4"}},
    {"H1", with({L("F", kAddr, 6), L("I", kDecode), L("", kIdle)}), {"3:H1"}},
    {"H2", with({L("F", kAddr, 7), L("IDE", kWait), L("IDT", kData)}), {"2:H2"}},
    {"H3", with({L("F", kAddr, 4), L("IDT", kData)}), {"1:H3", "2:C1"}},
    {"H4", with({L("F", kAddr, 3, 2), L("IDT", kData, 0xE)}), {"2:H4"}},
    {"H5",
     cat({{L(), L("F", kAddr, 6)},
          waits(16, "FID", kWait),
          {L("FIDT", kData), L("IDT", kData), L(), L(), L()}}),
     {"17:H5"}},
    {"H6",
     cat({{L(), L("F", kAddr, 7)}, waits(8, "F", kDecode), {L("IDT", kData), L(), L(), L()}}),
     {"9:H6"}},
    {"H7",
     with({L("F", kAddr, 7), L("FID", kWait, 0), L("FID", kWait, 3), L("FIDT", kData, 3),
           L("IDT", kData, 3)}),
     {"3:H7"}},
};

TEST(InvasmRules, EachBrokenTraceReportsItsRuleWithItsText) {
  for (const RuleCase& c : kBroken) {
    SCOPED_TRACE(c.rule);
    Disassembly d(c.lines, checks_on());
    EXPECT_EQ(reports(d), c.expected);
    EXPECT_EQ(d.result.rule_reports, static_cast<long>(c.expected.size()));
    // The search ends only on a match, so each case must use a name found in kRuleTable. The index
    // is also the bit of the rule in error_mask and line_flags.
    int rule = 0;
    while (std::strcmp(kRuleTable[rule].name, c.rule) != 0) ++rule;
    // std::stoi stops at the colon, so "17:H5" gives row 17.
    const int row = std::stoi(c.expected[0]);
    const RuleInfo& info = kRuleTable[rule];
    EXPECT_NE(d.field(row, info.column).find(std::string("ERROR ") + info.name + ": " + info.text),
              std::string::npos);
    EXPECT_TRUE(d.result.line_flags[row] & (1u << rule));
    // Masked, the rule leaves no text and no count; the others stay.
    InvasmOptions masked = checks_on();
    masked.error_mask |= 1u << rule;
    std::vector<std::string> others;
    // Filtering by name drops both reports of the G1 case but keeps "2:B5" in the B1 case: masking
    // one rule must not change what the others find.
    for (const std::string& e : c.expected)
      if (e.substr(e.find(':') + 1) != c.rule) others.push_back(e);
    EXPECT_EQ(reports(Disassembly(c.lines, masked)), others);
    // Suppressed, nothing is reported at all.
    masked.suppress = 1;
    EXPECT_EQ(Disassembly(c.lines, masked).result.rule_reports, 0);
  }
}
// Well-formed transactions break no rule.
TEST(InvasmRules, CleanTracesAreSilent) {
  // Several of these sit right beside a broken case. With command 3 and address 2, byte enables
  // 0xB (binary 1011, low is active) select byte 2 and 0xF selects none; both pass, while 0xE
  // selects byte 0, below the address, and breaks H4. A write may follow a write at once, whereas
  // A2 reports an address right behind the data of a read.
  const std::vector<L> clean[] = {
      with({L("F", kAddr, 6), L("ID", kWait), L("IDT", kData)}),
      with({L("F", kAddr, 7), L("IDT", kData)}),
      with({L("F", kAddr, 12, 0x1000), L("FID", kWait), L("FIDT", kData), L("FIDT", kData),
            L("IDT", kData)}),
      with({L("FR", kAddr, 7), L("FIDKR", kWait), L("FIDTKR", kData), L("IDTK", kData)}),
      with({L("F", kAddr, 3, 2), L("IDT", kData, 0xB)}),
      with({L("F", kAddr, 3, 2), L("IDT", kData, 0xF)}),
      with({L("F", kAddr, 6), L("ID", kWait), L("IDT", kData), L("", kIdle), L("E", kIdle)}),
      with({L("F", kAddr, 7), L("IDT", kData), L("F", kAddr, 7), L("IDT", kData)}),
      cat({{L(), L("F", kAddr, 6)},
           waits(15, "FID", kWait),
           {L("FIDT", kData), L("IDT", kData), L(), L()}}),
      cat({{L(), L("F", kAddr, 7)},
           waits(7, "F", kDecode),
           {L("FIDT", kData), L("IDT", kData), L(), L()}}),
  };
  for (size_t i = 0; i < std::size(clean); ++i) {
    SCOPED_TRACE(i);
    Disassembly d(clean[i], checks_on());
    EXPECT_EQ(reports(d), std::vector<std::string>());
  }
}

TEST(InvasmRules, RepeatedFaultsAndSummaries) {
  // D1 goes back to its first state after each report.
  EXPECT_EQ(reports(Disassembly(with({L("T"), L("T")}), checks_on())),
            (std::vector<std::string>{"1:D1"}));
  // The line after a report passes unreported, so three faulty lines give rows 1 and 3 but not 2.
  EXPECT_EQ(reports(Disassembly(with({L("T"), L("T"), L("T")}), checks_on())),
            (std::vector<std::string>{"1:D1", "3:D1"}));
  // A masked D3 still shows in the group summary of the following line.
  InvasmOptions masked = checks_on();
  masked.error_mask |= 1u << rD3;
  const std::vector<L> d3 =
      with({L("F", kAddr, 7), L("FDT", kWait), L("FD", kWait), L("IDT", kData)});
  Disassembly d(d3, masked);
  // The mask removes the text and the flag bit of row 3, not the detection itself: kErrorD is
  // still 0 on row 3 and becomes 1 on row 4.
  EXPECT_EQ(d.field(3, fRulesA + 3), "");
  EXPECT_EQ(d.state(3, kErrorD), 0);
  EXPECT_EQ(d.state(4, kErrorD), 1);
  EXPECT_EQ(d.result.line_flags[3], 0u);
  // A fault on the first line of a run has no line before it to be described as.
  EXPECT_EQ(reports(Disassembly({L("T"), L(), L()}, checks_on())),
            (std::vector<std::string>{"0:D1"}));
}

// After a transfer the next data phase may wait 7 lines, and a report is
// not repeated while the phase keeps waiting.
TEST(InvasmRules, SubsequentDataPhaseLimits) {
  // The transfer is on row 3 and the ten waits are rows 4 to 13. The eighth, row 11, is reported;
  // rows 12 and 13 add nothing.
  const std::vector<L> target = cat({{L(), L("F", kAddr, 6), L("FID", kWait), L("FIDT", kData)},
                                     waits(10, "FID", kWait),
                                     {L("FIDT", kData), L("IDT", kData), L(), L()}});
  EXPECT_EQ(reports(Disassembly(target, checks_on())), (std::vector<std::string>{"11:H5"}));
  // Here the transfer is on row 2 and the waits start on row 3, so the eighth is row 10.
  const std::vector<L> master = cat({{L(), L("F", kAddr, 7), L("FIDT", kData)},
                                     waits(10, "FDT", kWait),
                                     {L("FIDT", kData), L("IDT", kData), L(), L()}});
  EXPECT_EQ(reports(Disassembly(master, checks_on())), (std::vector<std::string>{"10:H6"}));
  // A2: after a master abort a new address phase may follow at once.
  const std::vector<L> abort =
      with({L("F", kAddr, 6), L("I", kDecode), L("I", kDecode), L("I", kDecode), L("I", kDecode),
            L("F", kAddr, 7), L("IDT", kData)});
  // The second address, on row 6, directly follows the four unanswered lines on rows 2 to 5, with
  // no idle line between them.
  EXPECT_EQ(reports(Disassembly(abort, checks_on())), std::vector<std::string>());
}

}  // namespace
