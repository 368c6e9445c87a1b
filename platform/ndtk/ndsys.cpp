#include "platform/ndtk/ndsys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "platform/ndtk/ndwin.h"

void NDCursor::WaitCursor(NDWin* win, int) { win->QtWidget()->setCursor(Qt::WaitCursor); }

void NDCursor::ArrowCursor(NDWin* win) { win->QtWidget()->setCursor(Qt::ArrowCursor); }

void NDClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string NDClipboard::QueryText() { return QGuiApplication::clipboard()->text().toStdString(); }

void NDDsply::QueryExt(int& w, int& h) {
  const QRect r = QGuiApplication::primaryScreen()->geometry();
  w = r.width();
  h = r.height();
}

std::string NDFName::CvtToAbsolute(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return std::filesystem::absolute(p).lexically_normal().string();
}
