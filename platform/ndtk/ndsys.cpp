/*
 * Wraps Qt and standard library calls for cursor, clipboard, screen, paths and outside programs
 * behind static functions that take and return std::string. The clipboard, screen and cursor calls
 * need a running QGuiApplication.
 */
#include "platform/ndtk/ndsys.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "platform/ndtk/ndhooks.h"
#include "platform/ndtk/ndwin.h"

// Successive steps alternate two shapes, so a ticking caller animates the cursor.
void NDCursor::WaitCursor(NDWin* win, int step) {
  win->QtWidget()->setCursor(step % 2 ? Qt::BusyCursor : Qt::WaitCursor);
}

void NDCursor::ArrowCursor(NDWin* win) { win->QtWidget()->setCursor(Qt::ArrowCursor); }

void NDCursor::QueryPos(int& x, int& y) {
  const QPoint p = QCursor::pos();
  x = p.x();
  y = p.y();
}

void NDClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string NDClipboard::QueryText() { return QGuiApplication::clipboard()->text().toStdString(); }

void NDDsply::QueryExt(int& w, int& h) {
  // This is the full screen, including space that panels or task bars occupy.
  const QRect r = QGuiApplication::primaryScreen()->geometry();
  w = r.width();
  h = r.height();
}

std::string NDFName::CvtToAbsolute(const std::string& path) {
  std::string p = path;
  // Must come before the path is parsed, since a backslash is an ordinary file name character on
  // POSIX systems. From /home/u, "..\a.txt" gives "/home/a.txt"; symbolic links are not resolved.
  std::replace(p.begin(), p.end(), '\\', '/');
  return std::filesystem::absolute(p).lexically_normal().string();
}

std::string NDProgram::Find(const std::string& program) {
  return QStandardPaths::findExecutable(QString::fromStdString(program)).toStdString();
}

bool NDProgram::Start(const std::string& program, const std::string& folder,
                      const std::vector<std::string>& args) {
  // A test hook replaces the real start and sees one line, such as "ed a b" for "ed" with two
  // arguments.
  if (NDTestHooks().start) {
    std::string line = program;
    for (const std::string& a : args) line += " " + a;
    return NDTestHooks().start(line, folder);
  }
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  // Arguments go as a list, so spaces inside one need no quoting.
  return QProcess::startDetached(QString::fromStdString(program), list,
                                 QString::fromStdString(folder));
}
