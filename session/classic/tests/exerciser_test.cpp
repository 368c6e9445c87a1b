// vorn2's exerciser texts compiled into the simulated classic card: the language itself, the
// pages and blocks the card receives, the master run and stop, and the faults with their line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cardapia/cardasim.h"
#include "session/classic/exerciser_text.h"
#include "session/classic/tests/classic_fixture.h"
#include "session/vornclass.h"

namespace {

using exerciser_text::Parse;

TEST(ExerciserText, GroupsStatementsAndValues) {
  const auto parsed = Parse(
      "// a comment\n"
      "mypage = {\n"
      "  m_attr(waits = 3, cmd = mem_write); /* inline\n comment */\n"
      "  m_attr();\n"
      "};\n"
      "{ t_attr(n = 0x1F, h = b8000\\h, d = 42); }\n"
      "m_block(a = 1);\n"
      "m_block(a = 2);\n");
  ASSERT_FALSE(parsed.fault) << parsed.fault->message;
  // The named page, the unnamed braces and the two loose m_block statements make three groups.
  // This has to be an ASSERT because the indexing below relies on it.
  ASSERT_EQ(parsed.groups.size(), 3u);
  const auto& page = parsed.groups[0];
  EXPECT_EQ(page.name, "mypage");
  ASSERT_EQ(page.statements.size(), 2u);
  EXPECT_EQ(page.statements[0].line, 3);
  EXPECT_EQ(page.statements[1].line, 5) << "lines of a comment count";
  // number is an optional, so this comparison fails as well when the value was read as a name.
  EXPECT_EQ(page.statements[0].params[0].value.number, 3u);
  EXPECT_EQ(page.statements[0].params[1].value.name, "mem_write");
  EXPECT_TRUE(page.statements[1].params.empty());
  const auto& numbers = parsed.groups[1].statements[0].params;
  EXPECT_EQ(numbers[0].value.number, 0x1Fu);
  EXPECT_EQ(numbers[1].value.number, 0xB8000u);
  EXPECT_EQ(numbers[2].value.number, 42u);
  EXPECT_EQ(parsed.groups[2].statements.size(), 2u) << "statements outside braces go together";
  EXPECT_TRUE(Parse("// only comments\n").groups.empty());
}

TEST(ExerciserText, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"{\n m_attr(waits = 3)\n}", 3, "';' expected, found \"}\""},
      {"{ m_attr(waits 3); }", 1, "'=' expected, found \"3\""},
      {"{ m_attr(waits = 3,); }", 1, "a parameter name expected, found \")\""},
      {"{\n\n m_attr(waits = 12x\\h); }", 3, "\"12x\" is not a 32-bit number"},
      {"{ m_attr(waits = 100000000\\h); }", 1, "\"100000000\" is not a 32-bit number"},
      {"{ m_attr(waits = 3); ", 1, "a statement or '}' expected, found the end of the text"},
      {"page { }", 1, "'=' expected, found \"{\""},
      {"{ m_attr(waits = -1); }", 1, "unexpected character '-'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = Parse(c.text);
    // Stops before the fault is dereferenced when a text parses unexpectedly.
    ASSERT_TRUE(parsed.fault);
    EXPECT_EQ(parsed.fault->line, c.line);
    EXPECT_EQ(parsed.fault->message, c.message);
    // The case with an unclosed brace has read a good statement by then, and still nothing of it
    // may come out.
    EXPECT_TRUE(parsed.groups.empty());
  }
}

class ClassicExerciserTest : public ClassicSessionTest {
 protected:
  void SetUp() override {
    ClassicSessionTest::SetUp();
    // The handle's number is kept after rel_handle, as the tests pass it to the simulator to see
    // what the card received.
    handle_ = session_->hw_handle();
    session_->rel_handle();
  }
  // Sets all three texts, so nothing of an earlier compile's input stays behind. A failed ASSERT
  // in here leaves only this helper, and the test itself goes on.
  void texts(const char* transactions, const char* master, const char* target) {
    ASSERT_EQ(session_->SetVrnProp("MasterTransactions", transactions), nullptr);
    ASSERT_EQ(session_->SetVrnProp("MasterAttributes", master), nullptr);
    ASSERT_EQ(session_->SetVrnProp("TargetAttributes", target), nullptr);
  }
  // The kind is copied into a string, so the session has to set the pointer even when there is no
  // fault; it then reads "".
  std::string compiler_kind() {
    const char* kind = nullptr;
    session_->get_compiler_err(&kind);
    return kind;
  }
  // A property the line does not hold reads 0, so an expected 0 covers both a stored zero and an
  // absent entry.
  static uint32_t at(const cardasim_line& line, uint32_t prop) {
    const auto it = line.find(prop);
    return it == line.end() ? 0 : it->second;
  }

