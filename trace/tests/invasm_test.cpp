/*
 * Checks the PCI disassembler on made-up traces: label lookup, column texts, state numbers,
 * parity, gaps and dump files. invasm_basics finds the labels and decides whether the 64-bit half
 * is present, and invasm_run then fills the rows from that result, so basics has to come first.
 * Most tests leave the run to the constructor of Disassembly and read single fields and states
 * afterwards; the label tests and one parity check call the functions directly. A run gives one
 * row fewer than it has readable lines, which is why the traces end in idle lines.
 */
#include "trace/invasm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "trace/invasm_rules.h"
#include "trace/tests/invasm_fixture.h"

namespace {

using namespace ia;

// Idle, a memory read at 00001000 with one turnaround wait and one data
// phase, idle.
std::vector<PciLine> single_read() {
  return {PciLine("", kIdle),
          PciLine("", kIdle),
          PciLine("F", kAddr, 6, 0x1000),
          PciLine("ID", kWait, 0),
          PciLine("IDT", kData, 0, 0x41422325),
          PciLine("", kIdle),
          PciLine("", kIdle),
          PciLine("", kIdle)};
}

TEST(InvasmBasics, MissingLabelsAreNamedInTableOrder) {
  struct Case {
    std::vector<std::string> dropped;
    // The names come in the order of kAllLabels, not of dropped: leaving out REQ64 and IDSEL must
    // name IDSEL first.
    std::string text;
    // Losing AD64, or CBE7_4 and PAR64, is no error: the text stays empty and only the 64-bit half
    // is given up. Losing REQ64 is reported, yet wide stays true.
    bool wide;
  } cases[] = {
      {{"REQ64"}, "These labels are missing: \"REQ64\",", true},
      {{"REQ64", "IDSEL"}, "These labels are missing: \"IDSEL\",\"REQ64\",", true},
      {{"AD64"}, "", false},
      {{"CBE7_4", "PAR64"}, "", false},
      {{"BSTATE", "FRAME"}, "These labels are missing: \"FRAME\",\"BSTATE\",", true},
      {{}, "", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const std::string& n : kAllLabels)
      if (std::find(c.dropped.begin(), c.dropped.end(), n) == c.dropped.end()) names.push_back(n);
    FakeTrace trace({PciLine()}, names);
    InvasmResult r;
    EXPECT_EQ(invasm_basics(trace, 0, 1, r), c.text);
    EXPECT_EQ(r.wide, c.wide);
    EXPECT_EQ(r.basics, c.text.empty());
  }
}

TEST(InvasmBasics, NamesIgnoreCaseAndTheLaterLabelWins) {
  std::vector<std::string> names = kAllLabels;
  names[0] = "frame";
  // Both spellings match FRAME. This one lands at index 20, behind the 20 standard labels, and
  // must win over the one at index 0.
  names.push_back("Frame");
  FakeTrace trace({PciLine()}, names);
  InvasmResult r;
  EXPECT_EQ(invasm_basics(trace, 7, 1, r), "");
  EXPECT_EQ(r.labels[kFrame], 20);
  EXPECT_EQ(r.labels[kIrdy], 1);
  EXPECT_EQ(r.trigger, 7u);
}

TEST(Invasm, RowsAreLabelledRelativeToTheTrigger) {
  std::vector<PciLine> lines(100, PciLine());
  // The third argument is the trigger and the fourth the number of the first line, so row 0 is 90
  // - 100 = -10 and row 8 is 98 - 100 = -2.
  Disassembly d(lines, Disassembly::quiet(), 100, 90);
  EXPECT_EQ(d.field(0, fLineNo), "  -10:");
  EXPECT_EQ(d.field(8, fLineNo), "   -2:");
  EXPECT_EQ(d.field(0, fIdle), "IDLE");
}

TEST(Invasm, SingleMemoryRead) {
  Disassembly d(single_read());
  // Eight lines give seven rows; the last line gets no row of its own.
  EXPECT_EQ(d.result.row_count, 7);
  EXPECT_EQ(d.field(2, fCommands), "Memory Read ");
  EXPECT_EQ(d.field(2, fAdTxt), "A =");
  EXPECT_EQ(d.field(2, fAddress), "00001000");
  EXPECT_EQ(d.field(3, fWaits), "WAIT (no TRDY#)");
  EXPECT_EQ(d.field(4, fAdTxt), "D =");
  EXPECT_EQ(d.field(4, fData), "41422325");
  EXPECT_EQ(d.field(4, fBeTxt), "BE =");
  // Byte enables are active low, so 0000 means that all four bytes take part.
  EXPECT_EQ(d.field(4, fByteEn), "0000");
  // The bytes are shown from the highest down: 0x41, 0x42 and 0x23 are A, B and #, while 0x25, a
  // percent sign, comes out as a dot.
  EXPECT_EQ(d.field(4, fAscii), "ASCII = AB#.");
  EXPECT_EQ(d.field(5, fIdle), "IDLE");
  EXPECT_EQ(d.field(1, fIdle), "IDLE");
  EXPECT_EQ(d.state(2, kMain), ADDR_PH);
  EXPECT_EQ(d.state(4, kMain), L_TRANSFER);
  EXPECT_EQ(d.state(2, kLCmd), MEM_READ);
  EXPECT_EQ(d.state(4, kOpType), OP_32ACK);
  EXPECT_EQ(d.result.rule_reports, 0);
  EXPECT_EQ(d.field(0, fIdle), "IDLE") << "the first line gets its row from the second";
}

TEST(Invasm, CommandAndPhaseTexts) {
  // A case checks a single field of a single row, so a trace is repeated where more than one of
  // its fields matters.
  struct Case {
    const char* what;
    // Some of the values pin down bit masks. Command 0x14 must read as 4, since only the low four
    // bits count. The configuration address 0x86 splits into register 0x84 and type 2, its two
    // lowest bits. The special cycle splits 0xBEEF1234 into message 1234, the low half, and data
    // beef, the high half.
    std::vector<PciLine> lines;
    // A text may belong to a later row than the lines that cause it: the master abort shows on row
    // 6, the idle line behind four decode lines on rows 2 to 5.
    int row, field;
    // The text can depend on what went before. The same "IDS" line reads RETRY straight after the
    // address, but DISCONNECT 1/2 once a data phase has completed.
    std::string text;
  } cases[] = {
      {"reserved command",
       {PciLine(), PciLine("F", kAddr, 4, 0x20), PciLine("IDT", kData), PciLine(), PciLine()},
       1,
       fCommands,
       "Reserved 4  "},
      {"reserved command, bits above C/BE#[3:0]",
       {PciLine(), PciLine("F", kAddr, 0x14, 0x20), PciLine("IDT", kData), PciLine(), PciLine()},
       1,
       fCommands,
       "Reserved 4  "},
      {"out of sync",
       {PciLine(), PciLine("", 5), PciLine(), PciLine()},
       1,
       fIdle,
       "Inverse Assembler out of sync"},
      {"config read",
       {PciLine(), PciLine("F", kAddr, 10, 0x86).set(kIdsel, 1), PciLine("IDT", kData), PciLine(),
        PciLine()},
       1,
       fMisc,
       "REG = 84  TYPE = 2"},
      {"config idsel",
       {PciLine(), PciLine("F", kAddr, 10, 0x86).set(kIdsel, 1), PciLine("IDT", kData), PciLine(),
        PciLine()},
       1,
       fSignals,
       "IDSEL"},
      {"mid transaction start",
       {PciLine("FIDT", kData), PciLine("IDT", kData), PciLine(), PciLine()},
       0,
       fIdle,
       "sync?"},
      {"side-band signals",
       {PciLine("QGX", kIdle), PciLine(), PciLine()},
       0,
       fSignals,
       "REQ# GNT# SERR#"},
      {"dual address, first line",
       {PciLine(), PciLine("F", kDac, 13, 0x1234), PciLine("F", kAddr, 6, 0x5),
        PciLine("FIDT", kData), PciLine("IDT", kData), PciLine(), PciLine()},
       1,
       fCommands,
       "Dual Addr C."},
      {"dual address, low address",
       {PciLine(), PciLine("F", kDac, 13, 0x1234), PciLine("F", kAddr, 6, 0x5),
        PciLine("FIDT", kData), PciLine("IDT", kData), PciLine(), PciLine()},
       1,
       fAdTxt,
       "LO-A ="},
      {"dual address, second line",
       {PciLine(), PciLine("F", kDac, 13, 0x1234), PciLine("F", kAddr, 6, 0x5),
        PciLine("FIDT", kData), PciLine("IDT", kData), PciLine(), PciLine()},
       2,
       fCommands,
       "Memory Read "},
      {"dual address, high address",
       {PciLine(), PciLine("F", kDac, 13, 0x1234), PciLine("F", kAddr, 6, 0x5),
        PciLine("FIDT", kData), PciLine("IDT", kData), PciLine(), PciLine()},
       2,
       fAddress,
       "00000005"},
      {"special cycle",
       {PciLine(), PciLine("F", kAddr, 1), PciLine("I", kDecode, 0, 0xBEEF1234), PciLine("", kIdle),
        PciLine()},
       2,
       fMisc,
       "MESSAGE = 1234  DATA = beef"},
      {"special cycle name",
       {PciLine(), PciLine("F", kAddr, 1), PciLine("I", kDecode, 0, 0xBEEF1234), PciLine("", kIdle),
        PciLine()},
       1,
       fCommands,
       "Special Cyc."},
      {"target abort",
       {PciLine(), PciLine("F", kAddr, 6), PciLine("IS", kWait), PciLine(), PciLine()},
       2,
       fTermination,
       "-TARGET ABORT"},
      {"retry",
       {PciLine(), PciLine("F", kAddr, 6), PciLine("IDS", kWait), PciLine(), PciLine()},
       2,
       fTermination,
       "-RETRY"},
      {"disconnect after a transfer",
       {PciLine(), PciLine("F", kAddr, 6), PciLine("FIDT", kData), PciLine("IDS", kWait), PciLine(),
        PciLine()},
       3,
       fTermination,
       "-DISCONNECT 1/2"},
      {"master abort",
       {PciLine(), PciLine("F", kAddr, 6), PciLine("I", kDecode), PciLine("I", kDecode),
        PciLine("I", kDecode), PciLine("I", kDecode), PciLine("", kIdle), PciLine()},
       6,
       fTermination,
       "-MASTER ABORT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Disassembly d(c.lines);
    EXPECT_EQ(d.field(c.row, c.field), c.text);
  }
}

TEST(Invasm, ParityChecks) {
  // AD 0x1 and C/BE# 0x6 have three 1 bits: PAR must be 1 one line later.
  auto trace = [](uint32_t par, bool req64, uint32_t par64) {
    std::vector<PciLine> l = {PciLine(), PciLine(req64 ? "FR" : "F", kAddr, 6, 0x1),
                              PciLine("", kIdle), PciLine()};
    // The upper half holds a single 1 bit, so PAR64 must be 1, but only when REQ64 is given: the
    // first case leaves PAR64 at 0 without REQ64 and passes.
    l[1].set(kAdHi, 1).set(kCbeHi, 0);
    l[2].set(kPar, par).set(kPar64, par64);
    return l;
  };
  InvasmOptions on;
  struct Case {
    uint32_t par, par64;
    bool req64;
    uint32_t mask;
    std::string text;
  } cases[] = {
      {1, 0, false, 0, ""},
      {0, 0, false, 0, "PARITY ERROR"},
      {0, 0, false, 0x80000000u, ""},
      {1, 1, true, 0, ""},
      {1, 0, true, 0, "PARITY64 ERROR"},
      {0, 0, true, 0, "PARITY64 ERROR PARITY ERROR"},
      {1, 0, false, 0, ""},
  };
  for (const Case& c : cases) {
    on.error_mask = c.mask;
    Disassembly d(trace(c.par, c.req64, c.par64), on);
    EXPECT_EQ(d.field(1, fParity), c.text);
    // The count is derived from the text. Both errors together take 27 characters and a single one
    // 12 or 14, so a length above 20 means two.
    const long errors = c.text.empty()               ? 0
                        : c.text == "PARITY64 ERROR" ? 1
                        : c.text.size() > 20         ? 2
                                                     : 1;
    EXPECT_EQ(d.result.parity_errors, errors);
    // Both parity checks share the top flag bit, so two errors on a line look like one here. A
    // masked error sets no flag, as the third case shows.
    EXPECT_EQ(d.result.line_flags[1], errors ? 0x80000000u : 0u);
  }
  // Without the 64-bit labels only the 32-bit check runs.
  std::vector<std::string> names = kAllLabels;
  // One lost upper label is enough to switch the 64-bit check off. The PAR64 value passed below is
  // wrong and counts as an error in the table above, so a zero count proves that the check did not
  // run.
  names.erase(names.begin() + kAdHi);
  FakeTrace t(trace(1, true, 0), names);
  InvasmResult r;
  invasm_basics(t, 0, 4, r);
  // On this direct path the caller sets the row count between the two calls: four lines give three
  // rows.
  r.row_count = 3;
  invasm_run(t, r, on);
  EXPECT_EQ(r.parity_errors, 0);
  // A suppressed run checks nothing.
  on.error_mask = 0;
  on.suppress = 1;
  // The same signals give one PARITY ERROR in the second case above, so the zero comes from
  // suppress alone.
  EXPECT_EQ(Disassembly(trace(0, false, 0), on).result.parity_errors, 0);
}

TEST(Invasm, GapRows) {
  std::vector<PciLine> lines = single_read();
  lines.insert(lines.begin() + 3, PciLine());
  lines[3].gap = {1, 4660, 0};
  // The index already counts the first gap, so this one lands right behind the data line, which
  // has moved to 5.
  lines.insert(lines.begin() + 6, PciLine());
  lines[6].gap = {1, 5, 2};
  Disassembly d(lines);
  EXPECT_EQ(d.field(3, fMisc), "GAP of       4660 clocks");
  EXPECT_EQ(d.field(3, fLineNo), "    3:");
  // A gap row has its own use for the state slots: kMain marks it as a gap and kSynced holds the
  // clock count.
  EXPECT_EQ(d.state(3, kMain), kGapRow);
  EXPECT_EQ(d.state(3, kSynced), 4660);
  // With a 2 in the third number the text shows 4294967296, which is 2 to the power of 32, and the
  // 5 does not appear.
  EXPECT_EQ(d.field(6, fMisc), "GAP of 4294967296 clocks");
  // The lines around the gaps are described as if the gaps were not there.
  EXPECT_EQ(d.field(2, fCommands), "Memory Read ");
  EXPECT_EQ(d.field(4, fWaits), "WAIT (no TRDY#)");
  EXPECT_EQ(d.field(5, fData), "41422325");
  EXPECT_EQ(d.field(7, fIdle), "IDLE");
  EXPECT_EQ(d.result.rule_reports, 0);
}

TEST(Invasm, GapAtTheStartAndUnreadableLines) {
  std::vector<PciLine> lines(6, PciLine());
  lines[0].gap = {1, 9, 0};
  Disassembly d(lines);
  EXPECT_EQ(d.field(0, fMisc), "GAP of          9 clocks");
  EXPECT_EQ(d.field(1, fIdle), "IDLE");

  std::vector<PciLine> broken(6, PciLine());
  // Six readable lines would give five rows. Without this one five lines remain, and so four rows.
  broken[2].readable = false;
  Disassembly b(broken);
  EXPECT_EQ(b.result.row_count, 4) << "one row lost";
}

TEST(Invasm, GapFlagMarksTheLineAndSuppressesChecks) {
  std::vector<PciLine> lines(8, PciLine());
  // With 0 as the first number the row says only GAP, without a clock count, and the rule checks
  // stay silent even for the fault three lines further on.
  lines[2].gap = {0, 1, 0};
  lines[5] = PciLine("T", kIdle);  // would break D1
  InvasmOptions o;
  Disassembly d(lines, o);
  EXPECT_EQ(d.field(2, fMisc), "GAP");
  EXPECT_EQ(d.field(1, fMisc), "");
  EXPECT_EQ(d.field(5, fRulesA + 3), "");
  EXPECT_EQ(d.result.rule_reports, 0);
  // The same lines without the gap give one report, which shows that the silence came from the gap
  // and not from the default options.
  lines[2].gap = {};
  EXPECT_EQ(Disassembly(lines, o).result.rule_reports, 1);
}

TEST(Invasm, DumpFiles) {
  const std::filesystem::path dir = ::testing::TempDir() + "invasm_dumps";
  // Files left by an earlier run would satisfy the exists() checks below, so the directory starts
  // out empty.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  InvasmOptions o = Disassembly::quiet();
  // 0x30 yields both the .inv and the .tab file; 0x10, used further down, is enough for the .inv
  // file.
  o.flags = 0x30;
  o.dump_dir = dir;
  Disassembly d(single_read(), o, 2);
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // d is still alive here, so the files must be complete when its constructor returns and not only
  // when it is destroyed.
  const std::string inv = read(dir / "daten.inv");
  EXPECT_EQ(std::count(inv.begin(), inv.end(), '\n'), 7);
  // Trigger 2 makes the first row -2, and its only other text is IDLE in the third column. Empty
  // columns are still written, up to kFields of them.
  std::string first = "\"   -2:\",\"\",\"IDLE\"";
  for (int i = 3; i < kFields; ++i) first += ",\"\"";
  EXPECT_EQ(inv.substr(0, inv.find('\n')), first);
  const std::string tab = read(dir / "daten.tab");
  EXPECT_EQ(tab.rfind("# TABLE\n# MACHINES: 45\nF_LAST  S_LAST  MAIN  SYNCED  L_CMD\nOP_TYPE  ", 0),
            0u);
  EXPECT_NE(tab.find("\n# STATES: 224\nFRAME_H,0,FRAME_L,1,STOP_H,0,STOP_L,1,MSTART,0,\nIDLE,4,"),
            std::string::npos);
  // The values follow the order of the machine names in the header: the third, MAIN, is 4, the
  // number listed for IDLE.
  EXPECT_NE(tab.find("ANY_DAC,19,\n# START:\n   -2: 0 0 4 2 0 "), std::string::npos);
  // The 45 machine names fill 9 lines at five a line. The 224 states fill 44 lines at five a line,
  // with four left over for a shorter one, and the last 7 is one line for each row.
  EXPECT_EQ(std::count(tab.begin(), tab.end(), '\n'), 2 + 9 + 1 + 1 + 44 + 2 + 7);

  o.dump_name = "run";
  o.flags = 0x10;
  Disassembly named(single_read(), o);
  EXPECT_TRUE(std::filesystem::exists(dir / "run.inv"));
  // A name without a dot gets .inv added. A name with a dot is used as it stands, and the table
  // file adds .tab to it.
  o.dump_name = "run.csv";
  o.flags = 0x30;
  Disassembly dotted(single_read(), o);
  EXPECT_TRUE(std::filesystem::exists(dir / "run.csv"));
  EXPECT_TRUE(std::filesystem::exists(dir / "run.csv.tab"));
  std::filesystem::remove_all(dir);
}

}  // namespace
