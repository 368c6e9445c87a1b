// The main window's status poll: every 2000 ms the analyzer and board status, the bus speed,
// the PCI-X mode and the card-reset flag. It runs from the window's alarm, also while a
// message box or the progress window waits, and then sends nothing while a command runs.
#include <cstdio>
#include <cstdlib>

#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/appframe.h"
#include "gui/shell/report_win.h"
#include "platform/ndtk/ndmenu.h"
#include "session/vornclass.h"

namespace {

// Meta flag of cards whose mode always shows as SDR: bit 3 of the reset code is set.
constexpr int kMetaForcedSdr = 0;
constexpr uint32_t kSdrBit = 1u << 3;

// The texts of the 4-bit PCI-X initialization pattern.
constexpr const char* kModeTexts[] = {
    "PCI-X  QDR  (100-133MHz)  ECC", "PCI-X  DDR  (100-133MHz)  ECC",
    "PCI-X  QDR  (50-66MHz)  ECC",   "PCI-X  DDR  (50-66MHz)  ECC",
    "PCI-X  QDR  (66-100MHz)  ECC",  "PCI-X  DDR  (66-100MHz)  ECC",
    "PCI-X  QDR  (reserved)  ECC",   "PCI-X  DDR  (reserved)  ECC",
    "PCI-X  SDR  (100-133MHz)  ECC", "PCI-X  SDR  (100-133MHz)",
    "PCI-X  SDR  (50-66MHz)  ECC",   "PCI-X  SDR  (50-66MHz)",
    "PCI-X  SDR  (66-100MHz)  ECC",  "PCI-X  SDR  (66-100MHz)",
    "PCI-X  SDR  (reserved)",        "PCI  (0-33/33-66MHz)",
};

// Bits of "la_status()" and of "vorn_status_get()".
constexpr long kLaRunning = 1 << 0, kLaTriggered = 1 << 1;
constexpr uint32_t kBoardStopped = 1u << 0, kBoardWaiting = 1u << 1, kBoardRunning = 1u << 2,
                   kBoardAbort = 1u << 7, kBoardCompareError = 1u << 30,
                   kBoardProtocolError = 1u << 31;

}  // namespace

const char* PcixWinMain::ModeText(uint32_t code) {
  return code < std::size(kModeTexts) ? kModeTexts[code] : "--invalid--";
}

void PcixWinMain::SetAutoPolling(bool on, bool byUser) {
  AppFrame& frame = *TheFrame;
  // Batch mode polls whatever the host settings say: its run ends only through the poll.
  if (on && !byUser && !frame.IsBatch() && frame.GetIniPropBool("Main.NoAutoPolling", 0))
    on = false;
  QueryMBar()->FindById(kMenuAutoPolling)->SetChecked(on && PollingAllowed());
  StopAlarm(kPollAlarm);
  StartAlarm(kPollAlarm, 0);
  UpdateStatusLine();
}

void PcixWinMain::PollStatus() {
  AppFrame& frame = *TheFrame;
  MainWinHandle& main = frame.Main();
  frame.SendCommand("la_status()");
  if (CmdError) return void(CountDownFailedPoll());
  PollAnswered();
  const long la = std::strtol(CmdAnswer ? CmdAnswer : "", nullptr, 10);
  std::string analyzer = "Stopped";
  if ((la & kLaRunning) && (la & kLaTriggered)) {
    analyzer = "Triggered...";
    if (auto* debug = frame.HandleAs<DebugOutputHandle>(WinKind::DebugOutput))
      debug->Append("Triggered\n");
  } else if (la & kLaRunning) {
    analyzer = "Running...";
  }
  std::string performance = performanceRunning ? analyzer : "";

  frame.SendCommand("vorn_status_get()");
  if (CmdError) return void(CountDownFailedPoll());
  PollAnswered();
  const uint32_t board = uint32_t(std::strtoul(CmdAnswer ? CmdAnswer : "", nullptr, 16));
  if (board & kBoardProtocolError) {
    analyzer += ", PE";
    if (performanceRunning) performance += ", PE";
  }
  std::string exerciser = board & kBoardRunning   ? "Running..."
                          : board & kBoardWaiting ? "Waiting..."
                          : board & kBoardStopped ? "Stopped"
                                                  : "Unknown";
  if (board & kBoardAbort) exerciser += ", AB";
  if (board & kBoardCompareError) exerciser += ", CE";
  // The last text of a measurement stays when it has ended.
  if (performanceRunning) main.SetPerformanceText(performance);
  main.SetAnalyzerText(analyzer);
  main.SetExerciserText(exerciser);

  if (analyzerRunning && !(la & kLaRunning)) StopAnalyzer();
  if (performanceRunning && !(la & kLaRunning)) StopPerformance();
  if (IsTerminated()) return;
  ShowBusSpeed();

  Vornclass* session = frame.Session();
  uint32_t code = 0;
  if (session && !session->StatusRead(VX_STAT_RESETCODE, &code)) {
    if (frame.hw.meta[kMetaForcedSdr]) code |= kSdrBit;
    UpdateStatusLine();
    main.SetStatusLine(main.Source(1).QueryValue() + ",  Mode: " + ModeText(code));
  }
  uint32_t reset = 0;
  if (session && !session->StatusRead(VX_STAT_LASTRESET, &reset) && reset) {
    ShowMessage(
        "Warning: System has reset the card.\nIt is strongly recommended to close\nand reopen the "
        "connection.",
        "OK");
    AppFrame::SetCursorAll(false);
    // The session may have gone while the box was open.
    if ((session = frame.Session())) session->StatusClear(VX_STAT_LASTRESET);
  }
}
