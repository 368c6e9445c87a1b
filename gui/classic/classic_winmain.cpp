/*
 * Drives vorn2's main window: it turns menu choices, buttons and clicks on status texts into
 * actions, and sets which menus and panels can be used with the present card and mode. Menu
 * choices and status clicks meet in MenuChoice, which tries the tables before its switch; buttons
 * are bound to the same menu ids. RefreshMenus derives the state of tips, menus and panels anew
 * from the frame on each call. Commands leave their outcome in the globals CmdError and CmdAnswer,
 * so a result has to be read before the next command is sent. Opened and Closed are a pair: what
 * the first switches on, the second switches off.
 */
#include "gui/classic/classic_winmain.h"

#include <strings.h>

#include "gui/classic/classic_session.h"
#include "gui/classic/countset_win.h"
#include "gui/shell/appframe.h"
#include "gui/shell/cardconf_win.h"
#include "gui/shell/mode_win.h"
#include "gui/shell/qrmhelp.h"
#include "gui/shell/splash_win.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndlook.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

// The status texts and the data source of the main window handle that each shows.
constexpr MainWin::StatusView kStatusViews[] = {{1, "STEdStatusLine"}, {2, "STEdSetup"},
                                                {3, "STEdExerciser"},  {4, "STEdAnalyzer"},
                                                {5, "STEdRun"},        {6, "STEdPerformance"}};

// The connection part of the status line by port; a port not listed is an RS232 one.
// clang-format off
constexpr PortTitle kConnections[] = {
    {"PCI",      "PCI"},
    {"PARALLEL", "Parallel on LPT",      "TestcardConfig.HostIF.Lpt"},
    {"FHIF",     "Fast Host Interface ", "TestcardConfig.HostIF.FHIF"},
    {"OFFLINE",  "Offline/Demo mode"},
    {nullptr,    "RS232 on COM",         "TestcardConfig.HostIF.Com"},
};

// Shared by the analyzer and the performance status texts, so a change of wording reaches both
// tips.
constexpr const char* kAnalyzerTip =
    "\"Starting...\" Analyzer is going to be started\n\"Failed\" Starting Analyzer or clearing "
    "protocol errors failed\n\"Running...\" Analyzer running\n\"Triggered...\" Trigger occured, "
    "still running\n\"Stopped\" Analyzer stopped\n\"PE\" Protocol Error\n";

// Fixed tool tips; those of Stop and Run follow the run options.
constexpr MainWin::HelpText kToolTips[] = {
    {"IButNew",           "New"},
    {"IButLoad",          "Load"},
    {"IButSave",          "Save"},
    {"IButConfiguration", "Testcard Configuration"},
    {"IButOnline",        "Connects to card (online mode)\nand starts auto polling.\nYou can change "
                          "the used port in the\ntestcard configuration window"},
    {"IButOffline",       "Disconnects from card (offline mode)\nand stops auto polling"},
    {"STEdExerciser",     "\"Compiling...\" Master compiling editors (no card programming)\n"
                          "\"Reinitializing...\" Programming master on card\n\"Starting...\" Master "
                          "is going to be started\n\"Failed\" Starting Master or initializing target "
                          "failed\n\"Running...\" Master running\n\"Stopped\" Master stopped\n\"CE\" "
                          "Data Compare Error\n"},
    {"IButMXact",         "Master Transactions"},
    {"IButData",          "Data Memory"},
    {"IButTAttr",         "Target Attributes"},
    {"IButConfg",         "Target Decode"},
    {"STEdAnalyzer",      kAnalyzerTip},
    {"STEdPerformance",   kAnalyzerTip},
    {"IButCapture",       "Capture"},
    {"IButWave",          "Waveform Lister"},
    {"IButCycle",         "Bus Cycle Lister"},
    {"IButXact",          "Transaction Lister"},
    {"IButSetup",         "Show Test Setup"},
    {"STEdSetup",         "Green: Polling switched on and connection to card OK (or Offline/Demo "
                          "mode)\nGrey: Polling switched off, no status information"},
    {"PanelPerformance.IButSetup", "Performance Setup"},
    {"IButReport",        "Performance Report"},
    {"IButALister",       "Bus Activity Lister"},
    {"IButChart",         "Performance Charts"},
};

