/*
 * Feeds short hand-written bus sequences through the disassembler and checks the rows that
 * build_transactions makes of them. Built runs both stages and keeps the disassembly beside the
 * table, and at() reads a cell as text. The tests check addresses counted up through a burst, data
 * masked by byte enables, the way a transaction ended, and protocol errors gathered from several
 * lines. Line numbers in the rows are indexes into the sequence, starting at 0.
 */
#include "trace/transaction_builder.h"

#include <gtest/gtest.h>

#include "trace/tests/invasm_fixture.h"

namespace {

using namespace ia;
using L = PciLine;

struct Built {
  explicit Built(std::vector<L> lines, InvasmOptions o = Disassembly::quiet())
      : d(std::move(lines), o), table(build_transactions(d.result)) {}
  std::string at(int row, int f) const {
    // An unset field comes back as a null pointer and is read as empty text, so a comparison with
    // "" accepts both.
    const char* t = table->field(row, f);
    return t ? t : "";
  }
  // d stands before table because members are initialised in order of declaration and the table is
  // built from d.result.
  Disassembly d;
  std::unique_ptr<Lister_Table> table;
};

TEST(TransactionBuilder, BurstAddressesAdvanceByTheDataWidth) {
  struct Case {
    const char* what;
    std::vector<L> lines;
    std::vector<std::string> addresses;
  } cases[] = {
      {"32-bit burst",
       {L(), L("F", kAddr, 12, 0x1000), L("FID", kWait), L("FIDT", kData, 0, 1),
        L("FIDT", kData, 0, 2), L("IDT", kData, 0, 3), L(), L()},
       {"00001000", "00001004", "00001008"}},
      {"64-bit burst",
       {L(), L("FR", kAddr, 7, 0x2000), L("FIDTKR", kData), L("FIDTKR", kData), L("IDTK", kData),
        L(), L()},
       {"00002000", "00002008", "00002010"}},
      {"dual address rollover",
       {L(), L("F", kDac, 13, 0xFFFFFFFC), L("F", kAddr, 7, 0x1), L("FIDT", kData), L("IDT", kData),
        L(), L()},
       {"00000001 fffffffc", "00000002 00000000"}},
  };
  // The step is 4 bytes for a 32-bit transfer and 8 for a 64-bit one. In the dual address case
  // 0xFFFFFFFC + 4 overflows the low word, and the carry raises the high word from 1 to 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Built b(c.lines);
    ASSERT_EQ(b.table->row_count(), static_cast<int>(c.addresses.size()));
    for (size_t i = 0; i < c.addresses.size(); ++i) {
      EXPECT_EQ(b.at(i, tAddress), c.addresses[i]) << i;
      EXPECT_EQ(b.at(i, tAddrTxt), "A =");
      EXPECT_EQ(b.at(i, tDataTxt), "D =");
      if (i > 0) {
        EXPECT_EQ(b.at(i, tCommands), "- Burst -   ");
      }
    }
  }
}

TEST(TransactionBuilder, CommandRowOfASingleRead) {
  Built b(
      {L(), L("F", kAddr, 6, 0x1000), L("ID", kWait), L("IDT", kData, 0xC, 0x12345678), L(), L()});
  ASSERT_EQ(b.table->row_count(), 1);
  EXPECT_EQ(b.at(0, tLineNo), "    1:");
  EXPECT_EQ(b.at(0, tCommands), "Memory Read ");
  // Byte enables are active low: 0xC is binary 1100, so the two upper bytes are not transferred
  // and print as xx.
  EXPECT_EQ(b.at(0, tData), "xxxx5678");
  EXPECT_EQ(b.at(0, tWaitTxt), "WAIT =");
  EXPECT_EQ(b.at(0, tWaits), "1");
  EXPECT_EQ(b.table->line_number(0), 1u);
}

TEST(TransactionBuilder, Terminations) {
  Built retry({L(), L("F", kAddr, 6, 0x40), L("IDS", 9), L(), L()});
  ASSERT_EQ(retry.table->row_count(), 1);
  EXPECT_EQ(retry.at(0, tCommands), "Memory Read ");
  EXPECT_EQ(retry.at(0, tTermination), "-RETRY");

  Built abort({L(), L("F", kAddr, 6), L("I", kDecode), L("I", kDecode), L("I", kDecode),
               L("I", kDecode), L("", kIdle), L()});
  ASSERT_EQ(abort.table->row_count(), 1);
  EXPECT_EQ(abort.at(0, tTermination), "-MASTER ABORT");
}

