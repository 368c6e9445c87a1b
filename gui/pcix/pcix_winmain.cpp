/*
 * Runs the main window: it turns buttons, menu entries and clicks on status texts into actions and
 * keeps menus, panels and tool tips in step with the frame. The constructor connects the handlers,
 * Opened attaches the status views and Closed detaches them. A menu choice goes through several
 * lookup tables and then a switch, and most buttons are bound to the id of the menu entry that
 * does the same. Interpreter commands leave their outcome in CmdError and CmdAnswer, which have to
 * be read before another command is sent.
 */
#include "gui/pcix/pcix_winmain.h"

#include "gui/pcix/egen_win.h"
#include "gui/pcix/pcix_cardconf.h"
#include "gui/pcix/pcix_pcibus.h"
#include "gui/shell/appframe.h"
#include "gui/shell/qrmhelp.h"
#include "gui/shell/report_win.h"
#include "gui/shell/splash_win.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndlook.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndsys.h"
#include "session/vornclass.h"

namespace {

// The status texts and the data source of the main window handle that each shows.
constexpr MainWin::StatusView kStatusViews[] = {{1, "STEdStatusLine"},
                                                {3, "STEdExerciser"},
                                                {4, "STEdAnalyzer"},
                                                {5, "STEdRun"},
                                                {6, "STEdPerformance"}};

// The connection part of the status line by port; a port not listed is an RS232 one.
// clang-format off
constexpr PortTitle kConnections[] = {
    {"PCI",      "PCI-X"},
    {"PARALLEL", "Parallel on LPT",      "TestcardConfig.HostIF.Lpt"},
    {"USB",      "USB ",                 "TestcardConfig.HostIF.USB"},
    {"FHIF",     "Fast Host Interface ", "TestcardConfig.HostIF.FHIF"},
    {"OFFLINE",  "Offline/Demo"},
    {nullptr,    "RS232 on COM",         "TestcardConfig.HostIF.Com"},
};

// Fixed tool tips; those of Stop and Run follow the run options.
constexpr MainWin::HelpText kToolTips[] = {
    {"IButNew",           "New"},
    {"IButLoad",          "Load"},
    {"IButSave",          "Save"},
    {"IButConfiguration", "Testcard Configuration"},
    {"IButOnline",        "Connects to card (online mode)\nand starts auto polling.\nYou can change "
                          "the used port in the\ntestcard configuration window"},
    {"IButOffline",       "Disconnects from card (offline mode)\nand stops auto polling"},
    {"STEdExerciser",     "\"Starting...\" RI is going to be started\n\"Failed\" Starting RI "
                          "failed\n\"Running...\" Exerciser running\n\"Stopped\" RI stopped\n\"CE\" "
                          "Data Compare Error\n\"AB\" Master Abort occurred\nClick to get more info\n"},
    {"IButMXact",         "Requester Initiator (RI) transactions"},
    {"IButData",          "Data Memory"},
    {"IButTAttr",         "Completer Target (CT) behavior"},
    {"IButConfg",         "Target Decode"},
    {"STEdAnalyzer",      "\"Starting...\" Analyzer is going to be started\n\"Failed\" Starting "
                          "Analyzer or clearing protocol errors failed\n\"Running...\" Analyzer "
                          "running\n\"Triggered...\" Trigger occured, still running\n\"Stopped\" "
                          "Analyzer stopped\n\"PE\" Protocol Error\nClick to get more info\n"},
    {"IButCapture",       "Capture"},
    {"IButWave",          "Waveform Lister"},
    {"IButCycle",         "Bus Cycle Lister"},
    {"IButXact",          "Transaction Lister"},
    {"IButPerfSetup",     "Performance Setup"},
    {"IButPerfReport",    "Performance Report"},
    {"IButPerfChart",     "Performance Charts"},
    {"STEdRun",           "Shows current busspeed"},
    {"STEdStatusLine",    "Shows current hardware, connection and mode.\nMode (PCI-X "
                          "initialization pattern) format:\n\"Mode: (PCI | PCI-X) [SDR | DDR | QDR] "
                          "(Min-Max BusSpeed) [ECC]\""},
};

// The buttons, by the menu entry that does the same.
constexpr MainWin::ButtonMenu kButtons[] = {
    {"IButMXact",     122}, {"IButData",       126}, {"IButTAttr",     1022}, {"IButConfg", 125},
    {"IButCapture",   142}, {"IButWave",       143}, {"IButCycle",     144},  {"IButXact",  145},
    {"IButPerfSetup", 151}, {"IButPerfReport", 152}, {"IButPerfChart", 153},
    {"IButStop",      163}, {"IButRun",        162},
    {"IButNew",       101}, {"IButLoad",       102}, {"IButSave",      103},
    {"IButConfiguration", 111},
};

// Menu entries that open (or raise) a window.
constexpr MainWin::WindowMenu kWindowMenus[] = {
    {122,  WinKind::Edit0},    {124,  WinKind::CfgSpace}, {125,  WinKind::TDecode},
    {126,  WinKind::DataEdit}, {127,  WinKind::ConStart}, {128,  WinKind::IntGen},
    {141,  WinKind::ProtChek}, {143,  WinKind::WaveDisp}, {144,  WinKind::BLister},
    {145,  WinKind::Xlister},  {151,  WinKind::TraceSet}, {152,  WinKind::PReport},
    {153,  WinKind::PDisplay}, {161,  WinKind::RunOpt},   {171,  WinKind::Cli},
    {185,  WinKind::About},    {1021, WinKind::Edit1},    {1022, WinKind::Edit2},
    {1023, WinKind::Edit3},    {1024, WinKind::Edit4},
};

// Menu entries that open the exerciser settings notebook on one of its pages.
constexpr struct {
  int menu;
  // The page index that PopUp receives. It does not follow the order of the menu ids: entry 1011
  // opens page 3 and entry 1012 opens page 0.
  int page;
} kNotebookMenus[] = {{1011, 3}, {1012, 0}, {1013, 1}, {1014, 2}, {1015, 5}, {1016, 4}};

// The status texts whose click opens a status window.
constexpr struct {
  // Used twice: the constructor finds the widget by this name to connect the click, and
  // OnStatusClick compares it with the name of the clicked widget.
  const char* widget;
  WinKind kind;
} kStatusWindows[] = {{"STEdExerciser",  WinKind::ExerciserStatus},
                      {"STEdAnalyzer",   WinKind::AnalyzerStatus},
                      {"STEdStatusLine", WinKind::CardStatus}};

// Menu entries that drive the exerciser, by its operation.
constexpr struct {
  int menu;
  // Passed on to ExerciserOperation. Starting and stopping are not in this table, because entries
  // 130 and 131 have methods of their own.
  vx_exeprogtype operation;
} kExerciserMenus[] = {{129, EXE_PROG}, {132, EXE_BREAK}, {133, EXE_CONTINUE}, {134, EXE_RESET}};

constexpr MainWin::LookItem kLooks[] = {{1031, NDLookW::Standard}, {1032, NDLookW::Classic}, {1033, NDLookW::Dark}};
// clang-format on

constexpr const char* kTclShell = "tclsh";
// The host setting whose "true" turns the hidden features on is named by this key, which a
// host setting can replace.
constexpr const char* kHiddenFeaturesKeySetting = "Main.HiddenFeaturesKey";
constexpr const char* kHiddenFeaturesKey = "PelrikQuvaTos";
// Meta flag that shows the analyzer's menu entries and panel.
constexpr int kMetaAnalyzerShown = 2;

}  // namespace

