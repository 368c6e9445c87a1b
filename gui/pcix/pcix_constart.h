// vornx's conditional start window: the two conditional start pattern terms Cond0 and Cond1 of
// the card session, edited with the pattern editor and set on OK.
#pragma once

#include "gui/windows/constart_win.h"

class PcixConStart : public ConstartWinConStart {
 public:
  PcixConStart();
  // Cond0 and Cond1 from the card session; a failed read is shown and ends the reading.
  void Read() override;

 protected:
  std::string& Pattern(int term) override;
  bool Write() override;
};