// The buttons, by the menu entry that does the same.
constexpr MainWin::ButtonMenu kButtons[] = {
    {"IButMXact",   124}, {"IButData",   129}, {"IButTAttr", 128}, {"IButConfg", 127},
    {"IButCapture", 146}, {"IButWave",   147}, {"IButCycle", 148}, {"IButXact",  149},
    {"PanelPerformance.IButSetup", 163},       {"IButReport", 165},
    {"IButALister", 166}, {"IButChart",  164},
    {"IButStop",    183}, {"IButRun",    182},
    {"IButNew",     101}, {"IButLoad",   102}, {"IButSave",  103},
    {"IButConfiguration", 112},
};

// Menu entries that open (or raise) a window.
constexpr MainWin::WindowMenu kWindowMenus[] = {
    {111, WinKind::Setup},            {121, WinKind::Exercise},         {122, WinKind::CfgSpace},
    {123, WinKind::CPci},             {124, WinKind::MasterXactEditor}, {125, WinKind::MasterAttrEditor},
    {127, WinKind::TDecode},          {128, WinKind::TargetAttrEditor}, {129, WinKind::DataEdit},
    {130, WinKind::IntGen},           {141, WinKind::Analyzer},         {162, WinKind::Analyzer},
    {142, WinKind::TChecker},         {143, WinKind::ProtChek},         {145, WinKind::CountDis},
    {170, WinKind::CountDis},         {147, WinKind::WaveDisp},         {148, WinKind::BLister},
    {149, WinKind::Xlister},          {163, WinKind::TraceSet},         {164, WinKind::PDisplay},
    {165, WinKind::PReport},          {166, WinKind::BusAct},           {171, WinKind::PAbout},
    {181, WinKind::RunOpt},           {191, WinKind::Cli},              {205, WinKind::About},
};

// The status texts whose click with the hidden features on starts something.
constexpr struct {
  // Looked up with GetNamedWgt both when the handler is set and at each click, so it must be the
  // widget's name in the layout.
  const char* widget;
  // Passed to MenuChoice as if the entry had been chosen: 112 opens the card configuration, 150
  // starts the analyzer, 1012 the master and 167 the performance measurement. A text with 0 still
  // gets the handler, which then only marks the click as handled.
  int menu;  // 0: nothing
} kStatusClicks[] = {{"STEdStatusLine", 112}, {"STEdAnalyzer", 150}, {"STEdExerciser", 1012},
                     {"STEdPerformance", 167}, {"STEdSetup", 0}};

constexpr MainWin::LookItem kLooks[] = {{1021, NDLookW::Standard}, {1022, NDLookW::Classic}, {1023, NDLookW::Dark}};
// clang-format on

constexpr const char* kHiddenFeaturesKey = "PelrikQuvaTos";
// Hardware meta flags: 0 timing checker and 32-bit counters, 3 a CompactPCI card.
constexpr int kMetaTimingChecker = 0, kMetaCompactPci = 3;
// Index for hw.Capability, a different list from the meta flags above. Together with an enabled
// analyzer it makes the counter entries of the Analyzer menu visible.
constexpr int kCapabilityCounters = 13;

// Tests the answer of the command just sent, without regard to case, so "simple" matches "Simple".
// A failed command or a null answer counts as no match. Call it before any other command replaces
// CmdError.
bool Is(const char* answer, const char* value) {
  return !CmdError && answer && strcasecmp(answer, value) == 0;
}

}  // namespace