  int handle_ = 0;
};

// The first block names its attribute page and the second gives the page's number. The second also
// leaves out nod, to show the card's default.
constexpr const char* kTransactions =
    "{\n"
    "  m_block(busaddr = b8000\\h, cmd = mem_write, intaddr = 10\\h, nod = 2, apage = mypage);\n"
    "  m_block(busaddr = 100\\h, cmd = io_read, apage = 2, condstart = 0);\n"
    "}\n";
// Pages are numbered from 1 in the order they are written: mypage is 1 and the unnamed one is 2,
// which can be reached only by its number.
constexpr const char* kMasterAttributes =
    "mypage = {\n"
    "  m_attr(waits = 3);\n"
    "  m_attr(delay = 5, lock = 0);\n"
    "}\n"
    "{ m_attr(req64 = 1); }\n";
// One page of three lines. The first gives no term, so the test can check what a line without one
// gets.
constexpr const char* kTargetAttributes =
    "{\n"
    "  t_attr(w = 5);\n"
    "  t_attr(term = retry);\n"
    "  t_attr(term = disconnect, waits = 4);\n"
    "}\n";

// A compile programs the pages and the block page into the card; the default texts (all
// comments) compile to nothing.
TEST_F(ClassicExerciserTest, CompileProgramsThePagesAndBlocks) {
  // Runs before any text is set, so the checks below see a card that no program has changed.
  ASSERT_EQ(session_->start_exe(COMPILE), nullptr);  // the default texts
  EXPECT_TRUE(cardasim_block_page(handle_, 1).empty());
  EXPECT_EQ(cardasim_units(handle_).target_page, 0u) << "the power-on page";

  texts(kTransactions, kMasterAttributes, kTargetAttributes);
  // Compared through text so that a failure prints the session's message.
  ASSERT_EQ(text(session_->start_exe(COMPILE)), "<null>");
  EXPECT_EQ(compiler_kind(), "");

  const auto blocks = cardasim_block_page(handle_, 1);
  // Must hold before the blocks are indexed below.
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(at(blocks[0], B_BLK_BUSADDR), 0xB8000u);
  EXPECT_EQ(at(blocks[0], B_BLK_BUSCMD), B_CMD_MEM_WRITE);
  EXPECT_EQ(at(blocks[0], B_BLK_INTADDR), 0x10u);
  EXPECT_EQ(at(blocks[0], B_BLK_NOFDWORDS), 2u);
  EXPECT_EQ(at(blocks[0], B_BLK_ATTRPAGE), 1u) << "mypage is the first page";
  EXPECT_EQ(at(blocks[1], B_BLK_BUSCMD), B_CMD_IO_READ);
  EXPECT_EQ(at(blocks[1], B_BLK_ATTRPAGE), 2u);
  EXPECT_EQ(at(blocks[1], B_BLK_NOFDWORDS), 1u) << "the card's default";

  // The simulator gives a page one group of attributes at a time, a line for each m_attr. The bool
  // picks the target's pages when true and the master's when false.
  const auto waits = cardasim_attr_page(handle_, false, 1, B_MATTR_WAITS);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(at(waits[0], B_M_WAITS), 3u);
  EXPECT_EQ(at(waits[0], B_M_DOLOOP), 0u);
  // The second m_attr sets delay and lock only, so its waits stay 0 and do not carry over the 3 of
  // the line before.
  EXPECT_EQ(at(waits[1], B_M_WAITS), 0u);
  EXPECT_EQ(at(waits[1], B_M_DOLOOP), 1u) << "the page's last line closes its loop";
  EXPECT_EQ(at(cardasim_attr_page(handle_, false, 1, B_MATTR_DELAY)[1], B_M_DELAY), 5u);
  // The unnamed group landed on page 2, the number the second block uses.
  EXPECT_EQ(at(cardasim_attr_page(handle_, false, 2, B_MATTR_REQ64)[0], B_M_REQ64), 1u);

  const auto terms = cardasim_attr_page(handle_, true, 1, B_TATTR_TERM);
  ASSERT_EQ(terms.size(), 3u);
  // The line with only w given ends without a termination.
  EXPECT_EQ(at(terms[0], B_T_TERM), B_TTERM_NOTERM);
  EXPECT_EQ(at(terms[1], B_T_TERM), B_TTERM_RETRY);
  EXPECT_EQ(at(terms[2], B_T_TERM), B_TTERM_DISCONNECT);
  EXPECT_EQ(at(terms[2], B_T_DOLOOP), 1u);
  EXPECT_EQ(at(cardasim_attr_page(handle_, true, 1, B_TATTR_WAITS)[0], B_T_WAITS), 5u) << "w";
  // The target moved from the power-on page 0 to page 1, the first page of its own text.
  EXPECT_EQ(cardasim_units(handle_).target_page, 1u);
}

