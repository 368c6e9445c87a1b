#include "validation_gui/report_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/afx/afxhelp.h"
#include "validation/core/include/propkeys.h"
#include "validation_gui/tests/form_fixture.h"
#include "validation_gui/tvkgui_ids.h"

namespace {

using namespace tvkgui;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

class ReportWindow : public FormTest {
 protected:
  // The demo setup with its tests starting after the delay and running for the duration.
  void StartDemo(int delay, int duration) {
    std::string setup = kDemoTkv;
    for (const auto& [from, to] : {std::pair{std::string("starttimeoffset = \"2\""),
                                             "starttimeoffset = \"" + std::to_string(delay) + "\""},
                                   std::pair{std::string("duration = \"5\""),
                                             "duration = \"" + std::to_string(duration) + "\""}})
      for (size_t at; (at = setup.find(from)) != std::string::npos;)
        setup.replace(at, from.size(), to);
    folder.Write("demo.tkv", setup);
    ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
    TakeMessages();
  }
  CReportWindow& Window() {
    CReportWindow* window = CReportWindow::Current();
    if (!window) throw std::runtime_error("no report window");
    return *window;
  }
  // The run's library threads go on their own clock: waits in real time for the state.
  bool WaitForState(int state) {
    for (int i = 0; i < 6000 && Root()->Status() != state; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Root()->Status() == state;
  }
  void Menu(unsigned id) { Window().OnCmdMsg(id, AfxCmd::Execute, nullptr); }
  unsigned MenuState(unsigned id) { return Window().GetMenu()->GetMenuState(id, MF_BYCOMMAND); }
  std::string Field() { return Window().m_state.GetWindowText(); }
  std::pair<COLORREF, COLORREF> Colours() {
    return {Window().m_state.TextColor(), Window().m_state.BackgroundColor()};
  }
};

// The run opens the window on the test report: green while the tests wait for their start,
// blinking green and black with the progress while they run, yellow once stopped.
TEST_F(ReportWindow, FollowsARunFromItsStartToItsEnd) {
  // The tests start 100 s after the run, five seconds of real time even on a busy machine.
  StartDemo(100, 3600);
  EXPECT_EQ(CReportWindow::Current(), nullptr);
  ASSERT_TRUE(h.Command(ID_RUN));
  ASSERT_NE(CReportWindow::Current(), nullptr) << "the run opens it";
  EXPECT_EQ(Window().Mode(), CReportWindow::kTestReport);
  EXPECT_EQ(Window().FileName(), folder.Path("reports/tvklog.txt"));
  ASSERT_EQ(Root()->Status(), TVKBase::st_STARTED);
  h.Advance(1000);
  EXPECT_EQ(Field(), "TVK Initializing Test");
  EXPECT_EQ(Colours(), std::pair(kBlack, kGreen));
  EXPECT_TRUE(MenuState(ID_REPORT_STATIC) & MF_GRAYED) << "no static report during a run";
  EXPECT_FALSE(Window().m_progress.IsWindowVisible());

  ASSERT_TRUE(WaitForState(TVKBase::st_RUNNING));
  h.Advance(1000);
  EXPECT_EQ(Field(), "TVK Running");
  EXPECT_TRUE(Window().m_progress.IsWindowVisible());
  EXPECT_EQ(Window().GetDlgItemText(IDC_REPORT_TOTAL), "0:01:01:40");
  EXPECT_EQ(Window().GetDlgItemText(IDC_REPORT_END), Doc()->GetPlannedEnd().Format("%c"));
  const auto first = Colours();
  EXPECT_TRUE(first == std::pair(kBlack, kGreen) || first == std::pair(kGreen, kBlack));
  h.Advance(1000);
  EXPECT_EQ(Colours(), std::pair(first.second, first.first)) << "blinks";
  EXPECT_EQ(Window().m_progress.GetPos(), int(Doc()->GetElapsed().GetTotalSeconds()));
  EXPECT_GT(Window().m_progress.GetPos(), 0);

  ASSERT_TRUE(h.Command(ID_STOP));
  h.Advance(1000);
  EXPECT_EQ(Field(), "TVK Stopped");
  EXPECT_EQ(Colours(), std::pair(kBlack, kYellow));
  EXPECT_FALSE(Window().m_progress.IsWindowVisible());
  EXPECT_FALSE(MenuState(ID_REPORT_STATIC) & MF_GRAYED);
  // Every line of the log once, the end of the run too.
  const std::string shown = Window().m_text.GetWindowText();
  EXPECT_EQ(shown, std::string(Root()->Log().GetString()));
  EXPECT_NE(shown.find("TEST ABORTED BY USER"), std::string::npos);
  // The timer has stopped: what the log gets now waits for the next test report.
  Root()->Log().GetOStream() << "later line" << std::endl;
  h.Advance(3000);
  EXPECT_EQ(Window().m_text.GetWindowText(), shown);
  h.Pump();
  EXPECT_TRUE(h.SavePng(Window(), PngPath("tvkgui.ReportWindow.TestReport")));
}

// The user hears of a run that ends in error even when the report window was closed during
// the run: its end brings the test report back; a run that ends well brings nothing.
TEST_F(ReportWindow, ARunThatEndsInErrorBringsTheReportBack) {
  FormTest::StartDemo();
  auto* card = static_cast<DemoCard*>((*Root()->GetCardList())["C2"]);
  for (const int errors : {2, 0}) {
    card->m_reportErrors = errors;
    ASSERT_TRUE(h.Command(ID_RUN));
    ASSERT_NE(CReportWindow::Current(), nullptr);
    Window().OnClose();
    h.Pump();
    ASSERT_TRUE(WaitForState(errors ? TVKBase::st_ERROR : TVKBase::st_STOPPED));
    h.Advance(2000);
    if (!errors) {
      EXPECT_EQ(CReportWindow::Current(), nullptr);
      break;
    }
    ASSERT_NE(CReportWindow::Current(), nullptr);
    EXPECT_EQ(Window().Mode(), CReportWindow::kTestReport);
    EXPECT_EQ(Field(), "TVK Error !");
    EXPECT_NE(Window().m_text.GetWindowText().find("Found total of 2 test errors"),
              std::string::npos);
    Window().OnClose();
    h.Pump();
  }
}

// One window: every way of showing a report switches it, restored and raised; the frame's
// report commands wait until it is closed.
TEST_F(ReportWindow, ThereIsOneWindowThatEveryCommandSwitches) {
  FormTest::StartDemo();
  EXPECT_TRUE(h.State(ID_STATIC_REPORT).IsEnabled());
  ASSERT_TRUE(h.Command(ID_STATIC_REPORT));
  CReportWindow* window = &Window();
  EXPECT_EQ(window->Mode(), CReportWindow::kStaticReport);
  EXPECT_FALSE(h.State(ID_STATIC_REPORT).IsEnabled());
  EXPECT_FALSE(h.State(ID_TEST_REPORT).IsEnabled());
  window->ShowWindow(SW_MINIMIZE);
  h.Pump();
  Select(Item({"TVK"}));
  h.Click(*Frame()->GetDetailPane(), IDC_SET_VIEW_LOG);
  EXPECT_EQ(&Window(), window);
  EXPECT_EQ(CReportWindow::Count(), 1);
  EXPECT_EQ(window->Mode(), CReportWindow::kTestReport);
  EXPECT_FALSE(window->IsIconic()) << "restored";
  Select(Item({"TVK", "S1", "T1", "C1"}));
  ASSERT_TRUE(h.Command(ID_VIEW_CARDLOG));
  EXPECT_EQ(window->Mode(), CReportWindow::kCardLog);
  window->OnClose();
  h.Pump();
  EXPECT_EQ(CReportWindow::Current(), nullptr);
  EXPECT_EQ(CReportWindow::Count(), 0);
  EXPECT_TRUE(h.State(ID_TEST_REPORT).IsEnabled());
}

TEST_F(ReportWindow, EachModeShowsItsTextFieldAndMenu) {
  FormTest::StartDemo();
  Select(Item({"TVK", "S1", "T1", "C1"}));
  Root()->Log().GetOStream() << "a line of the log" << std::endl;
  CReportWindow::ShowReport(CReportWindow::kTestReport);
  struct Case {
    int mode;
    unsigned item;
    const char* field;  // nullptr: left as it was
    const char* text;   // a part of the text
    bool runControls;
  };
  const Case cases[] = {
      {CReportWindow::kStaticReport, ID_REPORT_STATIC, "TVK Static Report",
       "<<<< Static Report >>>>", false},
      {CReportWindow::kTestReport, ID_REPORT_TEST, "TVK Static Report", "a line of the log", true},
      {CReportWindow::kCardLog, ID_REPORT_CARDLOG, "Testcard Log", "", false},
  };
  for (const Case& c : cases) {
    Menu(c.item);
    EXPECT_EQ(Window().Mode(), c.mode);
    EXPECT_EQ(Field(), c.field) << c.mode;
    EXPECT_NE(Window().m_text.GetWindowText().find(c.text), std::string::npos) << c.mode;
    for (unsigned item : {ID_REPORT_STATIC, ID_REPORT_TEST, ID_REPORT_CARDLOG})
      EXPECT_EQ(bool(MenuState(item) & MF_CHECKED), item == c.item) << c.mode;
    EXPECT_EQ(Window().GetDlgItem(IDC_REPORT_TOTAL)->IsWindowVisible(), c.runControls) << c.mode;
    EXPECT_EQ(Window().GetDlgItemText(IDC_REPORT_TOTAL_LABEL), "Total Duration (dd:hh:mm:ss)");
  }
  EXPECT_FALSE(MenuState(ID_REPORT_CARDLOG) & MF_GRAYED) << "a card is selected";
  Select(Item({"TVK", "S1"}));
  Menu(ID_REPORT_STATIC);
  EXPECT_TRUE(MenuState(ID_REPORT_CARDLOG) & MF_GRAYED) << "no card selected";
  Window().SetMode(7);
  EXPECT_EQ(Window().Mode(), 7);
  EXPECT_EQ(Field(), "TVK Static Report");
  h.Pump();
  EXPECT_TRUE(h.SavePng(Window(), PngPath("tvkgui.ReportWindow.StaticReport")));
}

TEST_F(ReportWindow, OpensAndSavesReportFilesAndTheLogGoesOnInTheSavedOne) {
  FormTest::StartDemo();
  Select(Item({"TVK", "S1", "T1", "C1"}));
  CReportWindow::ShowReport(CReportWindow::kTestReport);
  Menu(ID_REPORT_CARDLOG);
  Window().m_text.SetWindowText("what the card said\n");
  const std::string saved = folder.Path("reports/saved.txt");
  h.AnswerFile(saved);
  Menu(ID_FILE_SAVE_AS);
  ASSERT_FALSE(h.FileRequests().empty());
  const AfxFileRequest& request = h.FileRequests().back();
  EXPECT_EQ(request.title, "Save the report as...");
  EXPECT_EQ(request.initialDir, Frame()->ReportsFolder());
  EXPECT_EQ(request.defExt, "txt");
  EXPECT_EQ(Window().GetWindowText(), "TVK Reporting [saved.txt]");
  EXPECT_EQ(CPropRef::Find(pLogfile, Root()).ToString(), saved);
  Root()->Log().GetOStream() << "the run goes on" << std::endl;
  EXPECT_EQ(folder.Read("reports/saved.txt"), "what the card said\nthe run goes on\n")
      << "the saved text stays and the log follows it";

  folder.Write("old.txt", "an old report\r\nof two lines\r\n");
  h.AnswerFile(folder.Path("old.txt"));
  Menu(ID_FILE_OPEN);
  EXPECT_EQ(h.FileRequests().back().title, "Open a report file");
  EXPECT_EQ(Window().m_text.GetWindowText(), "an old report\nof two lines\n");
  EXPECT_EQ(Window().GetWindowText(), "TVK Reporting [old.txt]");
  EXPECT_EQ(Window().FileName(), folder.Path("old.txt"));
  TakeMessages();
  h.AnswerFile(folder.Path("missing.txt"));
  Menu(ID_FILE_OPEN);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"Cannot open the file\n" + folder.Path("missing.txt")});
  EXPECT_EQ(Window().m_text.GetWindowText(), "an old report\nof two lines\n") << "kept";
  EXPECT_EQ(Window().FileName(), folder.Path("old.txt"));
  h.AnswerFile(folder.Path("no/such/folder/x.txt"));
  Menu(ID_FILE_SAVE_AS);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot create the file\n" +
                                                     folder.Path("no/such/folder/x.txt")});
}