// A transaction that ends on an idle line without a data phase (a retry
// signalled in its wait lines) keeps a row of its own: the next
// transaction does not run into it.
TEST(TransactionBuilder, ATransactionEndedByAnIdleLineKeepsItsRow) {
  // The idle line at index 5 closes the write, which had no data line; the read starts at index 6,
  // and that is its line number.
  Built b({L(), L("F", kAddr, 7, 0x40), L("FD", kWait), L("FIDS", kWait), L("IDS", kWait), L(),
           L("F", kAddr, 6, 0x80), L("ID", kWait), L("IDT", kData, 0, 0x11), L(), L()});
  ASSERT_EQ(b.table->row_count(), 2);
  EXPECT_EQ(b.at(0, tLineNo), "    1:");
  EXPECT_EQ(b.at(0, tCommands), "Memory Write");
  EXPECT_EQ(b.at(0, tAddress), "00000040");
  EXPECT_EQ(b.at(1, tLineNo), "    6:");
  EXPECT_EQ(b.at(1, tCommands), "Memory Read ");
  EXPECT_EQ(b.at(1, tAddress), "00000080");
  EXPECT_EQ(b.table->line_number(1), 6u);
}

TEST(TransactionBuilder, ProtocolErrorsOfTheMergedRows) {
  InvasmOptions on;
  on.error_mask = 0x80000000u;
  // C2 on the address line, D1 later in the same transaction.
  Built b({L(), L("FD", kAddr, 7), L("FI", kWait), L("FIT", kWait), L("FIDT", kData),
           L("IDT", kData), L(), L()},
          on);
  ASSERT_GE(b.table->row_count(), 1);
  EXPECT_EQ(b.at(0, tProtocolErr), "PROTOCOL ERROR C2+D1");

  // A rule broken outside any transaction gives a row of its own.
  Built idle({L(), L(), L("T"), L(), L()}, on);
  ASSERT_EQ(idle.table->row_count(), 1);
  EXPECT_EQ(idle.at(0, tLineNo), "    2:");
  EXPECT_EQ(idle.at(0, tProtocolErr), "PROTOCOL ERROR D1");
  EXPECT_EQ(idle.at(0, tCommands), "");

  // A parity error adds its text.
  InvasmOptions parity;
  std::vector<L> lines = {L(), L("F", kAddr, 7, 0x1), L("IDT", kData, 0, 0), L(), L()};
  // PCI parity is even. The address line has four one bits (one in 0x1, three in command 7) and
  // the data line has none, so 0 would be right and 1 is an error.
  lines[2].set(kPar, 1);
  Built p(lines, parity);
  EXPECT_EQ(p.at(0, tProtocolErr), "PROTOCOL ERROR PARITY ERROR");
}

TEST(TransactionBuilder, GapInsideABurst) {
  std::vector<L> lines = {
      L(), L("F", kAddr, 6, 0x100), L("FIDT", kData), L("FIDT", kData), L(), L("IDT", kData), L(),
      L()};
  lines[4].gap = {1, 3, 0};
  Built b(lines);
  ASSERT_EQ(b.table->row_count(), 4);
  EXPECT_EQ(b.at(2, tCommands), "- Gap Burst -   ");
  // A gap of length 3 is taken as three 4-byte transfers: 0x108 + 12 - 1 = 0x113, and the burst
  // resumes at 0x114.
  EXPECT_EQ(b.at(2, tAddress), "00000108 - 00000113");
  EXPECT_EQ(b.at(2, tData), " ??? ");
  EXPECT_EQ(b.at(3, tAddress), "00000114");
}

TEST(TransactionBuilder, NeedsARun) {
  // A result that no disassembly has filled gives a null table, not one without rows.
  InvasmResult empty;
  EXPECT_EQ(build_transactions(empty), nullptr);
}

}  // namespace
