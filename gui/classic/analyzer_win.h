// The analyzer overview: a diagram of the analyzer's data path whose boxes open the windows of
// their functions. It shows and enables only what the card and the trigger mode offer, and
// keeps its box in the host settings.
#pragma once

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class AnalyzerWinAnalyzer : public NDWin {
 public:
  // The ids of the layout's menu entries.
  static constexpr StandardMenu kMenu{.close = 101, .help = 121, .about = 122, .mode = 111};
  static constexpr const char* kFullName = "analyzer.WinAnalyzer";
  static AnalyzerWinAnalyzer* Open();
  // Visibility and enabling from the card's units, its timing checker and the trigger mode.
  void Update();

 private:
  AnalyzerWinAnalyzer();
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
};

class WinAnalyzerHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override;

 protected:
  NDWin* Open() override { return AnalyzerWinAnalyzer::Open(); }
};
