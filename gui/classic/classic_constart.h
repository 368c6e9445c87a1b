// vorn2's conditional start window: the exerciser's master starts immediately or after a
// pattern, optionally followed by a delay in clock cycles; card settings.
#pragma once

#include "gui/windows/constart_win.h"

class ClassicConStart : public ConstartWinConStart {
 public:
  static constexpr StandardMenu kMenu{.about = 103};
  ClassicConStart();
  // The settings into the widgets and the held pattern text.
  void Read() override;
  bool CheckCycles();

 protected:
  std::string& Pattern(int) override { return pattern_; }
  bool Write() override;
  void Opened() override;
  void Edited(int) override { SelectStart(true); }

 private:
  void SelectStart(bool pattern);

  std::string pattern_;
};
