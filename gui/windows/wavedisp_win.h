// The waveform window "wavedisp.WinWaveDisp": the waveform display widget over the session's
// trace data, with menus and a tool bar for zoom, markers, the signal row height, analyzer
// start and stop, waveform files and the cross-reference between markers A and B (1-based
// trace lines) and the listers.
#pragma once

#include <memory>
#include <string>

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class WavedispWinWaveDisp;
class waveform_display;

class WinWaveDispHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  WavedispWinWaveDisp* Win() const;
  void Reload(int signalsChanged) override;
  int ShowCrossRef(int first, int last) override;

 protected:
  NDWin* Open() override;
  virtual WavedispWinWaveDisp* MakeWindow();
};

class WavedispWinWaveDisp : public NDWin {
 public:
  // The about entry of the signal arrangement window's layout.
  static constexpr int kArrangeAbout = 103;
  // The ids of the layout's menu entries.
  enum Menu : int {
    kLoad = 101,
    kSave = 102,
    kPrint = 103,
    kClose = 104,
    kStart = 111,
    kStop = 112,
    kStopTrace = 113,
    kZoomIn = 121,
    kZoomOut = 122,
    kRedraw = 123,
    kSmall = 131,
    kArrange = 134,
    kTrigger = 141,
    kShowA = 142,
    kShowB = 143,
    kBNextToA = 144,
    kCenterA = 145,
    kCenterB = 146,
    kXref = 147,
    kHelp = 151,
    kAbout = 152
  };
  static constexpr const char* kFullName = "wavedisp.WinWaveDisp";
  WavedispWinWaveDisp();
  ~WavedispWinWaveDisp() override;

  waveform_display* Display() const { return display_.get(); }
  void Reloaded(int signalsChanged);
  // Markers A and B to the listers; the message when one is not set.
  void CrossReference();

 protected:
  virtual int MenuItem(int id);
  virtual void ToolButton(int id);
  virtual void StartAnalyzer() {}
  virtual void StopAnalyzer() {}
  // Menu 102 and 134, which the programs' windows differ in.
  virtual void SaveWaveform();
  virtual void ArrangeSignals();
  void RedrawDisplay();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void SetRowHeight(int height);
  void FitRangeText();

  std::unique_ptr<waveform_display> display_;
  std::string label_;
};
