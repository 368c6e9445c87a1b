// The cross-reference between the bus activity lister and the trace listers: every window hands
// on first and last trace line (1-based, inclusive), and the bus activity lister converts them
// through the session's busacthash. Its answers here describe three transactions that begin at
// the 0-based trace lines 100, 200 and 300 of the simulated card's 4096-line trace.
#include <algorithm>

#include "gui/classic/busact_win.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/shell/appframe.h"
#include "gui/windows/blister_win.h"
#include "gui/windows/xlister_win.h"

namespace {

// clang-format off
constexpr HandleRow kPerfXrefHandles[] = {
    {WinKind::Main,    "vorn2.WinMain",      MakeHandle<MainWinHandle>},
    {WinKind::BLister, "blister.WinBLister", MakeHandle<WinBListerHandle>},
    {WinKind::Xlister, "xlister.WinXlister", MakeHandle<WinXlisterHandle>},
    {WinKind::BusAct,  "p_busact.WinBusAct", MakeHandle<WinBusActHandle>},
};
constexpr ProgressJob kJobs[] = {
    {kXListerTask, XListerRunTask},
    {kBListerSearchTask, BListerSearchTask},
    {kBListerExportTask, BListerExportTask},
};
// clang-format on

constexpr int kStarts[] = {100, 200, 300};  // 0-based trace lines
constexpr int kTraceLines = 4096;

class PerfXrefTest : public ClassicWindowTest {
 protected:
  PerfXrefTest() : ClassicWindowTest(true) {}
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kPerfXrefHandles;
    variant.progressJobs = kJobs;
    Frame();
    kit.Answer("performance_busactlines()", "3", std::nullopt, true);
    for (int e = 0; e <= 3; ++e) {
      kit.Answer("performance_lister(linenum= " + std::to_string(e) + ")",
                 e < 3 ? "transaction " + std::to_string(e) : "", std::nullopt, true);
      kit.Answer(Hash(1, e), std::to_string(e < 3 ? kStarts[e] : kTraceLines), std::nullopt, true);
    }
  }
  static std::string Hash(int dir, int n) {
    return "performance_busacthash(dir=" + std::to_string(dir) + ",linenum= " + std::to_string(n) +
           ")";
  }
  // The session's answer to dir=0 for a 0-based trace line: the transactions begun by then.
  void AnswerLine(int line0) {
    const long begun =
        std::count_if(std::begin(kStarts), std::end(kStarts), [&](int s) { return s <= line0; });
    kit.Answer(Hash(0, line0), std::to_string(begun), std::nullopt, true);
  }
  template <class H>
  H& Handle(WinKind kind) {
    return *TheFrame->HandleAs<H>(kind);
  }
  void OpenAll() {
    for (WinKind k : {WinKind::Xlister, WinKind::BLister, WinKind::BusAct})
      TheFrame->Handle(k)->PopUp();
    h.Advance(0);
  }
};

// Bus activity line 2 (the transaction from 0-based line 200 up to the one at 300) becomes trace
// lines 201..300: the bus cycle lister selects them, the transaction lister the transactions in
// them.
TEST_F(PerfXrefTest, BusActivityLinesBecomeTheirTraceLines) {
  OpenAll();
  auto& busact = Handle<WinBusActHandle>(WinKind::BusAct);
  busact.first = busact.last = 2;
  static_cast<P_busactWinBusAct*>(busact.Window())->ShowInOtherWindows();
  EXPECT_EQ(TheFrame->crossRefFirst, 201);
  EXPECT_EQ(TheFrame->crossRefLast, 300);
  auto& blister = Handle<WinBListerHandle>(WinKind::BLister);
  EXPECT_EQ(blister.selFirst, 201);
  EXPECT_EQ(blister.selLast, 300);
  XListerModel& x = Handle<WinXlisterHandle>(WinKind::Xlister).Model();
  EXPECT_LE(x.selFirst, 200) << "the transaction that holds line 200, 0-based";
  EXPECT_EQ(x.selLast, 299);
}

// Trace lines from the bus cycle lister select the bus activity lines of the transactions that
// hold their first and last line; so does the transaction lister's selection.
TEST_F(PerfXrefTest, TraceLinesSelectTheirBusActivity) {
  OpenAll();
  auto& busact = Handle<WinBusActHandle>(WinKind::BusAct);
  auto& blister = Handle<WinBListerHandle>(WinKind::BLister);
  // Lines 150..250 (1-based) lie in the transactions of lines 1 and 2.
  AnswerLine(149);
  AnswerLine(249);
  blister.selFirst = 150;
  blister.selLast = 250;
  h.Press(blister.Win(), "IButXRef");
  EXPECT_EQ(busact.first, 1);
  EXPECT_EQ(busact.last, 2);
  // Line 300 (1-based) is the last of the second transaction, 301 the first of the third;
  // the lines before line 101 belong to no transaction.
  const struct {
    int first, last, busFirst, busLast;  // busLast 0: nothing selected
  } cases[] = {
      {300, 300, 2, 2}, {301, 301, 3, 3}, {1, 101, 1, 1}, {101, 4096, 1, 3}, {1, 100, 0, 0}};
  for (const auto& c : cases) {
    AnswerLine(c.first - 1);
    AnswerLine(c.last - 1);
    busact.first = 0, busact.last = -1;
    EXPECT_EQ(TheFrame->CrossRefBusAct(c.first, c.last), c.busLast ? 1 : 0) << c.first;
    EXPECT_EQ(busact.first, c.busLast ? c.busFirst : 0) << c.first;
    EXPECT_EQ(busact.last, c.busLast ? c.busLast : -1) << c.first;
  }
  // The transaction lister's selection goes the same way.
  XListerModel& x = Handle<WinXlisterHandle>(WinKind::Xlister).Model();
  x.selFirst = 250;
  x.selLast = 250;
  const std::optional<TraceXref> out = x.CrossRefOut();
  ASSERT_TRUE(out);
  AnswerLine(out->first - 1);
  AnswerLine(out->last - 1);
  h.Press(Handle<WinXlisterHandle>(WinKind::Xlister).Win(), "IButXRef");
  EXPECT_EQ(busact.first, 2);
  EXPECT_EQ(busact.last, out->last - 1 < 300 ? 2 : 3);
  EXPECT_TRUE(h.Unanswered().empty());
}

}  // namespace
