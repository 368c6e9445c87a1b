#include <Qt>

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/perf_sets.h"
#include "gui/windows/testing/card_window_test.h"
#include "gui/windows/traceset_win.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// clang-format off
constexpr HandleRow kTracesetHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::TraceSet, "traceset.WinTraceSet", MakeHandle<ClassicTraceSetHandle>},
};
// clang-format on

constexpr int kPairPage = 3, kSettingsPage = 4;
constexpr const char* kEnd = "PerfSetup.Settings.End";

class ClassicTraceSetTest : public CardWindowTest {
 protected:
  void SetUp() override {
    CardWindowTest::SetUp();
    variant.handles = kTracesetHandles;
    Frame();
  }
  WinTraceSetHandle* Handle() { return TheFrame->HandleAs<WinTraceSetHandle>(WinKind::TraceSet); }
  NDWin* Open(int page = 0) {
    NDWin* w = Handle()->PopUp();
    static_cast<NDNBook*>(w->GetNamedWgt("NBookPerfSetUp"))->ActivatePage(page);
    return w;
  }
  void Close(NDWin* w) {
    w->RequestTerminate();
    h.Pump();
  }
  static NDCBox* Box(NDWin* w, const char* name) {
    return static_cast<NDCBox*>(w->GetNamedWgt(name));
  }
};

// A switch reads as cleared only for "False" in any case; an unreadable one keeps its box; a
// click writes the box's new state.
TEST_F(ClassicTraceSetTest, ReportSwitches) {
  const struct {
    std::optional<const char*> value;
    bool checked;
  } cases[] = {{"FALSE", false}, {"false", false}, {"False", false},
               {"TRUE", true},   {"yes", true},    {"", true}};
  for (const auto& c : cases) {
    kit.props["PerfSetup.Report.MPWaitHisto"] = *c.value;
    NDWin* w = Open();
    EXPECT_EQ(Checked(w, "CButWaitHisto"), c.checked) << *c.value;
    Close(w);
  }
  kit.Answer("GetVrnProp(property=\"PerfSetup.Report.Interrupt\")", std::nullopt, "ERROR: x");
  NDWin* w = Open();
  EXPECT_FALSE(Checked(w, "CButIntStat")) << "the layout's state";
  kit.ClearTranscript();
  h.Press(w, "CButIntStat");
  h.Press(w, "CButWaitHisto");
  EXPECT_EQ(kit.Transcript(),
            (Texts{"SetVrnProp(property=\"PerfSetup.Report.Interrupt\",value=\"True\")",
                   "SetVrnProp(property=\"PerfSetup.Report.MPWaitHisto\",value=\"False\")"}));
  h.SavePng(w, PngPath("traceset.WinTraceSet.classic"));
}

// Only defined entries are offered: targets with a command class, masters with a GNT# pin.
TEST_F(ClassicTraceSetTest, PairListsOfferTheDefinedEntries) {
  NDWin* w = Open(kPairPage);
  EXPECT_EQ(Box(w, "CBoxTarget")->QueryElementCount(), 1);
  EXPECT_EQ(Box(w, "CBoxTarget")->QueryText(), "All Targets");
  EXPECT_EQ(Box(w, "CBoxMaster")->QueryText(), "All Masters");
  Close(w);
  kit.props["PerfSetup.TargetSet.Target1"] = "Disk,00000000 00001000,00000000 00000100,MEM";
  kit.props["PerfSetup.TargetSet.Target2"] = "Off,00000000 00002000,00000000 00000100,NO";
  kit.props["PerfSetup.TargetSet.Target3"] = "Short,1000";
  kit.props["PerfSetup.MasterSet.Master1"] = "Idle,0,3";
  kit.props["PerfSetup.MasterSet.Master2"] = "Cpu,2,2";
  kit.props["PerfSetup.PairSelect.Pair"] = "CPU,disk,Write";
  w = Open(kPairPage);
  EXPECT_EQ(Box(w, "CBoxTarget")->QueryElementCount(), 3);
  EXPECT_EQ(Box(w, "CBoxTarget")->QueryText(), "Disk");
  EXPECT_EQ(Box(w, "CBoxMaster")->QueryElementCount(), 3);
  EXPECT_EQ(Box(w, "CBoxMaster")->QueryText(), "Cpu");
  EXPECT_EQ(Box(w, "CBoxCommandT")->QueryText(), "Write");
  Box(w, "CBoxTarget")->SetCurrentId(1);
  EXPECT_EQ(kit.props["PerfSetup.PairSelect.Pair"], "CPU,Other Target,Write");
}

