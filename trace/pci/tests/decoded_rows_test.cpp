/*
 * Checks the row texts of the bus-cycle and transaction listings, from the writing of a single row
 * to whole listings of scripted traces. The first two tests need no trace: they compare a row's
 * direct text with the layout's own formatting, and exercise the shared blocks that hold row
 * texts. The others script a trace, patch single signals of its lines, build the analyzer and
 * compare the rows. That order matters: a patch made after analyzer() calls for another analyzer()
 * before the next listing. Line numbers in the expectations follow from the scripts, counting
 * every clock from 0.
 */
#include <algorithm>
#include <cstring>

#include "trace/lister_columns.h"
#include "trace/pci/decoded_row.h"
#include "trace/pci/pci_lister.h"
#include "trace/pci/row_blocks.h"
#include "trace/pci/tests/decoded_fixture.h"

namespace {

class DecodedRows : public DecodedTest {
 protected:
  // Overwrites one signal of one trace line. Control signals are active low, so value 0 asserts
  // FRAME#, IRDY# and the like and 1 releases them. The assertion leaves this helper alone on
  // failure; the calling test goes on.
  void patch(uint32_t line, b_sigkind kind, uint32_t value) {
    ASSERT_EQ(cardasim_trace_patch(handle(), line, kind, value), B_OK);
  }
  // 2 read, 3 turnaround, 4-6 data; 9 wide write, 10-12 data; 15 I/O read
  // of 2001, 16 wait, 17 data.
  void base() {
    cardasim_step w = xact(7, 3, 0x1000);
    w.transaction.wide = true;
    script({idle(2), xact(6, 3, 0x1000), idle(1), w, idle(1), xact(2, 1, 0x2001), idle(1)});
  }
};

bool has(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

// A row written straight into its text reads as the layout formats the
// same texts in the fields of a row.
TEST(DecodedRowText, ReadsAsTheLayoutFormatsTheSameFields) {
  struct Piece {
    int field;
    std::string text;
  };
  const std::string long_text(600, 'r');
  // Besides an ordinary row these cover an empty row, fields filled twice and out of order, texts
  // of 600 characters, field numbers just outside the range at both ends, and an empty text. Both
  // writers get the same calls, so they must treat the odd ones alike.
  const std::vector<std::vector<Piece>> rows = {
      {},
      {{0, "    7:"}, {5, "00001000"}, {2, "Memory Read"}, {4, "A ="}, {2, "- Burst -"}},
      {{22, "rule"}, {23, long_text}, {22, "more"}, {23, long_text}, {0, "line"}},
      {{kRowFields, "outside"}, {-1, "outside"}, {3, ""}, {1, "x"}, {34, "last"}},
  };
  // Plain, hidden columns, then a padded and a fixed column.
  for (const char* layout : {"", "x,,x", "x,12", "x,x,4f"}) {
    int flags[42], positions[42], widths[42];
    // Every column starts shown, without a place or width; str2column then changes the ones the
    // layout string mentions.
    std::fill(std::begin(flags), std::end(flags), kColumnShown | kColumnUnplaced);
    std::fill(std::begin(positions), std::end(positions), 0);
    std::fill(std::begin(widths), std::end(widths), 0);
    str2column(layout, flags, positions, widths, 42);
    const ColumnLayout columns(flags, widths, 42);
    // A layout is plain when no shown column has a fixed size or a width, so no text needs padding
    // or cutting. display_line is told this by the caller, and a wrong value would make it format
    // for another layout than the one compared.
    bool plain = true;
    for (int i = 0; i < kRowFields; ++i)
      if ((flags[i] & kColumnShown) && ((flags[i] & kColumnFixed) || widths[i] > 0)) plain = false;
    for (const auto& pieces : rows) {
      DecodedRow row;
      Fld_Array fields(kRowFields), spare(kRowFields);
      // A text put in before clear must leave no trace in the line, as rows are meant to be
      // reused.
      row.append("dropped", 1);
      row.clear();
      for (const Piece& p : pieces) {
        row.append(p.text.c_str(), p.field);
        fields.append(p.text.c_str(), p.field);
      }
      int length = 0;
      const std::string expected = Lister_Table::format_row(&fields, columns, &length);
      RowBlocks texts;
      char* line = row.display_line(columns, plain, spare, texts);
      EXPECT_EQ(line, expected) << "layout \"" << layout << "\"";
      // show_field gives null for a field without text, where text gives an empty string.
      EXPECT_EQ(row.text(2), fields.show_field(2) ? fields.show_field(2) : "");
      // Publishing has to come before erase, which takes one off the block's row count. Here the
      // count goes from 0 to 1 and back to 0; the block itself goes when texts leaves it at the
      // end of the loop body.
      texts.publish();
      RowBlocks::erase(&line, 1);
    }
  }
}

// Rows share blocks; each goes back through erase, in any order and
// beside texts of their own, before or after the lister leaves its block.
TEST(RowBlocksTest, RowsGoBackThroughEraseInAnyOrder) {
  std::vector<char*> rows;
  {
    RowBlocks blocks;
    for (int i = 0; i < 3000; ++i) {
      // Rows 7, 1007 and 2007 exceed the 262144 bytes of a normal block, so each gets a block of
      // exactly 300000 bytes. That block is then full and the next row opens another. The 3000
      // rows thus lie in seven blocks: 0-6, 7, 8-1006, 1007, 1008-2006, 2007 and 2008-2999.
      const size_t size = i % 1000 == 7 ? 300000 : 90;  // some rows larger than a block
      char* t = blocks.row(size);
      std::memset(t, 'r', size - 1);
      t[size - 1] = '\0';
      rows.push_back(t);
      // Publishing in batches mixes rows already counted with rows still waiting; opening a new
      // block publishes the rest of the old one.
      if (i % 500 == 0) blocks.publish();
    }
    blocks.publish();
    // This text lies in no block, so erase has to free it with delete[]; the null after it has to
    // be skipped.
    rows.push_back(copy_text("own"));
    rows.push_back(nullptr);
    // Erases rows 1000 to 1999 while the lister is still in its last block. The block of 1007 goes
    // at once, since the lister has left it and its one row is erased. The block of 1008-2006
    // keeps seven rows, 2000 to 2006, and must stay.
    RowBlocks::erase(rows.data() + 1000, 1000);
    EXPECT_EQ(rows[1000], nullptr);
    EXPECT_EQ(std::string(rows[2000], 3), "rrr") << "the rows of a block erased in part stay";
  }
  // The lister is gone by now and has closed its last block, so each remaining block goes with its
  // last row. The slots erased before are null and are skipped, which keeps their rows from being
  // counted off twice.
  std::reverse(rows.begin(), rows.end());
  RowBlocks::erase(rows.data(), static_cast<uint32_t>(rows.size()));
  EXPECT_EQ(rows, std::vector<char*>(rows.size()));
}

TEST_F(DecodedRows, BusCycleRowsShowTheirPhase) {
  open("T4472B");
  base();
  patch(4, B_SIG_AD32, 0x12345678);
  patch(4, B_SIG_CBE3_0, 0x3);
  patch(10, B_SIG_AD64, 0x41424344);
  patch(10, B_SIG_AD32, 0x25414121);
  patch(10, B_SIG_CBE7_4, 0x5);
  patch(10, B_SIG_CBE3_0, 0xC);
  analyzer();
  const auto rows = bus_cycles(0, lines());
  // clang-format off
  EXPECT_EQ(rows[1],  "    1:   30.3ns IDLE ");
  EXPECT_EQ(rows[2],  "    2:   30.3ns Memory Read  A = 00001000 REQ# GNT# ");
  EXPECT_EQ(rows[3],  "    3:   30.3ns WAIT (no TRDY#) REQ# GNT# ");
  EXPECT_EQ(rows[9],  "    9:   30.3ns Memory Write A = 00001000 REQ64# REQ# GNT# ");
  EXPECT_EQ(rows[15], "   15:   30.3ns I/O Read     A = 00002001 REQ# GNT# ");
  // clang-format on
  // The patched data no longer fits the parity of the next line.
  EXPECT_TRUE(has(rows[4], "    4:   30.3ns D = 12345678 ASCII = .4Vx BE = 0011 REQ# GNT# Rule 32"))
      << rows[4];
  EXPECT_TRUE(has(rows[10], " D = 41424344 25414121 ASCII = ABCD .AA! BE = 0101 1100 "))
      << rows[10];
  // The I/O read of address 2001 uses byte 1 alone; enables are active low, so bit 1 is the one
  // that is 0.
  EXPECT_TRUE(has(rows[17], " BE = 1101 ")) << rows[17];
}

// Configuration addresses are split up: the low two bits are the type and the next six the
// register, in hexadecimal. 8d is 100011 01 in binary, which gives REG = 23 and TYPE = 1; 10 gives
// REG = 04 and TYPE = 0. Command 13 in a plain address phase gets no name.
TEST_F(DecodedRows, AddressPhasesNameTheirCommand) {
  struct Case {
    uint32_t command;
    uint64_t address;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {0,  0,       " Interr. Ack. REQ# GNT# "},
      {1,  0,       " Special Cyc. REQ# GNT# "},
      {3,  0x2002,  " I/O Write    A = 00002002 REQ# GNT# "},
      {4,  0x1000,  " Reserved 4   A = 00001000 REQ# GNT# "},
      {9,  0x1000,  " Reserved 9   A = 00001000 REQ# GNT# "},
      {10, 0x8d,    " Config Read  A = 0000008d REG = 23  TYPE = 1 REQ# GNT# IDSEL "},
      {11, 0x10,    " Config Write A = 00000010 REG = 04  TYPE = 0 REQ# GNT# IDSEL "},
      {12, 0x1000,  " Mem Rd Mult. A = 00001000 "},
      {13, 0x1000,  "    2:   30.3ns REQ# GNT# "},
      {14, 0x1000,  " Mem Rd Line  A = 00001000 "},
      {15, 0x1000,  " Mem Wr.&Inv. A = 00001000 "},
      {7,  0x300001000ull, " Memory Write HI A = 00000003 REQ# GNT# "},
  };
  // clang-format on
  open("T4472B");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    script({idle(2), xact(c.command, 1, c.address), idle(1)});
    analyzer();
    const auto rows = bus_cycles(0, 4);
    // An address above 32 bits takes two address phases. 300001000 shows its low half 00001000 in
    // row 2 and its high half 00000003, with the real command, in row 3.
    const std::string& address = c.address >> 32 ? rows[3] : rows[2];
    EXPECT_TRUE(has(address, c.text)) << address;
    if (c.address >> 32) {
      EXPECT_TRUE(has(rows[2], " Dual Addr C. LO-A = 00001000 ")) << rows[2];
    }
  }
}

TEST_F(DecodedRows, WaitsTerminationsAndSidebandSignals) {
  struct Case {
    std::vector<std::pair<b_sigkind, uint32_t>> patches;  // on line 4
    const char* text;
  };
  const auto state = [](uint32_t s) { return std::make_pair(B_SIG_BSTATE, s); };
  const Case cases[] = {
      {{state(5), {B_SIG_DEVSEL, 1}, {B_SIG_IRDY, 1}}, " WAIT (no DEVSEL#, no IRDY#) "},
      {{state(5), {B_SIG_DEVSEL, 1}}, " WAIT (no DEVSEL#) "},
      {{state(6), {B_SIG_IRDY, 1}, {B_SIG_TRDY, 1}}, " WAIT (no IRDY#, no TRDY#) "},
      {{state(6), {B_SIG_IRDY, 1}}, " WAIT (no IRDY#) "},
      {{state(6), {B_SIG_TRDY, 1}}, " WAIT (no TRDY#) "},
      {{state(0)}, " Inverse Assembler out of sync "},
      {{{B_SIG_TERM, 5}, {B_SIG_DPCLASS, 1}}, " -RETRY 1 "},
      {{{B_SIG_TERM, 5}, {B_SIG_DPCLASS, 3}}, " -DISCONNECT 1 "},
      {{{B_SIG_TERM, 6}, {B_SIG_DPCLASS, 2}}, " -RETRY 2 "},
      {{{B_SIG_TERM, 6}, {B_SIG_DPCLASS, 4}}, " -DISCONNECT 2 "},
      {{{B_SIG_TERM, 1}}, " -MASTER ABORT "},
      {{{B_SIG_TERM, 3}}, " -DISCONNECT A "},
      {{{B_SIG_TERM, 4}}, " -DISCONNECT B "},
      {{{B_SIG_TERM, 7}}, " -TARGET ABORT "},
      {{{B_SIG_LOCK, 0}, {B_SIG_SERR, 0}, {B_SIG_PERR, 0}}, " REQ# GNT# LOCK# SERR# PERR# "},
      {{{B_SIG_PROTERR, 1}}, " Protocol Error "},
      {{{B_SIG_SDONE, 0}}, " STANDBY "},
      {{{B_SIG_SBO, 0}}, " HITM "},
      {{{b_sigkind(B_SIG_INTA + 1), 0}, {b_sigkind(B_SIG_INTA + 3), 0}}, " INTB# INTD# "},
      {{{B_SIG_MARKER0, 1}}, "    4:   30.3ns * D = "},
      {{{B_SIG_GAP, 1}}, "    4:  ? ? ?s  D = "},
  };
  open("T4472B");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The script is written anew for each case, so that the patches of the case before do not add
    // their texts to the row.
    base();
    for (const auto& [kind, value] : c.patches) patch(4, kind, value);
    analyzer();
    const std::string row = bus_cycles(4, 1)[0];
    EXPECT_TRUE(has(row, c.text)) << row;
    // The gap case is recognised by its first patch; no other row may mention a gap.
    EXPECT_EQ(has(row, "GAP"), c.patches[0].first == B_SIG_GAP) << row;
  }
  base();
  patch(4, B_SIG_TERM, 2);
  analyzer();
  EXPECT_FALSE(has(bus_cycles(4, 1)[0], "-")) << "code 2 shows no tag";
}

