/*
 * Ties four check boxes to card settings through one table and lets two buttons run and stop the
 * main window. Fill runs when the window initialises and again on a refresh: it loads the boxes,
 * hides those of absent units and closes up the layout around the rest. A click writes its setting
 * first and only then refreshes the frame's menus and the RUN and STOP buttons, because the button
 * texts come from the options the main window reads, not from the boxes here.
 */
#include "gui/pcix/runopt_win.h"

#include <QMainWindow>
#include <QMenuBar>

#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/appframe.h"
#include "gui/shell/qrmhelp.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "RunOptions.Box";
constexpr int kMenuHelp = 101, kMenuAbout = 102;
constexpr int kFirstRow = 15, kRowStep = 18, kPanelPad = 3, kGap = 7;

// clang-format off
constexpr struct {
  // Pairs a box's layout name with the setting it shows. Fill goes from the table to the boxes,
  // PropertyOf from a box back to its setting.
  const char* box;
  const char* property;
} kOptions[] = {
    {"CButAnalyzer",    "RunOptions.Analyzer.Enabled"},
    {"CButPerformance", "RunOptions.Performance.Enabled"},
    {"CButMaster",      "RunOptions.Master.Enabled"},
    {"CButClearErr",    "RunOptions.ClearProtErrors.Enabled"},
};
// clang-format on

const char* PropertyOf(const NDWgt* box) {
  for (const auto& o : kOptions)
    if (box->Name() == o.box) return o.property;
  // The four boxes wired to Clicked all have a row, so null is left for a box that is wired
  // without one.
  return nullptr;
}

// Null when there is no main window or it is of another class, so callers test the result.
PcixWinMain* MainWin() { return dynamic_cast<PcixWinMain*>(TheFrame->Main().FindMainWin()); }

}  // namespace

RunoptWinRunOpt::RunoptWinRunOpt()
    : NDWin("runopt", "WinRunOpt", nullptr),
      analyzer_(static_cast<NDButton*>(GetNamedWgt("CButAnalyzer"))),
      performance_(static_cast<NDButton*>(GetNamedWgt("CButPerformance"))),
      master_(static_cast<NDButton*>(GetNamedWgt("CButMaster"))),
      clearErr_(static_cast<NDButton*>(GetNamedWgt("CButClearErr"))) {
  clearErr_->SetText("Clears protocol errors");
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &RunoptWinRunOpt::OnMenu);
  for (NDButton* box : {analyzer_, performance_, master_, clearErr_})
    SetWgtNfyHandler(box, NDNfy::Pressed, [this, box](NDWgt*, NDEvent*) { Clicked(box); });
  SetWgtNfyHandler(GetNamedWgt("PButRun"), NDNfy::Pressed, [](NDWgt*, NDEvent*) {
    // Looked up at each press instead of being kept, so no stale pointer can be held here.
    if (PcixWinMain* main = MainWin()) main->Run();
  });
  SetWgtNfyHandler(GetNamedWgt("PButStop"), NDNfy::Pressed, [](NDWgt*, NDEvent*) {
    if (PcixWinMain* main = MainWin()) main->Stop();
  });
  SetWgtNfyHandler(this, NDNfy::Init, [this](NDWgt*, NDEvent*) {
    TheFrame->RestoreWinBox(this, kBoxKey, 1);
    Fill();
  });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt* w, NDEvent* ev) {
    // The box is saved first; the notification then has to be passed on to the default handling by
    // hand.
    TheFrame->SaveWinBox(this, kBoxKey);
    DefNfy(w, NDNfy::WinTerminate, ev);
  });
}

