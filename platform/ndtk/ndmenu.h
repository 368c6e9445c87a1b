// Menu bar and menus of a window, found by label ("&File", with its '&') or by id.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class NDWin;
class QAction;
class QMenuBar;

// A menu or a menu item.
class NDMnu {
 public:
  explicit NDMnu(QAction* action) : action_(action) {}
  // An item or submenu of this menu by label; nullptr when absent.
  NDMnu* FindByLabel(const std::string& label);
  // The items and submenus of this menu in order, without separators.
  std::vector<NDMnu*> Items();
  void SetEnabled(bool on);
  bool IsEnabled() const;
  void SetVisible(bool on);
  bool IsVisible() const;
  void SetChecked(bool on);
  bool IsChecked() const;
  int QueryId() const;  // -1 without an id
  std::string QueryLabel() const;
  QAction* Action() const { return action_; }

 private:
  friend class NDMBar;
  QAction* action_;
  class NDMBar* bar_ = nullptr;
};

class NDMBar {
 public:
  // The menu bar of a QMainWindow layout, nullptr for other windows. A chosen item with an
  // id runs the window's menu notification (194).
  static std::unique_ptr<NDMBar> Of(NDWin* win);
  ~NDMBar();

  NDMnu* FindByLabel(const std::string& label);  // a top menu
  NDMnu* FindById(int id);                       // anywhere
  int ChosenGetId() const { return chosen_; }    // of the current menu notification

 private:
  friend class NDMnu;
  NDMBar(NDWin* win, QMenuBar* bar);
  NDMnu* Wrap(QAction* action);

  NDWin* win_;
  QMenuBar* bar_;
  std::map<QAction*, std::unique_ptr<NDMnu>> items_;
  int chosen_ = 0;
};
