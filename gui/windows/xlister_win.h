// The transaction lister window "xlister.WinXlister": one row per bus transaction of the trace,
// fetched a few at a time by the model that the frame's handle keeps for the whole run, with
// its own scroll bar in trace lines, a go-to field, colour patterns, search, export and
// cross-references with the other trace windows.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "gui/shell/winhandle.h"
#include "gui/windows/lister_colors.h"
#include "gui/windows/lister_common.h"
#include "gui/windows/lister_search.h"
#include "gui/windows/xlister_model.h"
#include "platform/ndtk/ndwin.h"

class NDLBox;
class NDRangeWgt;
class ProcessWinProcess;

// The progress task of the transaction lister's jobs.
constexpr int kXListerTask = 3;
void* XListerRunTask(ProcessWinProcess* progress);

class XlisterWinXlister;

class WinXlisterHandle : public WinHandle, public XListerHost, public XListerView {
 public:
  WinXlisterHandle(WinKind kind, std::string fullName);
  ~WinXlisterHandle() override;

  XListerModel& Model() { return model_; }
  XlisterWinXlister* Win() const;
  void Refresh() override { Reload(0); }
  void Reload(int signalsChanged) override;
  int ShowCrossRef(int first, int last) override { return model_.ShowCrossRef(first, last); }

  // XListerView: the open window's.
  bool IsOpen() const override { return Win() != nullptr; }
  void InvalidateRows(int first, int last) override;
  void RefreshScrollbar() override;
  void SelectListRows(int first, int last) override;

  // XListerHost over the card session and the frame.
  const char* TriggerInfo(uint32_t* trigger, uint32_t* lines) override;
  const char* ReadRows(uint32_t line, uint32_t count, int forward,
                       std::vector<std::optional<std::string>>* slots) override;
  void Message(const std::string& text) override;
  int RunProgress(XListerModel& model) override;
  bool AskExportRange(int* choice, int* from, int* to, bool noSelection, int lower,
                      int upper) override;
  bool AskExportFile(std::string* path) override;

 protected:
  NDWin* Open() override;
  // The program's window class.
  virtual XlisterWinXlister* MakeWindow();

 private:
  XListerModel model_;
  std::string answer_;  // of the last trigger_info error
};

class XlisterWinXlister : public NDWin, public ListerSearchTarget {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int {
    kLoad = 101,
    kSave = 102,
    kExport = 103,
    kPrint = 104,
    kClose = 105,
    kSearch = 121,
    kColors = 131,
    kHelp = 141,
    kAbout = 142
  };
  static constexpr const char* kFullName = "xlister.WinXlister";
  static constexpr int kListRows = 200;
  explicit XlisterWinXlister(WinXlisterHandle* handle);

  // After a new trace: label, title, box and colours again, then the rows from the trigger.
  void AfterReload();

  // What the model shows: rows from first to last (1-based) changed, the scroll bar, the
  // selected rows.
  void InvalidateRows(int first, int last);
  void RefreshScrollbar();
  void SelectListRows(int first, int last);

  // ListerSearchTarget over the model.
  std::string& SearchText() override { return model_.searchText; }
  int& IgnoreCase() override { return model_.ignoreCase; }
  int& StartFrom() override { return model_.startFrom; }
  int32_t& NextSearch() override { return model_.nextSearch; }
  int32_t VisibleStart() const override { return -1; }
  int32_t TriggerStart() const override { return model_.Trigger(); }
  int32_t BeginningStart() const override { return 0; }
  int Find(const std::string& text) override { return model_.FindText(text); }

  const ListerColors& Colors() const { return colors_; }

 protected:
  XlisterWinXlister(WinXlisterHandle* handle, std::span<const ListerTool> tools);
  // The menu and tool bar actions of this program; 0 when the item is not one of them.
  virtual int MenuItem(int id);
  virtual void ToolButton(int type);
  // The main window's analyzer start and stop; the program's main window knows them.
  virtual void StartAnalyzer() {}
  virtual void StopAnalyzer() {}
  // The window's settings: its box and colours; the program's window reads more.
  virtual void ReadSettings();
  void SaveSettings();
  void CrossReference();
  void ColorDialog();

  WinXlisterHandle* handle_;
  XListerModel& model_;
  ListerColors colors_;

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnShow(NDWgt*, NDEvent*);
  void OnAlarm(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnListResize(NDWgt*, NDEvent*);
  void OnDrawCell(NDWgt*, NDEvent*);
  void OnListPress(NDWgt*, NDEvent*);
  void OnScroll(NDWgt*, NDEvent*);
  // The cursor and page keys scroll by rows and pages.
  void OnListKey(NDWgt*, NDEvent*);
  void OnGoTo(NDWgt*, NDEvent*);
  // The list box rows that show, also in part.
  int ViewRows() const;

  NDLBox* list_;
  NDRangeWgt* sb_;
  std::string label_;
  bool resized_ = false;
  bool settingBar_ = false;
  int selFirstRow_ = 1, selLastRow_ = 0;
};