// The live report shows the newest line as the log grows, unless the user has scrolled up to
// read; back at the end it follows again.
TEST_F(ReportWindow, TheTestReportFollowsTheNewestLineUnlessScrolledUp) {
  FormTest::StartDemo();
  CReportWindow::ShowReport(CReportWindow::kTestReport);
  h.Pump();
  Menu(ID_EDIT_CLEAR);  // short lines only, until the wide one below
  CRichEditCtrl& text = Window().m_text;
  const auto grow = [&](int lines) {
    for (int i = 0; i < lines; ++i) Root()->Log().GetOStream() << "log line " << i << '\n';
    Root()->Log().GetOStream().flush();
    Window().LoadLog(false);  // as each tick of a run does
    h.Pump();
  };
  grow(200);
  ASSERT_GT(text.GetScrollLimit(SB_VERT), 0) << "more lines than the window shows";
  EXPECT_EQ(text.GetScrollPos(SB_VERT), text.GetScrollLimit(SB_VERT)) << "at the newest line";
  grow(50);
  EXPECT_EQ(text.GetScrollPos(SB_VERT), text.GetScrollLimit(SB_VERT)) << "followed";
  // A line wider than the window brings the horizontal bar, which takes height of its own.
  ASSERT_EQ(text.GetScrollLimit(SB_HORZ), 0);
  Root()->Log().GetOStream() << std::string(400, '+') << '\n';
  grow(1);
  ASSERT_GT(text.GetScrollLimit(SB_HORZ), 0);
  EXPECT_EQ(text.GetScrollPos(SB_VERT), text.GetScrollLimit(SB_VERT)) << "followed past the bar";

  text.LineScroll(-20);
  const int read = text.GetScrollPos(SB_VERT);
  ASSERT_LT(read, text.GetScrollLimit(SB_VERT));
  grow(50);
  EXPECT_EQ(text.GetScrollPos(SB_VERT), read) << "stays where the user reads";
  text.LineScroll(text.GetLineCount());
  grow(50);
  EXPECT_EQ(text.GetScrollPos(SB_VERT), text.GetScrollLimit(SB_VERT)) << "follows again";
}

