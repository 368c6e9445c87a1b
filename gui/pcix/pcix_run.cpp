// The main window's runs: the run options, and the starts and stops of the analyzer, the
// performance measurement and the exerciser.
#include <strings.h>

#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/appframe.h"
#include "session/vornclass.h"

namespace {

constexpr const char* kOfflineRun =
    "ERROR:\nCannot run in Offline/Demo mode.\nPlease select a connection in the Testcard "
    "configuration window.";
constexpr const char* kOfflineExerciser =
    "ERROR:\nCannot run in offline/demo mode.\nPlease select a connection in the Testcard "
    "configuration window.";
constexpr const char* kOfflineClear =
    "ERROR:\nCannot clear protocol errors in Offline/Demo mode.\nPlease select a connection in "
    "the Testcard configuration window.";
constexpr const char* kPciModeWarning =
    "Warning: Card is running in PCI mode!\nYou cannot use Bus Cycle or Transaction Listers in "
    "this mode.\nDo you want to close these listers and then run the analyzer ?";
// The exerciser property that its run operations name.
constexpr cardapiPropType kExerciserRunProperty = 12;
// The storage qualifier that a performance measurement needs, and the pattern term that holds
// its pattern.
constexpr struct {
  // Keys and values are compared and written as a pair; the comparison ignores case, so an answer
  // of "selected" fits "Selected".
  const char* key;
  const char* value;
} kPerformanceStorage[] = {{"Capture.Storage", "Selected"},
                           {"Capture.Storage.SuppressWait.Enabled", "FALSE"},
                           {"Capture.Storage.SuppressIdle.Enabled", "TRUE"},
                           {"Capture.Storage.Patterns", "1"}};
constexpr vx_patttype kStoragePatternTerm = static_cast<vx_patttype>(6);

// " Analyzer, Performance, ..." of the set units, without the last comma.
std::string Units(const PcixWinMain::RunOptions& o) {
  std::string list;
  if (o.analyzer) list += " Analyzer,";
  if (o.performance) list += " Performance,";
  if (o.exerciser) list += " Exerciser,";
  // The check for an empty list is needed because pop_back on an empty string is undefined.
  if (!list.empty()) list.pop_back();
  return list;
}

// Shows a session error with "OK"; true when there was one.
bool ShowSessionError(const char* error) {
  // A null pointer means success, the convention of the session calls below.
  if (!error) return false;
  MainWin::ShowError(error);
  return true;
}

}  // namespace

// Combines the stored options with what the frame reports as enabled, so a stored option for a
// disabled unit comes out false.
PcixWinMain::RunOptions PcixWinMain::ReadRunOptions() {
  AppFrame& f = *TheFrame;
  RunOptions o;
  o.analyzer = f.GetVrnPropBool("RunOptions.Analyzer.Enabled", 0) && f.IsAnalyzerEnabled();
  // The analyzer wins when both are stored. The test uses its final value, so performance can
  // still run when the analyzer option is set but that unit is disabled.
  o.performance = f.GetVrnPropBool("RunOptions.Performance.Enabled", 0) &&
                  f.IsPerformanceEnabled() && !o.analyzer;
  o.exerciser = f.GetVrnPropBool("RunOptions.Master.Enabled", 0) && f.IsExerciserEnabled();
  o.target = f.GetVrnPropBool("RunOptions.Target.Enabled", 0);
  // Clearing depends on the analyzer unit being enabled, not on the option to start it.
  o.clear = f.GetVrnPropBool("RunOptions.ClearProtErrors.Enabled", 0) && f.IsAnalyzerEnabled();
  return o;
}

std::string PcixWinMain::StopText(const RunOptions& o) {
  // Units begins with a space, so analyzer and exerciser together give "Stops: Analyzer,
  // Exerciser".
  const std::string units = Units(o);
  return units.empty() ? "" : "Stops:" + units;
}

std::string PcixWinMain::StartText(const RunOptions& o) {
  std::string text = o.clear ? "Clears protocol errors" : "";
  const std::string units = Units(o);
  // The line break appears only between two parts: clear and analyzer give "Clears protocol
  // errors", then "Starts: Analyzer" on the next line.
  if (!units.empty()) text += (text.empty() ? "" : "\n") + ("Starts:" + units);
  return text;
}

// Returns 0 only when refused offline. The results of the single starts are not passed on, so 1
// means that they were attempted.
int PcixWinMain::RunStart() {
  if (RefusedOffline(kOfflineRun)) return 0;
  const RunOptions o = ReadRunOptions();
  // Clearing comes before the starts, so that it cannot wipe errors that the new run produces.
  if (o.clear) ClearProtocolErrors();
  if (o.analyzer)
    StartAnalyzer();
  else if (o.performance)
    StartPerformance();
  if (o.exerciser) StartExerciser();
  return 1;
}

