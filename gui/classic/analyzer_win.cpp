#include "gui/classic/analyzer_win.h"

#include "gui/shell/appframe.h"
#include "gui/shell/pcibus_win.h"
#include "gui/widgets/arrow.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "AnalyzerOverview.Box";
constexpr unsigned kPerformanceMode = 2;

struct Box {
  const char* button;
  WinKind opens;
  const char* help;
};
// clang-format off
constexpr Box kBoxes[] = {
    {"PButTransaction", WinKind::Xlister,  "Transaction Lister"},
    {"PButBusActivity", WinKind::BusAct,   "Bus Activity Lister"},
    {"PButReport",      WinKind::PReport,  "Performance Report"},
    {"PButChartDispl",  WinKind::PDisplay, "Performance Charts"},
    {"PButBusCycle",    WinKind::BLister,  "Bus Cycle Lister"},
    {"PButWave",        WinKind::WaveDisp, "Waveform Lister"},
    {"PButTimCheck",    WinKind::TChecker, "Timing Check"},
    {"PButBusCheck",    WinKind::ProtChek, "Protocol Check"},
    {"PButPerformance", WinKind::TraceSet, "Performance Setup"},
};

// Shown with the performance unit; enabled only in the Performance trigger mode.
constexpr const char* kPerformance[] = {
    "PButBusActivity", "PButReport", "PButChartDispl", "PButPerformance",
    "ArrowPerfReport", "ArrowPerfActi", "ArrowPerfChart"};
// Shown with the analyzer.
constexpr const char* kAnalyzer[] = {
    "PButCapture", "ArrowCapturePCI", "ArrowCaptureWave", "ArrowCaptureCycle",
    "ArrowCaptureTransaction", "PButBusCheck", "ArrowCheckPCI", "PButTransaction",
    "PButBusCycle", "PButWave"};
// Shown with both; enabled only in the Performance trigger mode.
constexpr const char* kBoth[] = {"ArrowCaptureChart", "ArrowCaptureReport", "ArrowCaptureActivity"};
// Shown with the analyzer on a card with the timing checker (meta flag 0).
constexpr const char* kTiming[] = {"PButTimCheck", "ArrowTCheckPCI"};
// clang-format on

}  // namespace

AnalyzerWinAnalyzer* AnalyzerWinAnalyzer::Open() {
  RegisterArrowClass();
  auto* w = new AnalyzerWinAnalyzer;
  w->Show();
  return w;
}

void WinAnalyzerHandle::Refresh() {
  if (auto* w = dynamic_cast<AnalyzerWinAnalyzer*>(Window())) w->Update();
}

AnalyzerWinAnalyzer::AnalyzerWinAnalyzer() : NDWin("analyzer", "WinAnalyzer", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &AnalyzerWinAnalyzer::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &AnalyzerWinAnalyzer::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &AnalyzerWinAnalyzer::OnMenu);
  for (const Box& b : kBoxes)
    SetWgtNfyHandler(GetNamedWgt(b.button), NDNfy::Pressed, [kind = b.opens](NDWgt*, NDEvent*) {
      if (WinHandle* h = TheFrame->Handle(kind)) h->PopUp();
    });
  SetWgtNfyHandler(GetNamedWgt("PButCapture"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { TheFrame->OpenTriggerSetup(); });
  SetWgtNfyHandler(GetNamedWgt("PButPCIBus"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { PcibusWinPciBus::Open(); });
}

void AnalyzerWinAnalyzer::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  Update();
  for (const Box& b : kBoxes) GetNamedWgt(b.button)->SetHelpStr(b.help);
  GetNamedWgt("PButCapture")->SetHelpStr("Capture");
  GetNamedWgt("PButPCIBus")->SetHelpStr("PCI Bus");
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
}

void AnalyzerWinAnalyzer::OnTerminate(NDWgt* w, NDEvent* ev) {
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void AnalyzerWinAnalyzer::OnMenu(NDWgt*, NDEvent*) {
  ChooseStandardMenu(*this, kMenu, QueryMBar()->ChosenGetId());
}

void AnalyzerWinAnalyzer::Update() {
  const bool analyzer = TheFrame->IsAnalyzerEnabled() != 0;
  const bool performance = TheFrame->IsPerformanceEnabled() != 0;
  const bool modeOn = performance && TheFrame->QueryTriggerMode() == kPerformanceMode;
  const bool timing = TheFrame->hw.meta[0] != 0;
  for (const char* name : kPerformance) {
    GetNamedWgt(name)->SetVisible(performance);
    GetNamedWgt(name)->SetEnabled(modeOn);
  }
  for (const char* name : kAnalyzer) GetNamedWgt(name)->SetVisible(analyzer);
  for (const char* name : kBoth) {
    GetNamedWgt(name)->SetVisible(performance && analyzer);
    GetNamedWgt(name)->SetEnabled(modeOn);
  }
  for (const char* name : kTiming) GetNamedWgt(name)->SetVisible(analyzer && timing);
  std::string speed, width, geo;
  const bool withGeo = TheFrame->hw.meta[3] != 0;
  TheFrame->GetPciBusInfo(&speed, &width, withGeo ? &geo : nullptr, 1);
  GetNamedWgt("PButPCIBus")->SetText("PCI " + speed + ", " + width + (withGeo ? ", " + geo : ""));
}