// The analysis end over the PCI commands: codes read as names, a name not in the table reads
// as "IO Read" and is written back as code 2.
TEST_F(ClassicTraceSetTest, AnalysisEndAndRepeats) {
  kit.props[kEnd] = "Address,0,3,1000";
  kit.props["PerfSetup.PairSelect.RepeaterEnable"] = "true";
  kit.props["PerfSetup.PairSelect.RepeaterCount"] = "7";
  TheFrame->hw.capabilities = 1u << 14;
  NDWin* w = Open(kSettingsPage);
  EXPECT_TRUE(Checked(w, "RButAccess"));
  EXPECT_EQ(Box(w, "CBoxCmd")->QueryText(), "IO Write");
  EXPECT_EQ(Box(w, "CBoxCmd")->QueryElementCount(), 7);
  EXPECT_EQ(TextOf(w, "STEdAddr"), "1000");
  Box(w, "CBoxCmd")->SetCurrentId(6);
  EXPECT_EQ(kit.props[kEnd], "Address,0,15,1000");
  EXPECT_TRUE(Shown(w, "PanelRunRepeats"));
  EXPECT_TRUE(Checked(w, "RButRun Rep"));
  EXPECT_TRUE(Enabled(w, "STEdRepeater"));
  EXPECT_EQ(TextOf(w, "STEdRepeater"), "7");
  h.Press(w, "RButRunSing");
  EXPECT_EQ(kit.props["PerfSetup.PairSelect.RepeaterEnable"], "FALSE");
  EXPECT_FALSE(Enabled(w, "TAreatimes"));
  // Samples are written also when their field loses the focus.
  h.Press(w, "RButSamples");
  w->GetNamedWgt("STEdSampleNum")->SetText("100");
  NDEvent focus;
  w->Notify(w->GetNamedWgt("STEdSampleNum"), NDNfy::FocusLost, focus);
  EXPECT_EQ(kit.props[kEnd], "SampleNum,100,15,1000");
  h.SavePng(w, PngPath("traceset.WinTraceSet.classic.settings"));
  Close(w);
  kit.props[kEnd] = "SampleNum,0,4,0";
  TheFrame->hw.capabilities = 0;
  w = Open(kSettingsPage);
  // Code 4 is no command of the table: it shows as its code and is written back unchanged.
  EXPECT_EQ(Box(w, "CBoxCmd")->QueryText(), "code 4");
  EXPECT_FALSE(Shown(w, "PanelRunRepeats"));
  w->GetNamedWgt("STEdAddr")->SetText("2000");
  h.Key(w, "STEdAddr", Qt::Key_Return);
  EXPECT_EQ(kit.props[kEnd], "SampleNum,0,4,2000");
}

// A pattern trigger shows in its display form, over the trigger's signals.
TEST_F(ClassicTraceSetTest, TriggerFieldShowsThePattern) {
  kit.signalTables[0] = {{"FRAME", 0, 0, 1, 1, ""}};
  kit.props["Capture.Trigger"] = "Pattern";
  kit.props["Capture.Trigger.Patterns"] = "FRAME=0";
  NDWin* w = Open(kSettingsPage);
  EXPECT_EQ(TextOf(w, "STEdTriggerProp"), "FRAME=0");
  Close(w);
  kit.props["Capture.Trigger"] = "all";
  w = Open(kSettingsPage);
  EXPECT_EQ(TextOf(w, "STEdTriggerProp"), "TRUE");
}

// The target table of a card without meta flag 0: base and size are 32-bit numbers, written
// with high word 0; a refused class keeps the stored one. Any change of a set makes the
// results stale, so that loading them evaluates the trace again.
TEST_F(ClassicTraceSetTest, NarrowTargetsAndTheResultsFlag) {
  TheFrame->hw.meta[0] = 0;
  kit.props["PerfSetup.TargetSet.Target1"] = "T1,00000000 00001000,00000000 00000100,IO";
  kit.props["PerfSetup.TargetSet.Target2"] = "T2,00000000 00001000,00000000 00000100,MEM";
  bool current = true;
  TargetSetSource s(&current, false);
  int kind = -1;
  s.GetCellType(1, 2, kind);
  EXPECT_EQ(kind, 2);
  s.SetRangeValue(3, 2, 0x5000);
  s.CellChanged(3, 2);
  EXPECT_FALSE(current);
  EXPECT_EQ(kit.props["PerfSetup.TargetSet.Target3"],
            "Target_3,00000000 00005000,00000000 00000000,NO");
  GridChoiceValue any;
  any.index = 3;
  h.AnswerAlert("Range overlap between Target_1 and Target_2.", 1);
  s.SetListValue(2, 4, any);
  GridChoiceValue shown;
  s.GetListValue(2, 4, shown);
  EXPECT_EQ(shown.index, 2);
  MasterSetSource masters(&current);
  GridRange r;
  masters.GetRange(1, 2, r);
  EXPECT_EQ(r.maximum, 15u);
  GridParams p;
  masters.GetParams(1, 1, p);
  EXPECT_EQ(p.maxLength, 20);

  Handle()->ResultsCurrent() = true;
  Handle()->LoadResults();
  EXPECT_TRUE(h.Alerts().size() == 1u) << "only the overlap";
  Handle()->ResultsCurrent() = false;
  h.AnswerAlert("This can last up to several minutes.\nContinue ?", 1);
  Handle()->LoadResults();
  EXPECT_TRUE(h.Unanswered().empty());
  EXPECT_EQ(h.Alerts().size(), 2u);
}

}  // namespace
