// vornx's performance windows over the simulated card online: a measurement started and stopped
// through the set-up window's run control is evaluated, and the report and chart windows show
// its results.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "gui/pcix/pcix_perfwin.h"
#include "gui/pcix/pcix_variant.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/program.h"
#include "gui/shell/testing/test_program.h"
#include "gui/windows/perf_sets.h"
#include "gui/windows/report_view.h"
#include "gui/windows/traceset_win.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndchart.h"
#include "platform/ndtk/ndtest.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

constexpr const char* kReportStart = "PCI-X Performance Analysis of the captured trace";

std::string PerfLoopReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class PerfLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
    dir = TestDir();
    before = fs::current_path();
    fs::current_path(dir);
    variant.makeChannel = rec.Factory(true);
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
  }
  void TearDown() override { fs::current_path(before); }

  // Starts vornx online with that ini text, runs body once the main window is up, then exits.
  void Run(const std::string& ini, std::function<void(PcixWinMain&)> body) {
    std::ofstream(dir + "/t.ini")
        << "TestcardConfig.HostIF.Port = USB\nTestcardConfig.HostIF.USB = 0\n" + ini;
    h.Post([this, body] {
      auto* main = dynamic_cast<PcixWinMain*>(AppFrame::FindTopLevelWin("vorn2.WinMain"));
      ASSERT_NE(main, nullptr);
      h.Advance(0);
      body(*main);
      if (!main->IsTerminated()) h.ChooseMenu(main, 105);
    });
    const char* args[] = {"vornx", "-p", "t.ini"};
    ShellOptions options;
    ASSERT_TRUE(ParseCommandLine(3, const_cast<const char**>(args), options));
    options.programDir = dir + "/bin";
    RunProgram(variant, options);
  }
  // A measurement through the set-up window's run control, evaluated at its stop.
  void Measure() {
    auto* setup = TheFrame->HandleAs<WinTraceSetHandle>(WinKind::TraceSet);
    h.AnswerAlert("Adapt storage qualifier", 2);
    setup->StartPerformance();
    setup->StopPerformance();
  }
  static P_reporWinPReport* Report() {
    return static_cast<P_reporWinPReport*>(TheFrame->Handle(WinKind::PReport)->PopUp());
  }
  static P_displWinPDisplay* Charts() {
    return static_cast<P_displWinPDisplay*>(TheFrame->Handle(WinKind::PDisplay)->PopUp());
  }
  static NDChart* Chart(NDWin* w, const char* name) {
    return static_cast<NDChart*>(w->GetNamedWgt(name));
  }
  static std::string Tip(NDWin* w, const char* name) {
    return w->GetNamedWgt(name)->QtWidget()->toolTip().toStdString();
  }

  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  std::string dir;
  fs::path before;
};

// HTML mode: the page goes to report.htm in the home folder (the user's), and the view loads
// it from its local-file URL; printing prints the page.
TEST_F(PerfLoopTest, TheReportPageShowsTheEvaluatedMeasurement) {
  std::string after, url, file;
  bool textShown = true, pageShown = false;
  Run("", [&](PcixWinMain&) {
    P_reporWinPReport* report = Report();
    textShown = report->GetNamedWgt("PanelTextEdit")->IsVisible();
    pageShown = report->GetNamedWgt("PanelHTTPDisplay")->IsVisible();
    Measure();
    after = report->View().PlainText();
    url = report->View().Source();
    // One page in the history: Back stays on it.
    h.Press(report, "IButBack");
    EXPECT_EQ(report->View().Source(), url);
    EXPECT_EQ(report->View().HistoryIndex(), 0);
    file = PerfLoopReadFile(dir + "/report.htm");
    h.SavePng(report, PngPath("p_repor.WinPReport"));
    h.AnswerPrint(dir + "/report.pdf");
    h.ChooseMenu(report, 104);
  });
  EXPECT_GT(fs::file_size(dir + "/report.pdf"), 0u);
  EXPECT_FALSE(textShown);
  EXPECT_TRUE(pageShown);
  EXPECT_NE(after.find(kReportStart), std::string::npos) << after.substr(0, 200);
  EXPECT_EQ(url, "file://" + (fs::canonical(dir) / "report.htm").string());
  EXPECT_EQ(file.rfind("<", 0), 0u) << file.substr(0, 80);
  EXPECT_NE(file.find(kReportStart), std::string::npos);
}

