/*
 * Tests the performance counter display, its set-up dialog, the sequencer opened from it, and the
 * report and about windows. Counter() scripts the card's answers in hexadecimal; the display
 * starts the counters, updates at once and then by timer, and the harness clock moves it on.
 * Results are read from the snapshot, the history, the charts and the result file. Measures and
 * settings are numbered from 0 in commands, but from 1 in titles. Modal dialogs get their steps
 * through Within() before they are run.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui/classic/countdis_win.h"
#include "gui/classic/countset_win.h"
#include "gui/classic/pabout_win.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/shell/appframe.h"
#include "gui/windows/preport_win.h"
#include "platform/ndtk/ndchart.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// clang-format off
constexpr HandleRow kCountersHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::CountDis, "countdis.WinCountDis", MakeHandle<WinCountDisHandle>},
    {WinKind::PAbout,   "p_about.WinPAbout",    MakeHandle<WinPAboutHandle>},
};
// clang-format on

constexpr const char* kRun = "performance_ctr_control(perftask = P_CTRRUN,measure=0,in_value=0)";
constexpr const char* kStop = "performance_ctr_control(perftask = P_CTRSTOP,measure=0,in_value=0)";
// The blanks around the equals sign differ between these commands and belong to the text: Sent()
// compares whole strings, so tidying them would make the counts 0.
constexpr const char* kUpdate =
    "performance_ctr_control(perftask= P_CTRUPDATE,measure=0,in_value=0)";

// The display needs inputs 0, 1 and 3 of each measure: counters A and B, and the reference
// counter.
std::string Read(int m, int in) {
  return "performance_ctr_control(perftask=P_CTRREAD,measure=" + std::to_string(m) +
         ",in_value=" + std::to_string(in) + ")";
}

// A file that cannot be opened gives an empty string, so a missing result file fails the
// comparison of its text.
std::string ReadCounterFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class CountersTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kCountersHandles;
    Frame();
    // A width of 64 bits makes 8 bytes per clock, the divisor for the throughput settings.
    kit.Answer("SystemInfo(infotyp=width)", "64", std::nullopt, true);
  }
  // Every read of counter in of measurement m answers hex.
  void Counter(int m, int in, const char* hex) { kit.Answer(Read(m, in), hex, std::nullopt, true); }
  CountdisWinCountDis* Open() {
    return static_cast<CountdisWinCountDis*>(TheFrame->Handle(WinKind::CountDis)->PopUp());
  }
  // Counts since the transcript was last cleared.
  long Sent(const std::string& command) const {
    const auto& t = kit.Transcript();
    return std::count(t.begin(), t.end(), command);
  }
};

// Relative mode: A over B in percent, divided by the bytes per clock for the throughput
// settings; B 0 gives 0. The result file names the measures and logs every update.
TEST_F(CountersTest, RelativeValuesGoToTheResultFile) {
  const std::string file = dir + "/counters.txt";
  kit.Answer("GetIniProp(property=\"PerfCtrSetup.Settings.ResultFile\")", file);
  kit.props["PerfCtrSetup.Settings.Meas0.StdSetting"] = "PCI Throughput";
  // Advanced without a title of its own: the result file names this measure "Measure 2".
  kit.props["PerfCtrSetup.Settings.Meas1.ProgMode"] = "Advanced";
  Counter(0, 0, "320");  // 800
  Counter(0, 1, "64");   // 100
  Counter(0, 3, "7");
  Counter(1, 0, "5");
  Counter(1, 1, "0");
  Counter(1, 3, "9");
  CountdisWinCountDis* w = Open();
  h.Press(w, "PButRun");
  EXPECT_TRUE(w->Running());
  // 800 over 100 is 800 percent; divided by 8 bytes per clock, that leaves 100.
  EXPECT_EQ(w->Snapshot()[0], 100.0);
  // Counter B is 0 here, so the value is 0 instead of a division of 5 by 0.
  EXPECT_EQ(w->Snapshot()[1], 0.0);
  h.Advance(999);
  // The first update came with the start itself; the second is due a full second later.
  EXPECT_EQ(w->Updates(), 1u);
  h.Advance(1);
  EXPECT_EQ(w->Updates(), 2u);
  // The number is set right in eight columns, seven blanks before the 2 and five before 101 in the
  // event test.
  EXPECT_EQ(TextOf(w, "TAreaUpdate"), "Update No\n       2");
  auto* snap = static_cast<NDChart*>(w->GetNamedWgt("ChartCounterSnap"));
  EXPECT_EQ(snap->QueryCols(), 2);
  EXPECT_EQ(snap->QueryValue(1, 1), 100.0);
  EXPECT_TRUE(snap->QueryOptions() & NDChart::FixedBounds);
  h.SavePng(w, PngPath("countdis.WinCountDis"));
  kit.ClearTranscript();
  h.Press(w, "PButStop");
  EXPECT_FALSE(w->Running());
  // Stopping sends this single command, with no last update or read.
  EXPECT_EQ(kit.Transcript(), Texts{kStop});
  h.Advance(5000);
  EXPECT_EQ(w->Updates(), 2u);
  // One line for each of the two updates, every value eight characters wide and followed by a tab.
  EXPECT_EQ(ReadCounterFile(file),
            "Performance Data\nPCI Throughput\tMeasure 2\t\n  100.00\t    0.00\t\n"
            "  100.00\t    0.00\t\n");
}

// Event mode: the counts themselves, summed over the updates with accumulation; the reference
// counter of measure 2 is the fifth value. The 101st update moves the history up by one row.
TEST_F(CountersTest, EventCountsAccumulateAndTheHistoryScrolls) {
  kit.props["PerfCtrSetup.Settings.Mode"] = "event";
  // Meas1 is the second measure, so only its values add up.
  kit.props["PerfCtrSetup.Settings.Meas1.Accumulate"] = "Enabled";
  kit.props["PerfCtrSetup.Settings.Meas1.Adv_2Title"] = "Waits";
  kit.props["PerfCtrSetup.Settings.Update"] = "5";
  for (int m = 0; m < 2; ++m) {
    // The answers are hexadecimal, so "a" counts 10 events per update.
    Counter(m, 0, "a");
    Counter(m, 1, "2");
    Counter(m, 3, "1");
  }
  CountdisWinCountDis* w = Open();
  w->Start();
  h.Advance(4999);
  EXPECT_EQ(w->Updates(), 1u);
  h.Advance(1);
  EXPECT_EQ(w->Updates(), 2u);
  // Measure 1 restarts at every update, measure 2 adds up.
  EXPECT_EQ(w->Snapshot(), (std::array<double, 5>{10, 2, 20, 4, 2}));
  // The first index is the update, the second the value: value 2 is counter A of measure 2, 10
  // after the first update and 20 after the second.
  EXPECT_EQ(w->History(0, 2), 10.0);
  EXPECT_EQ(w->History(1, 2), 20.0);
  auto* time = static_cast<NDChart*>(w->GetNamedWgt("ChartTimeWise"));
  EXPECT_EQ(time->QueryRows(), 5);
  EXPECT_FALSE(time->QueryOptions() & NDChart::FixedBounds);
  // 99 more intervals of 5 seconds after the 2 updates so far make 101.
  h.Advance(99 * 5000);
  EXPECT_EQ(w->Updates(), 101u);
  EXPECT_EQ(TextOf(w, "TAreaUpdate"), "Update No\n     101");
  // The history holds 100 rows. The first update has dropped out, so row 0 is the second one with
  // 20 and row 99 is the 101st with 101 times 10.
  EXPECT_EQ(w->History(0, 2), 20.0);
  EXPECT_EQ(w->History(99, 2), 1010.0);
  h.SavePng(w, PngPath("countdis.WinCountDis.event"));
}

// A failed counter command is shown and halts the display; closing halts without stopping the
// card's counters.
TEST_F(CountersTest, FailuresHaltAndClosingLeavesTheCountersRunning) {
  for (int m = 0; m < 2; ++m)
    for (int in : {0, 1, 3}) Counter(m, in, "1");
  // This error serves a single start command, so the second Start() below goes through.
  kit.Answer(kRun, std::nullopt, "ERROR: counters busy");
  CountdisWinCountDis* w = Open();
  h.AnswerAlert("ERROR: counters busy", 1);
  w->Start();
  EXPECT_FALSE(w->Running());
  // A start that failed must not go on to an update.
  EXPECT_EQ(Sent(kUpdate), 0);
  w->Start();
  EXPECT_TRUE(w->Running());
  // This error lasts until Counter() replaces it, so it would also meet any later poll.
  kit.Answer(Read(1, 1), std::nullopt, "ERROR: read failed", true);
  h.AnswerAlert("ERROR: read failed", 1);
  h.Advance(1000);
  EXPECT_FALSE(w->Running());
  // Taken after the halt; ten more seconds must not add to it.
  const long updates = Sent(kUpdate);
  h.Advance(10000);
  EXPECT_EQ(Sent(kUpdate), updates);
  Counter(1, 1, "1");
  w->Start();
  EXPECT_TRUE(w->Running());
  kit.ClearTranscript();
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(Sent(kStop), 0);
  // The timer has to end with the window, or updates would still be sent here.
  h.Advance(5000);
  EXPECT_EQ(Sent(kUpdate), 0);
  EXPECT_TRUE(h.Unanswered().empty());
}

// An interval that cannot be read, or "0", keeps the display updating once a second.
TEST_F(CountersTest, UnreadableIntervalsGiveOneUpdateASecond) {
  for (int m = 0; m < 2; ++m)
    for (int in : {0, 1, 3}) Counter(m, in, "1");
  kit.props["PerfCtrSetup.Settings.Update"] = "0";
  CountdisWinCountDis* w = Open();
  w->Start();
  h.Advance(1000);
  EXPECT_EQ(w->Updates(), 2u);
  // The interval is read again while the display runs. Unlike a failed counter command, a failed
  // read of it neither halts the display nor calls for an alert.
  kit.Answer("GetVrnProp(property=\"PerfCtrSetup.Settings.Update\")", std::nullopt,
             "ERROR: no setting", true);
  h.Advance(1000);
  h.Advance(1000);
  EXPECT_EQ(w->Updates(), 4u);
  EXPECT_TRUE(w->Running());
}

// The set-up dialog shows each measure's own states, writes everything at OK and restarts a
// running display.
TEST_F(CountersTest, SetupDialogKeepsEachMeasure) {
  kit.props["PerfCtrSetup.Settings.Meas1.CtrAMode"] = "ByteEnable";
  kit.props["PerfCtrSetup.Settings.Meas1.Accumulate"] = "Enabled";
  kit.props["PerfCtrSetup.Settings.Meas1.ProgMode"] = "Advanced";
  kit.props["PerfCtrSetup.Settings.Meas1.AdvTitle"] = "Mine";
  Within(CountsetWinCountSet::kFullName, [&](NDWin* w) {
    // Only the second measure has settings, so the first one shows the defaults: relative values,
    // no accumulation, a standard setting.
    EXPECT_TRUE(Checked(w, "RButRelativeValue"));
    EXPECT_FALSE(Checked(w, "CButAccu"));
    EXPECT_TRUE(Checked(w, "RButStandard"));
    EXPECT_EQ(TextOf(w, "STEdPerfSeqTitleCtrA"), "Measure 1");
    EXPECT_FALSE(Shown(w, "STEdPerfSeqTitleCtrB"));
    // Id 1 selects the second measure, and the widgets change to its own settings.
    static_cast<NDCBox*>(w->GetNamedWgt("CBoxCounter"))->SetCurrentId(1);
    EXPECT_TRUE(Checked(w, "CButAccu"));
    EXPECT_TRUE(Checked(w, "CButBytenableCount"));
    EXPECT_TRUE(Checked(w, "RButAdvanced"));
    EXPECT_FALSE(Enabled(w, "CBoxStdSettings"));
    EXPECT_EQ(TextOf(w, "STEdPerfSeqTitleCtrA"), "Mine");
    h.Press(w, "RButAbsoluteValue");
    EXPECT_EQ(TextOf(w, "TAreaCtrA"), "Ctr A");
    // In absolute mode the same field holds the title of the measure's first counter. "Mine", the
    // title for relative mode, is kept separately and is still written at OK.
    EXPECT_EQ(TextOf(w, "STEdPerfSeqTitleCtrA"), "Counter C");
    EXPECT_TRUE(Shown(w, "STEdPerfSeqTitleCtrB"));
    EXPECT_TRUE(Enabled(w, "STEdPerfSeqTitleCtrB"));
    w->GetNamedWgt("STEdPerfSeqTitleCtrB")->SetText("Waits");
    h.SavePng(w, PngPath("countset.WinCountSet"));
    kit.ClearTranscript();
    h.Press(w, "PButOk");
  });
  CountsetWinCountSet::Run();
  const std::string p = "SetVrnProp(property=\"PerfCtrSetup.Settings.";
  // The mode comes first, then seven settings for each measure, 15 writes in all. The first
  // measure is written too, with the defaults it showed.
  EXPECT_EQ(
      kit.Transcript(),
      (Texts{
          p + "Mode\",value=\"Event\")", p + "Meas0.Accumulate\",value=\"Disabled\")",
          p + "Meas0.CtrAMode\",value=\"Increment\")", p + "Meas0.AdvTitle\",value=\"Measure 1\")",
          p + "Meas0.Adv_1Title\",value=\"Counter A\")",
          p + "Meas0.Adv_2Title\",value=\"Counter B\")", p + "Meas0.ProgMode\",value=\"Standard\")",
          p + "Meas0.StdSetting\",value=\"PCI Utilization\")",
          p + "Meas1.Accumulate\",value=\"Enabled\")", p + "Meas1.CtrAMode\",value=\"ByteEnable\")",
          p + "Meas1.AdvTitle\",value=\"Mine\")", p + "Meas1.Adv_1Title\",value=\"Counter C\")",
          p + "Meas1.Adv_2Title\",value=\"Waits\")", p + "Meas1.ProgMode\",value=\"Advanced\")",
          p + "Meas1.StdSetting\",value=\"PCI Utilization\")"}));
}

// The advanced setting of the measure shown is edited in the trigger sequencer's counter mode,
// on that measure's settings.
TEST_F(CountersTest, SequencerEditsTheShownMeasure) {
  kit.props["PerfCtrSetup.Settings.Meas1.ProgMode"] = "Advanced";
  // Filled while the sequencer is open and checked after both dialogs have closed. If the
  // sequencer never came up they stay empty and the checks at the end fail.
  std::string title, term;
  Within(CountsetWinCountSet::kFullName, [&](NDWin* w) {
    static_cast<NDCBox*>(w->GetNamedWgt("CBoxCounter"))->SetCurrentId(1);
    EXPECT_TRUE(Enabled(w, "PButSequencer"));
    Within("trigseq.WinTrigSeq", [&](NDWin* s) {
      title = s->QueryText();
      term = TextOf(s, "TAreaPattA");
      EXPECT_FALSE(Shown(s, "PanelTriggerpoint"));
      h.Press(s, "PButCancel");
    });
    kit.ClearTranscript();
    h.Press(w, "PButSequencer");
    // The first command after the button already names Meas1, so the sequencer works on the
    // measure selected and not on the first.
    EXPECT_EQ(kit.Transcript().front(),
              "GetVrnProp(property=\"PerfCtrSetup.Settings.Meas1.Conditions\")");
    h.Press(w, "PButCancel");
  });
  CountsetWinCountSet::Run();
  EXPECT_EQ(title.rfind("Performance Counter Sequencer", 0), 0u) << title;
  EXPECT_EQ(term, "pt8");
}

// Settings that cannot be read leave OK disabled, so that the layout's values are not written.
TEST_F(CountersTest, SetupDialogWithoutSettingsCannotWrite) {
  // One unreadable setting out of all is enough to keep OK disabled.
  kit.Answer("GetVrnProp(property=\"PerfCtrSetup.Settings.Meas0.AdvTitle\")", std::nullopt,
             "ERROR: no settings");
  Within(CountsetWinCountSet::kFullName, [&](NDWin* w) {
    EXPECT_FALSE(Enabled(w, "PButOk"));
    h.Press(w, "PButCancel");
  });
  // Registered before Run(), which raises the alert; part of its text is enough to match.
  h.AnswerAlert("could not be read", 1);
  CountsetWinCountSet::Run();
  EXPECT_TRUE(h.Unanswered().empty());
}

TEST_F(CountersTest, AboutWindowShowsItsText) {
  NDWin* w = TheFrame->Handle(WinKind::PAbout)->PopUp();
  ASSERT_NE(w, nullptr);
  EXPECT_NE(TextOf(w, "TAreaCopyPerform").find("Performance"), std::string::npos);
  h.SavePng(w, PngPath("p_about.WinPAbout"));
}

// clang-format off
constexpr HandleRow kMenuHandles[] = {
    {WinKind::Main,    "vorn2.WinMain",      MakeHandle<MainWinHandle>},
    {WinKind::PReport, "p_repor.WinPReport", MakeHandle<ClassicPReportHandle>},
    {WinKind::PAbout,  "p_about.WinPAbout",  MakeHandle<WinPAboutHandle>},
};
// clang-format on

class ClassicReportTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    // The table needs the about window's row as well, since the report's menu opens that window.
    variant.handles = kMenuHandles;
    Frame();
  }
};

// vorn2's report window: text mode by the host setting, and its about item opens the
// performance about window.
TEST_F(ClassicReportTest, TextModeAndThePerformanceAbout) {
  // "DISABLED" selects the text panel and has the report asked for with httpmode = 0.
  kit.Answer("GetIniProp(property=\"Performance.ReportFile.HTTP\")", "DISABLED");
  NDWin* w = TheFrame->Handle(WinKind::PReport)->PopUp();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Shown(w, "PanelTextEdit"));
  EXPECT_FALSE(Shown(w, "PanelHTTPDisplay"));
  const Texts& t = kit.Transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), "performance_report(httpmode = 0)"), t.end());
  h.ChooseMenu(w, 131);
  EXPECT_NE(AppFrame::FindTopLevelWin(P_aboutWinPAbout::kFullName), nullptr);
}

}  // namespace
