// The main window ("vorn2.WinMain", in both programs): the first window and the last. Its init
// creates the interpreter and reads what the frame keeps; its close writes that back and
// deletes the interpreter, and its end ends the program. It loads and saves the card settings
// files, watches for the access word, and drives a batch run. The program's own class adds
// the widgets, menus, runs and status poll, and is what other windows reach as the main window.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "gui/shell/variant.h"
#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class MainWinHandle;

class MainWin : public NDWin {
 public:
  static constexpr const char* kModule = "vorn2";
  static constexpr const char* kWindow = "WinMain";
  // Rows of the programs' tables of status texts, tool tips and looks.
  struct StatusView {
    int source;  // of MainWinHandle
    const char* widget;
  };
  struct HelpText {
    const char* widget;
    const char* text;
  };
  struct LookItem {
    int menu;
    int look;
  };
  // A button that does what a menu entry does, and a menu entry that pops a window up.
  struct ButtonMenu {
    const char* widget;
    int menu;
  };
  struct WindowMenu {
    int menu;
    WinKind kind;
  };

  // The card settings file last loaded or saved; "" for none.
  const std::string& SettingsFileName() const { return settingsFile_; }
  // Loads the settings file named on the command line, if any; an error is shown and the
  // current settings stay. 1 when a file was loaded.
  int LoadCmdLineVrnFile();
  // A settings file chosen in a "Load" dialog; the board it was made for is compared with the
  // configured one. 1 when loaded.
  int LoadVrnFile();
  // Into the current settings file, with the configured board and units; 1 when saved.
  int SaveVrnFile();
  // Into a chosen file, which becomes the current one; 0 when the choice was cancelled.
  int SaveVrnFileAs();
  // Into the current file, else a chosen one (then the title follows); 1 when saved.
  int Save();
  // "Main.Title", " [file]" of the settings file, " - " and "Main.SubTitle".
  void UpdateTitle();
  // Menus, tool tips and status line after what the card can do has changed.
  virtual void RefreshMenus() {}
  // "Hardware: <name>,  Connection: <port>" into the status line.
  virtual void UpdateStatusLine() {}

  // ---- the status poll: every kPollMs while its menu item is checked ----
  static constexpr int kPollAlarm = 4;
  static constexpr int kPollMs = 2000;
  static constexpr int kPollRetries = 5;
  bool IsAutoPolling();
  // Checks the item (when polling is allowed and on) and polls at once.
  virtual void SwitchPolling(bool /*on*/) {}
  // Not allowed during the hardware check and the firmware update: off, the item disabled.
  void AllowPolling(bool allowed);
  // One poll: with polling off the status texts are emptied and the set-up text turns grey;
  // a poll waiting in a message box, or a command in progress, holds it back.
  void Poll();

  // ---- settings files ----
  // Asked before the settings are replaced; 1 when that may go on.
  virtual int New() { return 0; }
  virtual int Load() { return 0; }
  // The File menu's New, Load, Save and Save As; false for another id.
  bool RunFileMenu(int id);

  // The card's hardware check, with polling held back meanwhile.
  void HwCheck();
  // The firmware update through that port (asked first); the banner shows its progress in the
  // status line, whose colour and text come back afterwards, as does the polling.
  void FirmwareUpdate(const std::string& port, unsigned long number);
  // The units the run options choose.
  struct RunUnits {
    bool analyzer = false, performance = false, exerciser = false;
  };
  virtual RunUnits ChosenUnits() { return {}; }
  // The RUN of the run options, the program's; the STOP, refused offline, stops the chosen
  // exerciser, analyzer and performance measurement. Each 1 on success. What they start and
  // stop, as the tool tips of their buttons say ("" for nothing).
  virtual int RunStart() { return 0; }
  int RunStop();
  virtual std::string RunStartText() { return ""; }
  virtual std::string RunStopText() { return ""; }
  // The program's analyzer start; 1 on success.
  virtual int StartAnalyzer() { return 0; }
  // The analyzer stopped and its trace uploaded; 1.
  int StopAnalyzer();
  virtual int StopExerciser() { return 0; }
  // The performance measurement; each 1 on success. The stop evaluates the trace.
  virtual int StartPerformance() = 0;
  virtual int StopPerformance() = 0;
  // Into the debug output window when it is open.
  static void DebugOut(const std::string& text);
  // The text with "OK", then the arrow cursor.
  static void ShowError(const std::string& text);
  // Batch mode: the measurement starts at once, a time-out watches it, and any failure on the
  // way ends the program with a non-zero exit code.
  void StartBatch();