// A quick run may have written its whole log before the window first shows: it opens at the
// newest line all the same.
TEST_F(ReportWindow, ALogWrittenBeforeTheWindowOpensShowsItsNewestLine) {
  FormTest::StartDemo();
  for (int i = 0; i < 200; ++i) Root()->Log().GetOStream() << "log line " << i << '\n';
  Root()->Log().GetOStream().flush();
  CReportWindow::ShowReport(CReportWindow::kTestReport);
  h.Pump();
  CRichEditCtrl& text = Window().m_text;
  ASSERT_GT(text.GetScrollLimit(SB_VERT), 0) << "more lines than the window shows";
  EXPECT_EQ(text.GetScrollPos(SB_VERT), text.GetScrollLimit(SB_VERT));
}

// The log shown is the setup's: Clear empties both; the window shows what comes after.
TEST_F(ReportWindow, ClearEmptiesTheSetupsLogInTheTestReport) {
  FormTest::StartDemo();
  Root()->Log().GetOStream() << "before" << std::endl;
  CReportWindow::ShowReport(CReportWindow::kTestReport);
  EXPECT_NE(Window().m_text.GetWindowText().find("before"), std::string::npos);
  Menu(ID_EDIT_CLEAR);
  EXPECT_EQ(Window().m_text.GetWindowText(), "");
  EXPECT_EQ(std::string(Root()->Log().GetString()), "");
  Menu(ID_REPORT_TEST);
  Root()->Log().GetOStream() << "after" << std::endl;
  Window().LoadLog(false);
  EXPECT_EQ(Window().m_text.GetWindowText(), "after\n");
}

