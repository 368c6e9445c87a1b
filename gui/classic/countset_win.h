// The performance counter set-up dialog of the classic card: per measurement a standard
// setting or an advanced one (programmed in the trigger sequencer's counter mode), its titles,
// byte-enable counting and accumulation; and whether the display shows percentages or counts.
// Nothing is written before OK, which restarts a running counter display.
#pragma once

#include <array>
#include <string>

#include "platform/ndtk/ndwin.h"

class CountsetWinCountSet : public NDWin {
 public:
  static constexpr const char* kFullName = "countset.WinCountSet";
  // Runs the dialog modally; null.
  static void* Run();

 private:
  struct Measure {
    bool accumulate = false, byteEnable = false, advanced = false;
    std::string standard, title, first, second;
  };

  CountsetWinCountSet();
  void OnInit(NDWgt*, NDEvent*);
  // The settings into the measures; false at the first one that cannot be read.
  bool ReadSettings();
  // The title fields into the measure shown.
  void KeepTitles();
  void ShowMeasure();
  void SelectProgram(bool advanced);
  void SelectValues(bool relative);
  void OnOk(NDWgt*, NDEvent*);

  std::array<Measure, 2> measures_;
  int shown_ = 0;
  bool relative_ = true;
};
