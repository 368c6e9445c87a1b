/*
 * Shows local report pages in the text browser behind a panel; without such a browser each call
 * does nothing or gives an empty value.
 */
#include "gui/windows/report_view.h"

#include <QTextBrowser>
#include <QUrl>

#include "platform/ndtk/ndwgt.h"

// The cast gives null when the panel's widget is no QTextBrowser, so the methods test browser_
// first.
ReportView::ReportView(NDWgt* panel) : browser_(qobject_cast<QTextBrowser*>(panel->QtWidget())) {}

void ReportView::Reload(const std::string& path) {
  if (!browser_) return;
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  // setSource need not read a page again that is already shown, so a report rewritten under the
  // same path goes through reload.
  if (browser_->source() == url)
    browser_->reload();
  else
    browser_->setSource(url);
}

void ReportView::Clear() {
  if (browser_) browser_->clear();
}

std::string ReportView::PlainText() const {
  return browser_ ? browser_->toPlainText().toStdString() : std::string();
}

// Counts the pages behind the current one: after loading A, B and C it gives 2.
int ReportView::HistoryIndex() const { return browser_ ? browser_->backwardHistoryCount() : 0; }

void ReportView::Back() {
  if (browser_ && browser_->isBackwardAvailable()) browser_->backward();
}

std::string ReportView::Source() const {
  return browser_ ? browser_->source().toString().toStdString() : std::string();
}
