/*
 * Checks that the transaction lister's model stays cheap on a million-line trace. The fixture is
 * both the model's host and its progress sink: the model asks it for rows, it passes the request
 * to the trace library, and the library uploads lines from the simulated card. Two counters watch
 * this path, one for the reads the model asks for and one for the uploads in the card's log. SetUp
 * builds the chain from the card upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/windows/xlister_model.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapix/cardsim.h"
#include "trace/logic_analyzer.h"

namespace {

constexpr uint32_t kXlisterDeepLines = 1000000;
constexpr int kRows = 40;

// The model over the trace library of a simulated card holding a million-line trace; it counts
// the lister reads, and the card log the uploads of trace lines.
class DeepTraceTest : public ::testing::Test, public XListerHost, public XListerProgress {
 protected:
  void SetUp() override {
    cardsim_reset();
    host.set("TestcardConfig.TestCard.MainBoard", "T4475A_DEEP");
    hw = std::make_unique<Hwclass>(&host, nullptr, &card);
    hw->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    // A failed assertion in SetUp keeps the test body from running, so the test never works on a
    // missing trace.
    ASSERT_EQ(cardsim_trace_set(hw->handle(), kXlisterDeepLines, kXlisterDeepLines / 2, true, 7),
              VX_OK);
    la = std::make_unique<LogicAnalyzer>(nullptr, nullptr, hw.get(), &host, &card);
    ASSERT_EQ(la->vorn_result(nullptr, nullptr, 0), nullptr);
    model = std::make_unique<XListerModel>(this);
    model->ReadTriggerInfo();
    model->StartWindow(kRows);
  }
  // Taken down from the top: the model calls the fixture, which uses la, and la was given a plain
  // pointer to hw. The simulator is reset last, when nothing uses it.
  void TearDown() override {
    model.reset();
    la.reset();
    hw.reset();
    cardsim_reset();
  }
  // Uploads of trace lines since the log was cleared.
  static long Uploads() {
    const std::vector<std::string> log = cardsim_log();
    return std::count_if(log.begin(), log.end(), [](const std::string& l) {
      return l.rfind("VornXTraceDataRead", 0) == 0;
    });
  }

  const char* TriggerInfo(uint32_t* trigger, uint32_t* lines) override {
    int flags = 0;
    return la->trigger_info(trigger, lines, &flags);
  }
  const char* ReadRows(uint32_t line, uint32_t count, int forward,
                       std::vector<std::optional<std::string>>* slots) override {
    // Entries that stay null leave their slot untouched. The others are copied into strings before
    // erase_lister() gets the array, and that call is also made after a failed read.
    std::vector<char*> rows(count, nullptr);
    const char* error = la->read_transaction_lister(line, count, forward, rows.data());
    for (uint32_t i = 0; i < count; ++i)
      if (rows[i]) (*slots)[i] = rows[i];
    LogicAnalyzer::erase_lister(rows.data(), count);
    ++reads;
    return error;
  }
  void Message(const std::string&) override {}
  // Runs the job at once, so the rows are there when GotoLine() returns.
  int RunProgress(XListerModel& m) override { return m.RunJob(*this); }
  int Update(unsigned, const char*) override { return 0; }
  bool AskExportRange(int*, int*, int*, bool, int, int) override { return false; }
  bool AskExportFile(std::string*) override { return false; }

  Prop host, card;
  std::unique_ptr<Hwclass> hw;
  std::unique_ptr<LogicAnalyzer> la;
  std::unique_ptr<XListerModel> model;
  int reads = 0;
};

TEST_F(DeepTraceTest, JumpingAndPagingDeepIntoTheTraceReadsOnlyTheRowsShown) {
  EXPECT_EQ(model->Lines(), int32_t(kXlisterDeepLines));
  // Logging starts only now, which keeps the uploads made while opening the card out of the count.
  cardsim_log_enable(true);
  cardsim_log_clear();
  model->GotoLine(900000);
  ASSERT_EQ(model->GetState(), XListerModel::kFull);
  EXPECT_GE(model->Scrollbar().position, 900000);
  // Four chunks are at most 200 lines out of the million.
  EXPECT_LE(reads, 4);  // chunks of 50 lines
  EXPECT_GE(Uploads(), 1);
  EXPECT_LE(Uploads(), 4);  // blocks of the trace cache
  const int32_t top = model->Scrollbar().position;
  reads = 0;
  cardsim_log_clear();
  model->ScrollHit(4, 0);  // one page press
  model->ScrollHit(4, 0);
  // Only some movement is required, because not every page press scrolls: of three in a row, the
  // second leaves the top row where it is.
  EXPECT_GT(model->Scrollbar().position, top);
  EXPECT_LE(reads, 4);
  EXPECT_LE(Uploads(), 4);
  cardsim_log_enable(false);
}

}  // namespace
