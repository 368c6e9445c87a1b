// The main window ("vorn2.WinMain", in both programs): the first window and the last. Its init
// creates the interpreter and reads what the frame keeps; its close writes that back and
// deletes the interpreter, and its end ends the program. The program's own class adds the
// widgets, menus and status poll, and is what other windows reach as the main window.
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
  // "Main.Title", " [file]" of the settings file, " - " and "Main.SubTitle".
  void UpdateTitle();
  // Menus, tool tips and status line after what the card can do has changed.
  virtual void RefreshMenus() {}

 protected:
  Vorn2WinMain();
  // The program's steps at the end of the init, and at the start and the end of the close;
  // MayClose false keeps the window open.
  virtual void Opened() {}
  virtual bool MayClose() { return true; }
  virtual void Closed() {}

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);

  std::string settingsFile_;
};
