/*
 * Shows help pages from host files in one reusable window. ShowPage checks the file first, so a
 * missing page neither opens a window nor disturbs the one shown, then finds or creates the
 * window, loads the page and moves to the anchor. Source and Anchor report what was shown last.
 */
#include "gui/shell/help_win.h"

#include <QTextBrowser>
#include <QUrl>
#include <filesystem>

#include "gui/shell/appframe.h"
#include "platform/hostpath/hostpath.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr char kFullName[] = "help.WinHelp";

QTextBrowser* Browser(const NDWin* w) {
  return qobject_cast<QTextBrowser*>(w->GetNamedWgt("TBrowPage")->QtWidget());
}

}  // namespace

HelpWinHelp::HelpWinHelp() : NDWin("help", "WinHelp", nullptr) {
  GetNamedWgt("TBrowPage")->SetResizeFlags(0x33);
  GetNamedWgt("PButClose")->SetResizeFlags(0x66);
  SetWgtNfyHandler(GetNamedWgt("PButClose"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { RequestTerminate(); });
}

bool HelpWinHelp::ShowPage(const std::string& file, int context) {
  const std::string path = HostPath(file.c_str());
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  auto* w = static_cast<HelpWinHelp*>(AppFrame::FindTopLevelWin(kFullName));
  // A window that is already terminating can still be found by name, so it is replaced and not
  // reused.
  if (!w || w->IsTerminated()) {
    w = new HelpWinHelp;
    w->Init();
    w->Show();
  }
  QTextBrowser* browser = Browser(w);
  browser->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  w->anchor_ = context > 0 ? std::to_string(context) : "";
  // Scrolling follows setSource because the anchor belongs to the new page.
  if (!w->anchor_.empty()) browser->scrollToAnchor(QString::fromStdString(w->anchor_));
  w->SelfPopToFront();
  return true;
}

std::string HelpWinHelp::Source() const {
  return Browser(this)->source().toLocalFile().toStdString();
}