// Looks up the online, offline and status widgets by name and skips those that are missing, so a
// layout may leave them out.
PcixWinMain::PcixWinMain() {
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &PcixWinMain::OnMenu);
  BindButtons(kButtons);
  if (NDWgt* w = GetNamedWgt("IButOnline"))
    SetWgtNfyHandler(w, NDNfy::Pressed, [this](NDWgt*, NDEvent*) { GoOnline(); });
  if (NDWgt* w = GetNamedWgt("IButOffline"))
    SetWgtNfyHandler(w, NDNfy::Pressed, [this](NDWgt*, NDEvent*) { GoOffline(); });
  for (const auto& s : kStatusWindows)
    if (NDWgt* w = GetNamedWgt(s.widget))
      SetWgtNfyHandler(w, NDNfy::MouseDown, &PcixWinMain::OnStatusClick);
}

// Serves all the status texts, finding the window by the name of the clicked widget. The event is
// marked as handled even when there is no handle to open.
void PcixWinMain::OnStatusClick(NDWgt* w, NDEvent* ev) {
  for (const auto& s : kStatusWindows)
    if (w->Name() == s.widget)
      if (WinHandle* h = TheFrame->Handle(s.kind)) h->PopUp();
  ev->MarkHandled();
}

// Refreshes the tool tips, status line and menus together, then looks up the hidden features in
// two steps: one setting may supply the name of the key, and the setting under that key holds the
// switch.
void PcixWinMain::RefreshMenus() {
  SetToolTips(ReadRunOptions());
  UpdateStatusLine();
  MenuEnabling();
  AppFrame& frame = *TheFrame;
  frame.Send(0, "GetIniProp(property=\"%s\")", kHiddenFeaturesKeySetting);
  // An error, a null answer and an empty answer all lead to the built-in key name. The text is
  // copied, so the key no longer depends on CmdAnswer when the next query runs.
  const std::string key = !CmdError && CmdAnswer && *CmdAnswer ? CmdAnswer : kHiddenFeaturesKey;
  // The flag is set here but not cleared, so a later refresh with the setting off leaves the
  // hidden features on.
  if (frame.GetIniPropBool(key.c_str(), 0)) frame.hiddenFeatures = 1;
}

