// The bus cycle lister window "blister.WinBLister": one text line per trace line, as the trace
// library formats it, shown in a grid whose source reads each line when the grid asks for it.
// Lines here are 1-based (grid row r is trace line r - 1); samples are trace line - T.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "gui/shell/winhandle.h"
#include "gui/widgets/gridsource.h"
#include "gui/windows/lister_colors.h"
#include "gui/windows/lister_common.h"
#include "gui/windows/lister_search.h"
#include "platform/ndtk/ndwin.h"

class BlisterWinBLister;
class Grid;
class ProcessWinProcess;

// The progress tasks of the bus cycle lister's search and export.
constexpr int kBListerSearchTask = 1, kBListerExportTask = 2;
void* BListerSearchTask(ProcessWinProcess* progress);
void* BListerExportTask(ProcessWinProcess* progress);

class WinBListerHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

  BlisterWinBLister* Win() const;
  void Refresh() override { Reload(0); }
  void Reload(int signalsChanged) override;
  int ShowCrossRef(int first, int last) override;

  int32_t selFirst = 0, selLast = -1;  // last < first: none
  int32_t firstVisible = 0;            // remembered at close; 0: none
  std::string searchText = "Error";
  int32_t nextSearch = 0;  // 0: the first visible line
  int ignoreCase = 1;
  int startFrom = 1;
  int32_t trigger = -1;  // -1: no trace lines

 protected:
  NDWin* Open() override;
  virtual BlisterWinBLister* MakeWindow();
};

// The grid's rows, read from the card session line by line.
class BListerSource : public GridSource {
 public:
  static constexpr const char* kUploadError = "***** UPLOAD ERROR *****";
  static constexpr unsigned char kNoColor = 255;
  explicit BListerSource(WinBListerHandle* handle);

  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 0; }
  void GetLabels(int, std::optional<std::string>& text, int) override { text = "Header"; }
  void GetCellType(int, int, int& kind) override { kind = 0; }
  void GetParams(int row, int column, GridParams& params) override;
  void SelectionChanged(int firstRow, int lastRow) override;

  int32_t lines = 0;
  bool sized = false;  // the size was asked since the last reload request
  ListerColors colors;

 private:
  WinBListerHandle* handle_;
};

class BlisterWinBLister : public NDWin, public ListerSearchTarget {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int {
    kLoad = 101,
    kSave = 102,
    kExport = 103,
    kPrint = 104,
    kClose = 105,
    kStart = 111,
    kStop = 112,
    kStopTrace = 113,
    kSearch = 121,
    kColors = 131,
    kHelp = 141,
    kAbout = 142
  };
  static constexpr const char* kFullName = "blister.WinBLister";
  explicit BlisterWinBLister(WinBListerHandle* handle);
  ~BlisterWinBLister() override;

  void AfterReload();
  void GotoSample(long sample);
  Grid* QueryGrid() const { return grid_.get(); }
  BListerSource& Source() { return source_; }
  void Export();
  // The jobs of the progress window; null when cancelled.
  void* Search(ProcessWinProcess* progress);
  void* ExportText(ProcessWinProcess* progress);

  // ListerSearchTarget over the handle.
  std::string& SearchText() override { return handle_->searchText; }
  int& IgnoreCase() override { return handle_->ignoreCase; }
  int& StartFrom() override { return handle_->startFrom; }
  int32_t& NextSearch() override { return handle_->nextSearch; }
  int32_t VisibleStart() const override { return 0; }
  int32_t TriggerStart() const override { return handle_->trigger + 1; }
  int32_t BeginningStart() const override { return 1; }
  int Find(const std::string& text) override;

 protected:
  BlisterWinBLister(WinBListerHandle* handle, std::span<const ListerTool> tools);
  virtual int MenuItem(int id);
  virtual void ToolButton(int type);
  virtual void StartAnalyzer() {}
  virtual void StopAnalyzer() {}
  void CrossReference();

  WinBListerHandle* handle_;

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnGoTo(NDWgt*, NDEvent*);
  void ReadColors();
  void ColorDialog();

  BListerSource source_;
  std::unique_ptr<Grid> grid_;
  ListerColors colors_;
  std::string label_;
  // The running job's figures.
  int32_t searchStart_ = 0, found_ = 0;
  int32_t exportFirst_ = 0, exportLast_ = 0;
  std::string exportFile_;
};