TEST_F(ReportWindow, PrintsPageByPage) {
  FormTest::StartDemo();
  CReportWindow::ShowReport(CReportWindow::kCardLog);
  struct Case {
    std::string text;
    int pages;  // 0: more than one
  };
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += "line " + std::to_string(i) + "\n";
  const Case cases[] = {{"", 1}, {"one line\n", 1}, {longText, 0}};
  for (const Case& c : cases) {
    Window().m_text.SetWindowText(c.text);
    h.Drawing().clear();
    h.AnswerPrint(folder.Path("report.pdf"));
    Menu(ID_FILE_PRINT);
    ASSERT_FALSE(h.PrintRequests().empty());
    EXPECT_EQ(h.PrintRequests().back().docName, "(Untitled)");
    int starts = 0, ends = 0;
    for (const std::string& record : h.Drawing()) {
      starts += record == "StartPage";
      ends += record == "EndPage";
    }
    EXPECT_EQ(h.Drawing().front(), "StartDoc (Untitled)") << c.pages;
    EXPECT_EQ(h.Drawing().back(), "EndDoc") << c.pages;
    if (c.pages)
      EXPECT_EQ(starts, c.pages);
    else
      EXPECT_GT(starts, 1);
    EXPECT_EQ(ends, starts);
  }
  h.Drawing().clear();
  Menu(ID_FILE_PRINT);  // no answer: cancelled
  EXPECT_TRUE(h.Drawing().empty());
}

