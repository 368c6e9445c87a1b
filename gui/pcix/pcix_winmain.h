// vornx's main window: panels of the exerciser, the analyzer, the performance measurement, the
// run, the settings file and the connection over a status line; the menus that reach every
// other window; the starts and stops of the card's units; and the status poll that keeps the
// status texts current while the card runs.
#pragma once

#include <cstdint>
#include <string>

#include "gui/shell/main_win.h"

class PcixWinMain : public MainWin {
 public:
  // Ids of the layout's menu entries that the code names; the tables of the window's source
  // give the others.
  enum Menu : int {
    kMenuWindows = 7,
    kMenuDeveloper = 174,
    kMenuTriggerSequencer = 1001,
    kMenuAutoPolling = 1002,
    kMenuToolTips = 1003,
  };

  PcixWinMain();
  void RefreshMenus() override;
  void UpdateStatusLine() override;

  // ---- runs: each 1 on success ----
  struct RunOptions {
    bool analyzer = false, performance = false, exerciser = false, target = false, clear = false;
  };
  RunOptions ReadRunOptions();
  // The tool tips of the Stop and Run buttons.
  static std::string StopText(const RunOptions& o);
  static std::string StartText(const RunOptions& o);
  RunUnits ChosenUnits() override {
    const RunOptions o = ReadRunOptions();
    return {o.analyzer, o.performance, o.exerciser};
  }
  int RunStart() override;
  std::string RunStartText() override { return StartText(ReadRunOptions()); }
  std::string RunStopText() override { return StopText(ReadRunOptions()); }
  int StartAnalyzer() override;
  int StartPerformance() override;
  int StopPerformance() override { return EndPerformance(); }
  int StartExerciser();
  int StopExerciser() override;
  int ClearProtocolErrors();

  // ---- the status poll ----
  // byUser: from the menu, which "Main.NoAutoPolling" does not hold back.
  void SetAutoPolling(bool on, bool byUser);
  void SwitchPolling(bool on) override { SetAutoPolling(on, false); }
  void PollStatus() override;
  // The text of a PCI-X initialization pattern.
  static const char* ModeText(uint32_t code);

  // ---- settings files and the connection; each 1 when done or allowed to go on ----
  int AskSaveSettings();
  int New() override;
  int Load() override;
  int GoOnline();
  int GoOffline();
  // The firmware update on the port the update window chooses.
  void HwUpdate();

 private:
  void Opened() override;
  void Closed() override;
  int AutoPollingMenu() const override { return kMenuAutoPolling; }
  void OnMenu(NDWgt*, NDEvent*);
  void OnStatusClick(NDWgt*, NDEvent*);
  void MenuChoice(int id) override;
  void SetToolTips(const RunOptions& o);
  void MenuEnabling();
  void ToggleTriggerSequencer();
  void StartTclShell();
  void ExerciserOperation(int operation);

  bool exerciserRunning_ = false;
};