// A report page that cannot be written is said so, and no page stays as if it were the new one.
TEST_F(PerfLoopTest, AReportPageThatCannotBeWrittenIsSaidSo) {
  std::string url = "not read";
  Run("", [&](PcixWinMain&) {
    fs::create_directories(dir + "/report.htm");       // a folder in the page's place
    h.AnswerAlert("Cannot write the report page", 1);  // at opening
    P_reporWinPReport* report = Report();
    h.AnswerAlert("Cannot write the report page", 1);  // after the evaluation
    Measure();
    url = report->View().Source();
  });
  EXPECT_EQ(url, "");
  EXPECT_TRUE(h.Unanswered().empty());
}

// Text mode ("disabled" in any case): the plain report in the text field, exported as text; an
// export file that cannot be written is said so.
TEST_F(PerfLoopTest, TextModeShowsAndExportsThePlainReport) {
  std::string shown, afterFailure = "not read";
  bool textShown = false;
  Run("Performance.ReportFile.HTTP = disabled\n", [&](PcixWinMain&) {
    Measure();
    P_reporWinPReport* report = Report();
    textShown = report->GetNamedWgt("PanelTextEdit")->IsVisible();
    shown = report->GetNamedWgt("PerfReport")->QueryText();
    h.AnswerFile(dir + "/out.txt");
    h.ChooseMenu(report, 103);
    h.AnswerFile(dir + "/nosuchdir/out.txt");
    h.AnswerAlert("Cannot open file for writing", 1);
    h.ChooseMenu(report, 103);
    h.SavePng(report, PngPath("p_repor.WinPReport.text"));
    // A report that cannot be fetched is not replaced by the old one.
    rec.Answer("performance_report(httpmode = 0)", std::nullopt, "Performance data not available.");
    TheFrame->Handle(WinKind::PReport)->Refresh();
    afterFailure = report->GetNamedWgt("PerfReport")->QueryText();
  });
  EXPECT_EQ(afterFailure, "");
  EXPECT_TRUE(textShown);
  EXPECT_EQ(shown.rfind(kReportStart, 0), 0u) << shown.substr(0, 200);
  EXPECT_EQ(PerfLoopReadFile(dir + "/out.txt"), shown);
  EXPECT_FALSE(fs::exists(dir + "/report.htm"));
  EXPECT_TRUE(h.Unanswered().empty());
}

