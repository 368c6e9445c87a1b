// The main window's runs: the run options, the starts and stops of the analyzer, the
// performance measurement and the master, the error clearing, the target initialisation and
// the compile of the exerciser's program texts.
#include <strings.h>

#include "gui/classic/cfgspace_access.h"
#include "gui/classic/classic_winmain.h"
#include "gui/classic/compiler_error.h"
#include "gui/shell/appframe.h"

namespace {

constexpr const char* kOfflineRun =
    "ERROR:\nCannot run in Offline/Demo mode.\nPlease select a connection in the Testcard "
    "configuration window.";
constexpr const char* kOfflineMaster =
    "ERROR:\nCannot run in offline/demo mode.\nPlease select a connection in the Testcard "
    "configuration window.";
constexpr const char* kOfflineClearProtocol =
    "ERROR:\nCannot clear protocol errors in Offline/Demo mode.\nPlease select a connection in "
    "the Testcard configuration window.";
constexpr const char* kOfflineClearTiming =
    "ERROR:\nCannot clear timing errors in Offline/Demo mode.\nPlease select a connection in "
    "the Testcard configuration window.";
constexpr const char* kOfflineTarget =
    "ERROR:\nCannot initialize target in Offline/Demo mode.\nPlease select a connection in the "
    "Testcard configuration window.";
constexpr const char* kNotPerformanceMode =
    "ERROR:\nYou can only start the performance option in performance mode.\nPlease adjust your "
    "setting in the mode window on the analyzer page";
constexpr const char* kDecoderMismatch =
    "The hardware and VRN decoder settings do not match. You might continue anyway or choose "
    "\"Cancel\" and then visit the target decode window in order to check the settings.";
constexpr const char* kWarn64Bit = "B_EFW_MASTER_WARN64BIT";
// The trace options of the uploads after a performance start: the classic trace's performance
// mode.
constexpr int kPerformanceTraceOptions = 8;
// Meta flag of cards with a timing checker.
constexpr int kMetaTimingChecker = 0;

// " Analyzer, Performance, Master" of the set units, the last comma removed.
std::string Units(const ClassicWinMain::RunOptions& o, bool infinite) {
  // The space in front stays, so callers can append the list straight to "Starts:" or "Stops:".
  // Analyzer and an infinite master give " Analyzer, Master (inf.)". The emptiness check matters,
  // since pop_back on an empty string is undefined.
  std::string list;
  if (o.analyzer) list += " Analyzer,";
  if (o.performance) list += " Performance,";
  if (o.master) list += infinite ? " Master (inf.)," : " Master,";
  if (!list.empty()) list.pop_back();
  return list;
}

}  // namespace

// The trigger mode overrules the stored options: performance mode drops the analyzer, standard and
// advanced mode drop performance, and any other mode drops both. The result therefore never has
// analyzer and performance set together.
ClassicWinMain::RunOptions ClassicWinMain::GetRunOptions() {
  AppFrame& f = *TheFrame;
  RunOptions o;
  o.analyzer = f.GetVrnPropBool("RunOptions.Analyzer.Enabled", 0);
  o.performance = f.GetVrnPropBool("RunOptions.Performance.Enabled", 0);
  o.master = f.GetVrnPropBool("RunOptions.Master.Enabled", 0);
  o.target = f.GetVrnPropBool("RunOptions.Target.Enabled", 0);
  o.clear = f.GetVrnPropBool("RunOptions.ClearProtErrors.Enabled", 0);
  switch (f.QueryTriggerMode()) {
    case AppFrame::kTriggerPerformance:
      o.analyzer = false;
      break;
    case AppFrame::kTriggerStandard:
    case AppFrame::kTriggerAdvanced:
      o.performance = false;
      break;
    default:
      o.analyzer = o.performance = false;
      break;
  }
  return o;
}

// Empty when only the target or error clearing is chosen, since neither is something that can be
// stopped.
std::string ClassicWinMain::StopText(const RunOptions& o) {
  const std::string units = Units(o, false);
  return units.empty() ? "" : "Stops:" + units;
}

