// Services of the frame that move traces and performance data between the card and the
// windows, read the PCI bus facts, reconnect the card, and end a batch run.
#include <strings.h>

#include <cstdio>
#include <fstream>

#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/shell/process_win.h"

namespace {

constexpr const char* kWaveformPattern = "*.wfm";
constexpr const char* kWaveformLabel = "Waveform Files (*.wfm)";
// Capability bit of cards that repeat a performance measurement by themselves.
constexpr int kRepeaterCapability = 14;
// Options of a continued performance run, or-ed with perfbit.
constexpr int kContinuedRun = 50;
// What the bus shows when neither the card nor the card settings tell.
constexpr const char* kOfflineBusSpeed = "66.000";
constexpr const char* kOfflineBusWidth = "64";

// The card setting's text, or byDefault when it is empty or fails.
std::string VrnPropOr(const char* key, const char* byDefault) {
  // Used by RunPerformanceReset for the repeater settings and by GetPciBusInfo when the card does
  // not answer. The property text goes into a string of its own, so the result no longer depends
  // on CmdAnswer when a later command is sent.
  TheFrame->Send(0, "GetVrnProp(property=\"%s\")", key);
  return !CmdError && CmdAnswer && *CmdAnswer ? std::string(CmdAnswer) : std::string(byDefault);
}

}  // namespace

// Kinds without a window handle are skipped. signalsChanged goes through unchanged:
// LoadWaveformFile passes 1, LoadPerformanceData passes 0.
void AppFrame::ReloadTraceWindows(int signalsChanged) {
  for (WinKind kind : {WinKind::WaveDisp, WinKind::BLister, WinKind::Xlister})
    if (WinHandle* h = Handle(kind)) h->Reload(signalsChanged);
}

int AppFrame::StopAnalyzer(int signalsChanged) {
  SendCommand("stop_la()");
  int ok = CheckCmdError();
  // With both file names empty the command neither loads nor saves a file. It is sent even when
  // stop_la failed, and the &= below keeps that earlier failure in the result.
  Send(0, "la_result(load_file=\"\",perfbit=%d,save_file=\"\")", perfbit);
  ok &= CheckCmdError();
  traceUploaded = 1;
  ReloadTraceWindows(signalsChanged);
  return ok;
}

int AppFrame::LoadWaveformFile() {
  FileChoice choice;
  choice.prompt = "Load";
  choice.pattern = kWaveformPattern;
  choice.patternLabel = kWaveformLabel;
  choice.startFolder = folders.waveform.c_str();
  choice.load = choice.addAllFiles = choice.checkReadable = true;
  std::string path;
  if (!SelectFile(choice, &folders.waveform, &path)) return 0;
  // The remembered file name, the uploaded flag and the windows change only after this command
  // succeeds. A cancelled dialog or a failed load therefore leaves all three as they were.
  Send(1, "la_result(load_file=\"%s\",perfbit=%d,save_file=\"\")", path, perfbit);
  if (!CheckCmdError()) return 0;
  loadedWaveformFile = path;
  traceUploaded = 1;
  ReloadTraceWindows(1);
  return 1;
}

