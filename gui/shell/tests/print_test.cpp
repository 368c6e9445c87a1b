/*
 * Checks what reaches the printer: the contents of a widget, a dump of the focused window, or
 * nothing for a bad request. The harness answers the print dialog with a file name, which has to
 * be given before the print call, and records each request for comparison.
 */
#include "gui/shell/print.h"

#include <filesystem>

#include "gui/shell/report_win.h"
#include "gui/shell/tests/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

using PrintTest = ShellTest;

TEST_F(PrintTest, WidgetContentsGoToThePrinter) {
  AppFrame& f = Frame(false);
  // The log is used through its handle; Append opens the window if needed, so Window() can be
  // asked right after it.
  auto* log = f.HandleAs<MessageLogHandle>(WinKind::MessageLog);
  log->Append("Performance report\nBus utilisation 42 %\n");
  NDWgt* text = log->Window()->GetNamedWgt("MTEdReport");
  const std::string pdf = dir + "/report.pdf";
  h.AnswerPrint(pdf);
  PrintWgt(text);
  ASSERT_EQ(h.PrintRequests().size(), 1u);
  EXPECT_FALSE(h.PrintRequests()[0].screenDump);
  EXPECT_EQ(h.PrintRequests()[0].widget, "report.WinReport.MTEdReport");
  // The request alone does not show that output was made, so the size of the file is checked too.
  EXPECT_GT(fs::file_size(pdf), 0u);
}

TEST_F(PrintTest, BadRequestsAreReportedAndPrintNothing) {
  Frame(false);
  const PrintObject::Request nullWidget{nullptr, PrintObject::kWidgetContents};
  const PrintObject::Request typeZero{nullptr, 0};
  const PrintObject::Request otherType{nullptr, 5};
  PrintObject().Print(&nullWidget);
  PrintObject().Print(&typeZero);
  PrintObject().Print(&otherType);
  // Three requests give two alerts: the null widget is reported first, and of the two odd types
  // just one is.
  EXPECT_EQ(h.Alerts(), Texts({"Null Widget Ptr Passed", "Invalid Print Object Type Passed"}));
  EXPECT_EQ(h.AlertTitles(), Texts({"Error", "Error"}));
  EXPECT_TRUE(h.PrintRequests().empty());
}

TEST_F(PrintTest, ScreenDumpOnlyOfAFocusedWindow) {
  AppFrame& f = Frame(false);
  EXPECT_EQ(PrintActiveWin(), 0);
  EXPECT_TRUE(h.PrintRequests().empty()) << "no window has the focus";
  NDWin* w = f.HandleAs<MessageLogHandle>(WinKind::MessageLog)->PopUp();
  w->SelfPopToFront();
  // The focus change arrives as an event, so the queue has to run before the active window is
  // asked for.
  h.Pump();
  if (!NDWin::QueryActiveWin()) GTEST_SKIP() << "this platform gives no window the focus";
  h.AnswerPrint(dir + "/dump.pdf");
  // A null request stands for a dump of the active window, unlike a request with a null widget.
  PrintObject().Print(nullptr);
  ASSERT_EQ(h.PrintRequests().size(), 1u);
  EXPECT_TRUE(h.PrintRequests()[0].screenDump);
  EXPECT_EQ(h.PrintRequests()[0].widget, "report.WinReport");
}

}  // namespace
