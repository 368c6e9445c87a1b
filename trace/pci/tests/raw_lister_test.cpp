// The listers of the card generation that records raw PCI signals: the
// inverse assembler and transaction builder shared with the PCI-X build,
// reading the classic bus states.
#include <set>

#include "trace/invasm_machines.h"
#include "trace/pci/tests/fixture.h"
#include "trace/transaction_builder.h"

namespace {

// A column layout that shows only the given fields, each as it is.
std::string only(std::set<int> fields, int columns) {
  std::string layout;
  for (int f = 0; f < columns; ++f)
    layout += std::string(f ? "," : "") + (fields.count(f) ? "0" : "x");
  return layout;
}

class ClassicRawLister : public ClassicTest {
 protected:
  void SetUp() override {
    ClassicTest::SetUp();
    open("T4471A");
  }
  std::vector<std::string> bus_cycles(uint32_t first, uint32_t count) {
    std::vector<char*> rows(count);
    EXPECT_EQ(la_->read_buscycle_lister(first, count, rows.data()), nullptr);
    return texts(rows);
  }
  std::vector<std::string> transactions(uint32_t line, uint32_t count, int forward) {
    std::vector<char*> rows(count);
    EXPECT_EQ(la_->read_transaction_lister(line, count, forward, rows.data()), nullptr);
    return texts(rows);
  }
  int disassemblies() const {
    return static_cast<int>(std::count(HostLog::get().status.begin(), HostLog::get().status.end(),
                                       "3:Disassembling..."));
  }
};

// A request disassembles from the address or idle line before it, at least
// 50 lines; a request inside that window uses it again.
TEST_F(ClassicRawLister, AWindowStartsAtTheBurstsAddressAndIsReused) {
  script({idle(2000), xact(7, 60), idle(1000)}, 0);
  analyzer();
  cardasim_log_enable(true);
  const std::vector<std::string> rows = bus_cycles(2030, 10);
  EXPECT_EQ(rows[0].substr(0, 6), " 2030:");
  // Back to the address phase at 2000 and the idle line before it, then on
  // to the next idle line: lines 1999 to 2079.
  EXPECT_EQ(la_->rows(), 81);
  EXPECT_EQ(uploads(), 2) << "the two pages the window touches";
  EXPECT_EQ(disassemblies(), 1);
  cardasim_log_clear();
  bus_cycles(2040, 20);
  EXPECT_EQ(uploads(), 0);
  EXPECT_EQ(disassemblies(), 1) << "inside the window";
  bus_cycles(2500, 20);
  EXPECT_EQ(disassemblies(), 2);
  EXPECT_EQ(la_->rows(), 50);
}

TEST_F(ClassicRawLister, RequestsLimitTheirLength) {
  script({idle(5000)}, 0);
  analyzer();
  std::vector<char*> rows(4097);
  EXPECT_STREQ(la_->read_buscycle_lister(0, 4097, rows.data()),
               "Too many lines to disassemble, sorry.");
  EXPECT_STREQ(la_->read_transaction_lister(0, 4097, 1, rows.data()),
               "Not more than 4096 lines in one chunk allowed.");
}

TEST_F(ClassicRawLister, TransactionRowsSitAtTheLinesWhereTheyStart) {
  // Writes whose address phases are lines 1, 4, 7 and 10.
  script({idle(1), xact(7), xact(7), xact(7), xact(7), idle(60)}, 0);
  analyzer();
  std::vector<std::string> back = transactions(5, 50, 0);
  std::set<int> used;
  for (int i = 0; i < 50; ++i)
    if (!back[i].empty()) used.insert(i);
  EXPECT_EQ(used, (std::set<int>{45, 48})) << "line 5 is the last slot";
  EXPECT_NE(back[45].find("Memory Write"), std::string::npos);

  std::vector<std::string> ahead = transactions(0, 20, 1);
  used.clear();
  for (int i = 0; i < 20; ++i)
    if (!ahead[i].empty()) used.insert(i);
  EXPECT_EQ(used, (std::set<int>{1, 4, 7, 10}));

  back = transactions(30, 10, 0);  // lines 21 to 30: no transaction starts there
  EXPECT_EQ(back, std::vector<std::string>(10));
}

TEST_F(ClassicRawLister, TheBusStateLabelIsFoundAsB_STATE) {
  cardasim_label_rename(handle(), B_SIG_BSTATE, "BSTATE");
  la_ = std::make_unique<LogicAnalyzer>(&callbacks_, nullptr, &hw_, &host_, &card_);
  EXPECT_STREQ(la_->vorn_result(nullptr, nullptr, 0), "These labels are missing: \"B_STATE\",");
  std::vector<char*> rows(5);
  EXPECT_STREQ(la_->read_buscycle_lister(0, 5, rows.data()),
               "These labels are missing: \"B_STATE\",");
  texts(rows);

  cardasim_label_rename(handle(), B_SIG_BSTATE, "B_STATE");
  script({idle(3), xact(7, 2), idle(60)}, 0);
  analyzer();
  EXPECT_NE(bus_cycles(3, 1)[0].find("Memory Write"), std::string::npos)
      << "a bus-state label in capitals is read too";
}

// What a data line of value 7 or 8 shows, with FRAME# high or low.
TEST_F(ClassicRawLister, StateEightIsTheLastTransferWhateverFrameReads) {
  // A write of two data phases: address at 3, data at 4 and 5 (the last one 8).
  script({idle(3), xact(7, 2), idle(60)}, 0);
  const std::vector<std::string> plain = [&] {
    analyzer();
    return bus_cycles(0, 10);
  }();
  struct Case {
    uint32_t state, frame;
    bool same;
  };
  for (const Case& c : {Case{8, 0, true}, Case{7, 1, true}, Case{7, 0, false}}) {
    SCOPED_TRACE(c.state * 10 + c.frame);
    script({idle(3), xact(7, 2), idle(60)}, 0);
    cardasim_trace_patch(handle(), 5, B_SIG_BSTATE, c.state);
    cardasim_trace_patch(handle(), 5, B_SIG_FRAME, c.frame);
    analyzer();
    EXPECT_EQ(bus_cycles(0, 10) == plain, c.same);
  }
}

TEST_F(ClassicRawLister, AnUnknownStateIsOutOfSyncInTheIdleColumn) {
  host_.set("bus_cycle_columns", only({ia::fIdle}, ia::kFields).c_str());
  script({idle(3), xact(7, 2), idle(60)}, 0);
  cardasim_trace_patch(handle(), 1, B_SIG_BSTATE, 12);
  analyzer();
  const std::vector<std::string> rows = bus_cycles(0, 4);
  EXPECT_EQ(rows[1], "Inverse Assembler out of sync ");
  EXPECT_EQ(rows[2], "IDLE ");
}

TEST_F(ClassicRawLister, AParityErrorIsCountedAndSummedInTheTransaction) {
  host_.set("bus_cycle_columns",
            only({ia::fParity, ia::fExpData, ia::fExpHiData}, ia::kFields).c_str());
  host_.set("transaction_columns",
            only({ia::tProtocolErr, ia::tExpData}, ia::kTransactionFields).c_str());
  script({idle(3), xact(7, 2), idle(60)}, 0);
  // PAR of line 5 belongs to the data phase of line 4.
  uint32_t line[4];
  ASSERT_EQ(VornTraceDataRead(handle(), 5, 1, line), B_OK);
  cardasim_trace_patch(handle(), 5, B_SIG_PAR, ((line[1] >> 15) & 1) ^ 1);
  analyzer();
  const std::vector<std::string> rows = bus_cycles(0, 8);
  EXPECT_EQ(rows[4], "PARITY ERROR ");
  EXPECT_EQ(rows[3], "") << "no expected data: the classic build compares nothing";
  const std::vector<std::string> xact = transactions(0, 8, 1);
  EXPECT_NE(xact[3].find("PARITY ERROR"), std::string::npos) << xact[3];
  int32_t e[7] = {};
  la_->which_errors(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &e[6]);
  EXPECT_EQ(e[0], 0) << "no rule broken";
  EXPECT_EQ(e[3], 1) << "the data-error count comes fourth";
}

TEST_F(ClassicRawLister, TransactionsHaveTheSixteenTitles) {
  const std::vector<std::string> titles(kTransactionColumns,
                                        kTransactionColumns + ia::kTransactionFields);
  EXPECT_EQ(titles, (std::vector<std::string>{"LINE_NO", "ACTIVE", "COMMANDS", "PROTOCOL ERR",
                                              "ADDR_TXT", "ADDRESS", "DATA_ERROR", "DATA_TXT",
                                              "DATA", "EXP_DATA", "EXP_HI_DATA", "WAIT_TXT",
                                              "WAITS", "TERMINATION", "TRANS_NAME", "MARKER"}));
  EXPECT_EQ(kTransactionColumns[ia::kTransactionFields], nullptr);
}

// A generated raw trace listed whole: one row per line, its transactions,
// and no rule broken.
TEST_F(ClassicRawLister, AGeneratedTraceListsCleanly) {
  ASSERT_EQ(cardasim_trace_generate(handle(), 4096, 100, 9), B_OK);
  analyzer();
  std::set<std::string> commands;
  int rows = 0;
  for (uint32_t first = 0; first < 4096; first += 512) {
    for (const std::string& r : bus_cycles(first, 512)) rows += r.empty() ? 0 : 1;
    for (const std::string& r : transactions(first, 512, 1)) {
      for (const char* c : {"Memory Write", "Memory Read ", "I/O Read", "Config Write",
                            "Interr. Ack.", "Dual Addr C.", "Mem Wr.&Inv."})
        if (r.find(c) != std::string::npos) commands.insert(c);
    }
    int32_t e[7] = {};
    la_->which_errors(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &e[6]);
    EXPECT_EQ(e[0], 0) << "rule reports from line " << first;
    EXPECT_EQ(e[3], 0) << "parity errors from line " << first;
  }
  EXPECT_EQ(rows, 4096);
  EXPECT_EQ(commands.size(), 7u);
}

}  // namespace
