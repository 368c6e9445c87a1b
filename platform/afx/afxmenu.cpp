/*
 * Builds menus from resource tables and shows them through Qt, either on a menu bar or as a popup.
 * Each item's flags hold its state, and its QAction, present only while the menu is shown, is a
 * mirror of them. State changes therefore work before the menu is realized, and filling copies the
 * flags to the new actions. A chosen command leaves through the callback given when the actions
 * are made.
 */
#include "platform/afx/afxmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/afx/afxhooks.h"
#include "platform/afx/afxpriv.h"

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

bool CMenu::LoadMenu(unsigned id) {
  const std::vector<AfxMenuRes>* res = AfxResources::Menu(id);
  if (!res) return false;
  Load(*res);
  return true;
}

// Submenus are loaded by recursion, so the tree is as deep as the resource. Pointers from Find or
// GetSubMenu don't outlive this call, since the old items are destroyed.
void CMenu::Load(const std::vector<AfxMenuRes>& items) {
  items_.clear();
  for (const AfxMenuRes& r : items) {
    Item item{r.text, r.id, r.flags, nullptr, nullptr};
    if (r.flags & MF_POPUP) {
      item.sub = std::make_unique<CMenu>();
      item.sub->Load(r.items);
    }
    items_.push_back(std::move(item));
  }
}

CMenu* CMenu::GetSubMenu(int pos) const {
  return pos >= 0 && size_t(pos) < items_.size() ? items_[size_t(pos)].sub.get() : nullptr;
}

CMenu::Item* CMenu::Find(unsigned item, unsigned flags) {
  return const_cast<Item*>(static_cast<const CMenu*>(this)->Find(item, flags));
}

const CMenu::Item* CMenu::Find(unsigned item, unsigned flags) const {
  // A position counts separators and submenus, and refers to this menu's own level only.
  if (flags & MF_BYPOSITION) return item < items_.size() ? &items_[item] : nullptr;
  for (const Item& i : items_) {
    // An id search goes depth first and the first match wins. Separators and submenu headings
    // never match by id, so they can be reached only by position.
    if (!i.sub && !(i.flags & MF_SEPARATOR) && i.id == item) return &i;
    if (i.sub)
      if (const Item* found = i.sub->Find(item, flags)) return found;
  }
  return nullptr;
}

bool CMenu::RemoveMenu(unsigned item, unsigned flags) {
  if (flags & MF_BYPOSITION) {
    if (item >= items_.size()) return false;
    // Deleting the action also takes the entry off the Qt widget showing it; the pointer is null
    // if the menu was never shown.
    delete items_[item].action;
    items_.erase(items_.begin() + item);
    return true;
  }
  for (size_t k = 0; k < items_.size(); ++k) {
    Item& i = items_[k];
    if (!i.sub && !(i.flags & MF_SEPARATOR) && i.id == item) {
      delete i.action;
      items_.erase(items_.begin() + long(k));
      return true;
    }
    if (i.sub && i.sub->RemoveMenu(item, flags)) return true;
  }
  return false;
}

void CMenu::Apply(Item& item) {
  if (!item.action) return;
  item.action->setEnabled(!(item.flags & MF_GRAYED));
  // Checkable stays on once set, as unchecking needs only setChecked(false).
  if (item.flags & MF_CHECKED) item.action->setCheckable(true);
  item.action->setChecked(item.flags & MF_CHECKED);
}

// The flags do two jobs: MF_BYPOSITION picks the lookup, and the given bit is the new state.
// Returns the old bit, so 0 means it was clear and ~0u that no item matched.
unsigned CMenu::SetState(unsigned item, unsigned flags, uint32_t bit) {
  Item* i = Find(item, flags);
  if (!i) return ~0u;
  const unsigned old = i->flags & bit;
  i->flags = (flags & bit) ? i->flags | bit : i->flags & ~bit;
  Apply(*i);
  return old;
}

unsigned CMenu::EnableMenuItem(unsigned item, unsigned flags) {
  return SetState(item, flags, MF_GRAYED);
}

unsigned CMenu::CheckMenuItem(unsigned item, unsigned flags) {
  return SetState(item, flags, MF_CHECKED);
}

unsigned CMenu::GetMenuState(unsigned item, unsigned flags) const {
  const Item* i = Find(item, flags);
  return i ? i->flags & (MF_GRAYED | MF_CHECKED | MF_SEPARATOR | MF_POPUP) : ~0u;
}

void CMenu::Fill(QMenu* menu, const std::function<void(unsigned)>& run) {
  for (Item& i : items_) {
    if (i.flags & MF_SEPARATOR) {
      i.action = menu->addSeparator();
      continue;
    }
    if (i.sub) {
      QMenu* sub = menu->addMenu(Q(i.text));
      i.action = sub->menuAction();
      i.sub->Fill(sub, run);
      continue;
    }
    i.action = menu->addAction(Q(i.text));
    i.action->setData(i.id);
    // The lambda takes a copy of the id, because items move when the vector changes.
    const unsigned id = i.id;
    QObject::connect(i.action, &QAction::triggered, i.action, [run, id] { run(id); });
    Apply(i);
  }
}

// Must follow the destruction or closing of a temporary QMenu, or a later Apply would use deleted
// actions.
void CMenu::ForgetActions() {
  for (Item& i : items_) {
    i.action = nullptr;
    if (i.sub) i.sub->ForgetActions();
  }
}

void CMenu::Realize(QMenuBar* bar, const std::function<void(unsigned)>& run) {
  for (Item& i : items_) {
    if (!i.sub) {
      i.action = bar->addAction(Q(i.text));
      i.action->setData(i.id);
      const unsigned id = i.id;
      QObject::connect(i.action, &QAction::triggered, i.action, [run, id] { run(id); });
      Apply(i);
      continue;
    }
    QMenu* sub = bar->addMenu(Q(i.text));
    i.action = sub->menuAction();
    i.sub->Fill(sub, run);
  }
}

unsigned CMenu::TrackPopupMenu(unsigned flags, int x, int y, CWnd* owner) {
  unsigned chosen = 0;
  if (AfxTestHooks().popup) {
    std::vector<AfxPopupItem> shown;
    for (const Item& i : items_)
      shown.push_back({AfxStripMnemonic(i.text), (i.flags & MF_SEPARATOR) || i.sub ? 0 : i.id,
                       !(i.flags & MF_GRAYED), bool(i.flags & MF_CHECKED)});
    chosen = AfxTestHooks().popup(shown);
    // The hook's answer counts only if it names an enabled command; otherwise it becomes 0,
    // meaning nothing chosen.
    const Item* picked = chosen ? Find(chosen, MF_BYCOMMAND) : nullptr;
    if (!picked || (picked->flags & MF_GRAYED)) chosen = 0;
  } else {
    QMenu menu;
    // Capturing by reference works because exec blocks until the popup closes.
    Fill(&menu, [&chosen](unsigned id) { chosen = id; });
    menu.exec(QPoint(x, y));
    ForgetActions();  // they go with the menu
  }
  if (chosen && owner && !(flags & TPM_RETURNCMD))
    owner->OnCmdMsg(chosen, AfxCmd::Execute, nullptr);
  return chosen;
}