void RunoptWinRunOpt::Fill() {
  AppFrame& f = *TheFrame;
  for (const auto& o : kOptions)
    static_cast<NDButton*>(GetNamedWgt(o.box))->SetValue(f.GetVrnPropBool(o.property, 1));
  // Both settings can read true although the boxes exclude each other; the analyzer wins. Only the
  // box changes here, the performance setting is not written.
  if (analyzer_->QueryValue()) performance_->SetValue(false);

  const bool analyzer = f.IsAnalyzerEnabled(), performance = f.IsPerformanceEnabled();
  // In the layout's order; the window may not show yet, so the rows go by these.
  const std::pair<NDButton*, bool> rows[] = {{analyzer_, analyzer},
                                             {performance_, performance},
                                             {master_, f.IsExerciserEnabled() != 0},
                                             {clearErr_, analyzer}};
  for (const auto& [box, shown] : rows) box->SetVisible(shown);
  // Follows the loading of the boxes, so that clearing an option that has just become unavailable
  // is not undone by its old setting.
  SetOptionAvailable(analyzer_, analyzer, "Analyzer");
  SetOptionAvailable(performance_, performance, "Performance");

  // Hidden rows take no space. With analyzer, master and clear shown, the boxes land at 15, 33 and
  // 51, y ends at 69 and the panel becomes 72 high.
  int y = kFirstRow;
  for (const auto& [box, shown] : rows) {
    if (!shown) continue;
    NDBox b = box->QueryBox();
    b.y = y;
    box->SetBox(b);
    y += kRowStep;
  }
  NDWgt* panel = GetNamedWgt("PanelStart");
  NDBox p = panel->QueryBox();
  p.h = y + kPanelPad;
  panel->SetBox(p);
  // Both buttons share one row below the panel; the window height follows from the last of them,
  // PButStop.
  int bottom = 0;
  for (const char* name : {"PButRun", "PButStop"}) {
    NDWgt* button = GetNamedWgt(name);
    NDBox b = button->QueryBox();
    b.y = p.y + p.h + kGap;
    button->SetBox(b);
    bottom = b.y + b.h + kGap;
  }
  // The buttons' bottom lies below the menu bar.
  if (auto* mw = qobject_cast<QMainWindow*>(QtWidget()))
    bottom += mw->menuBar()->sizeHint().height();
  NDBox win = QueryBox();
  win.h = bottom;
  SetBox(win);
  UpdateRunStopHelp();
}

void RunoptWinRunOpt::SetOptionAvailable(NDButton* box, bool available, const char* name) {
  // Acts on a change only, so repeated Fill calls do not send the command again for a unit that
  // stays absent.
  if (box->IsEnabled() == available) return;
  box->SetEnabled(available);
  if (available) return;
  box->SetValue(false);
  TheFrame->Send(0, "SetVrnProp(property=\"RunOptions.%s.Enabled\",value=\"FALSE\")", name);
}

void RunoptWinRunOpt::UpdateRunStopHelp() {
  GetNamedWgt("PanelStart")
      ->SetHelpStr("With these buttons you can program the behavior\nof the RUN and STOP buttons");
  clearErr_->SetHelpStr("If checked, the protocol errors are cleared by the Start/Run button");
  // Both texts stay empty without a main window, and an empty text disables its button below.
  std::string start, stop;
  if (PcixWinMain* main = MainWin()) {
    const PcixWinMain::RunOptions options = main->ReadRunOptions();
    start = PcixWinMain::StartText(options);
    stop = PcixWinMain::StopText(options);
  }
  NDWgt* run = GetNamedWgt("PButRun");
  NDWgt* halt = GetNamedWgt("PButStop");
  run->SetHelpStr(start);
  halt->SetHelpStr(stop);
  run->SetEnabled(!start.empty());
  halt->SetEnabled(!stop.empty());
}

void RunoptWinRunOpt::Clicked(NDButton* box) {
  TheFrame->SetVrnPropBool(PropertyOf(box), box->QueryValue());
  NDButton* other = box == analyzer_ ? performance_ : box == performance_ ? analyzer_ : nullptr;
  // Checking the analyzer while performance is checked clears performance and runs Clicked for it,
  // which writes its setting as false. The inner call finds its own box off, so the recursion
  // stops after one level, and its refresh serves both changes.
  if (other && box->QueryValue() && other->QueryValue()) {
    other->SetValue(false);
    Clicked(other);
    return;
  }
  TheFrame->RefreshMainMenus();
  UpdateRunStopHelp();
}

void RunoptWinRunOpt::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuHelp:
      ShowHelpOnWin(*this);
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}
