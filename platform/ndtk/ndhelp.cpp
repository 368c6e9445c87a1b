#include "platform/ndtk/ndhelp.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/ndtk/ndhooks.h"
#include "platform/ndtk/ndsys.h"

bool NDHelp::Show(const std::string& file, int command, int number) {
  const NDHelpRequest req{NDFName::CvtToAbsolute(file), command, number};
  if (NDTestHooks().help) return NDTestHooks().help(req);
  // Qt opens it without a shell, so a name from a data file cannot run commands.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(req.file)));
}