// Connects the window's menu, buttons and status texts to their handlers. Apart from the menu,
// each widget is looked up by name and passed over if the layout has none, so a layout may leave
// out a button without a change here.
ClassicWinMain::ClassicWinMain() {
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &ClassicWinMain::OnMenu);
  BindButtons(kButtons);
  // This plain IButSetup has its own handler because its action varies: normally it opens the
  // Setup window, but with the hidden features on it toggles the tool tips. The button of the same
  // name in PanelPerformance is a different one, bound through the button table to entry 163.
  if (NDWgt* w = GetNamedWgt("IButSetup"))
    SetWgtNfyHandler(w, NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
      if (!TheFrame->hiddenFeatures) return TheFrame->PopUp(WinKind::Setup);
      SetToolTipsEnabled(!ToolTipsEnabled());
    });
  if (NDWgt* w = GetNamedWgt("IButOnline"))
    SetWgtNfyHandler(w, NDNfy::Pressed, [this](NDWgt*, NDEvent*) { GoOnline(); });
  if (NDWgt* w = GetNamedWgt("IButOffline"))
    SetWgtNfyHandler(w, NDNfy::Pressed, [this](NDWgt*, NDEvent*) { GoOffline(); });
  // MouseDown is used here, not Pressed as for the buttons, because OnStatusClick needs the event
  // to learn which mouse button it was.
  for (const auto& s : kStatusClicks)
    if (NDWgt* w = GetNamedWgt(s.widget))
      SetWgtNfyHandler(w, NDNfy::MouseDown, &ClassicWinMain::OnStatusClick);
}

// Acts only on mouse button 1 with the hidden features on, but marks the event as handled in every
// case. The widget is compared with each table row to find its menu id, so one handler serves all
// the status texts.
void ClassicWinMain::OnStatusClick(NDWgt* w, NDEvent* ev) {
  if (TheFrame->hiddenFeatures && ev->MouseUserGetButton() == 1)
    for (const auto& s : kStatusClicks)
      if (w == GetNamedWgt(s.widget) && s.menu) MenuChoice(s.menu);
  ev->MarkHandled();
}

// Brings everything that depends on the card, the mode or the run options up to date. The flag for
// the hidden features is only ever set here: a setting of 0 leaves it as it is, so taking the
// setting back does not switch the features off on the next refresh.
void ClassicWinMain::RefreshMenus() {
  UpdateToolTips();
  RefreshExerciserMenu();
  RefreshMenuState();
  if (TheFrame->GetIniPropBool(kHiddenFeaturesKey, 0)) TheFrame->hiddenFeatures = 1;
}

// The text decides two things for Stop and Run: it is the tip, and an empty one means there is
// nothing to stop or start with the present run options, so the button is disabled. StartText and
// StopText must therefore return an empty string for that case and no other.
void ClassicWinMain::UpdateToolTips() {
  SetHelpTexts(kToolTips);
  const RunOptions o = GetRunOptions();
  const std::string stop = StopText(o), start = StartText(o);
  if (NDWgt* w = GetNamedWgt("IButStop")) {
    w->SetHelpStr(stop);
    w->SetEnabled(!stop.empty());
  }
  if (NDWgt* w = GetNamedWgt("IButRun")) {
    w->SetHelpStr(start);
    w->SetEnabled(!start.empty());
  }
}

// Enables the entries of the Exerciser menu, and the buttons that match them, by the modes set on
// the card. Whether the menu as a whole is enabled and its panel shown is left to
// RefreshMenuState. It ends with the status line, so a refresh of the menus renews that too.
void ClassicWinMain::RefreshExerciserMenu() {
  AppFrame& frame = *TheFrame;
  NDMnu* exerciser = QueryMBar()->FindByLabel("&Exerciser");
  // The label is the search key, so it has to agree with the layout; an entry that is not found is
  // skipped without a message.
  const auto enable = [exerciser](const char* label, bool on) {
    if (NDMnu* m = exerciser->FindByLabel(label)) m->SetEnabled(on);
  };
  const auto enableButton = [this](const char* name, bool on) {
    if (NDWgt* w = GetNamedWgt(name)) w->SetEnabled(on);
  };
  enable("Master &Transactions...", true);
  enable("Master &Attributes...", true);
  enableButton("IButMXact", true);
  enable("Master C&ond. Start...", frame.GetVrnPropBool("Mode.Master.ConditionalStart.Enabled", 0));
  frame.SendCommand("GetVrnProp(property=\"Mode.Others.InterruptGenerator\")");
  // Must directly follow its command, since the property queries after it may replace CmdAnswer.
  // Any answer other than "Simple", and also a failed command, disables the entry.
  enable("&Interrupt Generation...", Is(CmdAnswer, "Simple"));
  const bool target = frame.GetVrnPropBool("Mode.Target.Enabled", 0);
  for (const char* label :
       {"&Config Space...", "Target D&ecode...", "Target Attri&butes...", "&Data Memory..."})
    enable(label, target);
  enableButton("IButConfg", target);
  enableButton("IButTAttr", target);
  enableButton("IButData", true);
  UpdateStatusLine();
}

