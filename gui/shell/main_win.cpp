/*
 * Takes the main window from its init to its close and handles alarms, keys, settings files, the
 * title and the long hardware commands in between. Most work is done by commands sent through
 * TheFrame, whose results are read from the shared CmdError and CmdAnswer, so each answer is used
 * or copied before the next command. The settings file name links loading, saving and the title. A
 * failed command line load is remembered at init and becomes a batch failure only in StartBatch.
 */
#include "gui/shell/main_win.h"

#include <strings.h>

#include <filesystem>

#include "gui/shell/appframe.h"
#include "platform/hostpath/hostpath.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "Main.Box";
constexpr const char* kBoardKey = "TestcardConfig.TestCard.MainBoard";
constexpr const char* kVrnPattern = "*.vrn";
constexpr const char* kVrnLabel = "Vrn Files (*.vrn)";
// The access word that opens the hidden settings window, and the host setting that can
// replace it.
constexpr const char* kAccessWordKey = "Main.AccessWord";
constexpr const char* kAccessWord = "KLORBATMENIX";
constexpr const char* kDebugModeKey = "Frame.DebugMode.Enabled";
constexpr const char* kBatchTimeoutKey = "Main.BatchTimeout";
constexpr int kBatchTimeoutSeconds = 600;
constexpr long kBatchTimeoutMax = 24 * 3600;
constexpr int kBatchTimeoutAlarm = 5;

// The unit switches that a saved settings file takes from the host settings.
constexpr const char* kUnitKeys[] = {"TestcardConfig.TestCard.Analyzer.Enabled",
                                     "TestcardConfig.TestCard.Exerciser.Enabled",
                                     "TestcardConfig.TestCard.Performance.Enabled"};

std::string AnswerText() { return !CmdError && CmdAnswer ? std::string(CmdAnswer) : ""; }

}  // namespace

MainWin::MainWin() : NDWin(kModule, kWindow, nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &MainWin::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &MainWin::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::Alarm, &MainWin::OnAlarm);
  SetWgtNfyHandler(this, NDNfy::Key, &MainWin::OnKey);
}

// The interpreter comes first because the later steps send commands. The command line file is
// loaded before the title and menus are built, so both show its settings, and the program's own
// Opened step runs last.
void MainWin::OnInit(NDWgt*, NDEvent*) {
  AppFrame& frame = *TheFrame;
  frame.CreateInterpreter();
  frame.ReadDirectories();
  frame.RestoreWinBox(this, kBoxKey, 1);
  frame.ReadHwInfo();
  LoadCmdLineVrnFile();
  UpdateTitle();
  RefreshMenus();
  Opened();
}

bool MainWin::MayClose() {
  // Batch mode never rewrites the settings file.
  if (TheFrame->IsBatch() || !TheFrame->IsVrnPropModified()) return true;
  const int answer =
      ShowMessage("Your vrn properties have changed.", "Save+Exit", "Exit", "Cancel");
  AppFrame::SetCursorAll(false);
  // Answers count the buttons from 0. A failed or cancelled save returns false, so the window
  // stays open and the changes are not lost.
  if (answer == 0) return Save() == 1;
  return answer != 2;
}

