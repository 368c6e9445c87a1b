/*
 * Supplies the constant tables from which the shared performance report and chart windows are set
 * up for PCI-X: two menu items with their handlers, and the chart rows. The window handles pass
 * these tables on to their base classes. In a row with a format text, the count of %6.2f
 * conversions equals the count of listed indices, four for ChartUtil and three for ChartSplit, so
 * both must change together.
 */
#include "gui/pcix/pcix_perfwin.h"

#include "gui/shell/appframe.h"
#include "gui/shell/qrmhelp.h"

namespace {

// Dereferences the pointer unchecked, so the window must exist.
void ShowHelp(NDWin* win) { ShowHelpOnWin(*win); }
void ShowAbout(NDWin*) { TheFrame->PopUp(WinKind::About); }

// clang-format off
constexpr PerfChart kCharts[] = {
    {0,  "ChartUtil",         PerfChart::kToolTip,
     "Idle\t\t\t\t: %6.2f %%\nOverhead\t\t: %6.2f %%\nData\t\t\t: %6.2f %%\nSplit Overhead\t: %6.2f %%",
     {0, 1, 2, 3}},
    {2,  "ChartSplit",        PerfChart::kToolTip,
     "Transactions not split\t\t\t: %6.2f %%\nSplits with  1 Split Completion\t\t: %6.2f %%\n"
     "Splits with >1 Split Completions\t: %6.2f %%",
     {0, 1, 2}},
    {11, "ChartThroughput",   PerfChart::kLabel, "%6.2f %% PCI-X Throughput\n ", {0}},
    {1,  "ChartEfficiency",   PerfChart::kLabel, "%6.2f %% PCI-X Efficiency\n(section 8.3)", {0}},
    {5,  "ChartPCIUsage",     PerfChart::kValues},
    {7,  "ChartBurstUsage",   PerfChart::kValues},
    {6,  "ChartCmdOverBurst", PerfChart::kValues},
    {9,  "ChartLatency",      PerfChart::kValues},
};
// clang-format on

}  // namespace

const PerfMenuItem kPcixPerfMenu[2] = {{131, ShowHelp}, {132, ShowAbout}};
const PerfChartFamily kPcixCharts = {kCharts, 4, false, &kRequesterList, &kCompleterList};