 protected:
  MainWin();

  // ---- the poll's parts ----
  // The id of the "Auto Polling" menu item; 0 for none.
  virtual int AutoPollingMenu() const { return 0; }
  // The status commands of a poll and what their answers show.
  virtual void PollStatus() {}
  bool PollingAllowed() const { return pollingAllowed_; }
  // After a status command the card answered.
  void PollAnswered() { countdown_ = kPollRetries; }
  // After a failed one: while the count of retries lasts, it counts down and the connection is
  // checked; false, and polling off, when it was used up. The retries left go in *left.
  bool CountDownFailedPoll(int* left = nullptr);

  // ---- panels, menus and texts: tables of the program ----
  void ViewStatusSources(std::span<const StatusView> views, bool on);
  void SetHelpTexts(std::span<const HelpText> texts);
  // The menu entry of the program (MenuChoice) runs when its button is pressed.
  void BindButtons(std::span<const ButtonMenu> buttons);
  virtual void MenuChoice(int /*id*/) {}
  // Pops up the window of the entry; false when id is none of them.
  bool PopUpByMenu(std::span<const WindowMenu> menus, int id);
  // Checks that item alone and takes its look; false when id is none of them.
  bool ChooseLook(std::span<const LookItem> looks, int id);
  // The tool tips item: its check mark, the host setting and the window's tool tips.
  void ToggleToolTips(int menu);
  // "Hardware: <name>,  " and "Connection: " with the text of the port's row into the status
  // line.
  void ShowHardwareAndConnection(std::span<const PortTitle> connections);

  // The defaults become the settings, without a file.
  void ResetSettings();
  // A chosen settings file becomes the settings; 1 when loaded.
  int LoadSettings();

  // ---- runs ----
  // The refusal of a step offline; true when offline.
  bool RefusedOffline(const char* text);
  // The settings question with three buttons: goOn goes on without saving, save saves into the
  // current file or a chosen one; 1 when the caller may go on. Batch mode goes on.
  int AskSaveSettings(const char* question, const std::array<const char*, 3>& labels, int goOn,
                      int save);
  using StatusSetter = void (MainWinHandle::*)(const std::string&);
  // A unit's start command with the wait cursor and its debug output lines; on success polling
  // goes on. The error text on failure, after which the status text is "Failed".
  std::optional<std::string> StartUnit(const char* unit, const char* command, StatusSetter text);
  // StartUnit of a unit that records a trace: a failure is shown; on success the trace is to be
  // uploaded anew. Whether the unit runs.
  bool StartTraceUnit(const char* unit, const char* command, StatusSetter text);
  // A clearing command of the card's error flags, refused offline; 1 on success.
  int ClearErrors(const char* offlineText, const char* command);
  // After the program's own checks, the analyzer's or the performance measurement's start (with
  // the trace options of its uploads): "Starting...", the command, the trace to be uploaded anew.
  // 1 on success, else the error is shown.
  int StartAnalyzerUnit();
  int StartPerformanceUnit(int traceOptions);
  // The stop of a performance measurement: the trace is stopped and evaluated; in batch mode the
  // program ends after the last run. 1.
  int EndPerformance();
  bool analyzerRunning = false;
  bool performanceRunning = false;
  // The program's steps at the end of the init and of the close.
  virtual void Opened() {}
  virtual void Closed() {}
  // An alarm of the program's own (the batch time-out is the shell's).
  virtual void Alarm(int /*data*/) {}
  // The current settings file, shown in the file panel; "" for none.
  void SetSettingsFile(const std::string& file);

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnAlarm(NDWgt*, NDEvent*);
  void OnKey(NDWgt*, NDEvent*);
  // Whether the close may go on: the question about changed settings.
  bool MayClose();

  std::string settingsFile_;
  bool cmdLineLoadFailed_ = false;
  int batchSeconds_ = 0;
  std::string accessWord_;  // read at the first key
  size_t accessMatched_ = 0;
  bool pollingAllowed_ = true;
  bool polling_ = false;  // a poll runs (it may wait in a message box)
  int countdown_ = kPollRetries;
};
