/*
 * Runs the counter display as a loop of alarms. Start reads the settings, labels the charts, opens
 * the optional result file and sends the run command, then calls Tick for the first update. Tick
 * reads the counters, turns them into a snapshot, adds that to the history and arms the next
 * alarm. A failed counter command in Tick ends the loop through Halt, which sends nothing to the
 * card; Stop also sends the stop command. The mode decides how many values an update holds, and so
 * the spacing of the rows in the history.
 */
#include "gui/classic/countdis_win.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gui/classic/countset_win.h"
#include "gui/shell/appframe.h"
#include "gui/shell/print.h"
#include "gui/windows/perf_settings.h"
#include "platform/hostpath/hostpath.h"
#include "platform/ndtk/ndchart.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "P_CountDis.Box";
// Relative mode has one percentage per measurement. Event mode has counters A and B of both
// measurements plus one reference count: 2 * 2 + 1 = 5.
constexpr int kRelativeValues = 2, kEventValues = 5;
constexpr int kDefaultBusWidth = 32;
constexpr int kDefaultIntervalMs = 1000;
// The counters read per measurement, by their in_value: A, B and the reference counter.
constexpr int kCounterInputs[3] = {0, 1, 3};
constexpr int kPercentAxis = 1;

// A card setting; nullopt when it cannot be read.
std::optional<std::string> Setting(const char* format, int m) {
  TheFrame->Send(0, "GetVrnProp(property=\"%s\")", Printed(format, m));
  if (CmdError) return std::nullopt;
  // A null answer becomes an empty string, so callers can tell an unset value, which gets a
  // default, from a failed read, which gives nullopt.
  return std::string(CmdAnswer ? CmdAnswer : "");
}

}  // namespace

std::string DefaultMeasureTitle(int m) { return Printed("Measure %d", m + 1); }
// The letters run on across the measurements: m = 1, k = 0 gives 'A' + 2, which is "Counter C".
std::string DefaultCounterTitle(int m, int k) { return Printed("Counter %c", 'A' + 2 * m + k); }

NDWin* WinCountDisHandle::Open() {
  auto* w = new CountdisWinCountDis;
  w->Show();
  return w;
}

void WinCountDisHandle::RestartIfRunning() {
  auto* w = dynamic_cast<CountdisWinCountDis*>(Window());
  if (!w || !w->Running()) return;
  // Stop has to come first because Start returns at once while running_ is set. The restart also
  // resets the update count and the history.
  w->Stop();
  w->Start();
}

CountdisWinCountDis::CountdisWinCountDis()
    : NDWin("countdis", "WinCountDis", nullptr),
      snap_(static_cast<NDChart*>(GetNamedWgt("ChartCounterSnap"))),
      time_(static_cast<NDChart*>(GetNamedWgt("ChartTimeWise"))) {
  for (const char* name : {"NBookCounterDis", "PageSnapShot", "PageTimeWise", "TAreaUpd"})
    GetNamedWgt(name);
  SetWgtNfyHandler(this, NDNfy::Init, &CountdisWinCountDis::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt* w, NDEvent* ev) {
    Halt();  // the card's counters go on
    TheFrame->SaveWinBox(this, kBoxKey);
    DefNfy(w, NDNfy::WinTerminate, ev);
  });
  SetWgtNfyHandler(this, NDNfy::Alarm, [this](NDWgt*, NDEvent*) { Tick(); });
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &CountdisWinCountDis::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButRun"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Start(); });
  SetWgtNfyHandler(GetNamedWgt("PButStop"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Stop(); });
  SetWgtNfyHandler(GetNamedWgt("IButPrint"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { PrintActiveWin(); });
  NDWgt* update = GetNamedWgt("CBoxUpdate");
  SetWgtNfyHandler(update, NDNfy::Choice, [update](NDWgt*, NDEvent*) {
    // The choice goes straight into the setting. Tick reads it back at the end of each update, so
    // a new interval takes effect when the next alarm is armed.
    TheFrame->Send(0, "SetVrnProp(property=\"PerfCtrSetup.Settings.Update\",value=\"%s\")",
                   update->QueryText());
  });
}

void CountdisWinCountDis::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  // The charts begin in the relative shape, matching the initial relative_ and values_, until
  // Start reads the real mode.
  snap_->SetCols(kRelativeValues);
  time_->SetRows(kRelativeValues);
  time_->SetCols(kHistoryRows);
  GiveChartsData();
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
}

void CountdisWinCountDis::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuClose:
      RequestTerminate();
      return;
    case kMenuPrint:
      PrintActiveWin();
      return;
    case kMenuSetup:
      CountsetWinCountSet::Run();
      return;
    default:
      return;
  }
}