// Works with two answers for each unit. The plain ones (a, e, p) say whether its menu is enabled;
// those asked with argument 1 say whether its panel is shown. Whether a shown panel can be used
// comes from hw.usable, where 0 is the analyzer, 1 the exerciser and 2 performance. A panel can
// thus be visible but disabled.
void ClassicWinMain::RefreshMenuState() {
  AppFrame& frame = *TheFrame;
  NDMBar* bar = QueryMBar();
  const bool a = frame.IsAnalyzerEnabled(), e = frame.IsExerciserEnabled();
  const bool p = frame.IsPerformanceEnabled();
  const bool aForced = frame.IsAnalyzerEnabled(1), eForced = frame.IsExerciserEnabled(1);
  const bool pForced = frame.IsPerformanceEnabled(1);
  const auto panel = [this](const char* name, bool enabled, bool shown) {
    if (NDWgt* w = GetNamedWgt(name)) {
      w->SetEnabled(enabled);
      w->SetVisible(shown);
    }
  };
  for (const char* label : {"&File", "&Setup", "&Windows"})
    bar->FindByLabel(label)->SetEnabled(true);
  panel("PanelFile", true, true);
  NDMnu* setup = bar->FindByLabel("&Setup");
  // The entry leads to the choice between analyzer and performance capture, so it is hidden when
  // neither unit is there; the exerciser alone does not bring it up.
  setup->FindByLabel("&Mode...")->SetVisible(aForced || pForced);
  setup->FindByLabel("&Options")->FindByLabel("&Tooltips")->SetChecked(ToolTipsEnabled());

  NDMnu* exerciser = bar->FindByLabel("&Exerciser");
  exerciser->SetEnabled(e);
  exerciser->FindByLabel("&Hot Swap Debug...")->SetVisible(frame.hw.meta[kMetaCompactPci]);
  panel("PanelExerciser", frame.hw.usable[1], eForced);

  NDMnu* analyzer = bar->FindByLabel("&Analyzer");
  analyzer->SetEnabled(a);
  panel("PanelAnalyzer", frame.hw.usable[0], aForced);
  analyzer->FindByLabel("T&iming Check...")->SetVisible(frame.hw.meta[kMetaTimingChecker]);
  // Performance alone is enough to show the counter entries; the analyzer needs the capability as
  // well.
  const bool counters = p || (frame.hw.Capability(kCapabilityCounters) && a);
  const std::vector<NDMnu*> analyzerItems = analyzer->Items();
  // Finds the counter setup by its label and treats the item after it the same way: found at index
  // 4, items 4 and 5 are shown or hidden. The second bound covers a setup entry that is last in
  // the menu. Moving the entries in the layout changes which item is the second one.
  for (size_t i = 0; i < analyzerItems.size(); ++i)
    if (analyzerItems[i]->QueryLabel() == "Real Time C&ounter Setup...")
      for (size_t k = i; k < i + 2 && k < analyzerItems.size(); ++k)
        analyzerItems[k]->SetVisible(counters);

  NDMnu* performance = bar->FindByLabel("&Performance");
  const std::vector<NDMnu*> items = performance->Items();
  // Resets the state left by an earlier refresh, so that the branches below need to set only what
  // differs.
  for (NDMnu* m : items) {
    m->SetVisible(true);
    m->SetEnabled(true);
  }
  const bool usable = frame.hw.usable[2];
  // The first entry is the way into performance mode, so it is the opposite of the rest: disabled
  // once the mode is on, and otherwise the one that stays enabled. Both branches rely on it being
  // first in the layout.
  if (frame.QueryTriggerMode() == AppFrame::kTriggerPerformance) {
    items.front()->SetEnabled(false);
    for (size_t i = 1; i < items.size(); ++i) items[i]->SetEnabled(usable);
    panel("PanelPerformance", usable, true);
  } else {
    items.front()->SetEnabled(true);
    for (size_t i = 1; i < items.size(); ++i) items[i]->SetEnabled(false);
    // Has to come after the loop that disables everything past the first entry, as it enables the
    // counter setup and the item after it again. These two stay available outside performance
    // mode.
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->QueryLabel() == "Real Time C&ounter Setup...")
        for (size_t k = i; k < i + 2 && k < items.size(); ++k) items[k]->SetEnabled(true);
    panel("PanelPerformance", false, pForced);
  }
  // Disabling the menu itself overrides the state of its entries, so the settings made above show
  // only when p is set.
  performance->SetEnabled(p);

  // Options, Start and Stop appear as soon as one unit is enabled; Compile and Reinit belong to
  // the exerciser and follow e alone.
  NDMnu* run = bar->FindByLabel("&Run");
  for (const char* label : {"&Options...", "&Start", "S&top"})
    run->FindByLabel(label)->SetVisible(a || e || p);
  for (const char* label : {"&Compile", "&Reinit"}) run->FindByLabel(label)->SetVisible(e);
  panel("PanelRun", a || e || p, aForced || eForced || pForced);
}

