/*
 * Turns a help target and command into an HTML page path and shows that page in one shared browser
 * window. HtmlHelp serves the window-place commands first, then hands a page request to the test
 * hook, and without a hook opens the page itself. The place is kept apart from the window, so
 * reading it makes no window.
 */
#include "platform/afx/afxhelp.h"

#include <QApplication>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <cctype>

#include "platform/afx/afxhooks.h"
#include "platform/afx/afxpriv.h"
#include "platform/hostpath/hostpath.h"

namespace {

CRect& WindowPos() {
  static CRect pos{100, 100, 740, 580};
  return pos;
}

QTextBrowser* HelpWindow() {
  static QTextBrowser* window = nullptr;  // one for the program, made on first use
  if (!window) {
    window = new QTextBrowser;
    // An open help window does not keep the program running once its main windows are closed.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setOpenExternalLinks(false);
    window->setWindowTitle("Help");
    window->setGeometry(ToQ(WindowPos()));
  }
  return window;
}

}  // namespace

// Cuts the target at '>' and drops a ".chm" ending: if HostPath gives "dir/prog.chm", context 12
// leads to "dir/prog/12.html".
std::string AfxHelpPage(const std::string& target, unsigned command, uintptr_t data) {
  std::string file = HostPath(target.substr(0, target.find('>')).c_str());
  // The lower-case copy serves only the ending test; the path keeps its case.
  std::string lower = file;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (lower.ends_with(".chm")) file.resize(file.size() - 4);
  if (command == HH_HELP_CONTEXT) return file + "/" + std::to_string(data) + ".html";
  return file + "/index.html";
}

bool HtmlHelp(CWnd*, const std::string& target, unsigned command, uintptr_t data) {
  if (command == HH_GET_WIN_TYPE || command == HH_SET_WIN_TYPE) {
    auto* type = reinterpret_cast<HH_WINTYPE*>(data);
    if (!type) return false;
    if (command == HH_GET_WIN_TYPE) {
      type->rcWindowPos = WindowPos();
    } else {
      WindowPos() = type->rcWindowPos;
      if (!AfxTestHooks().help) HelpWindow()->setGeometry(ToQ(WindowPos()));
    }
    if (AfxTestHooks().help) AfxTestHooks().help({target, command, 0, type->rcWindowPos});
    return true;
  }
  if (AfxTestHooks().help) return AfxTestHooks().help({target, command, data, {}});
  const QString page = Q(AfxHelpPage(target, command, data));
  QTextBrowser* window = HelpWindow();
  const bool found = QFile::exists(page);
  if (found)
    window->setSource(QUrl::fromLocalFile(page));
  else
    window->setHtml("<p>There is no help page " + page.toHtmlEscaped() + ".</p>");
  window->show();
  window->raise();
  return found;
}