void CountdisWinCountDis::GiveChartsData() {
  time_->SetDataAccess(history_.data(), NDChart::Float64, sizeof(double));
  snap_->SetDataAccess(snapshot_.data(), NDChart::Float64, sizeof(double));
}

bool CountdisWinCountDis::ReadMode() {
  const auto mode = Setting("PerfCtrSetup.Settings.Mode", 0);
  if (!mode) return false;
  // Any answer other than "Event", an empty one included, selects relative mode.
  relative_ = strcasecmp(mode->c_str(), "Event") != 0;
  values_ = relative_ ? kRelativeValues : kEventValues;
  snap_->SetCols(values_);
  time_->SetRows(values_);
  return true;
}

// Prepares measurement m: divisor, accumulation, zeroed counters, labels and its title in the
// result file's header. It relies on relative_, so ReadMode must have run. After a false return
// the labels may be partly set; Start then halts, which also closes the file.
bool CountdisWinCountDis::StartMeasure(int m, double busWidth) {
  // Reset on every start, so a divisor from an earlier byte-counting setting does not carry over.
  divisor_[size_t(m)] = 1.0;
  const auto accumulate = Setting("PerfCtrSetup.Settings.Meas%d.Accumulate", m);
  if (!accumulate) return false;
  accumulate_[size_t(m)] = strcasecmp(accumulate->c_str(), "Enabled") == 0;
  counters_[size_t(m)] = {};
  const auto prog = Setting("PerfCtrSetup.Settings.Meas%d.ProgMode", m);
  if (!prog) return false;
  std::optional<std::string> title;
  if (strcasecmp(prog->c_str(), "Advanced") == 0) {
    title = Setting("PerfCtrSetup.Settings.Meas%d.AdvTitle", m);
  } else {
    title = Setting("PerfCtrSetup.Settings.Meas%d.StdSetting", m);
    // These count bytes against clocks: per clock the bus moves width / 8 bytes.
    if (title && (strcasecmp(title->c_str(), "PCI Efficiency") == 0 ||
                  strcasecmp(title->c_str(), "PCI Throughput") == 0))
      divisor_[size_t(m)] = busWidth * 0.125;
  }
  if (!title) return false;
  if (title->empty()) *title = DefaultMeasureTitle(m);
  if (result_.is_open()) result_ << *title << '\t';
  if (relative_) {
    snap_->SetColLabel(m + 1, *title);
    time_->SetRowLabel(m + 1, *title);
    if (m == 1)
      for (NDChart* c : {snap_, time_}) c->SetYLabel("P\ne\nr\nc\ne\nn\nt");
    for (NDChart* c : {snap_, time_}) {
      // Percentages get a fixed axis from 0 to 100.
      c->SetOptions(c->QueryOptions() | NDChart::FixedBounds);
      c->SetBounds(kPercentAxis, 0, 100);
    }
    return true;
  }
  const auto first = Setting("PerfCtrSetup.Settings.Meas%d.Adv_1Title", m);
  const auto second = Setting("PerfCtrSetup.Settings.Meas%d.Adv_2Title", m);
  if (!first || !second) return false;
  const std::string labels[] = {first->empty() ? DefaultCounterTitle(m, 0) : *first,
                                second->empty() ? DefaultCounterTitle(m, 1) : *second};
  // Chart labels count from 1: measurement 0 takes 1 and 2, measurement 1 takes 3 and 4, and 5 is
  // left for the reference counter.
  for (int i = 0; i < 2; ++i) {
    snap_->SetColLabel(2 * m + 1 + i, labels[i]);
    time_->SetRowLabel(2 * m + 1 + i, labels[i]);
  }
  if (m == 1) {
    for (NDChart* c : {snap_, time_}) {
      c->SetColLabel(kEventValues, "RefCtr");
      c->SetYLabel("C\nl\no\nc\nk\ns");
      // The same charts serve both modes, so the fixed percentage bounds of an earlier relative
      // run must be lifted for counts.
      c->SetOptions(c->QueryOptions() & ~NDChart::FixedBounds);
    }
    time_->SetRowLabel(kEventValues, "RefCtr");
  }
  return true;
}

