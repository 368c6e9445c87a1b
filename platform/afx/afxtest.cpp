/*
 * Stands in for the desktop while a test runs: the constructor installs the object as host clock
 * and fills the global hook table with callbacks that record each request and most of which answer
 * it from queues. A test queues its answers first, then drives the program through the input
 * methods, which look up the Qt widget behind a window and send it events. Advance moves the
 * virtual clock and fires timers, and Pump delivers what Qt has posted. Clock and hooks are global
 * state holding a pointer to this object, so the destructor must clear them and two harnesses must
 * not overlap.
 */
#include "platform/afx/afxtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <limits>
#include <stdexcept>

#include "platform/afx/afxapp.h"
#include "platform/afx/afxdlg.h"
#include "platform/afx/afxframe.h"
#include "platform/afx/afxgrid.h"
#include "platform/afx/afxlist.h"
#include "platform/afx/afxpriv.h"
#include "platform/afx/afxsvc.h"

namespace afxtest {

namespace {

// QApplication keeps references to argc and argv, so both are static and outlive this call. A
// later Harness in the same process finds the instance and reuses it.
void EnsureApp() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "afxtest";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
}

// Throws instead of returning null, so callers can use the result at once. A control object that
// has no window yet counts as missing.
QWidget* Control(CWnd& wnd, unsigned id) {
  CWnd* c = wnd.GetDlgItem(id);
  if (!c || !c->GetSafeHwnd())
    throw std::runtime_error("no control " + std::to_string(id) + " in the window");
  return c->GetSafeHwnd();
}

// What closing a box without a button gives.
int Dismissed(unsigned type) {
  // The low four bits hold the buttons, the icon sits above them: MB_YESNO | MB_ICONQUESTION is
  // 0x24, masked to 0x4, which gives IDNO.
  switch (type & 0xF) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    default:
      return IDCANCEL;
  }
}

// A window that is neither a dialog nor a property sheet counts as closed, so the modal hook
// neither records nor cancels it.
bool IsOpen(CWnd& dlg) {
  if (auto* d = dynamic_cast<CDialog*>(&dlg)) return d->IsOpen();
  if (auto* s = dynamic_cast<CPropertySheet*>(&dlg)) return s->IsOpen();
  return false;
}

void Cancel(CWnd& dlg) {
  if (auto* d = dynamic_cast<CDialog*>(&dlg)) d->EndDialog(IDCANCEL);
  if (auto* s = dynamic_cast<CPropertySheet*>(&dlg)) s->EndDialog(IDCANCEL);
}

// The handle is the item's pointer itself, so a null handle gives a null item, which the callers
// test for.
QTreeWidgetItem* ItemOf(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }

// An empty queue and a queued nullopt both come back as nullopt; only the latter uses up an entry.
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& script) {
  if (script.empty()) return std::nullopt;
  std::optional<T> answer = script.front();
  script.pop_front();
  return answer;
}

// The point is passed to mouse events on Viewport's widget, so the cell's rectangle has to be in
// that widget's coordinates. Edges 10 and 50 give x = 30.
QPoint CellCentre(CGridCtrl& grid, int row, int col) {
  CRect r;
  if (!grid.GetCellRect(row, col, &r)) throw std::runtime_error("no such grid cell");
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

QWidget* Viewport(CWnd& wnd) { return wnd.ClientWidget(); }

}  // namespace