// Works in a fixed order: read the trigger position, ask the user, settle the range, store it as a
// card setting, choose the file, write it. Each refusal or error on the way returns 0 before the
// file is written.
int AppFrame::SaveWaveformFile(int first, int last) {
  uint32_t trigger = 0, lines = 0;
  int flags = 0;
  if (const char* error = TheCardSession().trigger_info(&trigger, &lines, &flags)) {
    ShowMessage(std::string(error), "OK");
    SetCursorAll(false);
    return 0;
  }
  const int go = ShowMessage(
      "The waveform file will be saved from the connected hardware.\nDepending on your "
      "connection,\nthis may take up to several minutes.\nContinue ?",
      "Continue", "Abort");
  SetCursorAll(false);
  if (go != 0) return 0;
  // Without recorded lines the trigger position is not used and counts as 0.
  const long trig = lines ? long(trigger) : 0;
  // A last below first means that no lines are selected; equal values select a single line.
  const bool selection = last >= first;
  int mode = selection ? 1 : 0;
  // The rows passed in count from 1, while the saved range counts from the trigger. With the
  // trigger at 100, rows 101 to 111 become 0 to 10. Without a selection the proposal is -100 to
  // 100 around the trigger.
  long from = selection ? first - trig - 1 : -100, to = selection ? last - trig - 1 : 100;
  // The variant's function may change mode, from and to through the pointers, and false ends the
  // save. The last two arguments are the limits of the trace: trigger 100 and 1000 lines give -100
  // to 899.
  if (variant_.saveRange) {
    if (!variant_.saveRange(&mode, &from, &to, !selection, -trig, long(lines) - trig - 1)) return 0;
  } else {
    mode = 0;  // the whole trace, from its first line to its last
    from = -trig, to = long(lines) - trig - 1;
  }
  // The range reaches the save only through this property, since la_result below names just the
  // file. It has to be set before that command.
  Send(0, "SetVrnProp(property=\"Trace.WfmSaveMode\",value=\"%d,%ld,%ld\")", mode, from, to);
  if (!CheckCmdError()) return 0;
  FileChoice choice;
  choice.prompt = "Save";
  choice.pattern = kWaveformPattern;
  choice.patternLabel = kWaveformLabel;
  choice.extension = ".wfm";
  choice.startFolder = folders.waveform.c_str();
  choice.checkWritable = true;
  std::string path;
  if (!SelectFile(choice, &folders.waveform, &path)) return 0;
  Send(1, "la_result(load_file=\"\",perfbit=%d,save_file=\"%s\")", perfbit, path);
  return CheckCmdError();
}

int AppFrame::LoadPerformanceData(int chooseFile, int ask) {
  // performanceFile carries the choice to RunPerformanceReset, which sends it as load_file.
  // Clearing it first keeps a file from an earlier call out of a run without a file choice.
  performanceFile.clear();
  if (ask) {
    const int go =
        ShowMessage("This can last up to several minutes.\nContinue ?", "Continue", "Abort");
    SetCursorAll(false);
    if (go != 0) return 0;
  }
  if (chooseFile) {
    FileChoice choice;
    choice.prompt = "Load";
    choice.pattern = kWaveformPattern;
    choice.patternLabel = kWaveformLabel;
    choice.startFolder = folders.waveform.c_str();
    choice.load = choice.addAllFiles = choice.checkReadable = true;
    if (!SelectFile(choice, &folders.waveform, &performanceFile)) return 0;
  }
  // The result is looked at only after the windows are reloaded, so they are refreshed after a
  // failed task too. The batch report is written only when the task succeeded.
  const bool done = ProcessWinProcess::RunTask(kPerformanceResetTask) != nullptr;
  for (WinKind kind : {WinKind::PReport, WinKind::PDisplay, WinKind::BusAct})
    if (WinHandle* h = Handle(kind)) h->Reload(0);
  traceUploaded = 1;
  ReloadTraceWindows(0);
  if (!done) return 0;
  return IsBatch() ? WriteBatchReport() : 1;
}

int AppFrame::WriteBatchReport() {
  SendCommand("performance_report");
  if (CmdError) return BatchFail(CmdError);
  const std::string report = CmdAnswer ? CmdAnswer : "";
  if (report.empty()) return BatchFail("ERROR: The performance report is empty.");
  std::ofstream out(options_.reportFile, std::ios::binary | std::ios::trunc);
  out << report;
  // Closing before the test flushes the buffered text, so the one check below covers a failed
  // open, write or close.
  out.close();
  if (!out) return BatchFail("ERROR: Cannot open file for writing:\n" + options_.reportFile);
  return 1;
}

