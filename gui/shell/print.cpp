/*
 * Routes a print request to the widget's own contents printer or to a screen dump of the active
 * window.
 */
#include "gui/shell/print.h"

#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndwin.h"

void PrintObject::Print(const Request* request) {
  if (!request) {
    PrintActiveWin();
    return;
  }
  request_ = *request;
  // 0 is the default of Request::type, so a request whose type was not filled in ends here.
  if (request_.type == 0) {
    NDAlrtW::ReportError("Invalid Print Object Type Passed");
  } else if (request_.type == kWidgetContents) {
    if (request_.widget)
      request_.widget->PrintWgtContents();
    else
      NDAlrtW::ReportError("Null Widget Ptr Passed");
  }
}

void PrintWgt(NDWgt* widget) {
  const PrintObject::Request request{widget, PrintObject::kWidgetContents};
  PrintObject().Print(&request);
}

int PrintActiveWin() {
  if (NDWin* win = NDWin::QueryActiveWin()) win->PrintScreenDump(win->QueryRelFrame());
  return 0;
}
