/*
 * Drives windows with simulated input and installs hooks that record each request for a dialog,
 * menu, print, help page or program start. Alerts, file dialogs, popups and prints are answered
 * from queues at once, so queue an answer before the input that needs it. Advance moves the
 * virtual time, while Pump delivers Qt events and deferred deletions. The hooks, folders and clock
 * are process-wide, which is why two harnesses must not overlap.
 */
#include "platform/ndtk/ndtest.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndres.h"
#include "platform/ndtk/ndwin.h"

namespace ndtest {

namespace {

// Headless tests see one screen of kScreenW x kScreenH, whatever test runs first.
void UseTestScreen() {
  // Only the bare value is extended; a setting that already names a config file is left alone.
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
  // The process id keeps test programs running in parallel from overwriting each other's file.
  const std::filesystem::path config = std::filesystem::temp_directory_path() /
                                       ("ndtest_screen_" + std::to_string(getpid()) + ".json");
  std::ofstream(config) << "{\"screens\": [{\"name\": \"ndtest\", \"x\": 0, \"y\": 0, "
                           "\"width\": "
                        << kScreenW << ", \"height\": " << kScreenH
                        << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.string().c_str());
}

void EnsureApp() {
  if (QApplication::instance()) return;
  // Qt reads the platform setting while the application is constructed, so this has to come first.
  UseTestScreen();
  // QApplication keeps references to argc and argv, so both must live as long as it does.
  static int argc = 1;
  static char name[] = "ndtest";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
}

// An empty name means the window itself; an unknown name throws with the window's full name in the
// message.
QWidget* Target(NDWin* win, const std::string& name) {
  if (name.empty()) return win->QtWidget();
  NDWgt* w = win->GetNamedWgt(name);
  if (!w) throw std::runtime_error("no widget " + name + " in " + win->QueryFullName());
  return w->QtWidget();
}

// Scroll areas take the mouse on their viewport.
QWidget* MouseTarget(NDWin* win, const std::string& name) {
  QWidget* w = Target(win, name);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
  return w;
}

}  // namespace

Harness::Harness(const std::string& layoutFolder)
    : Harness(std::vector<std::string>{layoutFolder}) {}

Harness::Harness(std::vector<std::string> layoutFolders) {
  EnsureApp();
  NDRLib::SetFolders(std::move(layoutFolders));
  HostClock::Set(this);
  // Takes the first queued answer whose text part occurs in the alert, not simply the front one:
  // with "Save" and "Quit" queued, "Quit now?" uses the second and leaves the first. An alert
  // without a match is noted as unanswered and returns 0.
  NDTestHooks().alert = [this](const std::string& text, const std::vector<std::string>&,
                               const std::string& title) {
    alerts_.push_back(text);
    alertTitles_.push_back(title);
    for (auto it = alertScript_.begin(); it != alertScript_.end(); ++it)
      if (text.find(it->textPart) != std::string::npos) {
        // The answer is moved out and erased before whileOpen runs, because whileOpen may raise
        // another alert or queue answers, which would invalidate the iterator or match this entry
        // twice.
        const ScriptedAlert answer = std::move(*it);
        alertScript_.erase(it);
        if (answer.whileOpen) answer.whileOpen();
        return answer.id;
      }
    unanswered_.push_back(text);
    return 0;
  };
  NDTestHooks().file = [this](const NDFileWRequest& req) -> std::optional<std::string> {
    fileRequests_.push_back(req);
    // An empty queue cancels the dialog, just as a queued nullopt does.
    if (fileScript_.empty()) return std::nullopt;
    auto answer = fileScript_.front();
    fileScript_.pop_front();
    return answer;
  };
  NDTestHooks().draw = [this](const std::string& record) { drawing_.push_back(record); };
  NDTestHooks().popup = [this](const std::vector<std::string>& labels) {
    popups_.push_back(labels);
    if (popupScript_.empty()) return -1;
    const std::optional<std::string> answer = popupScript_.front();
    popupScript_.pop_front();
    // Turns the label into its index, so "Copy" among "Cut" and "Copy" gives 1. A label that is
    // not in the menu gives -1 like a cancel, and the answer is used up either way.
    const auto it = answer ? std::find(labels.begin(), labels.end(), *answer) : labels.end();
    return it == labels.end() ? -1 : int(it - labels.begin());
  };
  NDTestHooks().print = [this](const NDPrintRequest& req) -> std::optional<std::string> {
    prints_.push_back(req);
    if (printScript_.empty()) return std::nullopt;
    std::string path = printScript_.front();
    printScript_.pop_front();
    return path;
  };
  NDTestHooks().start = [this](const std::string& program, const std::string& folder) {
    // The program text already has its arguments appended by NDProgram::Start.
    starts_.push_back(program + " in " + folder);
    return startOk_;
  };
  NDTestHooks().help = [this](const NDHelpRequest& req) {
    helps_.push_back(req);
    return true;
  };
}

