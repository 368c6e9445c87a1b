// The bus activity lister of the classic program: one line per bus transaction that the
// performance analysis of the last evaluated trace found, fetched line by line from the card
// session. It takes part in the trace windows' cross-reference: a stretch of trace lines
// chosen elsewhere selects the lines of the transactions in it, and its selected lines go to
// the bus cycle lister, the waveform window and the transaction lister.
//
// The conversion is the session's performance_busacthash: dir=0 takes a 0-based trace line
// and answers how many transactions begin at or before it, which is the 1-based lister line of
// the transaction holding it; dir=1 takes a 0-based transaction and answers the 0-based trace
// line where it begins (the trace's length past the last one).
#pragma once

#include <memory>

#include "gui/shell/winhandle.h"
#include "gui/widgets/gridsource.h"
#include "platform/ndtk/ndwin.h"

class Grid;
class WinBusActHandle;

class BusActSource : public GridSource {
 public:
  explicit BusActSource(WinBusActHandle& handle) : handle_(handle) {}
  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 0; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  // Plain text; none in the one row the grid shows for an empty table.
  void GetCellType(int row, int, int& kind) override { kind = row <= rows_ ? 0 : -1; }
  void GetParams(int row, int column, GridParams& params) override;
  void SelectionChanged(int firstRow, int lastRow) override;

 private:
  WinBusActHandle& handle_;
  int rows_ = 0;
  bool cellErrorShown_ = false;  // one message per reload
};

// Keeps the selected lines and the scroll line while the window is closed.
class WinBusActHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  int first = 0, last = -1;  // lister lines, 1-based; last < first: none
  int scrollLine = 0;        // 0: none

  void Refresh() override;
  void Reload(int) override { Refresh(); }
  // Trace lines first..last (1-based) select the lines of their transactions; 1 when shown.
  int ShowCrossRef(int first, int last) override;

 protected:
  NDWin* Open() override;
};

class P_busactWinBusAct : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int {
    kMenuLoad = 101,
    kMenuSaveWaveform = 102,
    kMenuExport = 103,
    kMenuPrint = 104,
    kMenuClose = 105,
    kMenuSetup = 111,
    kMenuStart = 121,
    kMenuStop = 122,
    kMenuStopToo = 123,
    kMenuAbout = 131
  };
  static constexpr const char* kFullName = "p_busact.WinBusAct";
  explicit P_busactWinBusAct(WinBusActHandle& handle);
  ~P_busactWinBusAct() override;

  Grid* ListGrid() const { return grid_.get(); }
  void BuildList();
  void GoTo();
  void ExportText();
  void ShowInOtherWindows();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);

  WinBusActHandle& handle_;
  std::unique_ptr<BusActSource> source_;
  std::unique_ptr<Grid> grid_;
};