// Stop and Run are missing from the fixed table because their texts are made from the run options,
// so they have to be set again when those options change.
void PcixWinMain::SetToolTips(const RunOptions& o) {
  SetHelpTexts(kToolTips);
  if (NDWgt* w = GetNamedWgt("IButStop")) w->SetHelpStr(StopText(o));
  if (NDWgt* w = GetNamedWgt("IButRun")) w->SetHelpStr(StartText(o));
}

// Matches the menus and panels to the functions that the frame reports as enabled. The exerciser
// and performance menus are disabled as a whole, while the analyzer menu has its entries hidden
// one by one.
void PcixWinMain::MenuEnabling() {
  AppFrame& frame = *TheFrame;
  NDMBar* bar = QueryMBar();
  const bool a = frame.IsAnalyzerEnabled(), e = frame.IsExerciserEnabled();
  const bool p = frame.IsPerformanceEnabled();
  // Can differ from p, so the two must not be merged: the Performance menu and its panel follow
  // this answer, while the entries of the Run menu follow p.
  const bool pForced = frame.IsPerformanceEnabled(1);
  // Needs both the card's meta flag and an enabled analyzer. The Trigger Sequencer option depends
  // on the analyzer alone.
  const bool analyzerShown = frame.hw.meta[kMetaAnalyzerShown] && a;
  const auto show = [this](const char* name, bool on) {
    if (NDWgt* w = GetNamedWgt(name)) w->SetVisible(on);
  };
  NDMnu* options = bar->FindByLabel("&Setup")->FindByLabel("&Options");
  options->FindByLabel("Trigger &Sequencer")->SetEnabled(a);
  bar->FindByLabel("&Exerciser")->SetEnabled(e);
  show("PanelExerciser", e);
  NDMnu* analyzer = bar->FindByLabel("&Analyzer");
  // The menu stays enabled and the loop below starts at 1, so its first entry can still be reached
  // when the others are hidden.
  analyzer->SetEnabled(true);
  const std::vector<NDMnu*> analyzerItems = analyzer->Items();
  for (size_t i = 1; i < analyzerItems.size(); ++i) analyzerItems[i]->SetVisible(analyzerShown);
  show("PanelAnalyzer", analyzerShown);
  bar->FindByLabel("&Performance")->SetEnabled(pForced);
  show("PanelPerformance", pForced);
  NDMnu* run = bar->FindByLabel("&Run");
  // One enabled function of the three is enough to show these entries. The labels must match the
  // menu texts with their ampersands and dots; a label that is not found is skipped.
  for (const char* label : {"&Options...", "&Start", "S&top"})
    if (NDMnu* m = run->FindByLabel(label)) m->SetVisible(a || e || p);
  if (NDWgt* w = GetNamedWgt("PanelRun")) {
    // Enabling uses p and visibility uses pForced: when only pForced is true, the panel is visible
    // but cannot be used.
    w->SetEnabled(a || e || p);
    w->SetVisible(a || e || pForced);
  }
  // The mark is taken from the reported trigger mode, so a mode changed elsewhere shows up at the
  // next refresh.
  options->FindByLabel("Trigger &Sequencer")
      ->SetChecked(frame.QueryTriggerMode() == AppFrame::kTriggerAdvanced);
}

void PcixWinMain::UpdateStatusLine() { ShowHardwareAndConnection(kConnections); }

void PcixWinMain::Opened() {
  QueryMBar()->FindById(kMenuToolTips)->SetChecked(true);
  // Closed makes the same call with false on the same table, so a view added to kStatusViews is
  // attached and detached without further changes.
  ViewStatusSources(kStatusViews, true);
  QueryMBar()->FindById(kMenuWindows)->FindByLabel("&Developer")->SetVisible(false);
  // Polling begins only with a card online. The second argument is false here and true when the
  // user switches polling from the menu.
  SetAutoPolling(!TheFrame->IsOffline(), false);
  StatusWinStatus::Open();
}

void PcixWinMain::Closed() { ViewStatusSources(kStatusViews, false); }

void PcixWinMain::OnMenu(NDWgt*, NDEvent*) { MenuChoice(QueryMBar()->ChosenGetId()); }

