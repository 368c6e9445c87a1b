// Printing of widgets (NDWgt::PrintWgtContents, NDWgt::PrintScreenDump).
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QWidget>

#include "platform/ndtk/ndhooks.h"
#include "platform/ndtk/ndwgt.h"

namespace {

// The printer the test hook names, or the one the user picks; false when cancelled.
bool SetUp(QPrinter& printer, const NDPrintRequest& req) {
  if (NDTestHooks().print) {
    const std::optional<std::string> file = NDTestHooks().print(req);
    if (!file) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(*file));
    return true;
  }
  QPrintDialog dlg(&printer);
  return dlg.exec() == QDialog::Accepted;
}

// The picture scaled to the page, keeping its proportions.
void PrintPicture(QPrinter& printer, const QPixmap& pic) {
  QPainter p(&printer);
  const QRect page = p.viewport();
  const QSize size = pic.size().scaled(page.size(), Qt::KeepAspectRatio);
  p.drawPixmap(QRect(page.topLeft(), size), pic);
}

QString TextOf(const QWidget* w) {
  if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->toPlainText();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  return {};
}

bool HasText(const QWidget* w) {
  return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QLineEdit*>(w) ||
         (qobject_cast<const QLabel*>(w) && static_cast<const QLabel*>(w)->pixmap().isNull());
}

}  // namespace

void NDWgt::PrintWgtContents() {
  QPrinter printer;
  if (!SetUp(printer, {false, QueryFullName()})) return;
  QWidget* w = QtWidget();
  if (!HasText(w)) {
    PrintPicture(printer, w->grab());
    return;
  }
  QTextDocument doc;
  doc.setDefaultFont(w->font());
  doc.setPlainText(TextOf(w));
  doc.print(&printer);
}

// The box is in screen coordinates, as a window's frame (NDWin::QueryRelFrame) gives it.
void NDWgt::PrintScreenDump(const NDBox& box) {
  QPrinter printer;
  if (!SetUp(printer, {true, QueryFullName()})) return;
  PrintPicture(printer, QtWidget()->screen()->grabWindow(0, box.x, box.y, box.w, box.h));
}
