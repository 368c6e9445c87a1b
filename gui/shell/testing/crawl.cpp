/*
 * Drives a program's main window as a user would and records what each choice brings up. Menus and
 * Buttons turn the usable entries into calls of Step, which notes the state before, makes the
 * choice and compares afterwards. Modal windows are met by Watch while the choice is still
 * running, other new windows by Step once it has returned; both go through LookAt and then Close.
 * Findings gather in opened_ and faults_ over all steps, and Report turns the faults into test
 * failures at the end.
 */
#include "gui/shell/testing/crawl.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "gui/shell/testing/test_program.h"
#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndchart.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndlook.h"
#include "platform/ndtk/ndplace.h"
#include "platform/ndtk/ndwin.h"

namespace {

// Drops the shortcut marks, so "&Setup" gives "Setup" and step labels can equal the entries
// written in the alert table.
std::string Label(const QString& text) { return QString(text).remove('&').toStdString(); }

std::vector<NDWin*> OpenWindows() {
  std::vector<NDWin*> wins;
  for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i)
    if (!w->IsTerminated()) wins.push_back(w);
  return wins;
}

bool Contains(std::span<const char* const> names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Settings, texts, lists and trace views count as data; labels and plain buttons do not.
bool HoldsData(NDWin* w) {
  QWidget* top = w->QtWidget();
  for (QWidget* c : top->findChildren<QWidget*>()) {
    // Visibility is asked relative to the window, so widgets on hidden pages do not count.
    if (!c->isVisibleTo(top)) continue;
    if (auto* e = qobject_cast<QLineEdit*>(c); e && !e->text().isEmpty()) return true;
    if (auto* e = qobject_cast<QPlainTextEdit*>(c); e && !e->toPlainText().isEmpty()) return true;
    if (auto* e = qobject_cast<QTextEdit*>(c); e && !e->toPlainText().isEmpty()) return true;
    if (auto* b = qobject_cast<QComboBox*>(c); b && b->count() > 0) return true;
    if (auto* v = qobject_cast<QAbstractItemView*>(c); v && v->model() && v->model()->rowCount())
      return true;
    // A checkable button is a setting even when it is off, so its state is not asked.
    if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable()) return true;
    if (auto* s = qobject_cast<QAbstractSlider*>(c); s && s->maximum() > s->minimum()) return true;
    if (auto* box = dynamic_cast<NDLBox*>(w->WgtOf(c)); box && box->QueryRows() > 0) return true;
    // Columns and rows count from 1; a chart whose values are all 0 counts as empty.
    if (auto* chart = dynamic_cast<NDChart*>(w->WgtOf(c)))
      for (int col = 1; col <= chart->QueryCols(); ++col)
        for (int row = 1; row <= chart->QueryRows(); ++row)
          if (chart->QueryValue(col, row) != 0) return true;
  }
  return false;
}

// The widgets laid out in the window (the central widget's, in a main window).
std::vector<QWidget*> LaidOut(QWidget* top) {
  QWidget* parent = top;
  if (auto* mw = qobject_cast<QMainWindow*>(top); mw && mw->centralWidget())
    parent = mw->centralWidget();
  std::vector<QWidget*> out;
  // Direct children only: widgets nested deeper are placed by their own parent, not by the window.
  for (QWidget* c : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (c->isVisibleTo(top) && !qobject_cast<QMenuBar*>(c)) out.push_back(c);
  return out;
}

}  // namespace

Crawler::Crawler(ndtest::Harness& h, NDWin& main, const CrawlSetup& setup)
    : h_(h), main_(main), setup_(setup), scripted_(setup.expected.size()) {}