// On top and the placement are kept: the next window opens as the last one was closed.
TEST_F(ReportWindow, ReopensOnTopWhereItWasClosed) {
  FormTest::StartDemo();
  CReportWindow::ShowReport(CReportWindow::kStaticReport);
  EXPECT_FALSE(Window().IsOnTop());
  Menu(ID_REPORT_ON_TOP);
  EXPECT_TRUE(Window().IsTopMost());
  EXPECT_TRUE(MenuState(ID_REPORT_ON_TOP) & MF_CHECKED);
  Window().MoveWindow(CRect{60, 70, 760, 570});
  h.Pump();
  WINDOWPLACEMENT before;
  Window().GetWindowPlacement(&before);
  Window().OnClose();
  h.Pump();
  EXPECT_EQ(app->GetProfileInt(kReportView, kAlwaysTop, 0), 1);
  CReportWindow::ShowReport(CReportWindow::kStaticReport);
  h.Pump();
  EXPECT_TRUE(Window().IsOnTop());
  EXPECT_TRUE(Window().IsTopMost());
  EXPECT_TRUE(MenuState(ID_REPORT_ON_TOP) & MF_CHECKED);
  WINDOWPLACEMENT after;
  Window().GetWindowPlacement(&after);
  EXPECT_EQ(after.rcNormalPosition, before.rcNormalPosition);
}

TEST_F(ReportWindow, HelpOfTheWindow) {
  FormTest::StartDemo();
  CReportWindow::ShowReport(CReportWindow::kStaticReport);
  HELPINFO info;
  Window().OnHelpInfo(&info);
  ASSERT_FALSE(h.HelpRequests().empty());
  EXPECT_EQ(h.HelpRequests().back().data, HID_BASE_RESOURCE + IDD_REPORT);
}

}  // namespace
