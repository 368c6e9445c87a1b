// Window handles: the frame keeps one handle per kind of window for the whole run, so that
// windows open, raise, refresh and close each other without holding pointers to each other.
// A handle finds its window by full resource name ("module.Window"); the handles of windows
// that share one layout in several modes keep their window themselves.
#pragma once

#include <memory>
#include <string>

#include "platform/ndtk/nddraw.h"
#include "platform/ndtk/ndds.h"

class MainWin;
class NDWin;

// Every kind of window of both programs; a program's handle table names the ones it has.
enum class WinKind {
  Main,
  Cli,
  WaveDisp,
  BLister,
  Xlister,
  Egen,
  Edit0,  // the five exerciser table editors, kinds 0 to 4
  Edit1,
  Edit2,
  Edit3,
  Edit4,
  MasterXactEditor,  // the three text editors of the classic program
  MasterAttrEditor,
  TargetAttrEditor,
  DataEdit,
  Capture,
  ProtChek,
  TChecker,
  DebugOutput,
  MessageLog,
  Setup,
  Exercise,
  Analyzer,
  RunOpt,
  CardStatus,
  AnalyzerStatus,
  ExerciserStatus,
  About,
  CfgSpace,
  ConStart,
  IntGen,
  CPci,
  TDecode,
  TraceSet,
  PReport,
  PDisplay,
  CountDis,
  PAbout,
  BusAct,
  MySec,    // the hidden settings window
  TrigSeq,  // the trigger sequencer of the Advanced trigger mode, modal
};

class WinHandle {
 public:
  WinHandle(WinKind kind, std::string fullName);
  virtual ~WinHandle();
  WinHandle(const WinHandle&) = delete;
  WinHandle& operator=(const WinHandle&) = delete;

  WinKind Kind() const { return kind_; }
  const std::string& FullName() const { return fullName_; }

  // The open window of this handle, or null.
  virtual NDWin* Window() const;
  // Raises the open window, else opens one; null when this program has no such window (yet).
  NDWin* PopUp();
  // Terminates the open window.
  virtual void Close();
  // Re-reads the card settings after they changed as a whole.
  virtual void Refresh() {}
  // Takes up a new trace; signalsChanged: the signal list changed too.
  virtual void Reload(int /*signalsChanged*/) {}
  // Shows the frame's cross-reference range (trace lines, 1-based); 1 when shown.
  virtual int ShowCrossRef(int /*first*/, int /*last*/) { return 0; }

 protected:
  // Creates, initialises and shows the window; null without one.
  virtual NDWin* Open() { return nullptr; }

 private:
  WinKind kind_;
  std::string fullName_;
};

// The handle of a window class W (an NDWin built with its own layout) that needs nothing else.
template <class W>
class WinClassHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override {
    auto* w = new W;
    w->Show();
    return w;
  }
};

// The main window's handle with the six status texts it shows (1 status line, 2 set-up,
// 3 exerciser, 4 analyzer, 5 run, 6 performance), which live as long as the frame.
class MainWinHandle : public WinHandle {
 public:
  static constexpr int kStatusSources = 6;
  using WinHandle::WinHandle;

  NDVarDs& Source(int n) { return sources_[n - 1]; }  // 1 to 6
  // The status line, and when a colour is given the background of its area.
  void SetStatusLine(const std::string& text, const NDColor* colour = nullptr);
  void SetSetupText(const std::string& text) { Source(2).SetValue(text); }
  void SetExerciserText(const std::string& text) { Source(3).SetValue(text); }
  void SetAnalyzerText(const std::string& text) { Source(4).SetValue(text); }
  void SetRunText(const std::string& text) { Source(5).SetValue(text); }
  void SetPerformanceText(const std::string& text) { Source(6).SetValue(text); }

  NDWin* FindMainWin() const { return Window(); }
  // What the frame and the other windows ask of the main window; nothing (0, "") without an
  // open one.
  void RefreshMenus();
  int RunStart();
  int RunStop();
  std::string RunStartText();
  std::string RunStopText();
  int StartAnalyzer();
  int StopAnalyzer();
  int StartPerformance();
  int StopPerformance();
  // The start-up check: the interpreter's version against the program's; a mismatch is shown
  // and gives 0, else the main window opens and 1.
  int OpenMainWin();

 protected:
  NDWin* Open() override;

 private:
  MainWin* OpenWindow() const;

  NDVarDs sources_[kStatusSources];
};