Harness::Harness(const std::string& profileFolder) {
  EnsureApp();
  HostClock::Set(this);
  AfxHooks& h = AfxTestHooks();
  // Resetting the whole table first drops switches such as failTimers or noPrinter that were set
  // before.
  h = AfxHooks{};
  h.profileFolder = profileFolder;
  h.message = [this](const AfxMessageRequest& req) {
    messages_.push_back(req);
    // The first entry whose text occurs in the box wins, wherever it stands in the queue. With
    // "Save" and then "Delete" queued, a box saying "Delete item?" takes the second and leaves the
    // first waiting. An empty text part matches any box.
    for (auto it = messageScript_.begin(); it != messageScript_.end(); ++it)
      if (req.text.find(it->first) != std::string::npos) {
        // Copied before the erase, which destroys the entry.
        const int id = it->second;
        messageScript_.erase(it);
        return id;
      }
    unanswered_.push_back(req);
    return Dismissed(req.type);
  };
  h.file = [this](const AfxFileRequest& req) {
    files_.push_back(req);
    return Next(fileScript_);
  };
  h.folder = [this](const AfxFolderRequest& req) {
    folders_.push_back(req);
    return Next(folderScript_);
  };
  h.print = [this](const AfxPrintRequest& req) {
    prints_.push_back(req);
    return Next(printScript_);
  };
  h.popup = [this](const std::vector<AfxPopupItem>& items) {
    popups_.push_back(items);
    if (popupScript_.empty()) return 0u;
    const unsigned id = popupScript_.front();
    popupScript_.pop_front();
    return id;
  };
  // Takes the first action queued for this id and posts it with a zero timer, so that it runs from
  // the dialog's own event loop. The entry is removed beforehand, so a dialog with the same id
  // opened by the action gets the next one. With nothing queued, a dialog still open when the
  // timer fires is cancelled and recorded.
  h.modal = [this](CWnd& dlg, unsigned id) {
    std::function<void(CWnd&)> action;
    for (auto it = modals_.begin(); it != modals_.end(); ++it)
      if (it->first == id) {
        action = std::move(it->second);
        modals_.erase(it);
        break;
      }
    QPointer<QWidget> alive(dlg.GetSafeHwnd());
    CWnd* target = &dlg;
    QTimer::singleShot(0, [this, alive, target, id, action] {
      // The window can be gone before the timer fires, and the action can destroy it as well, so
      // the guard is tested before each use of target.
      if (!alive) return;
      if (action) action(*target);
      // Nothing else can happen in a test: a dialog still open now is left open.
      if (alive && IsOpen(*target)) {
        leftOpen_.push_back(id);
        Cancel(*target);
      }
    });
  };
  h.help = [this](const AfxHelpRequest& req) {
    helps_.push_back(req);
    return true;
  };
  h.shell = [this](const AfxShellRequest& req) { shells_.push_back(req); };
  h.beep = [this] { ++beeps_; };
  h.draw = [this](const std::string& record) { drawing_.push_back(record); };
}

// Pumps while hooks and clock are still installed, so pending events and the idle update still
// reach this harness. The callbacks capture this and must be gone before the members are.
Harness::~Harness() {
  Pump();
  AfxTestHooks() = AfxHooks{};
  HostClock::Set(nullptr);
}

void Harness::WakeAt(HostWake& wake, int64_t dueMs) {
  // Posted, so that it comes after what is posted already, in order.
  if (dueMs <= now_) QTimer::singleShot(0, [&wake] { wake.Fire(); });
}

// The next due time is read afresh on each pass because handlers may start or stop timers. From 0,
// Advance(100) with a timer at 30 whose handler starts another 50 ms later fires at 30 and at 80,
// then ends at 100.
void Harness::Advance(int64_t ms) {
  const int64_t target = now_ + ms;
  // Each timer fires at its own time, so one started by a handler comes when its time comes.
  while (true) {
    const int64_t due = AfxTimers::NextDue();
    if (due > target) break;
    // Keeps the clock from running backwards when a timer is overdue.
    now_ = std::max(now_.load(), due);
    AfxTimers::FireDue();
  }
  now_ = std::max(now_.load(), target);  // a handler may have advanced the clock further
  Pump();
}

// Qt does not delete objects released with deleteLater in a processEvents call made outside an
// event loop, so those deletions are sent explicitly. The idle update comes last and sees the
// windows that remain.
void Harness::Pump() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
}