// Tries the window table, the notebook pages, the exerciser operations, the looks and the file
// menu, and then the switch. The first match ends the search, so an id that is in a table never
// reaches a case below; an id found nowhere does nothing.
void PcixWinMain::MenuChoice(int id) {
  AppFrame& frame = *TheFrame;
  if (PopUpByMenu(kWindowMenus, id)) return;
  for (const auto& m : kNotebookMenus)
    if (m.menu == id) {
      if (auto* h = frame.HandleAs<WinEgenHandle>(WinKind::Egen)) h->PopUp(m.page);
      return;
    }
  for (const auto& m : kExerciserMenus)
    if (m.menu == id) return ExerciserOperation(m.operation);
  if (ChooseLook(kLooks, id) || RunFileMenu(id)) return;
  switch (id) {
    case 105:
      RequestTerminate();
      break;
    case 111:
      if (New()) CardconfWinCardConfig::Open();
      break;
    case 112:
      PcixWinPciBus::Open();
      break;
    case 113:
      frame.SendCommand("hw_connection_check()");
      // A null CmdError means that the check succeeded. Both branches are made into strings, so
      // the message holds its own copy of the text.
      ShowMessage(CmdError ? std::string(CmdError) : std::string("Connection OK"), "OK");
      // Follows each message box in this window's code, also ahead of an early return; new
      // messages should keep the pair together.
      AppFrame::SetCursorAll(false);
      break;
    case 114:
      HwCheck();
      break;
    case 115:
      HwUpdate();
      break;
    case 130:
      StartExerciser();
      break;
    case 131:
      StopExerciser();
      break;
    case 142:
      // Entry 142 is not in the window table because its window depends on the trigger mode:
      // capture in standard mode, the sequencer in advanced mode.
      frame.OpenTriggerSetup();
      break;
    case 146:
      StartAnalyzer();
      break;
    case 147:
      StopAnalyzer();
      break;
    case 154:
      StartPerformance();
      break;
    case 155:
      StopPerformance();
      break;
    case 162:
      RunStart();
      break;
    case 163:
      RunStop();
      break;
    case 172:
      StartTclShell();
      break;
    case 173:
      frame.CloseTopLevelWins();
      break;
    case 181:
      ShowHelpContents();
      break;
    case 182:
      ShowHelpIndex();
      break;
    case 183:
      ShowHelpOnWin(*this);
      break;
    case 184:
      ShowHelpOnHelp();
      break;
    case kMenuTriggerSequencer:
      ToggleTriggerSequencer();
      break;
    case kMenuAutoPolling:
      // Toggles from the actual polling state and not from the check mark of the menu entry.
      SetAutoPolling(!IsAutoPolling(), true);
      break;
    case kMenuToolTips:
      ToggleToolTips(kMenuToolTips);
      break;
    default:
      break;
  }
}

// The Tcl shell from the search path, in the program's home folder.
void PcixWinMain::StartTclShell() {
  // If the query fails or gives no answer, home stays empty and the shell is started with an empty
  // folder name.
  TheFrame->SendCommand("GetIniProp(property=\"HomeDirectory\")");
  const std::string home = !CmdError && CmdAnswer ? CmdAnswer : "";
  if (NDProgram::Start(kTclShell, home)) return;
  ShowMessage(std::string("ERROR: Could not start ") + kTclShell +
                  "\nMake sure that it is installed and in your search-path",
              "OK");
  AppFrame::SetCursorAll(false);
}

// Asks first, because the switch resets the patterns. The mode changes only after that reset has
// succeeded, so a cancel or an error leaves both the mode and the check mark alone.
void PcixWinMain::ToggleTriggerSequencer() {
  const int go = ShowMessage("Warning: This will reset some of your Analyzer/Capture settings",
                             "OK", "Cancel");
  AppFrame::SetCursorAll(false);
  // 0 is the first button, OK; any other answer counts as a cancel.
  if (go != 0) return;
  Vornclass* session = TheFrame->Session();
  // A missing session supplies kNoInterpreter as its error text and so takes the same path as a
  // failed reset. Null means that the patterns were reset.
  if (const char* error = session ? session->pattern_defset() : kNoInterpreter) {
    ShowMessage(std::string(error), "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  NDMnu* m = QueryMBar()->FindById(kMenuTriggerSequencer);
  // The mark is flipped before the mode is sent, because the value is read from the new mark:
  // checked sends "Sequencer", unchecked sends "Standard".
  m->SetChecked(!m->IsChecked());
  TheFrame->Send(0, "SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"%s\")",
                 m->IsChecked() ? "Sequencer" : "Standard");
}