void MainWin::OnTerminate(NDWgt* w, NDEvent* ev) {
  // Returning without DefNfy leaves the window open. Past this point the close is final, and
  // everything to be written back is saved before DeleteInterpreter.
  if (!MayClose()) return;
  AppFrame& frame = *TheFrame;
  frame.CloseTopLevelWins();
  frame.SaveWinBox(this, kBoxKey);
  StopAllAlarms();
  frame.SaveDirectories();
  frame.DeleteInterpreter();
  Closed();
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void MainWin::OnAlarm(NDWgt*, NDEvent* ev) {
  if (ev->AlarmGetData() == kPollAlarm) {
    // The alarm is stopped before the poll and started again after it, so the interval of kPollMs
    // runs from the end of one poll to the next.
    StopAlarm(kPollAlarm);
    Poll();
    // One pending poll at most, also when polls nested in a message box started one.
    if (!IsTerminated() && IsAutoPolling()) {
      StopAlarm(kPollAlarm);
      StartAlarm(kPollAlarm, kPollMs);
    }
    return;
  }
  if (ev->AlarmGetData() == kBatchTimeoutAlarm) {
    TheFrame->BatchFail("ERROR: The performance measurement did not end within " +
                        std::to_string(batchSeconds_) + " seconds.");
    return;
  }
  Alarm(ev->AlarmGetData());
}

// The word is compared letter by letter, case-sensitive; a wrong letter starts over and is not
// taken as a new first letter.
void MainWin::OnKey(NDWgt*, NDEvent* ev) {
  const char typed = ev->KbUserGetAsciiChar();
  // Keys without a character leave the letters matched so far untouched.
  if (!typed) return;
  if (accessWord_.empty()) {
    TheFrame->Send(0, "GetIniProp(property=\"%s\")", kAccessWordKey);
    accessWord_ = AnswerText();
    // This fallback keeps the word from being empty, which the index below relies on.
    if (accessWord_.empty()) accessWord_ = kAccessWord;
  }
  if (typed != accessWord_[accessMatched_]) {
    accessMatched_ = 0;
    return;
  }
  if (++accessMatched_ < accessWord_.size()) return;
  accessMatched_ = 0;
  TheFrame->PopUp(WinKind::MySec);
}

void MainWin::StartBatch() {
  AppFrame& frame = *TheFrame;
  // The failed load was only shown during init; in a batch run it has to end the program before a
  // measurement starts with the wrong settings.
  if (cmdLineLoadFailed_) {
    frame.BatchFail("ERROR: The settings file " + *frame.Options().settingsFile +
                    " could not be loaded.");
    return;
  }
  frame.Send(0, "GetIniProp(property=\"%s\")", kBatchTimeoutKey);
  const long seconds = std::strtol(AnswerText().c_str(), nullptr, 10);
  // Accepts 1 to 86400 seconds. A missing or non-numeric text reads as 0 and gives the default of
  // 600, as does 90000.
  batchSeconds_ = seconds > 0 && seconds <= kBatchTimeoutMax ? int(seconds) : kBatchTimeoutSeconds;
  // Takes milliseconds; the largest accepted value, 86400000, still fits an int. The alarm is set
  // before the start so that it covers the start as well.
  StartAlarm(kBatchTimeoutAlarm, batchSeconds_ * 1000);
  if (!StartPerformance()) frame.BatchFail("ERROR: The performance measurement did not start.");
}

void MainWin::SetSettingsFile(const std::string& file) {
  settingsFile_ = file;
  if (NDWgt* w = GetNamedWgt("STEdRunFile"))
    w->SetText(file.empty() ? ""
                            : std::filesystem::path(HostPath(file.c_str())).filename().string());
}

int MainWin::LoadCmdLineVrnFile() {
  const std::optional<std::string>& file = TheFrame->Options().settingsFile;
  if (!file) return 0;
  TheFrame->Send(1, "vrn_file_saveload(filename=\"%s\",action=1)", *file);
  if (CmdError) {
    // Kept for StartBatch, since OnInit does not look at the return value.
    cmdLineLoadFailed_ = true;
    TheFrame->ShowInfo(CmdError);
    return 0;
  }
  SetSettingsFile(*file);
  TheFrame->settingsAreDefaults = 0;
  TheFrame->RefreshAll();
  return 1;
}

int MainWin::LoadVrnFile() {
  AppFrame& frame = *TheFrame;
  FileChoice choice;
  choice.prompt = "Load";
  choice.pattern = kVrnPattern;
  choice.patternLabel = kVrnLabel;
  choice.load = choice.addAllFiles = choice.checkReadable = true;
  std::string path;
  if (!frame.SelectFile(choice, &frame.folders.settings, &path)) return 0;
  // A file that does not load leaves the current settings and name as they were.
  frame.Send(1, "vrn_file_saveload(filename=\"%s\",action=1)", path);
  if (!frame.CheckCmdError()) return 0;
  SetSettingsFile(path);
  frame.settingsAreDefaults = 0;
  // After the load, GetIniProp gives the board configured on the host and GetVrnProp the one
  // stored in the file. A difference in letter case is ignored, and any other difference only
  // brings up a message: the file stays loaded and the result is 1.
  frame.Send(0, "GetIniProp(property=\"%s\")", kBoardKey);
  const std::string configured = AnswerText();
  frame.Send(0, "GetVrnProp(property=\"%s\")", kBoardKey);
  const std::string inFile = AnswerText();
  std::string message;
  if (inFile.empty())
    message = "Old-style VRN file\nThe configuration was not stored in the VRN file.";
  else if (strcasecmp(inFile.c_str(), configured.c_str()) != 0)
    message =
        "Your current configuration differs from the\nconfiguration found in the VRN file\n\n"
        "The software was configured for hardware\n   " +
        inFile + ".\nThe actual hardware is\n   " + configured + ".\n\n";
  if (!message.empty()) {
    ShowMessage(message, "Ok");
    AppFrame::SetCursorAll(false);
  }
  return 1;
}

int MainWin::SaveVrnFile() {
  AppFrame& frame = *TheFrame;
  frame.Send(0, "GetIniProp(property=\"%s\")", kBoardKey);
  const std::string board = AnswerText();
  // Board and unit switches are copied from the host settings into the card settings before the
  // file is written, so the file records the configuration it was saved under. LoadVrnFile
  // compares this board later.
  frame.Send(0, "SetVrnProp(property=\"%s\",value=\"%s\")", kBoardKey, board);
  for (const char* key : kUnitKeys) frame.SetVrnPropBool(key, frame.GetIniPropBool(key, 0));
  // Action 0 saves and action 1 loads. The name must not be empty here; Save sends the nameless
  // case to SaveVrnFileAs.
  frame.Send(1, "vrn_file_saveload(filename=\"%s\",action=0)", settingsFile_);
  return frame.CheckCmdError();
}

int MainWin::SaveVrnFileAs() {
  AppFrame& frame = *TheFrame;
  FileChoice choice;
  choice.prompt = "Save As";
  choice.pattern = kVrnPattern;
  choice.patternLabel = kVrnLabel;
  choice.extension = ".vrn";
  choice.addAllFiles = choice.checkWritable = true;
  std::string path;
  if (!frame.SelectFile(choice, &frame.folders.settings, &path)) return 0;
  const std::string before = settingsFile_;
  // SaveVrnFile writes to settingsFile_, so the new name is put there first and the old one
  // restored on failure. SetSettingsFile updates the file panel only after success.
  settingsFile_ = path;
  // A file that cannot be written does not become the current one.
  if (!SaveVrnFile()) {
    settingsFile_ = before;
    return 0;
  }
  SetSettingsFile(path);
  return 1;
}

int MainWin::Save() {
  if (!settingsFile_.empty()) return SaveVrnFile();
  // Only this path changes the file name, so only here does the title need an update.
  if (!SaveVrnFileAs()) return 0;
  UpdateTitle();
  return 1;
}

// With the title "A", the file "/x/run.vrn" and the subtitle "B" the window shows "A [run.vrn] -
// B". A part that is empty or fails is left out together with its brackets or dash.
void MainWin::UpdateTitle() {
  TheFrame->SendCommand("GetVrnProp(property=\"Main.Title\")");
  std::string label = !CmdError && CmdAnswer ? CmdAnswer : "";
  if (!settingsFile_.empty())
    label +=
        " [" + std::filesystem::path(HostPath(settingsFile_.c_str())).filename().string() + "]";
  TheFrame->SendCommand("GetIniProp(property=\"Main.SubTitle\")");
  if (!CmdError && CmdAnswer && *CmdAnswer) label += std::string(" - ") + CmdAnswer;
  SetText(label);
}

void MainWin::HwCheck() {
  // Read before AllowPolling(false), which switches polling off. Afterwards polling must be
  // allowed again before SwitchPolling can restore the earlier state.
  const bool polling = IsAutoPolling();
  AllowPolling(false);
  TheFrame->SendCommand("HwCheck()", 1);
  TheFrame->CheckCmdError();
  AppFrame::SetCursorAll(false);
  AllowPolling(true);
  SwitchPolling(polling);
}

void MainWin::FirmwareUpdate(const std::string& port, unsigned long number) {
  const int go = ShowMessage(
      "Info for firmware update:\nThe status line may not be updated for a while. THIS IS OK, "
      "DO NOT INTERRUPT !!",
      "Continue", "Cancel");
  AppFrame::SetCursorAll(false);
  if (go != 0) return;
  AppFrame& frame = *TheFrame;
  NDWgt* line = GetNamedWgt("STEdStatusLine");
  // The fallback colour only fills the variable when there is no status line; it is not applied,
  // because the restore below also needs the line.
  const NDColor colour = line ? line->QueryBgColor() : NDColor::Id(1);
  const bool polling = IsAutoPolling();
  AllowPolling(false);
  frame.SendCommand("DebugMode(debug=1)");
  frame.SetIniPropBool(kDebugModeKey, 1);
  // Non-zero only while the update command runs, which is when the banner shows progress in the
  // status line.
  frame.bannerCounter = 1;
  frame.Send(1, "HwUpdate(Port=\"%s\",Portnum=%lu)", port, number);
  // An error does not return early, so the banner, debug mode, status line and polling are put
  // back after a failed update too.
  frame.CheckCmdError();
  frame.bannerCounter = 0;
  frame.SetIniPropBool(kDebugModeKey, 0);
  frame.SendCommand("DebugMode(debug=0)");
  if (line) line->SetBackground(colour);
  UpdateStatusLine();
  AppFrame::SetCursorAll(false);
  AllowPolling(true);
  SwitchPolling(polling);
}