bool Harness::Command(unsigned id) {
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (!frame) throw std::runtime_error("no main frame");
  const bool ran = AfxRunCommand(*frame, id);
  Pump();
  return ran;
}

// Only asks; unlike Command it does not pump, so events still pending are not yet reflected.
CCmdUI Harness::State(unsigned id) {
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (!frame) throw std::runtime_error("no main frame");
  return AfxQueryCommand(*frame, id);
}

// Qt ignores click() on a disabled button, so that case passes silently.
void Harness::Click(CWnd& wnd, unsigned id) {
  auto* b = qobject_cast<QAbstractButton*>(Control(wnd, id));
  if (!b) throw std::runtime_error("control " + std::to_string(id) + " is no button");
  b->click();
}

void Harness::ClickTab(CWnd& sheet, int index) {
  auto* tabs = sheet.GetSafeHwnd() ? sheet.GetSafeHwnd()->findChild<QTabWidget*>() : nullptr;
  if (!tabs || index < 0 || index >= tabs->count())
    throw std::runtime_error("no tab " + std::to_string(index));
  QTabBar* bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void Harness::Type(CWnd& wnd, unsigned id, const std::string& text) {
  QTest::keyClicks(Control(wnd, id), Q(text));
}

void Harness::Key(CWnd& wnd, unsigned id, int qtKey, int qtModifiers) {
  QTest::keyClick(Control(wnd, id), Qt::Key(qtKey), Qt::KeyboardModifiers(qtModifiers));
}

// Sends only the event: the real focus does not move, and the control need not have had it.
void Harness::Leave(CWnd& wnd, unsigned id) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(Control(wnd, id), &out);
}

void Harness::Choose(CWnd& wnd, unsigned id, int index) {
  auto* c = qobject_cast<QComboBox*>(Control(wnd, id));
  if (!c || index < 0 || index >= c->count())
    throw std::runtime_error("no item " + std::to_string(index) + " in combo " +
                             std::to_string(id));
  // Setting the index from code does not emit activated, the signal of a user's choice, so it is
  // emitted by hand, even when the item was already current.
  c->setCurrentIndex(index);
  Q_EMIT c->activated(index);
}

// Qt limits pos to the slider's range.
void Harness::Slide(CWnd& wnd, unsigned id, int pos) {
  auto* s = qobject_cast<QSlider*>(Control(wnd, id));
  if (!s) throw std::runtime_error("control " + std::to_string(id) + " is no slider");
  s->setValue(pos);
}

// The row is not scrolled into view, so it must be showing for the click to hit it.
void Harness::ClickRow(CListCtrl& list, int row) {
  auto* l = qobject_cast<QTableWidget*>(list.GetSafeHwnd());
  if (!l || !l->item(row, 0)) throw std::runtime_error("no list row " + std::to_string(row));
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row, 0)).center());
}

void Harness::DoubleClickRow(CListCtrl& list, int row) {
  auto* l = qobject_cast<QTableWidget*>(list.GetSafeHwnd());
  if (!l || !l->item(row, 0)) throw std::runtime_error("no list row " + std::to_string(row));
  const QPoint at = l->visualItemRect(l->item(row, 0)).center();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
}