// Evaluates one performance run and, while repeats are left, starts the next measurement. Returns
// this on success and null after an error, which is what LoadPerformanceData tests.
void* AppFrame::RunPerformanceReset(ProcessWinProcess* progress) {
  ProgressWin = progress;
  SetCursorAll(true);
  int options = 0;
  if (performanceRepeats == 0 && hw.Capability(kRepeaterCapability) &&
      strcasecmp(VrnPropOr("PerfSetup.PairSelect.RepeaterEnable", "").c_str(), "TRUE") == 0) {
    const std::string count = VrnPropOr("PerfSetup.PairSelect.RepeaterCount", "1");
    // With a count of 3, this run leaves 2 and starts another, the second leaves 1 and starts the
    // last, and the third leaves 0. Only runs that find a positive count on entry get
    // kContinuedRun.
    performanceRepeats = int(std::strtol(count.c_str(), nullptr, 0));
  } else if (performanceRepeats > 0) {
    options = kContinuedRun;
  }
  Send(0, "performance_reset(load_file=\"%s\",options=%d,save_file=\"\")", performanceFile,
       options | perfbit);
  // Both texts are copied before the calls below, which may send commands of their own.
  const std::string error = CmdError ? CmdError : "";
  const std::string answer = CmdAnswer ? CmdAnswer : "";
  // A non-zero number as the answer ends the series early, whatever count is left.
  if (!answer.empty() && StrToLong(answer.c_str(), nullptr, 10) != 0)
    performanceRepeats = 0;
  else if (performanceRepeats > 0)
    --performanceRepeats;
  // Reached after success and failure alike, so the pointer is cleared before a message box opens
  // or a new measurement starts.
  ProgressWin = nullptr;
  SetCursorAll(false);
  Main().SetAnalyzerText("");
  if (!error.empty()) {
    ShowMessage(error, "Close");
    SetCursorAll(false);
    performanceRepeats = 0;
    return nullptr;
  }
  // The conditions are evaluated left to right: StartPerformance is called only with repeats left
  // and a main window, and a failed start is reported only in batch mode.
  if (performanceRepeats > 0 && Main().FindMainWin() && !Main().StartPerformance() && IsBatch())
    BatchFail("ERROR: The repeated performance measurement did not start.");
  return this;
}

// Each output may be null and is then skipped. SystemInfo returns 0 on success; otherwise the card
// setting is used, and after that the fixed default.
void AppFrame::GetPciBusInfo(std::string* speed, std::string* width, std::string* geo,
                             int withUnits) {
  CardSession& session = TheCardSession();
  uint32_t value = 0;
  char text[32];
  if (withUnits && geo) *geo = "Geographic address: ";
  if (speed) {
    if (!session.SystemInfo(VX_STAT_BUSSPEED, &value)) {
      // Scales by a million for the MHz text: a value of 66000000 becomes "66.000".
      std::snprintf(text, sizeof text, "%6.3f", value * 1e-6);
      *speed = text;
    } else {
      *speed = VrnPropOr("PCIBus.BusSpeed", kOfflineBusSpeed);
    }
    if (withUnits) *speed += " MHz";
  }
  if (width) {
    if (!session.SystemInfo(VX_STAT_BUSWIDTH, &value)) {
      std::snprintf(text, sizeof text, "%2d", int(value));
      *width = text;
    } else {
      *width = VrnPropOr("PCIBus.BusWidth", kOfflineBusWidth);
    }
    if (withUnits) *width += " Bit";
  }
  if (geo) {
    SendCommand("SystemInfo(infotyp=cpciga)");
    if (!CmdError && CmdAnswer) {
      std::snprintf(text, sizeof text, "%2d", int(std::strtol(CmdAnswer, nullptr, 10)));
      *geo += text;
    } else {
      *geo = VrnPropOr("PCIBus.GeoAddress", "unknown");
    }
  }
}

// The windows close before the card is reset, and the hardware facts are read again before the
// trace is fetched. The menus come last so that they follow the new facts.
void AppFrame::ResetNewHardware() {
  loadedWaveformFile.clear();
  CloseTopLevelWins();
  SendCommand("reset_new_hw()");
  ReadHwInfo();
  StopAnalyzer(1);
  RefreshMainMenus();
}

int AppFrame::BatchFail(const std::string& text) {
  // Only the first failure is printed and requests the end of the program. The result is 0 in both
  // cases, so callers can return it directly as their own failure.
  if (batchExitCode_) return 0;
  std::fprintf(stderr, "Batch mode failed: %s\n", text.c_str());
  batchExitCode_ = 1;
  if (NDWin* main = Main().FindMainWin()) main->RequestTerminate();
  return 0;
}
