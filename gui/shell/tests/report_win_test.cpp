#include "gui/shell/report_win.h"

#include "gui/shell/callbacks.h"
#include "gui/shell/tests/shell_fixture.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using ReportWinTest = ShellTest;

std::string Text(NDWin* w) { return w->GetNamedWgt("MTEdReport")->QueryText(); }

// The debug window switches the card stack's debug mode on for as long as it is open, and keeps
// its box; texts for it while it is closed are dropped.
TEST_F(ReportWinTest, DebugOutputLivesWithTheDebugMode) {
  AppFrame& f = Frame();
  auto* debug = f.HandleAs<DebugOutputHandle>(WinKind::DebugOutput);
  debug->Append("lost\n");
  EXPECT_EQ(debug->Window(), nullptr);
  EXPECT_TRUE(rec.Texts().empty());

  NDWin* w = debug->PopUp();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->QueryText(), "Debug Output");
  EXPECT_EQ(rec.Texts(), Texts({"GetIniProp(property=\"reportWinReport\")", "DebugMode(debug=1)",
                                "SetIniProp(property=\"Frame.DebugMode.Enabled\",value=\"TRUE\")",
                                "GetIniProp(property=\"TestcardConfig.HostIF.Port\")"}));
  debug->Append("Starting Analyzer...\n");
  BannerCallback("Analyzer started\n");
  EXPECT_EQ(Text(w), "Starting Analyzer...\nAnalyzer started\n");
  h.SavePng(w, PngPath("report.WinReport-debug"));

  w->SetBox({40, 50, 500, 300});
  rec.Clear();
  h.Close(w);
  EXPECT_EQ(debug->Window(), nullptr);
  EXPECT_EQ(rec.Texts(),
            Texts({"SetIniProp(property=\"reportWinReport\",value=\"40;50;500;300\")",
                   "DebugMode(debug=0)",
                   "SetIniProp(property=\"Frame.DebugMode.Enabled\",value=\"FALSE\")"}));
  h.Pump();
  rec.Clear();
  w = debug->PopUp();
  EXPECT_EQ(rec.Texts()[1], "DebugMode(debug=1)");
  EXPECT_EQ(w->QueryBox(), (NDBox{40, 50, 500, 300})) << "the box comes back";
  f.SendCommand("GetIniProp(property=\"Frame.DebugMode.Enabled\")");
  EXPECT_STREQ(CmdAnswer, "TRUE");
}

TEST_F(ReportWinTest, DebugModeErrorIsShownAndTheWindowStays) {
  AppFrame& f = Frame();
  rec.Answer("SetIniProp(property=\"Frame.DebugMode.Enabled\",value=\"TRUE\")", {}, "refused");
  NDWin* w = f.HandleAs<DebugOutputHandle>(WinKind::DebugOutput)->PopUp();
  EXPECT_EQ(h.Alerts(), Texts{"refused"});
  EXPECT_EQ(AppFrame::FindTopLevelWin("report.WinReport"), w);
}

// The message log opens for each note, also after the user closed it; a note goes where the
// user put the insertion point, which then moves to the end.
TEST_F(ReportWinTest, MessageLogReopensItselfAndFollowsTheInsertionPoint) {
  AppFrame& f = Frame();
  auto* log = f.HandleAs<MessageLogHandle>(WinKind::MessageLog);
  MessageLogCallback("Card opened");
  NDWin* w = log->Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->QueryText(), "Message Logging");
  h.Close(w);
  EXPECT_EQ(log->Window(), nullptr);
  h.Pump();
  MessageLogCallback("Trace uploaded");
  w = log->Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w), "Trace uploaded\n");
  auto* text = static_cast<NDMTEd*>(w->GetNamedWgt("MTEdReport"));
  text->SetInsertPos(5);
  log->Append("[x]");
  EXPECT_EQ(Text(w), "Trace[x] uploaded\n");
  log->Append("!");
  EXPECT_EQ(Text(w), "Trace[x] uploaded\n!");
  for (int i = 0; i < 12; ++i) MessageLogCallback("Performance measurement started");
  h.SavePng(w, PngPath("report.WinReport-log"));
}

}  // namespace
