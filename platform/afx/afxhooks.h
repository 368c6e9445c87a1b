// Seams through which the test harness (afxtest.h) answers dialogs, records requests and
// drawing, and sets the machine's figures. Unset in production: dialogs then show Qt's own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/afxbase.h"

class CWnd;

struct AfxMessageRequest {
  std::string caption;
  std::string text;
  unsigned type = 0;  // MB_ flags
};

struct AfxFileRequest {
  bool open = true;
  std::string title;
  std::string initialDir;
  std::string fileName;
  std::string defExt;
  std::vector<std::pair<std::string, std::string>> filters;  // label, pattern
  unsigned flags = 0;
};

struct AfxFolderRequest {
  std::string title;
  std::string folder;
};

struct AfxPrintRequest {
  std::string docName;
  bool setupOnly = false;
  bool preview = false;
};

struct AfxHelpRequest {
  std::string file;  // the help target as the program gave it
  unsigned command = 0;
  uintptr_t data = 0;  // for HH_SET_WIN_TYPE the rectangle is in rect
  CRect rect;
};

struct AfxPopupItem {
  std::string label;
  unsigned id = 0;  // 0 for a separator
  bool enabled = true;
  bool checked = false;
};

struct AfxShellRequest {
  std::string verb;
  std::string path;
};

struct AfxHooks {
  // The id of the pressed button.
  std::function<int(const AfxMessageRequest&)> message;
  // The chosen path; nullopt cancels.
  std::function<std::optional<std::string>(const AfxFileRequest&)> file;
  std::function<std::optional<std::string>(const AfxFolderRequest&)> folder;
  // The PDF file a print goes to; nullopt cancels.
  std::function<std::optional<std::string>(const AfxPrintRequest&)> print;
  // The command id picked from a popup menu; 0 for none.
  std::function<unsigned(const std::vector<AfxPopupItem>&)> popup;
  // A dialog (template id, or the caption string id of a property sheet) entered its modal loop.
  std::function<void(CWnd& dialog, unsigned id)> modal;
  std::function<bool(const AfxHelpRequest&)> help;
  std::function<void(const AfxShellRequest&)> shell;
  std::function<void()> beep;
  std::function<void(const std::string& record)> draw;
  std::optional<CSize> screen;  // the primary screen's size
  std::string moduleFile;       // the running program's file
  std::string profileFolder;    // instead of the user's configuration folder
  bool failTimers = false;      // SetTimer answers 0
  bool noPrinter = false;       // no printer is installed; else a print's PDF stands for one
};

AfxHooks& AfxTestHooks();
