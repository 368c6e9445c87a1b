// The main window ("vorn2.WinMain", in both programs): the first window and the last. Its init
// creates the interpreter and reads what the frame keeps; its close writes that back and
// deletes the interpreter, and its end ends the program. It loads and saves the card settings
// files, watches for the access word, and drives a batch run. The program's own class adds
// the widgets, menus, runs and status poll, and is what other windows reach as the main window.
#pragma once

#include <string>

#include "platform/ndtk/ndwin.h"

class Vorn2WinMain : public NDWin {
 public:
  static constexpr const char* kModule = "vorn2";
  static constexpr const char* kWindow = "WinMain";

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
  // The status poll: its menu item's check mark, switching it (while allowed), and whether it
  // is allowed (not during the hardware check and the firmware update).
  virtual bool IsAutoPolling() { return false; }
  virtual void SwitchPolling(bool /*on*/) {}
  virtual void AllowPolling(bool /*allowed*/) {}
  // The card's hardware check, with polling held back meanwhile.
  void HwCheck();
  // The firmware update through that port (asked first); the banner shows its progress in the
  // status line, whose colour and text come back afterwards, as does the polling.
  void FirmwareUpdate(const std::string& port, unsigned long number);
  // The performance measurement; each 1 on success. The stop evaluates the trace.
  virtual int StartPerformance() = 0;
  virtual int StopPerformance() = 0;
  // Batch mode: the measurement starts at once, a time-out watches it, and any failure on the
  // way ends the program with a non-zero exit code.
  void StartBatch();

 protected:
  Vorn2WinMain();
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
};
