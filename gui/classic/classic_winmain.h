// vorn2's main window: the exerciser, analyzer, performance, run, settings-file and connection
// panels over the status line; the menus that reach every other window; the runs of the card's
// units, the exerciser's compile and target initialisation; and the status poll with the
// classic card's status bits.
#pragma once

#include <string>

#include "gui/shell/main_win.h"

class ClassicWinMain : public MainWin {
 public:
  // Ids of the layout's menu entries that the code names; the tables of the window's source
  // give the others.
  enum Menu : int { kMenuHidden = 193, kMenuAutoPolling = 1001, kMenuToolTips = 1002 };

  ClassicWinMain();
  void RefreshMenus() override;
  void UpdateStatusLine() override;

  // ---- runs: each 1 on success ----
  struct RunOptions {
    bool analyzer = false, performance = false, master = false, target = false, clear = false;
  };
  // The run options as the trigger mode allows them.
  RunOptions GetRunOptions();
  // The tool tips of the Run and Stop buttons.
  std::string StartText(const RunOptions& o);
  static std::string StopText(const RunOptions& o);
  RunUnits ChosenUnits() override {
    const RunOptions o = GetRunOptions();
    return {o.analyzer, o.performance, o.master};
  }
  int RunStart() override;
  std::string RunStartText() override { return StartText(GetRunOptions()); }
  std::string RunStopText() override { return StopText(GetRunOptions()); }
  // The run option's text of the error clearing: with the timing errors on cards that have the
  // timing checker.
  static const char* ClearErrorsText();
  int StartAnalyzer() override;
  int StartPerformance() override;
  int StopPerformance() override { return EndPerformance(); }
  int ClearProtocolErrors();
  int ClearTimingErrors();
  int StartMaster();
  int StopMaster();
  int StopExerciser() override { return StopMaster(); }
  int InitTarget();
  int Compile();
  int Reinit();

  void SwitchPolling(bool on) override;

  // ---- settings files and the card; each 1 when done or allowed to go on ----
  int AskSaveSetup();
  int New() override;
  int Load() override;
  int PowerUpChoices();
  int GoOnline();
  int GoOffline();
  // The firmware update on the port the update window chooses.
  using MainWin::FirmwareUpdate;
  void FirmwareUpdate();

 private:
  int AutoPollingMenu() const override { return kMenuAutoPolling; }
  void PollStatus() override;
  void PollFailed();
  void Opened() override;
  void Closed() override;
  void OnMenu(NDWgt*, NDEvent*);
  void OnStatusClick(NDWgt*, NDEvent*);
  void MenuChoice(int id) override;
  void UpdateToolTips();
  void RefreshExerciserMenu();
  void RefreshMenuState();
  void ConnectionCheck();

  bool masterRunning_ = false;
};
