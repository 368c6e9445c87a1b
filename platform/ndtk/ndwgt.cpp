/*
 * Forwards a widget's operations to the Qt widget it wraps and runs the toolkit's one-shot alarms.
 * The widgets share one queue ordered by due time: StartAlarm adds to it and asks the host clock
 * for a wake at the earliest entry, and that wake calls NDFireDueAlarms, which hands what is due
 * to the owning window's Notify. The queue holds plain widget pointers, so a widget's entries must
 * be gone before the widget is; the destructor sees to that.
 */
#include "platform/ndtk/ndwgt.h"

#include <QAbstractScrollArea>
#include <QWidget>
#include <map>

#include "platform/hostclock/hostloop.h"
#include "platform/ndtk/ndclock.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwin.h"

namespace {

struct Alarm {
  NDWgt* wgt;
  int data;
};

// Keyed by due time, then by start order, so alarms due together fire in the order started.
using AlarmKey = std::pair<int64_t, uint64_t>;

std::map<AlarmKey, Alarm>& Alarms() {
  static std::map<AlarmKey, Alarm> alarms;
  return alarms;
}

// Stopping an alarm does not take back a wake asked for it; a pass that finds nothing due just
// asks here for the next one.
void WakeForEarliest() {
  static HostLoopWake wake([] { NDFireDueAlarms(); });
  if (!Alarms().empty()) HostClock::Get().WakeAt(wake, Alarms().begin()->first.first);
}

}  // namespace

void NDFireDueAlarms() {
  auto& alarms = Alarms();
  // Queue and clock are read afresh each round, because a handler may start or stop alarms or
  // delete widgets; an iterator kept across Notify could dangle.
  while (!alarms.empty() && alarms.begin()->first.first <= HostClock::Get().NowMs()) {
    const Alarm a = alarms.begin()->second;
    // Taken off the queue before its handler runs, so that it fires once even if the handler
    // starts an alarm with the same data.
    alarms.erase(alarms.begin());
    NDEvent ev;
    ev.SetAlarmData(a.data);
    a.wgt->Win()->Notify(a.wgt, NDNfy::Alarm, ev);
  }
  WakeForEarliest();
}

NDWgt::NDWgt(const NDWgtInit& init)
    : NDDraw(init.qt),
      NDRes(init.module, init.window, init.name),
      qt_(init.qt),
      win_(init.win),
      kind_(init.kind),
      name_(init.name),
      attrs_(init.attrs) {}

NDWgt::~NDWgt() { StopAllAlarms(); }

void NDWgt::StartAlarm(int data, int ms) {
  static uint64_t seq = 0;
  // Started at 1000 with ms 250, the key is {1250, seq}. The running number keeps keys unique, so
  // a second alarm with the same data and due time is added beside the first, not in place of it.
  Alarms().emplace(AlarmKey{HostClock::Get().NowMs() + ms, seq++}, Alarm{this, data});
  WakeForEarliest();
}

void NDWgt::StopAlarm(int data) {
  std::erase_if(Alarms(), [this, data](const auto& entry) {
    return entry.second.wgt == this && entry.second.data == data;
  });
}

void NDWgt::StopAllAlarms() {
  std::erase_if(Alarms(), [this](const auto& entry) { return entry.second.wgt == this; });
}

void NDWgt::SetVisible(bool on) { qt_->setVisible(on); }

bool NDWgt::IsVisible() const { return qt_->isVisible(); }

void NDWgt::SetEnabled(bool on) { qt_->setEnabled(on); }

bool NDWgt::IsEnabled() const { return qt_->isEnabled(); }

NDBox NDWgt::QueryBox() const {
  const QRect r = qt_->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void NDWgt::SetBox(const NDBox& box) { qt_->setGeometry(box.x, box.y, box.w, box.h); }

void NDWgt::Invalidate() {
  qt_->update();
  // A scroll area shows its contents on the viewport, a child widget that an update of the area
  // itself does not repaint.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(qt_)) area->viewport()->update();
}

void NDWgt::SetFocus() { qt_->setFocus(); }

bool NDWgt::HasFocus() const { return qt_->hasFocus(); }

void NDWgt::SetHelpStr(const std::string& text) { qt_->setToolTip(QString::fromStdString(text)); }

void NDWgt::SetBackground(NDColor c) {
  QPalette p = qt_->palette();
  const QColor q = QColor::fromRgb(c.RgbValue());
  // Plain widgets fill their background from Window, text fields and lists from Base; setting both
  // covers either sort.
  p.setColor(QPalette::Window, q);
  p.setColor(QPalette::Base, q);
  qt_->setPalette(p);
  qt_->setAutoFillBackground(true);
}

NDColor NDWgt::QueryBgColor() const {
  const QColor c = qt_->palette().color(QPalette::Window);
  return NDColor::Rgb(c.red(), c.green(), c.blue());
}

NDColor NDWgt::QueryFgColor() const {
  const QColor c = qt_->palette().color(QPalette::WindowText);
  return NDColor::Rgb(c.red(), c.green(), c.blue());
}

std::string NDWgt::QueryText() const { return qt_->windowTitle().toStdString(); }

void NDWgt::SetText(const std::string& text) { qt_->setWindowTitle(QString::fromStdString(text)); }

std::string NDWgt::QueryAttr(const std::string& name) const {
  const auto it = attrs_.find(name);
  return it == attrs_.end() ? std::string() : it->second;
}

bool NDWgt::HasRedrawHandler() const { return win_->HasHandler(this, NDNfy::Redraw); }

void NDWgt::FireRedraw() { Notify(NDNfy::Redraw); }

void NDWgt::Notify(int code, NDEvent& ev) { win_->Notify(this, code, ev); }

void NDWgt::Notify(int code) {
  NDEvent ev;
  Notify(code, ev);
}