void ClassicWinMain::UpdateStatusLine() { ShowHardwareAndConnection(kConnections); }

// Polling starts only if the frame is not offline. The views of the status texts are connected
// first, so they are in place when polling is switched on.
void ClassicWinMain::Opened() {
  ViewStatusSources(kStatusViews, true);
  if (NDMnu* hidden = QueryMBar()->FindById(kMenuHidden)) hidden->SetVisible(false);
  UseClassicTcSession(true);
  SwitchPolling(!TheFrame->IsOffline());
  StatusWinStatus::Open();
}

// The splash window opened by Opened may be gone already, hence the search by name instead of a
// kept pointer.
void ClassicWinMain::Closed() {
  if (NDWin* splash = AppFrame::FindTopLevelWin("status.WinStatus")) splash->Terminate();
  ViewStatusSources(kStatusViews, false);
  UseClassicTcSession(false);
}

void ClassicWinMain::OnMenu(NDWgt*, NDEvent*) { MenuChoice(QueryMBar()->ChosenGetId()); }

// Checks in two stages. If the connection fails, its error text is the whole message and the
// serial number is not asked for. If it works but the serial number check fails, the card counts
// as a different one: the hardware data is reset and the warning is added below "Connection OK".
void ClassicWinMain::ConnectionCheck() {
  AppFrame& frame = *TheFrame;
  frame.SendCommand("hw_connection_check()");
  // Copied at once, because the next command replaces CmdError.
  std::string text = CmdError ? CmdError : "";
  if (!CmdError) {
    frame.SendCommand("hw_serialnumber_check()", 1);
    text = "Connection OK";
    if (CmdError) {
      frame.ResetNewHardware();
      text += "\n\nWarning:\nHardware has changed";
    }
  }
  ShowMessage(text, "OK");
  AppFrame::SetCursorAll(false);
}