// A transaction becomes a block over its data words, on an attribute page of its own after the
// named pages: a line a data phase, the head's attributes under the phase's own.
TEST_F(ClassicExerciserTest, TransactionsBecomeBlocksWithTheirDataAndPage) {
  // The transaction has three data phases, two m_data and the closing m_last. The loose m_block
  // after the braces is a group of its own in the text but goes to the same block page of the
  // card.
  texts(
      "{\n"
      "  m_xact(busaddr = b8000\\h, cmd = mem_write, intaddr = 20\\h, waits = 2, awp = 0);\n"
      "  m_data(data = 8f458f42\\h);\n"
      "  m_data(data = 1, waits = 7);\n"
      "  m_last(data = 8f548f53\\h);\n"
      "}\n"
      "m_block(busaddr = 0, apage = mypage);\n",
      kMasterAttributes, "// none\n");
  ASSERT_EQ(text(session_->start_exe(COMPILE)), "<null>");
  const auto blocks = cardasim_block_page(handle_, 1);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(at(blocks[0], B_BLK_BUSADDR), 0xB8000u);
  EXPECT_EQ(at(blocks[0], B_BLK_BUSCMD), B_CMD_MEM_WRITE);
  EXPECT_EQ(at(blocks[0], B_BLK_INTADDR), 0x20u);
  // The count comes from the data phases, as the text gives no nod.
  EXPECT_EQ(at(blocks[0], B_BLK_NOFDWORDS), 3u);
  // The master attributes fill pages 1 and 2, so the transaction's own page is 3.
  EXPECT_EQ(at(blocks[0], B_BLK_ATTRPAGE), 3u) << "after the two pages of the attributes";
  EXPECT_EQ(at(blocks[1], B_BLK_ATTRPAGE), 1u);

  uint32_t data[3] = {};
  // Reads 12 bytes from the transaction's intaddr, so the three words must lie one after another
  // in the order of their statements.
  ASSERT_EQ(VornDataMemRead(handle_, 0x20, sizeof data, data), B_OK);
  EXPECT_EQ(data[0], 0x8F458F42u);
  EXPECT_EQ(data[1], 1u);
  EXPECT_EQ(data[2], 0x8F548F53u);

  const auto waits = cardasim_attr_page(handle_, false, 3, B_MATTR_WAITS);
  const auto burst = cardasim_attr_page(handle_, false, 3, B_MATTR_BURST);
  ASSERT_EQ(waits.size(), 3u);
  ASSERT_EQ(burst.size(), 3u);
  for (uint32_t line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(at(waits[line], B_M_WAITS), line == 1 ? 7u : 2u);
    EXPECT_EQ(at(burst[line], B_M_LAST), line == 2 ? 1u : 0u);
    EXPECT_EQ(at(burst[line], B_M_DOLOOP), line == 2 ? 1u : 0u);
  }
}