// The loop asks for window 0 again each time, so it ends only once Terminate has emptied the list
// of top-level windows.
Harness::~Harness() {
  while (NDWin* w = NDWin::GetNthTopLevelWin(0)) w->Terminate();
  // Runs while hooks and clock are still in place, because pending events may lead to handlers
  // that use them.
  Pump();
  NDTestHooks() = NDHooks{};
  HostClock::Set(nullptr);
}

void Harness::WakeAt(HostWake& wake, int64_t dueMs) {
  // Posted, so that it comes after what is posted already, in order.
  if (dueMs <= now_) QTimer::singleShot(0, [&wake] { wake.Fire(); });
}

void Harness::Advance(int64_t ms) {
  const int64_t target = now_ + ms;
  // Step to each due time in turn, so an alarm started by a handler fires when its time comes.
  while (true) {
    // Time moves one millisecond per step, so Advance(3) from 10 checks at 11, 12 and 13. A
    // handler may call Advance itself; its time counts towards this target, and if it goes past
    // the target the loop stops there.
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
  // A disabled or hidden item is ignored without an error, as a user could not choose it either;
  // an unknown id throws.
  if (m->IsEnabled() && m->IsVisible()) m->Action()->trigger();
}

void Harness::Type(NDWin* win, const std::string& name, const std::string& text) {
  QTest::keyClicks(Target(win, name), QString::fromStdString(text));
}

void Harness::Key(NDWin* win, const std::string& name, int qtKey, bool shift) {
  QTest::keyClick(Target(win, name), Qt::Key(qtKey), shift ? Qt::ShiftModifier : Qt::NoModifier);
}

void Harness::Click(NDWin* win, const std::string& name, int x, int y) {
  QTest::mouseClick(MouseTarget(win, name), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void Harness::DoubleClick(NDWin* win, const std::string& name, int x, int y) {
  QWidget* w = MouseTarget(win, name);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void Harness::Drag(NDWin* win, const std::string& name,
                   const std::vector<std::pair<int, int>>& path) {
  if (path.empty()) return;
  QWidget* w = MouseTarget(win, name);
  auto send = [w](QEvent::Type type, std::pair<int, int> at, Qt::MouseButtons held) {
    const QPointF local(at.first, at.second);
    // Qt names no changed button for a move, only the held ones; at the release nothing is held
    // any more.
    QMouseEvent ev(type, local, w->mapToGlobal(local),
                   type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
  };
  // A handler may delete the widget during the drag, so the queued events check that it still
  // exists.
  QPointer<QWidget> alive(w);
  // Moves and release are queued before the press is sent, because a press handler that tracks the
  // mouse in its own event loop would not return without them. For points A, B, C, B is the move
  // and C the release; a single point serves as both press and release.
  for (size_t i = 1; i + 1 < path.size(); ++i)
    Post([=] {
      if (alive) send(QEvent::MouseMove, path[i], Qt::LeftButton);
    });
  Post([=] {
    if (alive) send(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
  });
  send(QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
  Pump();
}

void Harness::PointAt(NDWin* win, const std::string& name, int x, int y) {
  QCursor::setPos(MouseTarget(win, name)->mapToGlobal(QPoint(x, y)));
}

void Harness::Close(NDWin* win) { win->QtWidget()->close(); }

void Harness::Post(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

void Harness::Pump() {
  QCoreApplication::processEvents();
  // processEvents alone can leave deferred deletions pending when called outside an event loop, so
  // they are delivered explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::AnswerAlert(const std::string& textPart, int id, std::function<void()> whileOpen) {
  alertScript_.push_back({textPart, id, std::move(whileOpen)});
}

void Harness::AnswerFile(std::optional<std::string> path) {
  fileScript_.push_back(std::move(path));
}

void Harness::AnswerPopup(std::optional<std::string> label) {
  popupScript_.push_back(std::move(label));
}

void Harness::AnswerPrint(const std::string& pdfPath) { printScript_.push_back(pdfPath); }

bool Harness::SavePng(NDWin* win, const std::string& path) {
  // grab() paints the widget afresh, so the image does not depend on what is visible on screen.
  return win->QtWidget()->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace ndtest
