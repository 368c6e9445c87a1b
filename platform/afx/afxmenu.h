// Menus: a menu bar resource loaded as a menu whose popups are its items, menu item states and
// popup menus tracked at a point.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxres.h"

class CWnd;
class QAction;
class QMenu;
class QMenuBar;

constexpr unsigned MF_BYCOMMAND = 0x0;
constexpr unsigned MF_BYPOSITION = 0x400;
constexpr unsigned MF_ENABLED = 0x0;
constexpr unsigned MF_UNCHECKED = 0x0;
constexpr unsigned MF_CHECKED = 0x8;
constexpr unsigned MF_STRING = 0x0;

constexpr unsigned TPM_LEFTALIGN = 0x0;
constexpr unsigned TPM_RIGHTBUTTON = 0x2;
constexpr unsigned TPM_RETURNCMD = 0x100;

class CMenu {
 public:
  CMenu();
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  bool LoadMenu(unsigned id);  // false when there is no such resource
  void Load(const std::vector<AfxMenuRes>& items);
  CMenu* GetSubMenu(int pos) const;
  // By command (searched in the submenus too) or by position.
  bool RemoveMenu(unsigned item, unsigned flags);
  unsigned EnableMenuItem(unsigned item, unsigned flags);  // returns the previous MF_GRAYED state
  unsigned CheckMenuItem(unsigned item, unsigned flags);   // returns the previous MF_CHECKED state
  unsigned GetMenuState(unsigned item, unsigned flags) const;

  // Shows the menu at a point of the screen; the chosen command goes to owner (OnCmdMsg), or is
  // returned with TPM_RETURNCMD. Returns the chosen id, 0 when none.
  unsigned TrackPopupMenu(unsigned flags, int x, int y, CWnd* owner);

  // Builds the menu into a menu bar (a frame's, a dialog's); the actions carry the ids and
  // follow the item states set afterwards. A chosen item runs run(id).
  void Realize(QMenuBar* bar, const std::function<void(unsigned)>& run);

 private:
  struct Item {
    std::string text;
    unsigned id = 0;
    uint32_t flags = 0;  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::unique_ptr<CMenu> sub;
    QAction* action = nullptr;
  };
  Item* Find(unsigned item, unsigned flags);
  const Item* Find(unsigned item, unsigned flags) const;
  void Fill(QMenu* menu, const std::function<void(unsigned)>& run);
  static void Apply(Item& item);
  unsigned SetState(unsigned item, unsigned flags, uint32_t bit);
  void ForgetActions();

  std::vector<Item> items_;
};