// Each start compiles what it needs: the target its attributes, the master its attributes and
// transactions, which it then runs (until stopped when the infinite run is on).
TEST_F(ClassicExerciserTest, StartsCompileAndRun) {
  texts(kTransactions, kMasterAttributes, kTargetAttributes);
  // Only the target's text is compiled here; the empty block page checked below shows that the
  // transactions were not.
  ASSERT_EQ(text(session_->start_exe(INIT_TARGET)), "<null>");
  EXPECT_EQ(cardasim_attr_page(handle_, true, 1, B_TATTR_TERM).size(), 3u);
  EXPECT_TRUE(cardasim_block_page(handle_, 1).empty()) << "the master is not touched";

  // With the infinite run on, the master is still running when its state is read below.
  ASSERT_EQ(session_->SetVrnProp("RunOptions.MasterInfiniteRun.Enabled", "TRUE"), nullptr);
  ASSERT_EQ(text(session_->start_exe(START_MASTER)), "<null>");
  EXPECT_EQ(cardasim_block_page(handle_, 1).size(), 2u);
  EXPECT_TRUE(cardasim_units(handle_).master_running);
  uint32_t status = 0;
  ASSERT_EQ(session_->vorn_status_get(&status), nullptr);
  // Only bit 0 is compared, since the status word can carry error bits as well.
  EXPECT_EQ(status & 0x01, 0x01u) << "the master runs";
  ASSERT_EQ(text(session_->stop_exe()), "<null>");
  EXPECT_FALSE(cardasim_units(handle_).master_running);

  // A text of comments compiles without a fault, but starting the master needs at least one
  // transaction. There is no statement to point at, so the message names no line.
  texts("// nothing\n", kMasterAttributes, kTargetAttributes);
  EXPECT_EQ(text(session_->start_exe(START_MASTER)),
            "ERROR: the master transactions: they hold no transaction to run; write one in the "
            "Master Transactions window (Exerciser > Master Transactions...)");
  EXPECT_EQ(compiler_kind(), "Xaction");
}

// A master that asks for 64-bit transfers on a 32-bit bus does not start but warns, naming the
// line, until the user suppresses the warning; on a 64-bit bus it starts at once.
TEST_F(ClassicExerciserTest, SixtyFourBitRequestsOnANarrowBusWarnUntilSuppressed) {
  texts("{ m_block(cmd = mem_write, apage = wide); }", "wide = {\n  m_attr(req64 = 1);\n}\n",
        "// none\n");
  // The same texts start without a warning before the bus is narrowed, so the refusal below can
  // come only from the width.
  ASSERT_EQ(text(session_->start_exe(START_MASTER)), "<null>") << "64-bit bus";
  // The master is stopped so that the next start does not meet one from this run.
  ASSERT_EQ(text(session_->stop_exe()), "<null>");

  cardasim_figures narrow;
  narrow.bus_width = 32;
  ASSERT_EQ(cardasim_figures_set(handle_, narrow), B_OK);
  cardasim_log_enable(true);
  // Cleared after the first start, so the run counts below begin at zero.
  cardasim_log_clear();
  EXPECT_EQ(text(session_->start_exe(START_MASTER)),
            "ERROR: line 2 of the master attributes: B_EFW_MASTER_WARN64BIT: the master asks for "
            "64-bit transfers (req64) on a 32-bit bus");
  EXPECT_EQ(compiler_kind(), "Master");
  // The refusal comes before the card is told to run, not after.
  EXPECT_EQ(cardasim_calls("VornMasterBlockPageRun("), 0);
  EXPECT_EQ(text(session_->start_exe(COMPILE)), "<null>") << "only a start warns";

  // Only the setting changes here; the bus stays 32 bits wide and the texts still ask for req64.
  ASSERT_EQ(session_->SetVrnProp("RunOptions.Warn64BitMessage.Enabled", "FALSE"), nullptr);
  EXPECT_EQ(text(session_->start_exe(START_MASTER)), "<null>");
  // The log was not cleared again, so this counts the refused start, the compile and the last
  // start together: only the last one ran the master.
  EXPECT_EQ(cardasim_calls("VornMasterBlockPageRun("), 1);
}

