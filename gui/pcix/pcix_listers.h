// vornx's trace windows: both listers refuse to open while the bus runs in conventional PCI mode,
// the transaction lister filters data transfers and searches the partner of a split
// transaction, and the waveform window's arrange dialog has its about item at 102.
#pragma once

#include <string>

#include "gui/windows/blister_win.h"
#include "gui/windows/wavedisp_win.h"
#include "gui/windows/xlister_win.h"

// Whether a lister may open: offline, or the bus runs in PCI-X mode; else the refusal is shown.
bool PcixListerMayOpen();
constexpr const char* kPciModeRefusal = "Sorry! Cannot open this lister in PCI mode";

// The split search's detail box: each text up to the first null one and an empty line, and
// one more empty line for each of the ten texts that is missing.
std::string SplitSearchDetails(char* const* texts, int slots);
// The message of a split search that found no partner (result 1, 2, 4 or another).
const char* SplitSearchFailure(int result);

class PcixXlisterHandle : public WinXlisterHandle {
 public:
  using WinXlisterHandle::WinXlisterHandle;

 protected:
  NDWin* Open() override;
  XlisterWinXlister* MakeWindow() override;
};

class PcixBListerHandle : public WinBListerHandle {
 public:
  using WinBListerHandle::WinBListerHandle;

 protected:
  NDWin* Open() override;
  BlisterWinBLister* MakeWindow() override;
};

class PcixWaveDispHandle : public WinWaveDispHandle {
 public:
  using WinWaveDispHandle::WinWaveDispHandle;

 protected:
  WavedispWinWaveDisp* MakeWindow() override;
};

class PcixWinXlister : public XlisterWinXlister {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int {
    kFirstShared = 101,  // 101 .. 105: the File menu of the shared window
    kLastShared = 105,
    kSuppress = 121,
    kSearch = 131,
    kColors = 141,
    kHelp = 151,
    kAbout = 152
  };
  static constexpr int kDetailSlots = 15;
  explicit PcixWinXlister(WinXlisterHandle* handle);
  void SplitSearch();

 protected:
  int MenuItem(int id) override;
  void ToolButton(int type) override;
  void StartAnalyzer() override;
  void StopAnalyzer() override;
  void ReadSettings() override;

 private:
  void ToggleSuppress();
};

class PcixWinBLister : public BlisterWinBLister {
 public:
  using BlisterWinBLister::BlisterWinBLister;

 protected:
  void StartAnalyzer() override;
  void StopAnalyzer() override;
};

class PcixWinWaveDisp : public WavedispWinWaveDisp {
 public:
  // The about entry of the signal arrangement window's layout.
  static constexpr int kArrangeAbout = 102;

 protected:
  void StartAnalyzer() override;
  void StopAnalyzer() override;
  void ArrangeSignals() override;
};
