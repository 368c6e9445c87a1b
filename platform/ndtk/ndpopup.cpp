#include "platform/ndtk/ndpopup.h"

#include <QMenu>
#include <QWidget>

#include "platform/ndtk/ndhooks.h"
#include "platform/ndtk/ndwgt.h"

namespace {

// A label without a mnemonic gets one: its first letter or digit that no item before took, so
// that typing it chooses the item ("x", "0", "1").
QString WithMnemonic(const std::string& label, QString& used) {
  QString text = QString::fromStdString(label);
  if (text.contains('&')) return text;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i].isLetterOrNumber() && !used.contains(text[i].toLower())) {
      used += text[i].toLower();
      return text.insert(i, '&');
    }
  return text;
}

}  // namespace

int NDPopMnu::Process(NDWgt* over, NDPoint at) {
  int index = -1;
  if (NDTestHooks().popup) {
    std::vector<std::string> labels;
    for (const auto& item : items_) labels.push_back(item.first);
    index = NDTestHooks().popup(labels);
  } else {
    QMenu menu;
    std::vector<QAction*> actions;
    QString used;
    for (const auto& item : items_)
      actions.push_back(menu.addAction(WithMnemonic(item.first, used)));
    QAction* picked = menu.exec(over->QtWidget()->mapToGlobal(QPoint(at.x, at.y)));
    for (size_t i = 0; i < actions.size(); ++i)
      if (actions[i] == picked) index = int(i);
  }
  return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)].second : -1;
}