void CountdisWinCountDis::Start() {
  if (running_) return;
  updates_ = 0;
  TheFrame->SendCommand("SystemInfo(infotyp=width)", 1);
  double width = kDefaultBusWidth;
  // A failed or empty answer keeps the default width of 32.
  if (!CmdError && CmdAnswer && *CmdAnswer) width = double(StrToLong(CmdAnswer, nullptr, 10));
  TheFrame->SendCommand("GetIniProp(property=\"PerfCtrSetup.Settings.ResultFile\")");
  if (CmdError) return;
  const std::string file = CmdAnswer ? CmdAnswer : "";
  result_.close();
  if (!file.empty()) {
    // Each start overwrites the previous log. If the file cannot be opened, the later is_open()
    // tests skip the output and the measurement runs without a log.
    result_.open(HostPath(file.c_str()), std::ios::binary | std::ios::trunc);
    if (result_) result_ << "Performance Data\n";
  }
  // StartMeasure chooses its labels by relative_, so the mode has to be known before the loop.
  if (!ReadMode()) return Halt();
  for (int m = 0; m < 2; ++m)
    if (!StartMeasure(m, width)) return Halt();
  if (result_.is_open()) result_ << '\n';
  if (!ReadMode()) return Halt();
  // Rows of an earlier run may have had another width, 2 or 5 values, and would be misread under
  // the new one.
  history_.fill(0);
  TheFrame->SendCommand("performance_ctr_control(perftask = P_CTRRUN,measure=0,in_value=0)", 1);
  if (!TheFrame->CheckCmdError()) return Halt();
  // Set before the first Tick, because a failing Tick calls Halt to clear it. Set afterwards, it
  // would stay true with no alarm armed, and Start would refuse to run.
  running_ = true;
  Tick();
}

void CountdisWinCountDis::Tick() {
  TheFrame->SendCommand("performance_ctr_control(perftask= P_CTRUPDATE,measure=0,in_value=0)", 1);
  if (!TheFrame->CheckCmdError()) return Halt();
  for (int m = 0; m < 2; ++m) {
    auto& c = counters_[size_t(m)];
    // Without accumulation the counts cover one update only; with it they add up from the start of
    // the run.
    if (!accumulate_[size_t(m)]) c = {};
    for (int k = 0; k < 3; ++k) {
      TheFrame->Send(0, "performance_ctr_control(perftask=P_CTRREAD,measure=%d,in_value=%d)", m,
                     kCounterInputs[k]);
      if (!TheFrame->CheckCmdError()) return Halt();
      // Answers are hexadecimal: "1F" adds 31.
      c[size_t(k)] += std::strtoull(CmdAnswer ? CmdAnswer : "0", nullptr, 16);
    }
    char text[64];
    if (relative_) {
      // With a 32-bit bus the byte-counting settings have divisor 32 * 0.125 = 4, so A = 200 and B
      // = 100 give 100 * 200 / 100 / 4 = 50 percent. A zero B gives 0 instead of a division by
      // zero.
      const double v = c[1] == 0 ? 0.0 : 100.0 * double(c[0]) / double(c[1]) / divisor_[size_t(m)];
      snapshot_[size_t(m)] = v;
      std::snprintf(text, sizeof text, "%8.2f\t", v);
    } else {
      // Measurement 0 fills slots 0 and 1, measurement 1 fills 2 and 3; the last slot takes the
      // reference count of measurement 1.
      snapshot_[size_t(2 * m)] = double(c[0]);
      snapshot_[size_t(2 * m + 1)] = double(c[1]);
      if (m == 1) snapshot_[kEventValues - 1] = double(c[2]);
      std::snprintf(text, sizeof text, "%8.2f\t%8.2f\t", double(c[0]), double(c[1]));
    }
    if (result_.is_open()) result_ << text;
  }
  if (result_.is_open()) result_ << '\n' << std::flush;
  const size_t n = size_t(values_);
  // Rows lie one after another, values_ apart, so value v of row r is at r * values_ + v, as
  // History() reads it.
  if (updates_ < kHistoryRows) {
    std::copy_n(snapshot_.begin(), n, history_.begin() + updates_ * n);
  } else {
    // Once 100 rows are full, the oldest drops out: with n = 2, elements 2 to 199 move to 0 to 197
    // and the new pair goes to 198 and 199. The ranges overlap, which std::copy permits here
    // because the destination begins before the source.
    std::copy(history_.begin() + n, history_.begin() + kHistoryRows * n, history_.begin());
    std::copy_n(snapshot_.begin(), n, history_.begin() + (kHistoryRows - 1) * n);
  }
  ++updates_;
  char label[48];
  std::snprintf(label, sizeof label, "Update No\n %7ld", long(updates_));
  GetNamedWgt("TAreaUpdate")->SetText(label);
  GiveChartsData();
  // An unreadable interval keeps the display updating at the default rate.
  const auto interval = Setting("PerfCtrSetup.Settings.Update", 0);
  // Text that is not a number, zero and negative values also lead to the default; "2" gives 2000
  // ms.
  const long seconds = interval ? std::strtol(interval->c_str(), nullptr, 10) : 0;
  StartAlarm(0, seconds > 0 ? int(seconds * 1000) : kDefaultIntervalMs);
}

void CountdisWinCountDis::Stop() {
  Halt();
  TheFrame->SendCommand("performance_ctr_control(perftask = P_CTRSTOP,measure=0,in_value=0)", 1);
  TheFrame->CheckCmdError();
}

void CountdisWinCountDis::Halt() {
  StopAllAlarms();
  running_ = false;
  result_.close();
}