TEST_F(DecodedRows, GapLinesShowTheirClocksAndTime) {
  open("T4472B");
  script({idle(2), xact(6, 1, 0x1000), idle(5000), xact(7, 1, 0x2000)}, 0, true);
  analyzer(8);
  struct Case {
    uint32_t clocks;
    const char* time;
  };
  // At 33 MHz.
  for (const Case& c : {Case{10, " 303.0ns"}, Case{100, "   3.0us"}, Case{100000, "   3.0ms"},
                        Case{100000000, "   3.0s"}}) {
    // One clock at 33 MHz takes 30.3 ns, so 10 clocks give 303.0ns and 100 clocks 3030 ns, shown
    // as 3.0us. The unit moves up to keep the number short.
    SCOPED_TRACE(c.clocks);
    // The gap line is looked up in the listing, as the long idle stretch is stored as a single
    // line. Patching its clock count leaves it in place, so each case finds it again.
    const auto rows = bus_cycles(0, lines());
    uint32_t gap = 0;
    while (gap < rows.size() && !has(rows[gap], "GAP of")) ++gap;
    ASSERT_LT(gap, rows.size());
    patch(gap, B_SIG_GAPCLOCKS, c.clocks);
    analyzer(8);
    char expected[80];
    std::snprintf(expected, sizeof expected, "%5u: %s GAP of %10u clocks ", gap, c.time, c.clocks);
    EXPECT_EQ(bus_cycles(gap, 1)[0], expected);
  }
}

