// The interrupt generator: which of the card's four interrupt lines the exerciser drives (card
// settings), and asserting or releasing the selected lines together.
#pragma once

#include "platform/ndtk/ndwin.h"

class IntgenWinIntGen : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuAbout = 103 };
  static constexpr const char* kFullName = "intgen.WinIntGen";
  IntgenWinIntGen();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void WriteSelection();
  static void Generate(int assert);
};