const char* ClassicWinMain::ClearErrorsText() {
  return TheFrame->hw.meta[kMetaTimingChecker] ? "Clears protocol and timing errors"
                                               : "Clears protocol errors";
}

std::string ClassicWinMain::StartText(const RunOptions& o) {
  AppFrame& f = *TheFrame;
  std::string text;
  // The line break goes in front of each line but the first, so the text neither begins nor ends
  // with one.
  const auto line = [&text](const std::string& l) { text += (text.empty() ? "" : "\n") + l; };
  if (o.clear) line(ClearErrorsText());
  if (o.target) line("Initializes target");
  // The infinite run setting is queried only if the master is chosen; without the master it would
  // not show.
  const std::string units =
      Units(o, o.master && f.GetVrnPropBool("RunOptions.MasterInfiniteRun.Enabled", 0));
  if (!units.empty()) line("Starts:" + units);
  return text;
}

// A target that fails to initialise, or a cancelled decoder question, ends the run before anything
// is cleared or started. Old errors are cleared before the analyzer starts, and the master comes
// last, after the measuring units have been asked to start. The result 1 says that the sequence
// was gone through; the units report their own failures.
int ClassicWinMain::RunStart() {
  if (RefusedOffline(kOfflineRun)) return 0;
  const RunOptions o = GetRunOptions();
  if (o.target && !InitTarget()) return 0;
  if (o.clear) {
    ClearProtocolErrors();
    ClearTimingErrors();
  }
  if (o.analyzer) StartAnalyzer();
  if (o.performance) StartPerformance();
  if (o.master) StartMaster();
  return 1;
}

int ClassicWinMain::StartAnalyzer() {
  if (RefusedOffline(kOfflineRun)) return 0;
  return StartAnalyzerUnit();
}

int ClassicWinMain::StartPerformance() {
  AppFrame& frame = *TheFrame;
  if (RefusedOffline(kOfflineRun)) return 0;
  // GetRunOptions already rules this case out for RunStart; the test is for calls that come here
  // directly.
  if (frame.QueryTriggerMode() != AppFrame::kTriggerPerformance) {
    ShowError(kNotPerformanceMode);
    return 0;
  }
  return StartPerformanceUnit(kPerformanceTraceOptions);
}

int ClassicWinMain::ClearProtocolErrors() {
  return ClearErrors(kOfflineClearProtocol, "obs_clear_err()");
}

int ClassicWinMain::ClearTimingErrors() {
  return ClearErrors(kOfflineClearTiming, "clear_tc_err()");
}

// StartUnit hands back an error text, or nothing on success, and masterRunning_ follows from that.
// The status poll relies on this flag: once the card reports the master neither running nor
// aborted, a set flag makes it call StopMaster.
int ClassicWinMain::StartMaster() {
  if (RefusedOffline(kOfflineMaster)) return 0;
  TheFrame->Main().SetExerciserText("Starting...");
  const std::optional<std::string> error =
      StartUnit("Master", "start_exe(task = START_MASTER)", &MainWinHandle::SetExerciserText);
  masterRunning_ = !error;
  if (!error) return 1;
  ShowCompilerError(*error);
  // An error that carries the 64-bit warning's name gets a message box with a choice instead of
  // the plain error box. The start still counts as failed and returns 0.
  if (error->find(kWarn64Bit) == std::string::npos) {
    ShowError(*error);
    return 0;
  }
  // Buttons count from 0, so 1 is "Suppress Warning", which switches the message off in the run
  // options.
  if (ShowMessage(*error, "OK", "Suppress Warning") == 1)
    TheFrame->SetVrnPropBool("RunOptions.Warn64BitMessage.Enabled", 0);
  AppFrame::SetCursorAll(false);
  return 0;
}

int ClassicWinMain::StopMaster() {
  TheFrame->SendCommand("stop_exe()", 1);
  TheFrame->CheckCmdError();
  // Falls even when the stop command failed; otherwise each status poll that finds the master idle
  // would send the stop again.
  masterRunning_ = false;
  DebugOut("Master stopped\n");
  return 1;
}

