// vornx's protocol checker: the PCI-X observer commands, the mask lock of the analyzer adapter
// card's DIP switches, status read per rule and the masks read back after every status read.
#pragma once

#include "gui/windows/protchek_win.h"

class PcixObsCard : public ObsCard {
 public:
  void Init(ProtchekWinProtChek& win) override;
  ObsAnswer Prepare() override;
  ObsAnswer ReadMask(uint32_t rule) override;
  ObsAnswer WriteMask(uint32_t rule, unsigned long disabled) override;
  ObsAnswer Program() override;
  int ClearErrors() override;
  void ReadStatus(ProtchekWinProtChek& win) override;
  bool ReadsStatusAfterToggle() const override { return true; }
  bool FillsMaskCells() const override { return true; }
};

class PcixProtChekHandle : public WinProtChekHandle {
 public:
  PcixProtChekHandle(WinKind kind, const char* fullName)
      : WinProtChekHandle(kind, fullName, std::make_unique<PcixObsCard>()) {}
};