TEST_F(DecodedRows, NoRowsPastTheTraceAndTheLayoutSetting) {
  open("T4471B");
  base();
  analyzer();
  const uint32_t n = lines();
  auto rows = bus_cycles(n - 2, 5);
  EXPECT_FALSE(rows[0].empty());
  EXPECT_FALSE(rows[1].empty());
  EXPECT_EQ(rows[2] + rows[3] + rows[4], "") << "lines past the trace get no row";
  EXPECT_EQ(bus_cycles(n + 10, 2), std::vector<std::string>(2));
  // The new layout takes effect on the next listing, without a new analyzer. The line number and
  // the time are hidden and the third column is cut to four characters, so IDLE comes without its
  // trailing blank.
  host_.set("bus_cycle_columns", "x,x,4f");
  EXPECT_EQ(bus_cycles(1, 1)[0], "IDLE");
  host_.set("transaction_columns", "x,x,x,x,x,8f");
  // Five columns are hidden and the address is held to eight characters, so the data title follows
  // it with no blank between.
  EXPECT_EQ(transactions(2, 1)[0].substr(0, 12), "00001000D = ");
}

// The line past the last reads a fixed value, not the parity of the last.
TEST_F(DecodedRows, TheLastLineHasNoParityToCheck) {
  open("T4472B");
  base();
  analyzer();
  const uint32_t n = lines();
  // AD of 1 and enables of F hold five ones, so even parity would need PAR set one clock later.
  // There is no later line, and the listing must not report a parity rule from the value it reads
  // there.
  patch(n - 1, B_SIG_BSTATE, 3);
  patch(n - 1, B_SIG_AD32, 1);
  patch(n - 1, B_SIG_CBE3_0, 0xF);
  analyzer();
  const auto found = rules(bus_cycles(0, n));
  // The message is evaluated on failure alone, when the map has a last entry to read.
  EXPECT_TRUE(found.empty()) << found.rbegin()->first;
}

