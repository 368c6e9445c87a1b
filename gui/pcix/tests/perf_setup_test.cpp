#include <Qt>

#include "gui/pcix/pcix_perfwin.h"
#include "gui/pcix/pcix_traceset.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/perf_sets.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kPair = "PerfSetup.PairSelect.Pair";
constexpr const char* kEnd = "PerfSetup.Settings.End";
constexpr int kPairPage = 2, kSettingsPage = 3;

class PcixPerfSetupTest : public PcixWindowTest {
 protected:
  void SetUp() override {
    PcixWindowTest::SetUp();
    Frame();
  }
  NDWin* Open(int page = 0) {
    NDWin* w = TheFrame->Handle(WinKind::TraceSet)->PopUp();
    static_cast<NDNBook*>(w->GetNamedWgt("NBookPerfSetUp"))->ActivatePage(page);
    return w;
  }
  static NDCBox* Box(NDWin* w, const char* name) {
    return static_cast<NDCBox*>(w->GetNamedWgt(name));
  }
};

// The requester table keeps bus, device and function in decimal and shows them in hex; an edit
// rewrites the whole entry.
TEST_F(PcixPerfSetupTest, RequesterEditsRewriteTheWholeEntry) {
  kit.props["PerfSetup.RequesterSet.Requester1"] = "Req_A,16,2,1";
  RequesterSetSource s;
  uint32_t v = 0;
  for (const auto& [column, value] : {std::pair{2, 16u}, {3, 2u}, {4, 1u}}) {
    s.GetRangeValue(1, column, v);
    EXPECT_EQ(v, value) << column;
  }
  // A PCI bus number, device number and function number.
  const std::pair<int, uint32_t> ranges[] = {{2, 0xFF}, {3, 31}, {4, 7}};
  for (const auto& [column, maximum] : ranges) {
    GridRange r;
    s.GetRange(1, column, r);
    EXPECT_EQ(r.maximum, maximum);
    EXPECT_EQ(r.base, 16);
  }
  kit.ClearTranscript();
  s.SetRangeValue(1, 4, 3);
  EXPECT_EQ(kit.props["PerfSetup.RequesterSet.Requester1"], "Req_A,16,2,3");
  // An unset row reads its default name; a name with a comma is refused.
  GridParams p;
  s.GetParams(2, 1, p);
  EXPECT_EQ(p.text, "Requester_2");
  GridTextChange c{"a,b"};
  h.AnswerAlert("must not contain a comma", 1);
  s.SetParams(2, 1, c);
  EXPECT_EQ(c.reread, 1);
  EXPECT_EQ(kit.props.count("PerfSetup.RequesterSet.Requester2"), 0u);
}

// The overlap check: within conflicting command classes no two ranges may share an address;
// rows the table never showed count too, and sums never wrap at the top of the space.
TEST_F(PcixPerfSetupTest, CompleterOverlapsAreRefused) {
  struct Case {
    const char* other;     // completer 1
    const char* proposed;  // completer 2, written as a whole through the class cell
    bool refused;
  } cases[] = {
      {"A,00000000 00001000,00000000 00000100,MEM", "B,00000000 00001080,00000000 00000010,ANY",
       true},
      {"A,00000000 00001000,00000000 00000100,MEM", "B,00000000 00001100,00000000 00000010,MEM",
       false},
      {"A,00000000 00001000,00000000 00000100,MEM", "B,00000000 000010ff,00000000 00000010,MEM",
       true},
      {"A,00000000 00001000,00000000 00000100,IO", "B,00000000 00001000,00000000 00000100,MEM",
       false},
      {"A,00000000 00001000,00000000 00000100,NO", "B,00000000 00001000,00000000 00000100,NO",
       false},
      {"A,00000000 00002000,00000000 00000000,IO", "B,00000000 00002000,00000000 00000000,IO",
       true},
      {"A,ffffffff ffffff00,00000000 00000100,MEM", "B,00000000 00000000,00000000 00001000,MEM",
       false},
      {"A,00000000 00000000,ffffffff ffffffff,MEM", "B,ffffffff fffffff0,00000000 00000004,MEM",
       true},
  };
  for (const Case& c : cases) {
    kit.props.clear();
    kit.props["PerfSetup.CompleterSet.Completer1"] = c.other;
    // Row 2's class is set last, through its choice cell.
    std::string proposed = c.proposed;
    const std::string cls = proposed.substr(proposed.rfind(',') + 1);
    kit.props["PerfSetup.CompleterSet.Completer2"] =
        proposed.substr(0, proposed.rfind(',')) + ",NO";
    CompleterSetSource s;
    const int index = cls == "IO" ? 1 : cls == "MEM" ? 2 : cls == "ANY" ? 3 : 0;
    if (c.refused) h.AnswerAlert("Range overlap between Completer_1 and Completer_2.", 1);
    GridChoiceValue v;
    v.index = index;
    s.SetListValue(2, 4, v);
    EXPECT_EQ(kit.props["PerfSetup.CompleterSet.Completer2"] == proposed, !c.refused) << proposed;
  }
  EXPECT_TRUE(h.Unanswered().empty());
}