int PcixWinMain::StartAnalyzer() {
  AppFrame& frame = *TheFrame;
  if (RefusedOffline(kOfflineRun)) return 0;
  // Starts as nonzero, so only a successful read of 0 leads to the warning. A session error is
  // shown, and the start then goes on.
  uint32_t pcixMode = 1;
  Vornclass* session = frame.Session();
  if (!ShowSessionError(session ? session->SystemInfo(VX_STAT_PCIXMODE, &pcixMode)
                                : kNoInterpreter) &&
      pcixMode == 0) {
    // A handle may be null, or exist without an open window; the question is asked only when at
    // least one lister is really open.
    WinHandle* listers[] = {frame.Handle(WinKind::BLister), frame.Handle(WinKind::Xlister)};
    if ((listers[0] && listers[0]->Window()) || (listers[1] && listers[1]->Window())) {
      const int answer = ShowMessage(kPciModeWarning, "Yes", "Cancel");
      AppFrame::SetCursorAll(false);
      // Answer 0 is the first button, "Yes". With any other answer the listers stay open and
      // nothing starts.
      if (answer != 0) return 0;
      for (WinHandle* h : listers)
        if (h) h->Close();
    }
  }
  return StartAnalyzerUnit();
}

// Checks the four storage settings first and offers to adapt them all if one differs; refusing the
// offer cancels the measurement.
int PcixWinMain::StartPerformance() {
  AppFrame& frame = *TheFrame;
  if (RefusedOffline(kOfflineRun)) return 0;
  bool fits = true;
  for (const auto& s : kPerformanceStorage) {
    frame.Send(0, "GetVrnProp(property=\"%s\")", s.key);
    // An error or a null answer counts as a mismatch, and one mismatch is enough to stop looking.
    if (CmdError || !CmdAnswer || strcasecmp(CmdAnswer, s.value) != 0) {
      fits = false;
      break;
    }
  }
  if (!fits) {
    const int answer =
        ShowMessage("Adapt storage qualifier for performance measures ?", "OK", "Cancel");
    AppFrame::SetCursorAll(false);
    if (answer != 0) return 0;
    // Leaves out the last entry, the pattern, which the session has to accept first. That entry
    // must therefore stay last in the table.
    for (size_t i = 0; i + 1 < std::size(kPerformanceStorage); ++i)
      frame.Send(0, "SetVrnProp(property=\"%s\",value=\"%s\")", kPerformanceStorage[i].key,
                 kPerformanceStorage[i].value);
    Vornclass* session = frame.Session();
    const auto& patterns = kPerformanceStorage[std::size(kPerformanceStorage) - 1];
    // The property is written only after the session has taken the pattern, so the settings do not
    // record one that was refused.
    if (!ShowSessionError(session ? session->pattern_set(kStoragePatternTerm, patterns.value)
                                  : kNoInterpreter))
      frame.Send(0, "SetVrnProp(property=\"%s\",value=\"%s\")", patterns.key, patterns.value);
  }
  // vornx's uploads of a performance trace take the options 1.
  return StartPerformanceUnit(1);
}

// Programs the exerciser and then runs it; the running flag is set only when both steps succeed.
int PcixWinMain::StartExerciser() {
  if (RefusedOffline(kOfflineExerciser)) return 0;
  Vornclass* session = TheFrame->Session();
  if (!session) {
    ShowSessionError(kNoInterpreter);
    return 0;
  }
  if (ShowSessionError(session->ExerciserControl(EXE_PROG, kExerciserRunProperty, 0, 0, nullptr))) {
    exerciserRunning_ = false;
    return 0;
  }
  if (ShowSessionError(session->ExerciserControl(EXE_RUN, kExerciserRunProperty, 0, 0, nullptr)))
    return 0;
  exerciserRunning_ = true;
  // The poll keeps the exerciser's status text current. Passing false for byUser lets the
  // Main.NoAutoPolling setting still prevent it outside batch mode.
  if (!IsAutoPolling()) SetAutoPolling(true, false);
  return 1;
}

int PcixWinMain::StopExerciser() {
  Vornclass* session = TheFrame->Session();
  if (ShowSessionError(
          session ? session->ExerciserControl(EXE_STOP, kExerciserRunProperty, 0, 0, nullptr)
                  : kNoInterpreter))
    return 0;
  // Reached only after a successful stop; on an error the flag keeps its value.
  exerciserRunning_ = false;
  return 1;
}

// Passes the number on as the session's operation type without a range check and leaves the
// running flag alone, so callers must pass a valid operation.
void PcixWinMain::ExerciserOperation(int operation) {
  Vornclass* session = TheFrame->Session();
  ShowSessionError(session ? session->ExerciserControl(static_cast<vx_exeprogtype>(operation),
                                                       kExerciserRunProperty, 0, 0, nullptr)
                           : kNoInterpreter);
}

// Shared by RunStart and the protocol checker's ClearErrors, so both refuse offline with the same
// text.
int PcixWinMain::ClearProtocolErrors() { return ClearErrors(kOfflineClear, "obs_clear_err()"); }
