/*
 * Draws the performance charts by copying each array the card session hands out and giving a chart
 * widget a pointer to the copy. ShowCharts runs from OnInit and again from the handle's Refresh:
 * it detaches every chart, fills them one by one and then names the pair. Because the widgets hold
 * pointers into values_, an array may only be changed after FreeArrays has detached its chart.
 * Raised slices exist only in the copies, while the texts are made from the session's own values.
 */
#include "gui/windows/pdispl_win.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/shell/print.h"
#include "gui/windows/perf_settings.h"
#include "platform/ndtk/ndchart.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "P_Display.Box";
constexpr const char* kSaveItem = "&Save to file...";
constexpr int kUtilizationKind = 0, kSplitKind = 2;
// Shares of a whole that is 1, so 0.001 is a slice of 0.1 %. A slice above kLargeSlice is
// preferred as the one that gives.
constexpr double kSlice = 0.001, kSplitSlice = 0.002, kLargeSlice = 0.9;

void ShowPerfAbout(NDWin*) { TheFrame->PopUp(WinKind::PAbout); }

// clang-format off
constexpr PerfChart kClassic[] = {
    {0,  "ChartUtil",         PerfChart::kToolTip,
     "Idle\t\t\t\t: %6.2f %%\nData\t\t\t: %6.2f %%\nOverhead\t\t: %6.2f %%\nRetry Overhead\t: %6.2f %%",
     {0, 2, 1, 3}, "Idle;Overhead;Data;Retry"},
    {2,  "Chart64Bit",        PerfChart::kToolTip,
     "64 Bit Transfer\t: %6.2f %%\n64 Bit to 32 Bit\t\t: %6.2f %%\n32 Bit Transfer\t: %6.2f %%",
     {0, 1, 2}, "64;64/32;32"},
    {1,  "ChartEfficiency",   PerfChart::kLabel, "%6.2f %% PCI Efficiency\n(section 8.4)", {0}},
    {5,  "ChartPCIUsage",     PerfChart::kValues},
    {7,  "ChartBurstUsage",   PerfChart::kValues},
    {6,  "ChartCmdOverBurst", PerfChart::kValues},
    {9,  "ChartLatency",      PerfChart::kValues},
    {10, "ChartFullClocks",   PerfChart::kValues},
};
// clang-format on

}  // namespace

const PerfChartFamily kClassicCharts = {kClassic, 5, true};
const PerfMenuItem ClassicPDisplayHandle::kMenu[1] = {{131, ShowPerfAbout}};

// Works in place, and does nothing for other kinds or for too few values. The order of the calls
// matters, since each sees what the earlier ones changed.
void MinimumSlices(int kind, std::span<double> v) {
  // What a small slice gains is taken from a large one.
  const auto raise = [&](size_t i, double minimum, size_t from) {
    if (v[i] >= minimum) return;
    v[i] = minimum;
    v[from] -= minimum;
  };
  if (kind == kUtilizationKind && v.size() >= 4) {
    // {0.9, 0.1, 0, 0} becomes {0.898, 0.1, 0.001, 0.001}: slice 0 pays for both empty ones.
    for (size_t i : {2, 1, 3}) raise(i, kSlice, 0);
  } else if (kind == kSplitKind && v.size() >= 3) {
    // The giver is chosen from the current values. {0, 0, 1} first becomes {0.002, 0, 0.998}, then
    // {0.002, 0.002, 0.996} by the next call, and the last call finds nothing to raise.
    raise(0, kSplitSlice, v[2] > kLargeSlice ? 2 : 1);
    raise(1, kSplitSlice, v[0] > kLargeSlice ? 0 : 2);
    raise(2, kSlice, 0);
  }
}

std::string ChartFigures(const PerfChart& c, std::span<const double> values) {
  double f[4] = {};
  for (size_t k = 0; k < std::size(f); ++k)
    if (size_t(c.order[k]) < values.size()) f[k] = values[size_t(c.order[k])] * 100;
  char text[256];
  std::snprintf(text, sizeof text, c.format, f[0], f[1], f[2], f[3]);
  return text;
}

// Does nothing when no chart window is open, as the cast then gives null.
void WinPDisplayHandle::Refresh() {
  if (auto* w = dynamic_cast<P_displWinPDisplay*>(Window())) w->ShowCharts();
}

NDWin* WinPDisplayHandle::Open() {
  auto* w = new P_displWinPDisplay(family_, menu_);
  w->Show();
  return w;
}

// The family is kept by reference and the menu as a span, so both must outlive the window. values_
// gets one array per chart here and is not resized later.
P_displWinPDisplay::P_displWinPDisplay(const PerfChartFamily& family,
                                       std::span<const PerfMenuItem> menu)
    : NDWin("p_displ", "WinPDisplay", nullptr),
      family_(family),
      menu_(menu),
      values_(family.charts.size()) {
  for (int i = 1; i <= family_.pairLabels; ++i) {
    GetNamedWgt("TAreaMTPair" + std::to_string(i));
    GetNamedWgt("TAreaHeader" + std::to_string(i));
  }
  SetWgtNfyHandler(this, NDNfy::Init, &P_displWinPDisplay::OnInit);
  // The charts let go of the arrays and the window box is saved before the default handling goes
  // on with the termination.
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt* w, NDEvent* ev) {
    FreeArrays();
    TheFrame->SaveWinBox(this, kBoxKey);
    DefNfy(w, NDNfy::WinTerminate, ev);
  });
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &P_displWinPDisplay::OnMenu);
  BindPerfToolBar(this, [](NDWin*) { PrintActiveWin(); });
}

