#include "platform/ndtk/ndtest.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndres.h"
#include "platform/ndtk/ndwin.h"

namespace ndtest {

namespace {

void EnsureApp() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "ndtest";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
}

QWidget* Target(NDWin* win, const std::string& name) {
  if (name.empty()) return win->QtWidget();
  NDWgt* w = win->GetNamedWgt(name);
  if (!w) throw std::runtime_error("no widget " + name + " in " + win->QueryFullName());
  return w->QtWidget();
}

}  // namespace

Harness::Harness(const std::string& layoutFolder) {
  EnsureApp();
  NDRLib::SetFolder(layoutFolder);
  NDSetClock(this);
  NDTestHooks().alert = [this](const std::string& text, const std::vector<std::string>&) {
    alerts_.push_back(text);
    for (auto it = alertScript_.begin(); it != alertScript_.end(); ++it)
      if (text.find(it->first) != std::string::npos) {
        const int id = it->second;
        alertScript_.erase(it);
        return id;
      }
    unanswered_.push_back(text);
    return 0;
  };
  NDTestHooks().file = [this](const NDFileWRequest& req) -> std::optional<std::string> {
    fileRequests_.push_back(req);
    if (fileScript_.empty()) return std::nullopt;
    auto answer = fileScript_.front();
    fileScript_.pop_front();
    return answer;
  };
  NDTestHooks().draw = [this](const std::string& record) { drawing_.push_back(record); };
}

Harness::~Harness() {
  while (NDWin* w = NDWin::GetNthTopLevelWin(0)) w->Terminate();
  Pump();
  NDTestHooks() = NDHooks{};
  NDSetClock(nullptr);
}

void Harness::WakeAt(int64_t dueMs) {
  if (dueMs <= now_) QTimer::singleShot(0, [] { NDFireDueAlarms(); });
}

void Harness::Advance(int64_t ms) {
  const int64_t target = now_ + ms;
  // Step to each due time in turn, so an alarm started by a handler fires when its time comes.
  while (true) {
    now_ = std::min(target, now_ + 1);
    NDFireDueAlarms();
    if (now_ >= target) break;
  }
  Pump();
}

void Harness::Press(NDWin* win, const std::string& name) {
  auto* b = qobject_cast<QAbstractButton*>(Target(win, name));
  if (!b) throw std::runtime_error(name + " is not a button");
  b->click();
}

void Harness::ChooseMenu(NDWin* win, int id) {
  NDMnu* m = win->QueryMBar() ? win->QueryMBar()->FindById(id) : nullptr;
  if (!m) throw std::runtime_error("no menu id " + std::to_string(id));
  if (m->IsEnabled() && m->IsVisible()) m->Action()->trigger();
}

void Harness::Type(NDWin* win, const std::string& name, const std::string& text) {
  QTest::keyClicks(Target(win, name), QString::fromStdString(text));
}

void Harness::Key(NDWin* win, const std::string& name, int qtKey, bool shift) {
  QTest::keyClick(Target(win, name), Qt::Key(qtKey), shift ? Qt::ShiftModifier : Qt::NoModifier);
}

void Harness::Click(NDWin* win, const std::string& name, int x, int y) {
  QWidget* w = Target(win, name);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void Harness::Close(NDWin* win) { win->QtWidget()->close(); }

void Harness::Post(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

void Harness::Pump() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::AnswerAlert(const std::string& textPart, int id) {
  alertScript_.emplace_back(textPart, id);
}

void Harness::AnswerFile(std::optional<std::string> path) {
  fileScript_.push_back(std::move(path));
}

bool Harness::SavePng(NDWin* win, const std::string& path) {
  return win->QtWidget()->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace ndtest
