// The parts of the main window that both programs build theirs from: the status poll's
// schedule and retries, the panels' texts and looks, and the steps that runs share.
#include "gui/shell/appframe.h"
#include "gui/shell/main_win.h"
#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndlook.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

// The menu item's check mark is the polling state itself. Without an item id (0), or with an id
// the menu bar does not know, polling counts as off.
bool MainWin::IsAutoPolling() {
  NDMnu* item = AutoPollingMenu() ? QueryMBar()->FindById(AutoPollingMenu()) : nullptr;
  return item && item->IsChecked();
}

void MainWin::AllowPolling(bool allowed) {
  // Withdrawing the permission also stops a running poll. Giving it back only enables the menu
  // item; polling does not start by itself.
  if (!allowed) SwitchPolling(false);
  pollingAllowed_ = allowed;
  if (NDMnu* item = AutoPollingMenu() ? QueryMBar()->FindById(AutoPollingMenu()) : nullptr)
    item->SetEnabled(allowed);
}

void MainWin::Poll() {
  AppFrame& frame = *TheFrame;
  // With polling off, a call only clears the display: sources 2 to 6 are emptied, while source 1,
  // the status line, keeps its text.
  if (!IsAutoPolling()) {
    if (NDWgt* setup = GetNamedWgt("STEdSetup")) setup->SetBackground(QueryBgColor());
    for (int source = 2; source <= MainWinHandle::kStatusSources; ++source)
      frame.Main().Source(source).SetValue("");
    return;
  }
  // polling_ keeps a nested call from starting a second poll while PollStatus is still running. A
  // busy interface skips this poll rather than waiting.
  if (polling_ || !frame.InterfaceFree()) return;
  polling_ = true;
  PollStatus();
  polling_ = false;
}

// Uses up one retry per call. With countdown_ at 2, two calls return true and hand out 1 and then
// 0; the third switches polling off and returns false, leaving *left untouched.
bool MainWin::CountDownFailedPoll(int* left) {
  if (countdown_ <= 0) {
    SwitchPolling(false);
    return false;
  }
  --countdown_;
  if (left) *left = countdown_;
  TheFrame->SendCommand("hw_connection_check()", 1);
  return true;
}

// Widgets that the layout lacks are skipped. Views registered with on set need a second call with
// on false before their widgets go, as the sources outlive the window.
void MainWin::ViewStatusSources(std::span<const StatusView> views, bool on) {
  MainWinHandle& main = TheFrame->Main();
  for (const auto& v : views)
    if (NDWgt* w = GetNamedWgt(v.widget)) {
      if (on)
        main.Source(v.source).RegisterView(w);
      else
        main.Source(v.source).UnregisterView(w);
    }
}

void MainWin::SetHelpTexts(std::span<const HelpText> texts) {
  for (const auto& t : texts)
    if (NDWgt* w = GetNamedWgt(t.widget)) w->SetHelpStr(t.text);
}

// The menu id is captured by value, so a handler does not need the table after this call. A
// pressed button takes the same path as the menu item, through MenuChoice.
void MainWin::BindButtons(std::span<const ButtonMenu> buttons) {
  for (const auto& b : buttons)
    if (NDWgt* w = GetNamedWgt(b.widget))
      SetWgtNfyHandler(w, NDNfy::Pressed,
                       [this, menu = b.menu](NDWgt*, NDEvent*) { MenuChoice(menu); });
}

// True means that the id is in the table, not that a window opened: the result of PopUp is not
// looked at.
bool MainWin::PopUpByMenu(std::span<const WindowMenu> menus, int id) {
  for (const auto& m : menus)
    if (m.menu == id) {
      TheFrame->PopUp(m.kind);
      return true;
    }
  return false;
}

// The first pass only searches, so an id from another menu returns false before a check mark
// changes. The second pass makes the items exclusive and needs each of them to exist in the menu
// bar.
bool MainWin::ChooseLook(std::span<const LookItem> looks, int id) {
  const LookItem* chosen = nullptr;
  for (const auto& l : looks)
    if (l.menu == id) chosen = &l;
  if (!chosen) return false;
  for (const auto& l : looks) QueryMBar()->FindById(l.menu)->SetChecked(l.menu == id);
  NDLookW::SetLook(chosen->look);
  return true;
}

void MainWin::ToggleToolTips(int menu) {
  NDMnu* m = QueryMBar()->FindById(menu);
  // The new state is the inverse of the check mark, and goes to the mark, the stored property and
  // the toolkit alike, so that the three agree.
  const bool on = !m->IsChecked();
  m->SetChecked(on);
  TheFrame->SetIniPropBool("Frame.ToolTipsEnabled", on);
  SetToolTipsEnabled(on);
}

void MainWin::ShowHardwareAndConnection(std::span<const PortTitle> connections) {
  AppFrame& frame = *TheFrame;
  std::string line = "Hardware: " + frame.hw.texts[2] + ",  ";
  // Without a connection text the line ends after the hardware part.
  if (const std::optional<std::string> connection = frame.ConnectionText(connections))
    line += "Connection: " + *connection;
  frame.Main().SetStatusLine(line);
}

void MainWin::DebugOut(const std::string& text) { TheFrame->DebugOut(text); }

void MainWin::ShowError(const std::string& text) {
  ShowMessage(text, "OK");
  AppFrame::SetCursorAll(false);
}

// True says that the id was one of the four file items, even when the save was given up. The title
// changes only after SaveVrnFileAs reports success.
bool MainWin::RunFileMenu(int id) {
  switch (id) {
    case 101:
      New();
      return true;
    case 102:
      Load();
      return true;
    case 103:
      Save();
      return true;
    case 104:
      if (SaveVrnFileAs()) UpdateTitle();
      return true;
    default:
      return false;
  }
}