// A fault stops the compile with its text, its line and the kind of text it is in; the card's
// own refusal of a value is shown with the line it came from.
TEST_F(ClassicExerciserTest, FaultsNameTheTextAndLine) {
  struct Case {
    const char* transactions;
    const char* master;
    const char* target;
    const char* kind;
    const char* error;
  };
  // A text of comments alone compiles to nothing, so each case's fault comes from the one text
  // that is not ok.
  const char* ok = "// none\n";
  // Some faults come from the parser, such as the missing ',', and others from checking names and
  // values against the card. doloop and last are refused as parameters because the compile sets
  // those marks itself, from the position of a line. dead has no "\h", so it is read as a name and
  // not as a hexadecimal number. Where a transaction is left open, the line is either that of the
  // statement in its place or that of the m_xact when the group simply ends.
  const Case cases[] = {
      {ok, ok, "{\n t_attr(term = maybe);\n}", "Target",
       "ERROR: line 2 of the target attributes: \"maybe\" is no value of term"},
      {ok, ok, "{\n\n t_attr(waits = 40);\n}", "Target",
       "ERROR: line 3 of the target attributes: Value 40 is beyond the limits of waits"},
      {ok, "{ m_attr(lock = 1); }", ok, "Master",
       "ERROR: line 1 of the master attributes: lock is not offered by the card: only 0"},
      {ok, "{ m_attr(speed = 1); }", ok, "Master",
       "ERROR: line 1 of the master attributes: unknown parameter \"speed\" of m_attr"},
      {ok, "{ m_attr(doloop = 1); }", ok, "Master",
       "ERROR: line 1 of the master attributes: unknown parameter \"doloop\" of m_attr"},
      {ok, "p = { }", ok, "Master",
       "ERROR: line 1 of the master attributes: a page needs at least one m_attr"},
      {ok, "{\n t_attr();\n}", ok, "Master",
       "ERROR: line 2 of the master attributes: \"t_attr\" is not a statement here: m_attr "
       "expected"},
      {"{ m_block(apage = nopage); }", ok, ok, "Xaction",
       "ERROR: line 1 of the master transactions: \"nopage\" is no value of apage"},
      {"{ m_block(cmd = mem_write }", ok, ok, "Xaction",
       "ERROR: line 1 of the master transactions: ',' expected, found \"}\""},
      {"{ m_data(data = 1); }", ok, ok, "Xaction",
       "ERROR: line 1 of the master transactions: m_data outside a transaction: m_xact expected "
       "first"},
      {"{\n m_xact(cmd = mem_write);\n m_block();\n}", ok, ok, "Xaction",
       "ERROR: line 3 of the master transactions: m_last expected: the m_xact of line 2 has no "
       "last data phase"},
      {"{\n m_xact(cmd = mem_write);\n}", ok, ok, "Xaction",
       "ERROR: line 2 of the master transactions: the m_xact has no last data phase: m_last "
       "expected before '}'"},
      {"{ m_xact(nod = 2); m_last(); }", ok, ok, "Xaction",
       "ERROR: line 1 of the master transactions: unknown parameter \"nod\" of m_xact"},
      {"{ m_xact(); m_last(last = 1); }", ok, ok, "Xaction",
       "ERROR: line 1 of the master transactions: unknown parameter \"last\" of m_last"},
      {"{ m_xact(); m_last(data = dead); }", ok, ok, "Xaction",
       "ERROR: line 1 of the master transactions: data must be a number"},
      {"{ m_xact(); m_last(hi_data = 1); }", ok, ok, "Xaction",
       "ERROR: line 1 of the master transactions: hi_data is not offered by the card: only 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Every case sets all three texts again, so a fault of the case before cannot show up in this
    // one.
    texts(c.transactions, c.master, c.target);
    EXPECT_EQ(text(session_->start_exe(COMPILE)), c.error);
    // Read after start_exe, as it tells the kind of the latest compile's fault.
    EXPECT_EQ(compiler_kind(), c.kind);
  }
  // The card has pages up to 255: the 256th page and the transaction after the last page fail
  // where they stand.
  std::string pages;
  // One page a line, so a page's number is also its line in the master attributes.
  for (int page = 1; page <= 255; ++page) pages += "{ m_attr(); }\n";
  texts("{\n m_xact();\n m_last();\n}", pages.c_str(), ok);
  EXPECT_EQ(text(session_->start_exe(COMPILE)),
            "ERROR: line 2 of the master transactions: Page 256 does not exist");
  pages += "{ m_attr(); }\n";
  texts(ok, pages.c_str(), ok);
  EXPECT_EQ(text(session_->start_exe(COMPILE)),
            "ERROR: line 256 of the master attributes: Page 256 does not exist");

  // The compile before this one failed, so an empty kind afterwards shows that the fault was reset
  // and not merely never set.
  texts(ok, ok, ok);
  ASSERT_EQ(text(session_->start_exe(COMPILE)), "<null>");
  EXPECT_EQ(compiler_kind(), "") << "a good compile forgets the fault";
}

}  // namespace