// The chart window over the evaluation: kinds 0, 2, 11 and 1 shown with their figures, the
// pair labels in the one-line form naming the requesters and completers the analysis measured;
// every chart with its caption, its named columns and its percent axis.
TEST_F(PerfLoopTest, TheChartsShowTheEvaluatedPair) {
  std::string utilTip, splitTip, throughput, efficiency, pair1, pair4, header;
  bool shown[4] = {};
  std::vector<double> util;
  std::map<std::string, NDChartShape> shapes;
  Run("", [&](PcixWinMain&) {
    P_displWinPDisplay* w = Charts();
    Measure();
    TheFrame->Send(0, "SetVrnProp(property=\"PerfSetup.PairSelect.Title\",value=\"%s\")",
                   std::string("Loop"));
    w->ShowPairLabels();
    const char* names[] = {"ChartUtil", "ChartSplit", "ChartThroughput", "ChartEfficiency"};
    for (int i = 0; i < 4; ++i) shown[i] = w->GetNamedWgt(names[i])->IsVisible();
    utilTip = Tip(w, "ChartUtil");
    splitTip = Tip(w, "ChartSplit");
    throughput = Chart(w, "ChartThroughput")->QueryText();
    efficiency = Chart(w, "ChartEfficiency")->QueryText();
    pair1 = w->GetNamedWgt("TAreaMTPair1")->QueryText();
    pair4 = w->GetNamedWgt("TAreaMTPair4")->QueryText();
    header = w->GetNamedWgt("TAreaHeader3")->QueryText();
    util = w->Values(0);
    for (const char* name :
         {"ChartUtil", "ChartSplit", "ChartThroughput", "ChartEfficiency", "ChartPCIUsage",
          "ChartBurstUsage", "ChartCmdOverBurst", "ChartLatency"})
      shapes[name] = Chart(w, name)->QueryShape();
    auto* book = static_cast<NDNBook*>(w->GetNamedWgt("Perf_Graph"));
    for (int page = 0; page < 4; ++page) {
      book->ActivatePage(page);
      h.SavePng(w, PngPath("p_displ.WinPDisplay." + std::to_string(page)));
    }
  });
  for (bool s : shown) EXPECT_TRUE(s);
  EXPECT_EQ(utilTip.rfind("Idle\t\t\t\t: ", 0), 0u) << utilTip;
  EXPECT_NE(utilTip.find("\nSplit Overhead\t: "), std::string::npos) << utilTip;
  EXPECT_EQ(splitTip.rfind("Transactions not split\t\t\t: ", 0), 0u) << splitTip;
  EXPECT_NE(throughput.find(" % PCI-X Throughput\n "), std::string::npos) << throughput;
  EXPECT_NE(efficiency.find(" % PCI-X Efficiency\n(section 8.3)"), std::string::npos);
  EXPECT_EQ(pair1, "All Requesters <-> All Completers   (READWRITE)");
  EXPECT_EQ(pair4, pair1);
  EXPECT_EQ(header, "Loop");
  ASSERT_EQ(util.size(), 4u);
  for (double v : util) EXPECT_GE(v, 0.001);
  for (const auto& [name, shape] : shapes) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(shape.title.empty());
    EXPECT_EQ(shape.yTitle, "Percent");
    EXPECT_EQ(shape.xLabels.size(), shape.values.front().size()) << "every column named";
    EXPECT_EQ(shape.legend, shape.series.size() > 1);
  }
  EXPECT_EQ(shapes["ChartUtil"].xLabels,
            (std::vector<std::string>{"Idle", "Overhead", "Data", "Split"}));
  EXPECT_NEAR(shapes["ChartUtil"].values[0][0], util[0] * 100, 1e-9);
  EXPECT_EQ(shapes["ChartCmdOverBurst"].series.size(), 8u);
  EXPECT_EQ(shapes["ChartLatency"].xLabels.back(), "4K+");
  EXPECT_EQ(shapes["ChartPCIUsage"].values.front().size(), 8u);  // the eight commands
}

// A set-up made in the set-up window reaches the analysis: the report names the requester and
// the completer the user defined, and the pair chosen from them.
TEST_F(PerfLoopTest, TheSetUpReachesTheReport) {
  std::string report;
  Run("Performance.ReportFile.HTTP = Disabled\n", [&](PcixWinMain&) {
    NDWin* setup = TheFrame->Handle(WinKind::TraceSet)->PopUp();
    RequesterSetSource requesters;
    GridTextChange name{"Req_A"};
    requesters.SetParams(1, 1, name);
    for (const auto& [column, value] : {std::pair{2, 2u}, {3, 3u}})
      requesters.SetRangeValue(1, column, value);
    CompleterSetSource completers;
    GridTextChange cname{"Cpl_A"}, base{"0\\h"}, size{"0x100000000"};
    completers.SetParams(1, 1, cname);
    completers.SetParams(1, 2, base);
    completers.SetParams(1, 3, size);
    GridChoiceValue any;
    any.index = 3;
    completers.SetListValue(1, 4, any);
    auto* book = static_cast<NDNBook*>(setup->GetNamedWgt("NBookPerfSetUp"));
    book->ActivatePage(2);
    static_cast<NDCBox*>(setup->GetNamedWgt("CBoxMaster"))->SetCurrentId(2);
    static_cast<NDCBox*>(setup->GetNamedWgt("CBoxTarget"))->SetCurrentId(2);
    Measure();
    report = Report()->GetNamedWgt("PerfReport")->QueryText();
  });
  for (const char* line : {"2.  !Req_A                Bus:0x02   Dev:0x03   Func:0x00",
                           "2.  Cpl_A                    Addr: 0000000000000000\\h \n"
                           "                                     Size: 0000000100000000\\h  \n"
                           "                                     I/O and Mem",
                           "Selected Pair:                Req_A <-> Cpl_A"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report.substr(0, 1500);
}

}  // namespace
