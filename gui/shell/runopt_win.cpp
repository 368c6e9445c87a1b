/*
 * Drives the run options window from a Form, whose options tie a check box to a property, a unit,
 * a row and perhaps another box it excludes. At Init, Fill loads the boxes from the properties,
 * hides those whose unit is not enabled and closes up the rows. Clicked writes a changed box back
 * to its property. Both finish with UpdateRunStopHelp, which asks the main window what RUN and
 * STOP would do now and sets the two buttons to match.
 */
#include "gui/shell/runopt_win.h"

#include <QMainWindow>
#include <QMenuBar>
#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "RunOptions.Box";
constexpr int kFirstRow = 15, kRowStep = 18, kPanelPad = 3, kGap = 7;
constexpr const char* kAnalyzerBox = "CButAnalyzer";
constexpr const char* kPerformanceBox = "CButPerformance";
constexpr const char* kClearBox = "CButClearErr";

}  // namespace

RunoptWinRunOpt::RunoptWinRunOpt(const Form& form)
    : NDWin("runopt", "WinRunOpt", nullptr), form_(form) {
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &RunoptWinRunOpt::OnMenu);
  // The handlers keep references to the elements of form_.options, so that list must not change
  // while the window lives.
  for (const Option& o : form_.options)
    SetWgtNfyHandler(Box(o.box), NDNfy::Pressed, [this, &o](NDWgt*, NDEvent*) { Clicked(o); });
  SetWgtNfyHandler(GetNamedWgt("PButRun"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { TheFrame->Main().RunStart(); });
  SetWgtNfyHandler(GetNamedWgt("PButStop"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { TheFrame->Main().RunStop(); });
  SetWgtNfyHandler(this, NDNfy::Init, [this](NDWgt*, NDEvent*) {
    // The saved box is applied first, because Fill then replaces its height with the one the
    // visible rows need.
    TheFrame->RestoreWinBox(this, kBoxKey, 1);
    Fill();
  });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt* w, NDEvent* ev) {
    TheFrame->SaveWinBox(this, kBoxKey);
    DefNfy(w, NDNfy::WinTerminate, ev);
  });
}

NDButton* RunoptWinRunOpt::Box(const char* name) const {
  return static_cast<NDButton*>(GetNamedWgt(name));
}

bool RunoptWinRunOpt::Shown(const Option& o) {
  AppFrame& f = *TheFrame;
  switch (o.unit) {
    case Unit::Analyzer:
      return f.IsAnalyzerEnabled();
    case Unit::Performance:
      return f.IsPerformanceEnabled();
    default:
      return f.IsExerciserEnabled();
  }
}

std::pair<bool, bool> RunoptWinRunOpt::AnalyzerAndPerformanceAvailable() {
  return {TheFrame->IsAnalyzerEnabled() != 0, TheFrame->IsPerformanceEnabled() != 0};
}

void RunoptWinRunOpt::Fill() {
  AppFrame& f = *TheFrame;
  for (const Option& o : form_.options)
    Box(o.box)->SetValue(f.GetVrnPropBool(o.property, o.byDefault));
  // A second pass, since all values must be loaded before exclusions can be judged. If two boxes
  // exclude each other and both are stored as on, the earlier one in the list stays ticked: the
  // later one already reads as off when its turn comes.
  for (const Option& o : form_.options)
    if (o.excludes && Box(o.box)->QueryValue()) Box(o.excludes)->SetValue(false);

  // The window may not show yet, so the rows go by what the units say.
  int rows = 0;
  // Runs parallel to form_.options by index; the layout loop below relies on that.
  std::vector<bool> shown;
  for (const Option& o : form_.options) {
    shown.push_back(Shown(o));
    Box(o.box)->SetVisible(shown.back());
    rows = std::max(rows, o.row + 1);
  }
  Box(kClearBox)->SetText(ClearLabel());
  // Comes after the values are loaded, because it may clear a box again.
  const auto [analyzer, performance] = AnalyzerAndPerformanceAvailable();
  SetOptionAvailable(Box(kAnalyzerBox), analyzer, "Analyzer");
  SetOptionAvailable(Box(kPerformanceBox), performance, "Performance");

  int y = kFirstRow;
  // Rows without a visible box take no space, and boxes of the same row share one y. With rows 0
  // to 2 and row 1 hidden, row 0 lies at 15 and row 2 at 33; y ends at 51, which makes the panel
  // 54 high.
  for (int row = 0; row < rows; ++row) {
    bool any = false;
    for (size_t i = 0; i < form_.options.size(); ++i) {
      if (form_.options[i].row != row || !shown[i]) continue;
      NDWgt* box = Box(form_.options[i].box);
      NDBox b = box->QueryBox();
      b.y = y;
      box->SetBox(b);
      any = true;
    }
    if (any) y += kRowStep;
  }
  NDWgt* panel = GetNamedWgt("PanelStart");
  NDBox p = panel->QueryBox();
  p.h = y + kPanelPad;
  panel->SetBox(p);
  // Both buttons get the same top, just below the resized panel; the window height follows from
  // the one placed last, PButStop.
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
  // Acts only on a change, so repeated calls do not send the property again while a unit stays
  // unavailable. A unit that becomes available again has its box enabled but not ticked.
  if (box->IsEnabled() == available) return;
  box->SetEnabled(available);
  if (available) return;
  box->SetValue(false);
  TheFrame->Send(0, "SetVrnProp(property=\"RunOptions.%s.Enabled\",value=\"FALSE\")", name);
}

void RunoptWinRunOpt::UpdateRunStopHelp() {
  GetNamedWgt("PanelStart")
      ->SetHelpStr("With these buttons you can program the behavior\nof the RUN and STOP buttons");
  Box(kClearBox)->SetHelpStr(form_.clearHelp);
  if (form_.respectArbiterHelp)
    GetNamedWgt("CButRespectArbiter")->SetHelpStr(form_.respectArbiterHelp);
  const std::string start = TheFrame->Main().RunStartText();
  const std::string stop = TheFrame->Main().RunStopText();
  NDWgt* run = GetNamedWgt("PButRun");
  NDWgt* halt = GetNamedWgt("PButStop");
  run->SetHelpStr(start);
  halt->SetHelpStr(stop);
  run->SetEnabled(!start.empty());
  halt->SetEnabled(!stop.empty());
}

void RunoptWinRunOpt::Clicked(const Option& o) {
  NDButton* box = Box(o.box);
  TheFrame->SetVrnPropBool(o.property, box->QueryValue());
  // Ticking a box clears the one it excludes and then treats that one as clicked, so its property
  // is written as off too. The recursion stops there, since the second box is now off and excludes
  // nothing. The inner call does the refresh below, which is why this one returns without it.
  if (o.excludes && box->QueryValue() && Box(o.excludes)->QueryValue()) {
    Box(o.excludes)->SetValue(false);
    for (const Option& other : form_.options)
      if (std::strcmp(other.box, o.excludes) == 0) return Clicked(other);
  }
  TheFrame->RefreshMainMenus();
  UpdateRunStopHelp();
}

void RunoptWinRunOpt::OnMenu(NDWgt*, NDEvent*) {
  ChooseStandardMenu(*this, form_.menu, QueryMBar()->ChosenGetId());
}