// Base and size: 64-bit text cells parsed with an automatic base; a short stored field is a
// low word and is written back in the long form; text that is no number is refused.
TEST_F(PcixPerfSetupTest, CompleterAddressTexts) {
  kit.props["PerfSetup.CompleterSet.Completer1"] = "C,1000,100,MEM";
  CompleterSetSource s;
  GridParams p;
  s.GetParams(1, 2, p);
  EXPECT_EQ(p.text, "0000000000001000\\h");
  GridTextChange size{"0x1_0000_0000"};
  h.AnswerAlert("", 1);
  s.SetParams(1, 3, size);
  EXPECT_EQ(size.reread, 1);
  EXPECT_EQ(kit.props["PerfSetup.CompleterSet.Completer1"], "C,1000,100,MEM");
  GridTextChange big{"100000000\\h"};
  s.SetParams(1, 3, big);
  EXPECT_EQ(big.reread, 0);
  EXPECT_EQ(kit.props["PerfSetup.CompleterSet.Completer1"],
            "C,00000000 00001000,00000001 00000000,MEM");
  int kind = -1;
  s.GetCellType(1, 2, kind);
  EXPECT_EQ(kind, 1);
  GridChoices choices;
  s.GetListChoices(1, 4, choices);
  EXPECT_EQ(choices.list, "NONE;IO;MEM;ANY");
}

// The pair page lists the defined entries after "All ..." and "Other ..."; the defaults of an
// unset pair name no entry of the lists, so none is chosen.
TEST_F(PcixPerfSetupTest, PairListsHoldTheDefinedEntries) {
  // The stored defaults name the whole sets.
  NDWin* w = Open(kPairPage);
  EXPECT_EQ(Box(w, "CBoxTarget")->QueryElementCount(), 1);
  EXPECT_EQ(Box(w, "CBoxTarget")->QueryText(), "All Completers");
  EXPECT_EQ(Box(w, "CBoxMaster")->QueryElementCount(), 1);
  EXPECT_EQ(Box(w, "CBoxMaster")->QueryText(), "All Requesters");
  EXPECT_EQ(Box(w, "CBoxCommandT")->QueryText(), "ReadWrite");
  w->RequestTerminate();
  h.Pump();
  kit.props["PerfSetup.CompleterSet.Completer1"] = "Cpl_A,00000000 00001000,00000000 00000100,MEM";
  kit.props["PerfSetup.CompleterSet.Completer2"] = "Cpl_B,00000000 00002000,00000000 00000100,no";
  kit.props["PerfSetup.CompleterSet.Completer3"] = "Cpl_C,0,0";
  // A requester on bus 0 is one; one whose device or function names no PCI function is
  // refused and named, and the others stay.
  kit.props["PerfSetup.RequesterSet.Requester1"] = "Req_0,0,5,1";
  kit.props["PerfSetup.RequesterSet.Requester2"] = "Req_D,1,50,0";
  kit.props["PerfSetup.RequesterSet.Requester3"] = "Req_F,1,2,8";
  kit.props["PerfSetup.RequesterSet.Requester4"] = "Req_A,3,0,0";
  kit.props[kPair] = "req_a,All Completers,read";
  kit.props["PerfSetup.PairSelect.Title"] = "My pair";
  h.AnswerAlert("cannot be chosen", 1);
  w = Open(kPairPage);
  ASSERT_FALSE(h.Alerts().empty());
  EXPECT_EQ(h.Alerts().back(),
            "These entries cannot be chosen:\n"
            "PerfSetup.RequesterSet.Requester2 \"Req_D\": device 50 is outside 0..31\n"
            "PerfSetup.RequesterSet.Requester3 \"Req_F\": function 8 is outside 0..7");
  EXPECT_EQ(kit.props["PerfSetup.RequesterSet.Requester2"], "Req_D,1,50,0") << "kept as stored";
  EXPECT_EQ(Box(w, "CBoxTarget")->QueryElementCount(), 3);
  EXPECT_EQ(Box(w, "CBoxTarget")->QueryText(), "All Completers");
  EXPECT_EQ(Box(w, "CBoxMaster")->QueryElementCount(), 4);
  EXPECT_EQ(Box(w, "CBoxMaster")->QueryText(), "Req_A");
  EXPECT_EQ(Box(w, "CBoxCommandT")->QueryText(), "Read");
  EXPECT_EQ(TextOf(w, "STEdTitleString"), "My pair");
  kit.ClearTranscript();
  Box(w, "CBoxTarget")->SetCurrentId(2);
  EXPECT_EQ(kit.Transcript().back(),
            "SetVrnProp(property=\"PerfSetup.PairSelect.Pair\",value=\"req_a,Cpl_A,read\")");
  Box(w, "CBoxMaster")->SetCurrentId(2);
  EXPECT_EQ(kit.props[kPair], "Req_0,Cpl_A,read");
  Box(w, "CBoxMaster")->SetCurrentId(1);
  EXPECT_EQ(kit.props[kPair], "Other Requesters,Cpl_A,read");
  w->GetNamedWgt("STEdTitleString")->SetText("Bus A");
  h.Key(w, "STEdTitleString", Qt::Key_Return);
  EXPECT_EQ(kit.props["PerfSetup.PairSelect.Title"], "Bus A");
  h.SavePng(w, PngPath("traceset.WinTraceSet.pair"));
}