void Crawler::Menus() {
  auto* bar = main_.QtWidget()->findChild<QMenuBar*>();
  if (!bar) return;
  // Held in a std::function so that the lambda can call itself for submenus.
  std::function<void(QMenu*, const std::string&, bool)> walk =
      [&](QMenu* menu, const std::string& path, bool reachable) {
        for (QAction* a : menu->actions()) {
          if (a->isSeparator()) continue;
          const std::string label = path + " > " + Label(a->text());
          // An entry is usable only if all menus above it are, so the flag is passed down. Entries
          // under a disabled menu are still walked and listed, not triggered.
          const bool can = reachable && a->isEnabled() && a->isVisible();
          if (a->menu()) {
            walk(a->menu(), label, can);
            continue;
          }
          // An action without an ndId is left out of the list altogether.
          const QVariant id = a->property("ndId");
          if (!id.isValid()) continue;
          const int n = id.toInt();
          if (std::find(setup_.skippedMenus.begin(), setup_.skippedMenus.end(), n) !=
              setup_.skippedMenus.end())
            continue;
          if (!can) {
            opened_.push_back(label + ": (" + (a->isVisible() ? "disabled" : "hidden") + ")");
            continue;
          }
          // The mark is read before the step to see whether the step changed it. An entry going
          // from off to on is triggered a second time, which gives a plain toggle its old state
          // back; one whose mark stays as it was is triggered once.
          const bool checked = a->isChecked();
          Step(label, [&] { a->trigger(); });
          if (a->isCheckable() && a->isChecked() != checked)
            Step(label + " (again)", [&] { a->trigger(); });
        }
      };
  for (QAction* top : bar->actions())
    if (top->menu()) walk(top->menu(), Label(top->text()), top->isEnabled() && top->isVisible());
}

void Crawler::Buttons() {
  // last has one slot for each name in lastButtons, in that order. A name with no button in the
  // window leaves its slot null, which is passed over when the slots are appended.
  std::vector<QToolButton*> buttons, last(setup_.lastButtons.size());
  for (QToolButton* b : main_.QtWidget()->findChildren<QToolButton*>()) {
    const auto it = std::find(setup_.lastButtons.begin(), setup_.lastButtons.end(),
                              b->objectName().toStdString());
    if (it != setup_.lastButtons.end())
      last[size_t(it - setup_.lastButtons.begin())] = b;
    else
      buttons.push_back(b);
  }
  for (QToolButton* b : last)
    if (b) buttons.push_back(b);
  for (QToolButton* b : buttons) {
    const std::string label =
        "button " + (b->text().isEmpty() ? b->objectName().toStdString() : Label(b->text()));
    if (!b->isVisibleTo(main_.QtWidget()) || !b->isEnabled()) {
      // A button that is both hidden and disabled is listed as disabled.
      opened_.push_back(label + ": (" + (b->isEnabled() ? "hidden" : "disabled") + ")");
      continue;
    }
    Step(label, [b] { b->click(); });
  }
}

CrawlFolder::CrawlFolder(const std::filesystem::path& demo, const std::string& hostSettings,
                         const std::filesystem::path& helpPages)
    : dir(TestDir()), before_(std::filesystem::current_path()) {
  namespace fs = std::filesystem;
  // The change comes before the copies, so relative demo or help paths would be looked up in the
  // new folder; pass absolute ones. The old folder was stored in before_ beforehand, and the
  // destructor goes back to it.
  fs::current_path(dir);
  fs::copy_file(demo / hostSettings, dir + "/t.ini");
  fs::copy_file(demo / "demo.vrn", dir + "/demo.vrn");
  fs::copy(helpPages, dir + "/help", fs::copy_options::recursive);
}

CrawlFolder::~CrawlFolder() { std::filesystem::current_path(before_); }

void Crawler::StepAndPoll(const std::string& entry, const std::function<void()>& start,
                          int pollMs) {
  Step(entry, [&] {
    start();
    // The polls run inside the step, so windows and alerts that appear late are still put down to
    // this entry. With pollMs 500 the step lets 10 seconds pass.
    for (int i = 0; i < 20; ++i) h_.Advance(pollMs);
  });
}

