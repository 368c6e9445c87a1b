// Printing of a widget's contents (a report text) or of a screen dump of the active window,
// behind one request object.
#pragma once

class NDWgt;

class PrintObject {
 public:
  static constexpr int kWidgetContents = 1;
  struct Request {
    NDWgt* widget = nullptr;
    int type = 0;  // 1: the widget's contents; 0 is refused, others print nothing
  };

  // Null: a screen dump of the active window. Bad requests raise the toolkit's error report.
  void Print(const Request* request);

 private:
  Request request_;
};

void PrintWgt(NDWgt* widget);
// Prints nothing (and gives 0) unless one of the program's windows has the focus.
int PrintActiveWin();