TEST_F(DecodedRows, ListingsInsideABurstReplayTheMachinesSilently) {
  open("T4472B");
  base();
  patch(2, B_SIG_IRDY, 0);   // rule 2 on the address phase
  patch(5, B_SIG_FRAME, 1);  // rule 3: FRAME# deasserted without IRDY#
  patch(5, B_SIG_IRDY, 1);
  analyzer();
  using Found = std::map<uint32_t, std::set<int>>;
  // The second argument of rules turns row positions into line numbers, so listings with different
  // first lines can be compared with the same expected map.
  EXPECT_EQ(rules(bus_cycles(0, 8)), (Found{{2, {2}}, {5, {3}}}));
  for (uint32_t first : {3u, 4u, 5u})
    EXPECT_EQ(rules(bus_cycles(first, 8 - first), first), (Found{{5, {3}}}))
        << "from " << first << ": the address phase's rule is not shown again";
  EXPECT_EQ(rules(bus_cycles(6, 2), 6).size(), 0u);
}

TEST_F(DecodedRows, TransactionRowsAndTheirBurstAddresses) {
  open("T4471B");
  cardasim_step read = xact(6, 1, 0x1000);
  // WAIT = 2 in row 2 is this wait plus the turnaround. The enables 0x3 switch off the two low
  // bytes, which print as x: 12345678 becomes 1234xxxx.
  read.transaction.waits = 1;  // and the turnaround
  read.transaction.byte_enables = 0x3;
  cardasim_step wrap = xact(6, 5, 0x1008);
  cardasim_step abort = xact(6, 3, 0x3000);
  abort.transaction.end = cardasim_end::disconnect_a;
  // 2 read, 5 data; 8 burst, 10-12 data; 15 wrap, 17-21 data; 24 burst,
  // 26-29 data (28 disconnects, 29 one more).
  script({idle(2), read, idle(1), xact(6, 3, 0x1000), idle(1), wrap, idle(1), abort, idle(2)});
  patch(5, B_SIG_AD32, 0x12345678);
  for (uint32_t line = 17; line <= 21; ++line) patch(line, B_SIG_BURST, 2);
  analyzer();
  const auto rows = transactions(0, lines());
  // Cuts the address out of a row, from behind " A = " to the next blank. A row without an address
  // comes back whole, so a failed comparison shows its text.
  auto address = [](const std::string& r) {
    const size_t at = r.find(" A = ");
    return at == std::string::npos ? r : r.substr(at + 5, r.find(' ', at + 5) - at - 5);
  };
  EXPECT_TRUE(has(rows[2], "    2: Memory Read  A = 00001000 D = 1234xxxx WAIT = 2 Rule 32"))
      << rows[2];
  EXPECT_EQ(rows[3] + rows[4] + rows[5] + rows[6] + rows[7], "") << "one row per transaction";
  EXPECT_EQ(address(rows[8]) + address(rows[11]) + address(rows[12]), "000010000000100400001008");
  EXPECT_TRUE(has(rows[11], "   11: - Burst -    A = ")) << rows[11];
  // Cache-line wrap: 1008 and on through its line, then the same offset in the next.
  std::string wrapped;
  for (uint32_t line : {15, 18, 19, 20, 21}) wrapped += address(rows[line]) + " ";
  EXPECT_EQ(wrapped, "00001008 0000100c 00001000 00001004 00001018 ");
  EXPECT_TRUE(has(rows[28], " -DISCONNECT A ")) << rows[28];
  // Data after a disconnect belongs to no address that can be counted on, hence the question
  // marks.
  EXPECT_EQ(address(rows[29]), "???");

  const auto inside = transactions(19, 3);
  EXPECT_EQ(inside[0], rows[19]) << "the addresses before the first line are counted";
  EXPECT_EQ(inside[2], rows[21]);
}

