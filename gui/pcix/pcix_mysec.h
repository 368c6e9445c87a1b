// vornx's hidden settings window, opened by the main window's access word: the hidden GUI
// features, the developers' unreleased features and the debug output. Its switches act at once.
#pragma once

#include "platform/ndtk/ndwin.h"

class MysecWinMySec : public NDWin {
 public:
  // Each call opens a further window.
  static MysecWinMySec* Open();

 private:
  MysecWinMySec();
  void OnInit(NDWgt*, NDEvent*);
  void OnLooks(NDWgt*, NDEvent*);
  void OnUnreleasedFeatures(NDWgt*, NDEvent*);
  void OnReport(NDWgt*, NDEvent*);
};
