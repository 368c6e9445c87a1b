// The mode notebook ("mode.WinMode"): card-wide modes on three pages, the exerciser (target)
// page with two run-time switches, the analyzer page with the trace memory size and the capture
// mode, and the CompactPCI page with the card's hot swap mode. OK writes all pages.
#pragma once

#include "platform/ndtk/ndwin.h"

class NDButton;
class NDCBox;
class NDNBook;

class ModeWinMode : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuAbout = 103 };
  enum Page : unsigned short { kTarget = 0, kAnalyzer = 1, kCompactPci = 2 };
  // Runs the notebook modally on that page (or the first enabled of the analyzer and target
  // pages when it is disabled); OK refreshes every window. 1 after OK.
  static int Open(unsigned short page);

 protected:
  ModeWinMode();
  // The session's hot swap control: question 6 the mode to preselect, 7 the mode the card runs
  // now, setting 1 takes a mode number; an error text or null. The program's, by default.
  virtual const char* CompactControl(unsigned long question, unsigned long* value);

 private:
  void OnInit(NDWgt*, NDEvent*);
  void ReadTargetPage();
  void ReadAnalyzerPage();
  void ReadHotSwapPage();
  void ShowHotSwapHelp(NDWgt* button);
  void OnOk(NDWgt*, NDEvent*);
  void WriteTargetPage();
  void WriteAnalyzerPage();
  void WriteHotSwapMode();
  void EnablePage(Page page, bool on);
  NDButton* Button(const char* name) const;

  NDNBook* book_;
  NDCBox* traceMem_;
  NDWgt* capture_;
  bool enabled_[3] = {};
};
