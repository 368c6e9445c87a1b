// The timing checker window of classic cards: the checked signals with their masks and
// accumulated errors, the bus speed and the setup and hold times, and the modal dialog that sets
// the times. Masks and times are card settings, compared with the card at every opening.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/classic/tchecker_model.h"
#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "gui/windows/protchek_rules.h"
#include "platform/ndtk/ndwin.h"

class NDLBox;

// Lives with the frame and holds the signal table (read again at every opening).
class WinTCheckerHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  // "get_tc_siglist()": name and number pairs; an error or an empty answer gives no signals.
  void ReadSignalList();
  std::vector<ObsRule>& Signals() { return signals_; }

 protected:
  NDWin* Open() override;

 private:
  std::vector<ObsRule> signals_;
};

class TcheckerWinTChecker : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuEnableAll = 111, kMenuDisableAll = 112 };
  static constexpr StandardMenu kMenu{.close = 101, .help = 121, .about = 122};
  static constexpr const char* kFullName = "tchecker.WinTChecker";
  // Checks the card's calibration first; null when the window does not open.
  static TcheckerWinTChecker* Open();

  bool Invalid() const { return invalid_; }
  void SetInvalid(bool flag);
  void UpdateStatus();
  void ClearErrors();
  void ReadErrors();
  void EditTimes();

 private:
  TcheckerWinTChecker();
  std::vector<ObsRule>& Signals() { return handle_->Signals(); }
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  void OnCellClick(NDWgt*, NDEvent*);
  void OnDrawCell(NDWgt*, NDEvent*);
  void SetBusSpeed(uint32_t hz);
  // Reads "SystemInfo(infotyp=speed)"; an error is shown and makes the status invalid.
  void ReadBusSpeed();
  void CompareWithCard();
  // 1 reads from the card, 0 writes to it; 1 on failure.
  int SyncWithCard(int direction);
  void SetTimes(int setup, int hold);
  int SetupTime() const;
  int HoldTime() const;
  void SetAllMasks(bool disable);
  void WriteMaskSetting(const ObsRule& signal);

  WinTCheckerHandle* handle_;
  NDLBox* list_;
  bool invalid_ = false;
  uint32_t busSpeed_ = 33333333;
  std::string speedText_ = "33.333333";
};

// The setup and hold dialog: automatic (PCI defaults) or chosen by hand.
class TcheckerWinHoldSet : public NDWin {
 public:
  static constexpr const char* kFullName = "tchecker.WinHoldSet";
  TcheckerWinHoldSet(bool automatic, const std::string& speedText, TimingRange setup,
                     TimingRange hold);
  int Setup() const;
  int Hold() const;
  bool Automatic() const;

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnOK(NDWgt*, NDEvent*);
  void SetMode(bool automatic);
  void ShowUnits();

  bool automatic_;
  std::string speedText_;
  TimingRange setup_;
  TimingRange hold_;
};