void Crawler::Step(const std::string& entry, const std::function<void()>& choose) {
  // Alerts, requests and windows are noted before the choice; only what comes on top of them
  // belongs to this step.
  const size_t alerts = h_.Alerts().size();
  const Marks marks = Mark();
  const std::vector<NDWin*> before = OpenWindows();
  const int look = NDLookW::QueryLook();
  entry_ = entry;
  handled_.clear();
  openedAny_ = false;
  watching_ = true;
  ScriptAnswers();
  // Posted before the choice because choose may not return until a modal window is closed; the
  // posted call then runs inside that window's loop and closes it.
  h_.Post([this] { Watch(); });
  choose();
  h_.Pump();
  // Once this is false, the Watch call still queued returns without posting another, which ends
  // the chain.
  watching_ = false;
  for (NDWin* w : OpenWindows())
    if (std::find(before.begin(), before.end(), w) == before.end() && !handled_.contains(w)) {
      // What is left here was opened by the step and not yet handled, such as a window without a
      // modal loop.
      LookAt(w, false);
      Close(w);
    }
  h_.Pump();
  // A step may have switched the look; it is put back so that later steps and pictures do not
  // depend on the order of the entries.
  if (NDLookW::QueryLook() != look) NDLookW::SetLook(look);
  CheckAlerts(alerts);
  Requests(marks);
  // Has to follow CheckAlerts and Requests, since both can set openedAny_.
  if (!openedAny_) opened_.push_back(entry + ": -");
}

// An expected alert with a button is answered so each time it shows.
void Crawler::ScriptAnswers() {
  for (size_t i = 0; i < setup_.expected.size(); ++i) {
    const CrawlAlert& a = setup_.expected[i];
    // Rows without a button, rows for another step and rows whose answer still waits are passed
    // over. An answer not used in one step stays waiting, and the flag keeps a later step from
    // queueing a second one.
    if (a.button < 0 || scripted_[i] || (*a.entry && entry_ != a.entry)) continue;
    scripted_[i] = true;
    h_.AnswerAlert(a.text, NDAlrtW::IdOfButton(size_t(a.button)),
                   [this, i] { scripted_[i] = false; });
  }
}

Crawler::Marks Crawler::Mark() const {
  return {h_.HelpRequests().size(), h_.Starts().size(), h_.FileRequests().size()};
}

void Crawler::Requests(const Marks& from) {
  for (size_t i = from.helps; i < h_.HelpRequests().size(); ++i)
    opened_.push_back(entry_ + ": help " + h_.HelpRequests()[i].file);
  for (size_t i = from.starts; i < h_.Starts().size(); ++i)
    opened_.push_back(entry_ + ": started " + h_.Starts()[i]);
  for (size_t i = from.files; i < h_.FileRequests().size(); ++i)
    opened_.push_back(entry_ + ": file dialog \"" + h_.FileRequests()[i].prompt + "\" in " +
                      h_.FileRequests()[i].dir);
  openedAny_ = openedAny_ || from.helps < h_.HelpRequests().size() ||
               from.starts < h_.Starts().size() || from.files < h_.FileRequests().size();
}

void Crawler::Watch() {
  if (!watching_) return;
  for (NDWin* w : OpenWindows()) {
    // Windows that are not yet shown are left for a later pass, so they are looked at only when
    // their frame and contents are up.
    if (handled_.contains(w) || !w->QtWidget()->isVisible() || !w->QtWidget()->isModal() ||
        Contains(setup_.selfClosing, w->QueryFullName()))
      continue;
    handled_.insert(w);
    LookAt(w, true);
    Close(w);
  }
  // Posts itself again, since closing one modal window can bring up the next within the same
  // choice.
  h_.Post([this] { Watch(); });
}