P_displWinPDisplay::~P_displWinPDisplay() = default;

void P_displWinPDisplay::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  if (TheFrame->IsOffline())
    if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
      if (NDMnu* save = file->FindByLabel(kSaveItem)) save->SetEnabled(false);
  ShowCharts();
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
}

// Ids are tried in three steps: the items shared by the performance windows, the two of this
// layout, then the program's own table. An id found in none of them is ignored.
void P_displWinPDisplay::OnMenu(NDWgt*, NDEvent*) {
  const int id = QueryMBar()->ChosenGetId();
  if (RunPerfWindowMenuItem(id)) return;
  switch (id) {
    case kMenuPrint:
      PrintActiveWin();
      return;
    case kMenuClose:
      RequestTerminate();
      return;
    default:
      RunPerfMenuItem(menu_, this, id);
  }
}

void P_displWinPDisplay::FreeArrays() {
  for (size_t i = 0; i < values_.size(); ++i) {
    // Detach before clearing, or the chart would keep a pointer to values that are gone.
    static_cast<NDChart*>(GetNamedWgt(family_.charts[i].widget))->SetDataAccess(nullptr, 0, 0);
    values_[i].clear();
  }
}

void P_displWinPDisplay::ShowCharts() {
  FreeArrays();
  for (size_t i = 0; i < family_.charts.size(); ++i) ShowChart(i);
  ShowPairLabels();
}

// Expects the chart to be detached, as ShowCharts leaves it. Without data it stays detached and
// its array empty.
void P_displWinPDisplay::ShowChart(size_t i) {
  const PerfChart& c = family_.charts[i];
  auto* chart = static_cast<NDChart*>(GetNamedWgt(c.widget));
  int count = 0, valid = 0;
  double* session = nullptr;
  // An error is shown but does not end the method; the test of count and session below decides
  // whether there is anything to draw.
  if (const char* error =
          TheCardSession().performance_chartdata(c.kind, &count, &session, &valid)) {
    ShowMessage(std::string(error), "OK");
    TheFrame->SetCursorAll(false);
  }
  if (c.show == PerfChart::kLabel) chart->SetOptions(chart->QueryOptions() | NDChart::ShowLabel);
  if (count <= 0 || !session) return;
  std::vector<double>& v = values_[i];
  // Copy before the next chart is requested, because that request ends the life of the session's
  // array.
  v.assign(session, session + count);
  MinimumSlices(c.kind, v);
  chart->SetCols(count);
  chart->SetRows(1);
  if (c.columnLabels) {
    int col = 1;
    // Columns count from 1: "64;64/32;32" labels column 1 "64", column 2 "64/32" and column 3
    // "32". The last label has no ';' behind it, so both limits fall back to the length of the
    // rest, which ends the loop.
    for (std::string_view rest = c.columnLabels; !rest.empty(); ++col) {
      const size_t end = std::min(rest.find(';'), rest.size());
      chart->SetColLabel(col, std::string(rest.substr(0, end)));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  chart->SetDataAccess(v.data(), NDChart::Float64, sizeof(double));
  if (c.show == PerfChart::kValues) return;
  // The figures of the values as the session gave them, before the slices were raised.
  const std::string text = ChartFigures(c, std::span<const double>(session, size_t(count)));
  if (c.show == PerfChart::kToolTip)
    chart->SetHelpStr(valid ? text : std::string());
  else
    chart->SetText(text);
  // Reached only by charts with a tool tip or label; those of plain values returned above and keep
  // their visibility.
  chart->SetVisible(valid != 0);
}

// Fields the answer lacks keep their defaults. With the single field "M" the first label of the
// classic family reads "M <-> Sum" and, on a second line, "(Read Write)". A failed command leaves
// the labels it would have set as they are, and a failure of the first one also skips the titles.
void P_displWinPDisplay::ShowPairLabels() {
  std::string master = "Sum", target = "Sum", direction = "Read Write";
  TheFrame->SendCommand("GetVrnProp(property=\"PerfSetup.PairSelect.Pair\")");
  if (CmdError) return;
  const std::vector<std::string> f = SplitFields(CmdAnswer ? CmdAnswer : "");
  if (f.size() > 0) master = f[0];
  if (f.size() > 1) target = f[1];
  if (f.size() > 2) direction = f[2];
  for (int i = 1; i <= family_.pairLabels; ++i)
    GetNamedWgt("TAreaMTPair" + std::to_string(i))
        ->SetText(master + " <-> " + target +
                  (i == 1 && family_.twoLinePairFirst ? "\n(" : "   (") + direction + ")");
  TheFrame->SendCommand("GetVrnProp(property=\"PerfSetup.PairSelect.Title\")");
  if (CmdError) return;
  const std::string title = CmdAnswer ? CmdAnswer : "";
  for (int i = 1; i <= family_.pairLabels; ++i)
    GetNamedWgt("TAreaHeader" + std::to_string(i))->SetText(title);
}
