#include "platform/ndtk/ndpopup.h"

#include <QMenu>
#include <QWidget>

#include "platform/ndtk/ndhooks.h"
#include "platform/ndtk/ndwgt.h"

int NDPopMnu::Process(NDWgt* over, NDPoint at) {
  int index = -1;
  if (NDTestHooks().popup) {
    std::vector<std::string> labels;
    for (const auto& item : items_) labels.push_back(item.first);
    index = NDTestHooks().popup(labels);
  } else {
    QMenu menu;
    std::vector<QAction*> actions;
    for (const auto& item : items_)
      actions.push_back(menu.addAction(QString::fromStdString(item.first)));
    QAction* picked = menu.exec(over->QtWidget()->mapToGlobal(QPoint(at.x, at.y)));
    for (size_t i = 0; i < actions.size(); ++i)
      if (actions[i] == picked) index = int(i);
  }
  return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)].second : -1;
}
