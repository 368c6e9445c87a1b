// The two text windows of one layout ("report.WinReport"): "Message Logging" collects the notes
// of the card stack and opens itself for each; "Debug Output" collects debug text while it is
// open, and switches the card stack's debug mode on for that time.
#pragma once

#include <string>

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class NDMTEd;

class ReportWinReport : public NDWin {
 public:
  enum Mode { kMessageLogging = 0, kDebugOutput = 1 };
  static constexpr const char* kBoxKey = "reportWinReport";  // the debug window's box

  // Creates, initialises, labels and shows the window in that mode.
  static ReportWinReport* Open(int mode);
  // Inserts at the insertion point, which then goes to the end of the text.
  void AppendText(const std::string& text);

 private:
  explicit ReportWinReport(int mode);
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);

  int mode_;
  NDMTEd* report_;
};

// The handles keep their window, since both modes share one resource name.
class ReportHandle : public WinHandle {
 public:
  ReportHandle(WinKind kind, const char* fullName, int mode)
      : WinHandle(kind, fullName), mode_(mode) {}
  NDWin* Window() const override;
  // The window's close handler lets its handle go.
  void Forget() { win_ = nullptr; }

 protected:
  NDWin* Open() override;
  ReportWinReport* win_ = nullptr;

 private:
  int mode_;
};

class MessageLogHandle : public ReportHandle {
 public:
  MessageLogHandle(WinKind kind, const char* fullName)
      : ReportHandle(kind, fullName, ReportWinReport::kMessageLogging) {}
  // Opens the window when it is not open: no note is lost.
  void Append(const std::string& text);

 private:
  bool opening_ = false;
  std::string pending_;
};

class DebugOutputHandle : public ReportHandle {
 public:
  DebugOutputHandle(WinKind kind, const char* fullName)
      : ReportHandle(kind, fullName, ReportWinReport::kDebugOutput) {}
  // Only while the window is open; otherwise the text is dropped.
  void Append(const std::string& text);
};