TEST_F(DecodedRows, TransactionRowsCountAndShowTheirProtocolErrors) {
  open("T4472B");
  base();
  patch(3, B_SIG_TRDY, 0);     // rule 12 in the address row
  patch(4, B_SIG_PROTERR, 1);  // the first data phase belongs to it
  patch(7, B_SIG_IRDY, 0);     // after the last data phase: rule 4
  patch(1, B_SIG_BSTATE, 0);
  analyzer();
  const auto rows = transactions(0, lines());
  EXPECT_EQ(rows[1], "    1: Inverse Assembler out of sync ");
  EXPECT_TRUE(has(rows[2], " 1 Protocol Error(s) Rule 12 TRDY# must not")) << rows[2];
  EXPECT_TRUE(has(rows[6], " Rule 4 IRDY# must be deasserted")) << rows[6];
  EXPECT_EQ(rules(rows), (std::map<uint32_t, std::set<int>>{{2, {12}}, {6, {4}}}));
}

TEST_F(DecodedRows, GapRowsOfTheTransactionLister) {
  open("T4472B");
  script({idle(2), xact(6, 1, 0x1000), idle(5000), xact(7, 3, 0x2000), idle(1)}, 0, true);
  analyzer(8);
  auto rows = bus_cycles(0, lines());
  uint32_t gap = 0;
  while (gap < rows.size() && !has(rows[gap], "GAP of")) ++gap;
  ASSERT_LT(gap + 1, rows.size());
  EXPECT_EQ(transactions(gap, 2), std::vector<std::string>(2)) << "a gap before an idle line";
  // Once the line after the gap is no longer idle, the gap gets a row. The data phase class of
  // that line picks the wording: 3 asks about bursts, 1 about an address phase.
  patch(gap + 1, B_SIG_BSTATE, 7);
  patch(gap + 1, B_SIG_DPCLASS, 3);
  analyzer(8);
  rows = transactions(gap, 2);
  EXPECT_TRUE(has(rows[0], "GAP of       4998 clocks including burst(s)?")) << rows[0];
  patch(gap + 1, B_SIG_DPCLASS, 1);
  analyzer(8);
  EXPECT_TRUE(has(transactions(gap, 1)[0], "clocks including address phase?"));
}