// The analysis end: stored codes show as PCI-X command names, a choice rewrites the whole value,
// the mode buttons enable their fields; the number of samples is written only by Return.
TEST_F(PcixPerfSetupTest, AnalysisEndRoundTrip) {
  kit.props[kEnd] = "Address,0,14,1000";
  NDWin* w = Open(kSettingsPage);
  EXPECT_TRUE(Checked(w, "RButAccess"));
  EXPECT_EQ(Box(w, "CBoxCmd")->QueryText(), "Mem Read Block");
  EXPECT_EQ(Box(w, "CBoxCmd")->QueryElementCount(), 6);
  EXPECT_EQ(TextOf(w, "STEdAddr"), "1000");
  EXPECT_TRUE(Enabled(w, "STEdAddr"));
  EXPECT_FALSE(Enabled(w, "STEdSampleNum"));
  Box(w, "CBoxCmd")->SetCurrentId(5);
  EXPECT_EQ(kit.props[kEnd], "Address,0,15,1000");
  h.Press(w, "RButSamples");
  EXPECT_EQ(kit.props[kEnd], "SampleNum,0,15,1000");
  EXPECT_TRUE(Enabled(w, "STEdSampleNum"));
  EXPECT_FALSE(Enabled(w, "CBoxCmd"));
  w->GetNamedWgt("STEdSampleNum")->SetText("5000");
  NDEvent focus;
  w->Notify(w->GetNamedWgt("STEdSampleNum"), NDNfy::FocusLost, focus);
  EXPECT_EQ(kit.props[kEnd], "SampleNum,0,15,1000");
  h.Key(w, "STEdSampleNum", Qt::Key_Return);
  EXPECT_EQ(kit.props[kEnd], "SampleNum,5000,15,1000");
  w->GetNamedWgt("STEdAddr")->SetText("10,20");
  h.AnswerAlert("must not contain a comma", 1);
  w->Notify(w->GetNamedWgt("STEdAddr"), NDNfy::FocusLost, focus);
  EXPECT_EQ(kit.props[kEnd], "SampleNum,5000,15,1000");
  h.SavePng(w, PngPath("traceset.WinTraceSet.settings"));
  w->RequestTerminate();
  h.Pump();
  // Code 12 is no PCI-X command: it shows as its code and stays as it is through edits.
  kit.props[kEnd] = "Address,0,12,1000";
  w = Open(kSettingsPage);
  EXPECT_EQ(Box(w, "CBoxCmd")->QueryText(), "code 12");
  h.Press(w, "RButSamples");
  EXPECT_EQ(kit.props[kEnd], "SampleNum,0,12,1000");
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(kit.props[kEnd], "SampleNum,0,12,1000");
  kit.props.erase(kEnd);
  w = Open(kSettingsPage);
  EXPECT_TRUE(Checked(w, "RButAll"));
  EXPECT_EQ(Box(w, "CBoxCmd")->QueryText(), "");
  h.Press(w, "RButSamples");
  EXPECT_EQ(kit.props[kEnd], "SampleNum,0,2,0");
}

