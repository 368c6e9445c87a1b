// The web view of the performance report: a text browser that a layout places as a
// QTextBrowser (the toolkit sees it as a panel). It loads local pages, gives their plain text
// and keeps the history of the pages it loaded.
#pragma once

#include <string>

class NDWgt;
class QTextBrowser;

class ReportView {
 public:
  explicit ReportView(NDWgt* panel);
  // Loads the page of that file again, also when it is the one shown.
  void Reload(const std::string& path);
  void Clear();
  std::string PlainText() const;
  int HistoryIndex() const;
  // The page before the current one, when there is one.
  void Back();
  std::string Source() const;  // the URL shown

 private:
  QTextBrowser* browser_;
};
