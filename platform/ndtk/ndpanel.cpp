/*
 * Resolves a dotted widget name part by part, each widget found becoming the scope for the next.
 */
#include "platform/ndtk/ndpanel.h"

#include <QWidget>

#include "platform/ndtk/ndlayout.h"
#include "platform/ndtk/ndwin.h"

NDWgt* NDPanel::GetNamedWgt(const std::string& name) const {
  const NDWgt* scope = this;
  size_t start = 0;
  while (scope) {
    const size_t dot = name.find('.', start);
    const std::string part = name.substr(start, dot == std::string::npos ? dot : dot - start);
    NDWgt* found = nullptr;
    for (NDWgt* w : Win()->Wgts())
      if (w->Name() == part && scope->QtWidget()->isAncestorOf(w->QtWidget())) {
        found = w;
        break;
      }
    if (!found || dot == std::string::npos) return found;
    scope = found;
    start = dot + 1;
  }
  return nullptr;
}