// Unless the run downloads the fixed bits itself, the card's header is first compared with the
// settings'. A mismatch is left to the user to decide, while a header that cannot be read ends the
// initialisation with 0.
int ClassicWinMain::InitTarget() {
  if (RefusedOffline(kOfflineTarget)) return 0;
  AppFrame& frame = *TheFrame;
  DebugOut("Initializing Target...\n");
  frame.Main().SetExerciserText("Initializing target...");
  if (!frame.GetVrnPropBool("Mode.Target.RunDownloadsFixedBits.Enabled", 0)) {
    // The decoder of the card may differ from the settings' one.
    if (frame.settingsAreDefaults) {
      // Settings still at their defaults would say nothing about the card, so they are first
      // replaced by the card's own. The flag falls after a failed upload too: the upload is tried
      // once, and the comparison then goes on with the defaults.
      frame.SendCommand("up_down_load_config_space(task=UPLOAD)", 1);
      if (CmdError)
        ShowError(std::string("Could not upload decoder settings because of error \"") + CmdError +
                  "\". Continuing with default settings.");
      frame.settingsAreDefaults = 0;
    }
    ConfigHeaderWords hardware, settings;
    if (!ReadHardwareHeader(&hardware)) {
      ShowError(std::string("Unable to get HW settings: ") + CmdError);
      return 0;
    }
    if (!ReadSettingsHeader(&settings)) {
      ShowError(std::string("Unable to get VRN setting: ") + CmdError);
      return 0;
    }
    if (!HeadersMatch(hardware, settings)) {
      const int answer = ShowMessage(kDecoderMismatch, "Continue", "Cancel");
      AppFrame::SetCursorAll(false);
      // Answer 1 is "Cancel", the second button; it leaves before the initialise command is sent.
      if (answer == 1) return 0;
    }
  }
  frame.SendCommand("start_exe(task = INIT_TARGET)", 1);
  if (!CmdError) {
    DebugOut("Target initialized\n");
    frame.Main().SetExerciserText("Target initialized");
    // With the target initialised, the status poll is needed to keep the main window's texts up to
    // date.
    if (!IsAutoPolling()) SwitchPolling(true);
    return 1;
  }
  // Copied at once, because CmdError belongs to the latest command and the calls below might send
  // another.
  const std::string error = CmdError;
  DebugOut("Initializing Target failed:" + error + "\n");
  frame.Main().SetExerciserText("Failed");
  ShowCompilerError(error);
  ShowError(error);
  return 0;
}

// ShowError also brings the message of success, so the user gets an answer either way. The
// exerciser text is emptied at the end, whereas Reinit leaves its result standing.
int ClassicWinMain::Compile() {
  AppFrame& frame = *TheFrame;
  frame.Main().SetExerciserText("Compiling...");
  frame.SendCommand("start_exe(task = COMPILE)", 1);
  const bool ok = !CmdError;
  const std::string error = ok ? "" : CmdError;
  frame.Main().SetExerciserText(ok ? "Compiling... OK" : "Compiling... Error");
  if (!ok) ShowCompilerError(error);
  ShowError(ok ? "Compiling finished:\nNo errors" : error);
  frame.Main().SetExerciserText("");
  return ok;
}

// Unlike InitTarget and the starts, this does not refuse offline mode; an error comes only from
// the command itself.
int ClassicWinMain::Reinit() {
  AppFrame& frame = *TheFrame;
  frame.Main().SetExerciserText("Reinitializing...");
  frame.SendCommand("start_exe(task = REINIT)", 1);
  if (!CmdError) {
    frame.Main().SetExerciserText("Reinitialized...OK");
    return 1;
  }
  const std::string error = CmdError;
  frame.Main().SetExerciserText("Reinitializing...Error");
  ShowCompilerError(error);
  ShowError(error);
  return 0;
}