void Crawler::LookAt(NDWin* w, bool modal) {
  openedAny_ = true;
  const std::string name = w->QueryFullName();
  opened_.push_back(entry_ + ": " + name + (modal ? " (modal)" : "") + " \"" + w->QueryText() +
                    "\"");
  const auto fault = [&](const std::string& what) {
    faults_.push_back(entry_ + ": " + name + " " + what);
  };
  const auto text = [](const NDBox& b) {
    return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
           std::to_string(b.h);
  };
  const NDBox f = w->QueryRelFrame();
  // Right and bottom edges are sums: a frame at x 900 and 200 wide ends at 1100 and would fail on
  // a screen 1024 wide. Ending exactly on the edge passes.
  if (f.x < 0 || f.y < 0 || f.x + f.w > ndtest::kScreenW || f.y + f.h > ndtest::kScreenH)
    fault("is not on the screen: frame " + text(f));
  if (w != &main_)
    if (const auto bar = main_.QueryMBarFrame(); bar && NDBoxesOverlap(f, *bar))
      fault("covers the main window's menu bar " + text(*bar) + ": frame " + text(f));
  if (const auto bar = w->QueryMBarFrame())
    for (QWidget* c : LaidOut(w->QtWidget())) {
      // Child positions are relative to their parent, so they are mapped to the screen before the
      // comparison with the bar's frame.
      const QPoint at = c->mapToGlobal(QPoint(0, 0));
      if (NDBoxesOverlap({at.x(), at.y(), c->width(), c->height()}, *bar))
        fault("has " + c->objectName().toStdString() + " under its menu bar");
    }
  if (!Contains(setup_.mayBeEmpty, name) && !HoldsData(w)) fault("opens empty");
  // insert reports true only for a name not seen before, so each window is pictured once in a
  // crawl, at its first opening.
  if (pictured_.insert(name).second) h_.SavePng(w, PngPath("crawl." + setup_.program + "." + name));
}

void Crawler::Close(NDWin* w) {
  // Cancel is preferred to Close. Only the first usable button is pressed, and if the window
  // survives that press the ways below are tried.
  for (const char* name : {"PButCancel", "PButClose"})
    if (NDWgt* b = w->GetNamedWgt(name); b && b->IsEnabled() && b->IsVisible()) {
      h_.Press(w, name);
      if (w->IsTerminated()) return;
      break;
    }
  // A modal window is left through its loop with a null result; RequestTerminate is kept for
  // windows that are not modal.
  if (!w->IsTerminated() && w->QtWidget()->isModal()) w->ModalReturn(nullptr);
  if (!w->IsTerminated() && !w->QtWidget()->isModal()) w->RequestTerminate();
}

void Crawler::CheckAlerts(size_t from) {
  for (size_t i = from; i < h_.Alerts().size(); ++i) {
    const std::string& text = h_.Alerts()[i];
    openedAny_ = true;
    opened_.push_back(entry_ + ": alert \"" + text + "\"");
    const bool expected =
        std::any_of(setup_.expected.begin(), setup_.expected.end(), [&](const CrawlAlert& a) {
          // The entry must equal the step's label or be empty, while the text need only occur
          // somewhere in the alert. An alert is listed in either case; matching no row makes it a
          // fault as well.
          return (!*a.entry || entry_ == a.entry) && text.find(a.text) != std::string::npos;
        });
    if (!expected) faults_.push_back(entry_ + ": alert nobody asked for: \"" + text + "\"");
  }
}

void Crawler::Report() const {
  const std::filesystem::path out = std::filesystem::path(VORN_TEST_OUTPUT) / "crawl";
  std::filesystem::create_directories(out);
  std::ofstream list(out / (setup_.program + ".txt"));
  std::cout << "Crawl of " << setup_.program << ":\n";
  for (const std::string& line : opened_) {
    std::cout << "  " << line << "\n";
    list << line << "\n";
  }
  // ADD_FAILURE does not stop the test, so every fault gets its own message.
  for (const std::string& f : faults_) ADD_FAILURE() << f;
}
