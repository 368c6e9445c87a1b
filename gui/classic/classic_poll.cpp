// The main window's status poll: every 2000 ms the analyzer status and the classic card's
// status word. Five failed polls in a row count down in the set-up text; the sixth switches
// polling off.
#include <cstdlib>

#include "gui/classic/classic_winmain.h"
#include "gui/shell/appframe.h"
#include "gui/shell/report_win.h"
#include "platform/ndtk/ndmenu.h"

namespace {

// Bits of "la_status()" and of "vorn_status_get()" on the classic card.
constexpr long kLaStopped = 1 << 0, kLaTriggered = 1 << 1;
constexpr unsigned long kMasterRunning = 0x01, kProtocolError = 0x10, kCompareError = 0x20,
                        kMasterAbort = 0x80;

constexpr int kGreen = 3;  // toolkit colour id

}  // namespace

void ClassicWinMain::SwitchPolling(bool on) {
  QueryMBar()->FindById(kMenuAutoPolling)->SetChecked(on && PollingAllowed());
  StopAlarm(kPollAlarm);
  StartAlarm(kPollAlarm, 0);
}

void ClassicWinMain::PollFailed() {
  if (NDWgt* setup = GetNamedWgt("STEdSetup")) setup->SetBackground(QueryBgColor());
  int left = 0;
  if (CountDownFailedPoll(&left)) TheFrame->Main().SetSetupText("R:" + std::to_string(left));
}

void ClassicWinMain::PollStatus() {
  AppFrame& frame = *TheFrame;
  MainWinHandle& main = frame.Main();
  NDWgt* setup = GetNamedWgt("STEdSetup");
  frame.SendCommand("hw_serialnumber_check()", 1);
  if (CmdError) {
    frame.ResetNewHardware();
    ShowMessage("Warning:\nHardware has changed", "OK");
    AppFrame::SetCursorAll(false);
    if (IsTerminated()) return;
  }
  const auto answered = [&] {
    PollAnswered();
    if (setup) setup->SetBackground(NDColor::Id(kGreen));
    main.SetSetupText("");
  };

  frame.SendCommand("la_status()");
  if (CmdError) return PollFailed();
  answered();
  const long la = std::strtol(CmdAnswer ? CmdAnswer : "", nullptr, 10);
  std::string analyzer = "Running...";
  if (la & kLaStopped) {
    analyzer = "Stopped";
  } else if (la & kLaTriggered) {
    analyzer = "Triggered...";
    if (auto* debug = frame.HandleAs<DebugOutputHandle>(WinKind::DebugOutput))
      debug->Append("Triggered\n");
  }
  std::string performance = performanceRunning ? analyzer : "";

  frame.SendCommand("vorn_status_get()");
  if (CmdError) return PollFailed();
  answered();
  const unsigned long board = std::strtoul(CmdAnswer ? CmdAnswer : "", nullptr, 16);
  if (board & kProtocolError) {
    analyzer += ", PE";
    if (performanceRunning) performance += ", PE";
  }
  std::string exerciser = "Stopped";
  if (board & kMasterRunning) {
    exerciser = "Running...";
  } else if (board & kMasterAbort) {
    exerciser = "Master Abort";
  } else if (masterRunning_) {
    StopMaster();
  }
  if (board & kCompareError) exerciser += ", CE";
  // The last text of a measurement stays when it has ended.
  if (performanceRunning) main.SetPerformanceText(performance);
  main.SetAnalyzerText(analyzer);
  main.SetExerciserText(exerciser);

  if (analyzerRunning && (la & kLaStopped)) StopAnalyzer();
  if (performanceRunning && (la & kLaStopped)) StopPerformance();
  if (!IsTerminated()) ShowBusSpeed();
}
