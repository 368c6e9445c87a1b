/*
 * Pins the outward face of the trace library: which slots the two FunctionPtr constructors fill,
 * the version text and the message table, and the route of debug lines to a host callback. The
 * first two tests need no card. The debug test builds an analyzer over a scripted trace, installs
 * the callback, sets dbg_flag and reads the lister, then looks for the lines in a static buffer
 * that the callback fills.
 */
#include <set>
#include <string>

#include "trace/debug_line.h"
#include "trace/debugflags.h"
#include "trace/pci/messages.h"
#include "trace/pci/tests/fixture.h"
#include "trace/pci/version.h"

namespace {

// Stand-ins whose addresses show which slot a constructor filled.
void s1(MainStatusLineType, const char*, ...) {}
void s2(char*, ...) {}
int s3(char*) { return 0; }
int s4() { return 0; }
// s4, s5 and s9 share one signature, as do s10 and s11, so the compiler would accept them swapped;
// the address comparisons are what catches a mix-up.
int s5() { return 0; }
int s6(int*, int*, const char*, ...) { return 0; }
void s7(MainStatusLineType, const char*) {}
int s8(const char*, const char*, const char*, const char*) { return 0; }
int s9() { return 0; }
void s10(const char*) {}
void s11(const char*) {}
void s12(char*) {}
void s13(char*, ...) {}
int s14(double, char*) { return 0; }
int s15(int, uint32_t, uint32_t*) { return 0; }
int s16(int, uint32_t) { return 0; }

TEST(ClassicFunctionPtr, EachFlavourFillsItsSlots) {
  const FunctionPtr dialog(s7, s8, s9, s10, s11, s12, s13, s14, s15, s16);
  EXPECT_EQ(dialog.dialog, 1);
  EXPECT_EQ(dialog.console_status, nullptr);
  EXPECT_EQ(dialog.console_note, nullptr);
  EXPECT_EQ(dialog.console_mem_query, nullptr);
  EXPECT_EQ(dialog.console_seq_query, nullptr);
  EXPECT_EQ(dialog.console_stop_query, nullptr);
  EXPECT_EQ(dialog.console_selftest, nullptr);
  EXPECT_EQ(dialog.status_line, s7);
  EXPECT_EQ(dialog.question, s8);
  EXPECT_EQ(dialog.host_cb3, s9);
  EXPECT_EQ(dialog.host_cb4, s10);
  EXPECT_EQ(dialog.host_cb5, s11);
  EXPECT_EQ(dialog.host_cb6, s12);
  EXPECT_EQ(dialog.host_cb7, s13);
  EXPECT_EQ(dialog.progress, s14);
  EXPECT_EQ(dialog.card_error_info, s15);
  EXPECT_EQ(dialog.card_error, s16);

  // Eleven arguments pick the console constructor, ten the dialog one. Arguments three to five
  // land in host_cb3 to host_cb5 in both.
  const FunctionPtr console(s1, s2, s9, s10, s11, s3, s4, s5, s6, s15, s16);
  EXPECT_EQ(console.dialog, 0);
  EXPECT_EQ(console.console_status, s1);
  EXPECT_EQ(console.console_note, s2);
  EXPECT_EQ(console.host_cb3, s9);
  EXPECT_EQ(console.host_cb4, s10);
  EXPECT_EQ(console.host_cb5, s11);
  EXPECT_EQ(console.console_mem_query, s3);
  EXPECT_EQ(console.console_seq_query, s4);
  EXPECT_EQ(console.console_stop_query, s5);
  EXPECT_EQ(console.console_selftest, s6);
  EXPECT_EQ(console.card_error_info, s15);
  EXPECT_EQ(console.card_error, s16);
  EXPECT_EQ(console.status_line, nullptr);
  EXPECT_EQ(console.question, nullptr);
  EXPECT_EQ(console.progress, nullptr);
}

TEST(ClassicEntryPoints, VersionAndMessageTable) {
  EXPECT_STREQ(la_version(), "R6.02.03");
  ASSERT_EQ(msg_table_size, 301);
  EXPECT_STREQ(msg_table[0], msg_abort);
  // Compares pointers, not text: row 1 has to be the msg_adapter_failed string itself.
  EXPECT_EQ(msg_table[1], msg_adapter_failed);
  EXPECT_STREQ(msg_table[msg_table_size - 1], msg_yes);
  std::set<std::string> distinct;
  for (int i = 0; i < msg_table_size; ++i) {
    // Stops the test at a null row, since building a std::string from null is undefined.
    ASSERT_TRUE(msg_table[i] && *msg_table[i]) << "row " << i;
    distinct.insert(msg_table[i]);
  }
  // With 301 rows this allows at most 10 repeated texts.
  EXPECT_GT(distinct.size(), 290u) << "texts of their own, bar a few synonyms";
  EXPECT_STREQ(msg_disassembling, "Disassembling...");
  EXPECT_STREQ(msg_no_columns_to_adjust,
               "The lister is empty. Use \"Upload from Analyzer\" in the logic analyzer window to "
               "acquire data");
  for (auto [text, want] : {std::pair{msg_abort, "Abort"},
                            {msg_ignore, "Ignore"},
                            {msg_retry, "Retry"},
                            {msg_continue, "Continue"},
                            {msg_yes, "Yes"},
                            {msg_no, "No"},
                            {msg_empty_seq_program, "Warning: Empty sequencer program"}})
    EXPECT_STREQ(text, want);
}

class ClassicDebugLines : public ClassicTest {
 protected:
  // The callback is a plain function without a context argument, so its buffer has to be static.
  // It outlives a test, hence the clear() before use.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static void take(const char* text) { lines().push_back(text); }
  void TearDown() override {
    // The callback and dbg_flag are process-wide; left set, they would carry over into later
    // tests.
    la_dll_init(nullptr);
    dbg_flag = 0x80000000u;
    ClassicTest::TearDown();
  }
};

TEST_F(ClassicDebugLines, TheListerDebugLinesGoToTheHostCallback) {
  open("T4471A");
  script({idle(2), xact(7, 2), idle(60)});
  LogicAnalyzer& la = analyzer();
  lines().clear();
  // Installed after the analyzer is built, so lines from its construction stay out of the buffer.
  la_dll_init(take);
  dbg_flag = 0x8000;
  std::vector<char*> rows(10);
  ASSERT_EQ(la.read_buscycle_lister(0, 10, rows.data()), nullptr);
  texts(rows);
  const std::vector<std::string> wanted = {"Disassembling from 0 to 50\n", "calling invasm...\n",
                                           "invasm returned: ok\n", "calling cyclecomp\n",
                                           "cyclecomp returned: ok\n"};
  // Looks for each text by itself, so neither the order nor additional lines matter.
  for (const std::string& w : wanted)
    EXPECT_NE(std::find(lines().begin(), lines().end(), w), lines().end()) << w;
  EXPECT_EQ(HostLog::get().status, (std::vector<std::string>{"3:Disassembling...", "3:"}))
      << "the lister field of the status line";
}

}  // namespace
