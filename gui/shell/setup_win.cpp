/*
 * Draws the set-up from the frame's current state and turns presses and menu choices into window
 * openings. The constructor only binds handlers; the texts, saved position and title wait for
 * Init, which runs Fill first. Fill asks the frame for the port, the units and the bus and sets
 * each arrow and button anew, so Refresh can call it again on an open window. The handle's Open
 * registers the arrow class before it constructs the window.
 */
#include "gui/shell/setup_win.h"

#include <strings.h>

#include <string>

#include "gui/shell/appframe.h"
#include "gui/shell/cardconf_win.h"
#include "gui/shell/mode_win.h"
#include "gui/widgets/arrow.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "TestOverview.Box";
constexpr unsigned short kModePage = 1;

// clang-format off
constexpr struct {
  const char* button;
  const char* help;
} kHelp[] = {
    {"PButHost",      "Testcard Configuration"},
    {"PButExerciser", "Exerciser Overview"},
    {"PButAnalyzer",  "Analyzer Overview"},
    {"PButPCIBus",    "PCI Bus"},
};
// clang-format on
constexpr const char* kPciArrows[] = {"ArrowIFPCI1", "ArrowIFPCI2", "ArrowBoardPCI1",
                                      "ArrowBoardPCI2"};

// Does nothing when the frame has no handle for that kind.
void PopUp(WinKind kind) {
  if (WinHandle* h = TheFrame->Handle(kind)) h->PopUp();
}

}  // namespace

SetupWinSetup::SetupWinSetup() : NDWin("setup", "WinSetup", nullptr) {
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &SetupWinSetup::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButHost"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { CardconfWinCardConfig::Open(); });
  SetWgtNfyHandler(GetNamedWgt("PButExerciser"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { PopUp(WinKind::Exercise); });
  SetWgtNfyHandler(GetNamedWgt("PButAnalyzer"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { PopUp(WinKind::Analyzer); });
  // The bus speed is always set by hand in both programs, so the bus window always opens.
  SetWgtNfyHandler(GetNamedWgt("PButPCIBus"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { TheFrame->RunPciBusWindow(); });
  SetWgtNfyHandler(this, NDNfy::Init, [this](NDWgt*, NDEvent*) {
    Fill();
    for (const auto& h : kHelp) GetNamedWgt(h.button)->SetHelpStr(h.help);
    TheFrame->RestoreWinBox(this, kBoxKey, 0);
    TheFrame->SetWinTitle(this, 0);
  });
  // The box is saved while the window still exists; this handler takes the notification, so it
  // passes it on to DefNfy itself for the default handling of the end.
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt* w, NDEvent* ev) {
    TheFrame->SaveWinBox(this, kBoxKey);
    DefNfy(w, NDNfy::WinTerminate, ev);
  });
}

void SetupWinSetup::Fill() {
  AppFrame& f = *TheFrame;
  f.Send(0, "GetIniProp(property=\"TestcardConfig.HostIF.Port\")");
  // A null answer becomes an empty port, which counts as not PCI and is shown as RS232 below.
  const std::string port = CmdAnswer ? CmdAnswer : "";
  const bool pci = strcasecmp(port.c_str(), "PCI") == 0;
  const bool offline = f.IsOffline();
  GetNamedWgt("ArrowHostBoard")->SetVisible(!offline && !pci);
  for (const char* arrow : kPciArrows) GetNamedWgt(arrow)->SetVisible(!offline && pci);
  GetNamedWgt("PButHost")->SetText(port.empty() ? "RS232" : port);

  const bool exerciser = f.IsExerciserEnabled() != 0;
  const bool analyzer = f.IsAnalyzerEnabled() || f.IsPerformanceEnabled();
  NDWgt* exerciserButton = GetNamedWgt("PButExerciser");
  NDWgt* analyzerButton = GetNamedWgt("PButAnalyzer");
  NDWgt* between = GetNamedWgt("ArrowExerciserAnalyzer");
  exerciserButton->SetVisible(exerciser);
  analyzerButton->SetVisible(analyzer);
  // The exerciser's box is the fixed anchor and is never moved, so repeated calls do not drift.
  // With it at x 40, 100 wide, and an arrow 20 wide, the analyzer goes to x 160; without an
  // exerciser the analyzer takes x 40 itself. Height and width come from the exerciser's button
  // too.
  NDBox place = exerciserButton->QueryBox();
  if (exerciser && analyzer) place.x += place.w + between->QueryBox().w;
  analyzerButton->SetBox(place);
  between->SetVisible(exerciser && analyzer);
  GetNamedWgt("ArrowPCIAnalyzer")->SetVisible(exerciser && analyzer);
  // This arrow leads to the first place, which the analyzer fills when it is alone, so either unit
  // shows it.
  GetNamedWgt("ArrowPCIExerciser1")->SetVisible(exerciser || analyzer);
  QueryMBar()->FindById(kMenuMode)->SetVisible(exerciser || analyzer);

  GetNamedWgt("TAreaBoard")->SetText(f.hw.texts[2]);
  std::string speed, width, geo;
  f.GetPciBusInfo(&speed, &width, &geo, 1);
  std::string bus = "PCI " + speed + ", " + width;
  if (f.hw.meta[3]) bus += ", " + geo;
  GetNamedWgt("PButPCIBus")->SetText(bus);
}

void SetupWinSetup::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuClose:
      RequestTerminate();
      break;
    case kMenuCardConfig:
      CardconfWinCardConfig::Open();
      break;
    case kMenuMode:
      ModeWinMode::Open(kModePage);
      break;
    case kMenuAbout:
      PopUp(WinKind::About);
      break;
    default:
      break;
  }
}

void WinSetupHandle::Refresh() {
  // The cast gives null when no window is open, and the refresh is then skipped; the next Open
  // fills the window through Init.
  if (auto* w = dynamic_cast<SetupWinSetup*>(Window())) w->Fill();
}

NDWin* WinSetupHandle::Open() {
  RegisterArrowClass();
  auto* w = new SetupWinSetup;
  w->Show();
  return w;
}