void Harness::ClickItem(CTreeCtrl& tree, HTREEITEM item) {
  auto* t = qobject_cast<QTreeWidget*>(tree.GetSafeHwnd());
  if (!t || !ItemOf(item)) throw std::runtime_error("no tree item");
  // Scrolling comes first because the item's rectangle depends on the scroll position.
  t->scrollToItem(ItemOf(item));
  // The middle of what shows of the item: a wide label may reach past the tree's right edge.
  const QRect r = t->visualItemRect(ItemOf(item)) & t->viewport()->rect();
  // A label spanning x 20 to 419 in a viewport 200 wide is clipped to 20 to 199 and clicked at
  // 109, not at 219.
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

void Harness::RightClickItem(CTreeCtrl& tree, HTREEITEM item) {
  auto* t = qobject_cast<QTreeWidget*>(tree.GetSafeHwnd());
  if (!t || !ItemOf(item)) throw std::runtime_error("no tree item");
  t->scrollToItem(ItemOf(item));
  const QRect r = t->visualItemRect(ItemOf(item));
  // Measured from the left edge, so the label's width does not matter: an item starting at 20 is
  // clicked at 44.
  QTest::mouseClick(t->viewport(), Qt::RightButton, {}, QPoint(r.left() + 24, r.center().y()));
}

void Harness::EditLabel(CTreeCtrl& tree, HTREEITEM item, const std::optional<std::string>& text) {
  auto* t = qobject_cast<QTreeWidget*>(tree.GetSafeHwnd());
  if (!t || !ItemOf(item)) throw std::runtime_error("no tree item");
  tree.EditLabel(item);
  QLineEdit* editor = nullptr;
  // Hidden editors are skipped, since one from an earlier edit may still await deletion.
  for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) editor = e;
  if (!editor) return;  // the program refused the edit
  if (!text) {
    QTest::keyClick(editor, Qt::Key_Escape);
    return;
  }
  editor->setText(Q(*text));
  QTest::keyClick(editor, Qt::Key_Return);
  Pump();
}

void Harness::ClickCell(CGridCtrl& grid, int row, int col, bool shift) {
  QTest::mouseClick(Viewport(grid), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier,
                    CellCentre(grid, row, col));
}

void Harness::RightClickCell(CGridCtrl& grid, int row, int col) {
  QTest::mouseClick(Viewport(grid), Qt::RightButton, {}, CellCentre(grid, row, col));
}

// Unlike EditLabel, which sets the text in one go, this types it, so the editor handles each
// character as a key press.
void Harness::EditCell(CGridCtrl& grid, int row, int col, const std::string& text) {
  QTest::mouseDClick(Viewport(grid), Qt::LeftButton, {}, CellCentre(grid, row, col));
  QLineEdit* editor = nullptr;
  for (QLineEdit* e : Viewport(grid)->findChildren<QLineEdit*>())
    if (e->isVisible()) editor = e;
  if (!editor) return;  // the cell cannot be edited
  editor->selectAll();
  QTest::keyClicks(editor, Q(text));
  QTest::keyClick(editor, Qt::Key_Return);
  Pump();
}

// Actions for the same id run in the order they were queued.
void Harness::OnModal(unsigned id, std::function<void(CWnd&)> action) {
  modals_.emplace_back(id, std::move(action));
}

void Harness::AnswerMessage(const std::string& textPart, int id) {
  messageScript_.emplace_back(textPart, id);
}

// A nullopt keeps its place in the queue: nullopt followed by "a.txt" cancels the first dialog and
// gives the second the file.
void Harness::AnswerFile(std::optional<std::string> path) {
  fileScript_.push_back(std::move(path));
}

void Harness::AnswerFolder(std::optional<std::string> path) {
  folderScript_.push_back(std::move(path));
}

void Harness::AnswerPrint(std::optional<std::string> pdf) {
  printScript_.push_back(std::move(pdf));
}

void Harness::AnswerPopup(unsigned id) { popupScript_.push_back(id); }

// This and the next three setters write straight to the global hook table, so they hold until the
// harness ends.
void Harness::SetScreen(int width, int height) { AfxTestHooks().screen = CSize{width, height}; }

void Harness::SetModuleFile(const std::string& path) { AfxTestHooks().moduleFile = path; }

void Harness::FailTimers(bool on) { AfxTestHooks().failTimers = on; }

void Harness::SetNoPrinter(bool on) { AfxTestHooks().noPrinter = on; }

// False when the window does not exist or the file cannot be written.
bool Harness::SavePng(CWnd& wnd, const std::string& path) {
  QWidget* w = wnd.GetSafeHwnd();
  return w && w->grab().save(Q(path), "PNG");
}

}  // namespace afxtest
