// The sample window of the tests: "sample.Win" with a handler for each event kind, each
// logging what it saw.
#pragma once

#include <string>
#include <vector>

#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndtest.h"
#include "platform/ndtk/ndwin.h"

inline std::string SampleLayouts() { return NDTK_TEST_LAYOUTS; }

// The arrow class of the tests: a line with heads, as a program registers its own class.
class TestArrow : public NDWgt {
 public:
  explicit TestArrow(const NDWgtInit& init) : NDWgt(init) {}
};

void RegisterTestArrow();

class SampleWin : public NDWin {
 public:
  SampleWin();
  std::vector<std::string> log;
  bool cancelled = false;
  bool pumpOnRun = false;  // PButRun pumps events until PButCancel is pressed

 private:
  void OnInit(NDWgt*, NDEvent*) { log.push_back("init"); }
  void OnShow(NDWgt*, NDEvent*) { log.push_back("show"); }
  void OnRun(NDWgt*, NDEvent*);
  void OnCancel(NDWgt*, NDEvent*);
  void OnAlarm(NDWgt*, NDEvent* ev);
  void OnKey(NDWgt*, NDEvent* ev);
  void OnMenu(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt* w, NDEvent* ev);
  void OnArrowDraw(NDWgt* w, NDEvent*);
};