// The trigger field: an immediate trigger shows TRUE; a pattern trigger shows nothing.
TEST_F(PcixPerfSetupTest, TriggerField) {
  kit.props["Capture.Trigger"] = "immediate";
  NDWin* w = Open(kSettingsPage);
  EXPECT_EQ(TextOf(w, "STEdTriggerProp"), "TRUE");
  w->RequestTerminate();
  h.Pump();
  kit.props["Capture.Trigger"] = "Pattern";
  kit.props["Capture.Trigger.Patterns"] = "1";
  w = Open(kSettingsPage);
  EXPECT_EQ(TextOf(w, "STEdTriggerProp"), "");
}

// vornx keeps no results-current flag: loading results always asks, also right after a stop.
TEST_F(PcixPerfSetupTest, LoadResultsAlwaysEvaluates) {
  NDWin* w = Open();
  h.AnswerAlert("This can last up to several minutes.\nContinue ?", 1);
  h.ChooseMenu(w, 113);
  h.AnswerAlert("This can last up to several minutes.\nContinue ?", 1);
  h.Press(w, "IButLoad");
  EXPECT_EQ(h.Alerts().size(), 2u);
  EXPECT_TRUE(h.Unanswered().empty());
  EXPECT_FALSE(TheFrame->HandleAs<WinTraceSetHandle>(WinKind::TraceSet)->ResultsCurrent());
  h.SavePng(w, PngPath("traceset.WinTraceSet"));
}

// vornx's chart figures: the PCI-X texts over known values, in the order the session asks them.
TEST(PcixChartFiguresTest, KnownArraysGiveTheirTexts) {
  Texts kinds;
  for (const PerfChart& c : kPcixCharts.charts) kinds.push_back(std::to_string(c.kind));
  EXPECT_EQ(kinds, (Texts{"0", "2", "11", "1", "5", "7", "6", "9"}));
  const std::pair<std::vector<double>, const char*> cases[] = {
      {{0.5, 0.2, 0.3, 0.0},
       "Idle\t\t\t\t:  50.00 %\nOverhead\t\t:  20.00 %\nData\t\t\t:  30.00 %\n"
       "Split Overhead\t:   0.00 %"},
      {{0.9, 0.06, 0.04},
       "Transactions not split\t\t\t:  90.00 %\nSplits with  1 Split Completion\t\t:   6.00 %\n"
       "Splits with >1 Split Completions\t:   4.00 %"},
      {{0.125, 0.875}, " 12.50 % PCI-X Throughput\n "},
      {{0.5, 0.5}, " 50.00 % PCI-X Efficiency\n(section 8.3)"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ChartFigures(kPcixCharts.charts[i], cases[i].first), cases[i].second);
  EXPECT_EQ(kPcixCharts.pairLabels, 4);
  EXPECT_FALSE(kPcixCharts.twoLinePairFirst);
}

// The report window's menu reaches the set-up window and the run control, and closes it.
TEST_F(PcixPerfSetupTest, ReportMenuReachesTheSetup) {
  NDWin* report = TheFrame->Handle(WinKind::PReport)->PopUp();
  ASSERT_NE(report, nullptr);
  h.ChooseMenu(report, 111);
  EXPECT_NE(AppFrame::FindTopLevelWin("traceset.WinTraceSet"), nullptr);
  h.AnswerAlert("This can last up to several minutes.\nContinue ?", 1);
  h.ChooseMenu(report, 123);
  EXPECT_TRUE(h.Unanswered().empty());
  h.ChooseMenu(report, 105);
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin("p_repor.WinPReport"), nullptr);
}

}  // namespace