TEST_F(DecodedRows, TheEngineListsOnlyItsTwoTypesAndTitlesItsColumns) {
  open("T4472B");
  base();
  LogicAnalyzer& la = analyzer();
  PciLister lister(&hw_, &host_);
  char text[] = "x";
  // The slots start out non-null, so a slot that list leaves untouched would be noticed.
  std::vector<char*> rows(3, text);
  EXPECT_EQ(lister.list(kBusCycleLister, 0, 3, rows.data()), nullptr);
  EXPECT_EQ(rows, std::vector<char*>(3)) << "no trace yet: empty slots";
  EXPECT_EQ(lister.attach(la.give_data_container()), nullptr);
  EXPECT_EQ(lister.list(12, 0, 3, rows.data()), nullptr);
  EXPECT_EQ(texts(rows), std::vector<std::string>(3));
  // The titles do not exist until a transaction listing has been made; a listing of an unknown
  // type does not create them.
  EXPECT_EQ(lister.transaction_titles(), nullptr);
  EXPECT_EQ(lister.list(kTransactionLister, 0, 3, rows.data()), nullptr);
  texts(rows);
  std::vector<std::string> titles;
  // The title array ends with a null pointer.
  for (char* const* t = lister.transaction_titles(); *t; ++t) titles.push_back(*t);
  EXPECT_EQ(titles, (std::vector<std::string>{"LINE_NO", "ACTIVE", "COMMANDS", "PROTOCOL ERR",
                                              "ADDR_TXT", "ADDRESS", "DATA_ERROR", "DATA_TXT",
                                              "DATA", "EXP_DATA", "EXP_HI_DATA", "WAIT_TXT",
                                              "WAITS", "TERMINATION", "TRANS_NAME", "MARKER"}));
  cardasim_fault("VornParamInfoGet", B_ERR_RANGE);
  EXPECT_STREQ(lister.attach(la.give_data_container()), "injected fault in VornParamInfoGet");
}

}  // namespace
