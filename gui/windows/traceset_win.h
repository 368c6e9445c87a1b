// The performance set-up window: a notebook in which the user sets up what the performance
// analysis measures and reports, every change written to the card settings at once. Its pages
// hold the two set tables, the pair the analysis looks at, where the analysis ends and the
// analyzer trigger; a program's form may add the report switches and the run repeats. The
// window's handle is also the run control of all performance windows.
//
// What differs between the programs is the handle's PerfSetupFamily: the set tables, the pair
// lists, the bus commands, the pages and the menu items.
#pragma once

#include <memory>
#include <span>

#include "gui/shell/winhandle.h"
#include "gui/windows/perf_menu.h"
#include "gui/windows/perf_settings.h"
#include "platform/ndtk/ndwin.h"

class Grid;
class GridSource;
class IdSetSource;
class NDCBox;
struct PatternSignalModel;
class RangeSetSource;
class WinTraceSetHandle;

// A report switch: its check box and its setting after "PerfSetup.Report.".
struct ReportSwitch {
  const char* box;
  const char* name;
};
extern const ReportSwitch kReportSwitches[26];

struct PerfSetupFamily {
  std::unique_ptr<RangeSetSource> (*makeTargets)(WinTraceSetHandle& handle);
  std::unique_ptr<IdSetSource> (*makeMasters)(WinTraceSetHandle& handle);
  const PairList& targets;
  const PairList& masters;
  std::span<const BusCommand> commands;
  int pairPage;
  int settingsPage;
  const char* targetTip;  // of the target table's panel
  // The number of samples is written also when its field loses the focus.
  bool samplesWrittenOnFocusLoss;
  std::span<const ReportSwitch> switches;
  bool repeats;  // the run repeat controls
  // A stop or start makes the results current, and loading current results only shows the
  // report again.
  bool keepsResultsFlag;
  // The signals a pattern trigger is shown with; null: the field shows nothing for one.
  const PatternSignalModel* triggerModel;
  std::span<const PerfMenuItem> menu;  // beyond the shared items
};

class WinTraceSetHandle : public WinHandle, public PerfRunControl {
 public:
  WinTraceSetHandle(WinKind kind, const char* fullName, const PerfSetupFamily& family);

  const PerfSetupFamily& Family() const { return family_; }
  bool& ResultsCurrent() { return resultsCurrent_; }

  // Reads the report switches and redraws both set tables.
  void Refresh() override;
  // Through the main window; the results are current afterwards.
  void StartPerformance() override;
  void StopPerformance() override;
  // Current results only refresh the report; else the trace is evaluated again, after a warning.
  void LoadResults() override;

 protected:
  NDWin* Open() override;

 private:
  const PerfSetupFamily& family_;
  bool resultsCurrent_ = false;
};

class TracesetWinTraceSet : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int {
    kMenuPrint = 101,
    kMenuSaveWaveform = 102,
    kMenuClose = 103,
    kMenuStart = 111,
    kMenuStop = 112,
    kMenuLoad = 113
  };
  static constexpr const char* kFullName = "traceset.WinTraceSet";
  explicit TracesetWinTraceSet(WinTraceSetHandle& handle);
  ~TracesetWinTraceSet() override;

  void ReadReportSwitches();
  void RedrawSets();
  void ShowTrigger();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  void PageChanged(int page);
  void ReadPairPage();
  void ReadSettingsPage();
  void FillList(NDCBox* box, const std::vector<std::string>& names, const std::string& chosen);
  // Writes one changed field; a text that cannot be a field is refused with a message.
  void WritePair(std::string PerfPair::*field, const std::string& text);
  void WriteEnd(std::string AnalysisEnd::*field, const std::string& text);
  void SelectEnd(int mode);
  void SelectRepeats(bool on);
  // Return in the field runs action, and so does the loss of its focus with onFocusLoss.
  void OnReturn(const char* name, void (TracesetWinTraceSet::*action)(), bool onFocusLoss);
  void WriteTitle();
  void WriteSamples();
  void WriteAddress();
  void WriteRepeatCount();
  void SetHelp();

  WinTraceSetHandle& handle_;
  const PerfSetupFamily& family_;
  std::unique_ptr<RangeSetSource> targets_;
  std::unique_ptr<IdSetSource> masters_;
  std::unique_ptr<Grid> targetGrid_;
  std::unique_ptr<Grid> masterGrid_;
};

// vorn2's form: five pages with the report switches and the run repeats.
extern const PerfSetupFamily kClassicPerfSetup;

// vorn2's handle.
class ClassicTraceSetHandle : public WinTraceSetHandle {
 public:
  ClassicTraceSetHandle(WinKind kind, const char* fullName)
      : WinTraceSetHandle(kind, fullName, kClassicPerfSetup) {}
};