// The window table, the looks and the file menu are tried in this order, and the first that takes
// the id ends the call. An id listed in one of the tables therefore does not reach the switch, and
// a case added for it would have no effect. An id that nobody knows is ignored.
void ClassicWinMain::MenuChoice(int id) {
  AppFrame& frame = *TheFrame;
  if (PopUpByMenu(kWindowMenus, id) || ChooseLook(kLooks, id) || RunFileMenu(id)) return;
  switch (id) {
    case 105:
      PowerUpChoices();
      break;
    case 106:
      RequestTerminate();
      break;
    case 112:
      CardconfWinCardConfig::Open();
      break;
    case 113:
      ModeWinMode::Open(ModeWinMode::kAnalyzer);
      break;
    case 114:
      TheFrame->RunPciBusWindow();
      break;
    case 115:
      ConnectionCheck();
      break;
    case 116:
      HwCheck();
      break;
    case 117:
      FirmwareUpdate();
      break;
    case 126:
      TheFrame->PopUp(WinKind::ConStart);
      break;
    case 132:
      StopMaster();
      break;
    case 144:
    // Two menu entries for the same window; the window table does likewise with 145 and 170 for
    // CountDis and with 141 and 162 for Analyzer.
    case 169:
      CountsetWinCountSet::Run();
      break;
    case 146:
      frame.OpenTriggerSetup();
      break;
    case 150:
      StartAnalyzer();
      break;
    case 151:
      StopAnalyzer();
      break;
    case 161: {
      // This does not enable the mode itself. Answer 0 is the first button, OK, and leads on to
      // the mode window, where the user makes the choice; Cancel changes nothing.
      const int answer = ShowMessage(
          "In order to enable the performance mode,\nselect the Performance option in the "
          "Capture section and press OK",
          "OK", "Cancel");
      AppFrame::SetCursorAll(false);
      if (answer == 0) ModeWinMode::Open(ModeWinMode::kAnalyzer);
      break;
    }
    case 167:
      StartPerformance();
      break;
    case 168:
      StopPerformance();
      break;
    case 182:
      RunStart();
      break;
    case 183:
      RunStop();
      break;
    case 184:
      Compile();
      break;
    case 185:
      Reinit();
      break;
    case 192:
      frame.CloseTopLevelWins();
      break;
    case 201:
      ShowHelpContents();
      break;
    case 202:
      ShowHelpIndex();
      break;
    case 203:
      ShowHelpOnWin(*this);
      break;
    case 204:
      ShowHelpOnHelp();
      break;
    case kMenuAutoPolling:
      SwitchPolling(!IsAutoPolling());
      break;
    case kMenuToolTips:
      ToggleToolTips(kMenuToolTips);
      break;
    // Does the work of 1013 and then of 1012, target first. The result of InitTarget is not used,
    // so the start of the master is tried in either case.
    case 1011:
      InitTarget();
      StartMaster();
      break;
    case 1012:
      StartMaster();
      break;
    case 1013:
      InitTarget();
      break;
    default:
      break;
  }
}

// Goes back to the port used last. The name is matched without regard to case and written in its
// standard spelling, so a stored "fhif" becomes "FHIF"; an unknown name, an empty one or a failed
// query gives RS232. If the frame is online already, the port is left alone and only polling is
// switched on.
int ClassicWinMain::GoOnline() {
  AppFrame& frame = *TheFrame;
  if (frame.IsOffline()) {
    frame.SendCommand("GetIniProp(property=\"TestcardConfig.HostIF.LastOnlinePort\")");
    const std::string last = !CmdError && CmdAnswer ? CmdAnswer : "";
    const char* port = "RS232";
    for (const char* known : {"PCI", "FHIF", "PARALLEL"})
      if (strcasecmp(last.c_str(), known) == 0) port = known;
    frame.Send(0, "SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"%s\")", port);
    // Comes after the new port is written, so that the reset works with it. IsOffline is then
    // asked again instead of assumed, and polling stays off if the frame is still offline.
    frame.ResetNewHardware();
  }
  SwitchPolling(!frame.IsOffline());
  return 1;
}

// The counterpart of GoOnline: writes OFFLINE as the port and resets the hardware data, but only
// if that is not the state already. Polling is switched off in both cases.
int ClassicWinMain::GoOffline() {
  AppFrame& frame = *TheFrame;
  if (!frame.IsOffline()) {
    frame.SendCommand("SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"OFFLINE\")");
    frame.ResetNewHardware();
  }
  SwitchPolling(false);
  return 1;
}