void MainWin::ResetSettings() {
  AppFrame& frame = *TheFrame;
  frame.SendCommand("vrn_reset()", 1);
  frame.settingsAreDefaults = 1;
  // The file name is emptied before the title is rebuilt, and the windows are refreshed last, when
  // the reset is complete.
  SetSettingsFile("");
  UpdateTitle();
  frame.RefreshAll();
}

int MainWin::LoadSettings() {
  if (!LoadVrnFile()) return 0;
  TheFrame->RefreshAll();
  UpdateTitle();
  return 1;
}

bool MainWin::RefusedOffline(const char* text) {
  if (!TheFrame->IsOffline()) return false;
  ShowError(text);
  return true;
}

// Returns nonzero when the caller may go on. A batch run goes on unasked; an answer other than
// goOn or save gives 0. Saving overwrites a known settings file, and without one the result of
// SaveVrnFileAs decides, so giving up there also holds the caller back.
int MainWin::AskSaveSettings(const char* question, const std::array<const char*, 3>& labels,
                             int goOn, int save) {
  // A plain alert, without the program's title.
  if (TheFrame->IsBatch()) return 1;
  const int id = NDAlrtW(NDAlrtWInfo{{labels[0], labels[1], labels[2]}}).Process(question);
  if (id == NDAlrtW::IdOfButton(goOn)) return 1;
  if (id != NDAlrtW::IdOfButton(save)) return 0;
  if (!SettingsFileName().empty()) {
    SaveVrnFile();
    return 1;
  }
  return SaveVrnFileAs();
}

// An empty result means the unit started, otherwise it holds the error text. Showing that error is
// left to the caller.
std::optional<std::string> MainWin::StartUnit(const char* unit, const char* command,
                                              StatusSetter text) {
  AppFrame& frame = *TheFrame;
  DebugOut(std::string("Starting ") + unit + "...\n");
  frame.SendCommand(command, 1);
  if (!CmdError) {
    if (!IsAutoPolling()) SwitchPolling(true);
    DebugOut(std::string(unit) + " started\n");
    return std::nullopt;
  }
  // Copied first, because CmdError belongs to the latest command and a later one may change it.
  const std::string error = CmdError;
  DebugOut(std::string("Starting ") + unit + " failed:" + error + "\n");
  (frame.Main().*text)("Failed");
  return error;
}

int MainWin::ClearErrors(const char* offlineText, const char* command) {
  if (RefusedOffline(offlineText)) return 0;
  AppFrame& frame = *TheFrame;
  DebugOut("Clearing errors...\n");
  frame.Main().SetAnalyzerText("Clearing errors...");
  frame.SendCommand(command, 1);
  const std::string error = CmdError ? CmdError : "";
  if (!IsAutoPolling()) SwitchPolling(true);
  if (error.empty()) {
    DebugOut("Errors cleared\n");
    return 1;
  }
  DebugOut("Clearing errors failed:" + error + "\n");
  frame.Main().SetAnalyzerText("Failed");
  ShowError(error);
  return 0;
}

int MainWin::EndPerformance() {
  AppFrame& frame = *TheFrame;
  // Cleared before the evaluation, because LoadPerformanceData may start the next repetition and
  // set it again; the batch branch below relies on that to keep the window open.
  performanceRunning = false;
  const int stopped = frame.StopAnalyzer(0);
  DebugOut("Performance stopped\n");
  const int evaluated = stopped && frame.LoadPerformanceData(0, 0);
  if (frame.IsBatch()) {
    if (!evaluated) return frame.BatchFail("ERROR: The performance measurement was not evaluated.");
    // A repeated measurement has started its next run; the last run's report stays.
    if (!performanceRunning) RequestTerminate();
  }
  return 1;
}

int MainWin::RunStop() {
  if (TheFrame->IsOffline()) return 0;
  // Goes by the units chosen, not by the running flags, so a chosen unit is told to stop even if
  // it is idle.
  const RunUnits o = ChosenUnits();
  if (o.exerciser) StopExerciser();
  if (o.analyzer) StopAnalyzer();
  if (o.performance) StopPerformance();
  return 1;
}

bool MainWin::StartTraceUnit(const char* unit, const char* command, StatusSetter text) {
  const std::optional<std::string> error = StartUnit(unit, command, text);
  if (error) {
    ShowError(*error);
    return false;
  }
  // Cleared only once the unit has started; a failed start leaves the mark of the earlier trace
  // alone.
  TheFrame->traceUploaded = 0;
  return true;
}

int MainWin::StartAnalyzerUnit() {
  AppFrame& frame = *TheFrame;
  frame.Main().SetAnalyzerText("Starting...");
  frame.perfbit = 0;
  analyzerRunning = StartTraceUnit("Analyzer", "start_la()", &MainWinHandle::SetAnalyzerText);
  return analyzerRunning;
}

int MainWin::StopAnalyzer() {
  analyzerRunning = false;
  TheFrame->StopAnalyzer(0);
  DebugOut("Analyzer stopped\n");
  return 1;
}

int MainWin::StartPerformanceUnit(int traceOptions) {
  AppFrame& frame = *TheFrame;
  // Set before the start command, like the 0 in StartAnalyzerUnit, so that it already describes
  // the run when that begins.
  frame.perfbit = traceOptions;
  performanceRunning =
      StartTraceUnit("Performance", "performance_start()", &MainWinHandle::SetPerformanceText);
  return performanceRunning;
}
