/*
 * Finds Qt menu actions by label or id and wraps them for the program. The bar creates a wrapper
 * on first request and owns it, so the same action gives the same NDMnu pointer as long as the bar
 * lives. Choices travel the other way: a triggered action stores its id in chosen_ and then
 * notifies the window.
 */
#include "platform/ndtk/ndmenu.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwin.h"

namespace {

constexpr const char* kIdProp = "ndId";

int IdOf(const QAction* a) {
  QVariant v = a->property(kIdProp);
  // A submenu's id may sit on the QMenu instead of on the action that opens it; the action's own
  // id wins.
  if (!v.isValid() && a->menu()) v = a->menu()->property(kIdProp);
  return v.isValid() ? v.toInt() : -1;
}

// Depth first: an entry is tested before its submenu, and the first match in menu order wins.
QAction* Search(const QList<QAction*>& actions, int id) {
  for (QAction* a : actions) {
    if (IdOf(a) == id) return a;
    if (a->menu())
      if (QAction* sub = Search(a->menu()->actions(), id)) return sub;
  }
  return nullptr;
}

QAction* ByLabel(const QList<QAction*>& actions, const std::string& label) {
  for (QAction* a : actions)
    if (a->text().toStdString() == label) return a;
  return nullptr;
}

}  // namespace

NDMnu* NDMnu::FindByLabel(const std::string& label) {
  if (!action_->menu()) return nullptr;
  QAction* a = ByLabel(action_->menu()->actions(), label);
  return a ? bar_->Wrap(a) : nullptr;
}

std::vector<NDMnu*> NDMnu::Items() {
  std::vector<NDMnu*> items;
  if (action_->menu())
    for (QAction* a : action_->menu()->actions())
      if (!a->isSeparator()) items.push_back(bar_->Wrap(a));
  return items;
}

void NDMnu::SetEnabled(bool on) { action_->setEnabled(on); }

bool NDMnu::IsEnabled() const { return action_->isEnabled(); }

void NDMnu::SetVisible(bool on) { action_->setVisible(on); }

bool NDMnu::IsVisible() const { return action_->isVisible(); }

void NDMnu::SetChecked(bool on) {
  // Qt ignores setChecked on an action that is not checkable, so this has to come first.
  action_->setCheckable(true);
  action_->setChecked(on);
}

bool NDMnu::IsChecked() const { return action_->isChecked(); }

int NDMnu::QueryId() const { return IdOf(action_); }

std::string NDMnu::QueryLabel() const { return action_->text().toStdString(); }

std::unique_ptr<NDMBar> NDMBar::Of(NDWin* win) {
  auto* main = qobject_cast<QMainWindow*>(win->QtWidget());
  // menuBar() creates an empty bar when the window has none, so menuWidget() is tested before it
  // is called.
  if (!main || !main->menuWidget()) return nullptr;
  return std::unique_ptr<NDMBar>(new NDMBar(win, main->menuBar()));
}

NDMBar::NDMBar(NDWin* win, QMenuBar* bar) : win_(win), bar_(bar) {
  for (QAction* a : win->QtWidget()->findChildren<QAction*>()) {
    // Entries without an id and those that open a submenu give no menu choice.
    if (IdOf(a) < 0 || a->menu()) continue;
    QObject::connect(a, &QAction::triggered, [this, a] {
      // The program sets the checks of its entries; Qt's own toggle is taken back.
      if (a->isCheckable()) a->setChecked(!a->isChecked());
      // Stored before the notification because the handler reads it through ChosenGetId.
      chosen_ = IdOf(a);
      NDEvent ev;
      win_->Notify(win_, NDNfy::MenuChoice, ev);
    });
  }
}

NDMBar::~NDMBar() = default;

NDMnu* NDMBar::Wrap(QAction* action) {
  auto& slot = items_[action];
  if (!slot) {
    slot = std::make_unique<NDMnu>(action);
    // The wrapper needs its bar to wrap the entries of its own submenu.
    slot->bar_ = this;
  }
  return slot.get();
}

NDMnu* NDMBar::FindByLabel(const std::string& label) {
  QAction* a = ByLabel(bar_->actions(), label);
  return a ? Wrap(a) : nullptr;
}

NDMnu* NDMBar::FindById(int id) {
  QAction* a = Search(bar_->actions(), id);
  return a ? Wrap(a) : nullptr;
}
