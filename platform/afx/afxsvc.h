// Services: message boxes, file, folder and print dialogs, the wait cursor, the beep, the
// desktop's open and print, and facts about the machine and the program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/afxbase.h"

class CDC;
class CWnd;

// Message box buttons and icons.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONERROR = MB_ICONSTOP;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_SETFOREGROUND = 0x10000;

// A box over the main window, captioned with the application's name; returns the button's id.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK, unsigned helpId = 0);
int AfxMessageBox(unsigned stringId, unsigned type = MB_OK, unsigned helpId = 0);
// A box with its own caption; owner nullptr for none.
int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, unsigned type);

// The message of a file that could not be opened (or created, to write it), over the main
// window.
void AfxFileErrorBox(const std::string& path, bool create = false);

// File dialog flags.
constexpr unsigned OFN_HIDEREADONLY = 0x4;
constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
constexpr unsigned OFN_NOREADONLYRETURN = 0x8000;
constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

// Filters are written "Label (*.ext)|*.ext|Other|*.x;*.y||". A default extension ("wfm",
// ".wfm" or "*.wfm") is added to a chosen name without one.
class CFileDialog {
 public:
  CFileDialog(bool open, const std::string& defExt = "", const std::string& fileName = "",
              unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
              const std::string& filter = "", CWnd* parent = nullptr);
  void SetTitle(const std::string& title) { title_ = title; }
  void SetInitialDir(const std::string& dir) { dir_ = dir; }
  int DoModal();  // IDOK or IDCANCEL
  const std::string& GetPathName() const { return path_; }
  std::string GetFileName() const;  // without its folder

 private:
  bool open_;
  std::string defExt_;
  std::string fileName_;
  unsigned flags_;
  std::vector<std::pair<std::string, std::string>> filters_;
  CWnd* parent_;
  std::string title_;
  std::string dir_;
  std::string path_;
};

// The desktop's folder chooser. A chosen name that is no existing folder goes to notAFolder,
// which may create it and accept it (true) or keep the chooser open (false; the default).
class CFolderDialog {
 public:
  CFolderDialog(const std::string& title, const std::string& folder, CWnd* parent = nullptr);
  std::function<bool(const std::string& name)> notAFolder;
  int DoModal();  // IDOK or IDCANCEL
  const std::string& GetFolder() const { return folder_; }

 private:
  std::string title_;
  std::string folder_;
  CWnd* parent_;
};

constexpr unsigned PD_NOPAGENUMS = 0x8;
constexpr unsigned PD_NOSELECTION = 0x4;
constexpr unsigned PD_HIDEPRINTTOFILE = 0x100000;

// The print dialog; after IDOK, GetPrinterDC gives a context of the chosen printer, which the
// caller owns. Without a printer it says so and answers IDCANCEL. The setup-only form changes
// the program's default printer settings.
class CPrintDialog {
 public:
  explicit CPrintDialog(bool setupOnly, unsigned flags = 0, CWnd* parent = nullptr);
  int DoModal();
  std::unique_ptr<CDC> GetPrinterDC();
  void SetDocName(const std::string& name) { docName_ = name; }
  void SetPreview(bool on) { preview_ = on; }

 private:
  bool setupOnly_;
  bool preview_ = false;
  unsigned flags_;
  CWnd* parent_;
  std::string docName_;
  std::string pdf_;  // from the test hook: the printout goes to this PDF file
};

// The wait cursor for the lifetime of the object.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

void AfxBeep(unsigned frequency = 0, unsigned ms = 0);

// "open" opens a file with the desktop's program; "print" sends it to the default printer (false
// without one). No shell runs in between, so a file name cannot change what is run.
bool AfxShellExecute(const std::string& verb, const std::string& path);
bool AfxPrinterInstalled();

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

// The running program's file.
std::string AfxGetModuleFileName();

// Delivers the pending events (input, timers, repaints) and returns.
void AfxPumpMessages();
