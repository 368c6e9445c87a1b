/*
 * Ties the widgets of the performance set-up notebook to the card settings. The constructor binds
 * the handlers, OnInit then builds the two set tables and fills the choice boxes, and the pair and
 * settings pages read their values again whenever they are turned to. A change by the user goes
 * straight back to the settings; for the pair and the analysis end this means reading the whole
 * record, replacing one field and writing it back. The handle starts and stops the analysis
 * through the main window and keeps the flag that decides whether loading results needs a new
 * evaluation.
 */
#include "gui/windows/traceset_win.h"

#include <strings.h>

#include "gui/shell/appframe.h"
#include "gui/shell/print.h"
#include "gui/widgets/grid.h"
#include "gui/windows/card_props.h"
#include "gui/windows/pattedit_win.h"
#include "gui/windows/perf_sets.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndkeys.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "P_Setup.Box";
constexpr const char* kTitleKey = "PerfSetup.PairSelect.Title";
constexpr const char* kRepeatKey = "PerfSetup.PairSelect.RepeaterEnable";
constexpr const char* kRepeatCountKey = "PerfSetup.PairSelect.RepeaterCount";
// A switch's name completes the key, as in "PerfSetup.Report.Throughput". ReadReportSwitches
// spells the same prefix out in its command, so the two must change together.
constexpr const char* kReportPrefix = "PerfSetup.Report.";
// OnInit finds the menu entry by this label, so it must match the layout's text exactly, including
// the ampersand and the dots.
constexpr const char* kSaveItem = "&Save to file...";
constexpr const char* kLoadWarning = "This can last up to several minutes.\nContinue ?";
constexpr int kRepeatCapability = 14;
// The pair's directions as the analysis takes them.
constexpr const char* kDirections[] = {"ReadWrite", "Read", "Write"};
// Analysis end modes, in the order of their radio buttons.
constexpr const char* kEndModes[] = {"All", "SampleNum", "Address"};
// Shares its order with kEndModes and the indexes below: index 2, kEndAddress, stands for the
// setting "Address" and the button "RButAccess".
constexpr const char* kEndButtons[] = {"RButAll", "RButSamples", "RButAccess"};
constexpr int kEndAll = 0, kEndSamples = 1, kEndAddress = 2;
constexpr const char* kTriggerPatternsKey = "Capture.Trigger.Patterns";
constexpr long kTriggerPatternKind = 0;

// SetHelp looks up the widget by name and uses it unchecked, so a name listed in kTips must exist
// in the layout.
struct Tip {
  const char* widget;
  const char* text;
};
// clang-format off
constexpr Tip kTips[] = {
    {"TAreaSampl",      "The software stops analyzing the tracememory\nafter this number of samples."},
    {"STEdTriggerProp", "To edit the trigger click on the edit button."},
    {"PButTrigEdit",    "Edit the trigger."},
    {"CBoxCmd",         "This command determines the end of the anlysis."},
    {"STEdSampleNum",   "Please enter from 1 to 1048575."},
    {"STEdAddr",        "Please enter from 0x00000000 to 0xffffffff."},
};
// clang-format on

// The main window's handle while the main window is open.
MainWinHandle* OpenMain() {
  // Gives null both when there is no main handle and when its window is not open. Starting and
  // stopping then do nothing and leave the results flag as it was.
  MainWinHandle* main = TheFrame->HandleAs<MainWinHandle>(WinKind::Main);
  return main && main->FindMainWin() ? main : nullptr;
}

void ShowPerfAbout(NDWin*) { TheFrame->PopUp(WinKind::PAbout); }

// The source gets a pointer to the handle's own flag, so it must not outlive the handle. The
// window drops its sources in OnTerminate.
std::unique_ptr<RangeSetSource> MakeTargets(WinTraceSetHandle& h) {
  return std::make_unique<TargetSetSource>(&h.ResultsCurrent(), TheFrame->hw.meta[0] != 0);
}
std::unique_ptr<IdSetSource> MakeMasters(WinTraceSetHandle& h) {
  return std::make_unique<MasterSetSource>(&h.ResultsCurrent());
}

// These ids are looked up in OnMenu's default case, so they must differ from the shared ids 101 to
// 103 and 111 to 113, which are handled first.
constexpr PerfMenuItem kClassicMenu[] = {{121, ShowPerfAbout}};

}  // namespace

// clang-format off
const ReportSwitch kReportSwitches[26] = {
    {"CButGenInfoSetting",    "GeneralInformationSet"},
    {"CButGenInfoStatBase",   "GeneralInformationBase"},
    {"CButBasicBusStat",      "BasicBusStat"},
    {"CButBusThroughput",     "Throughput"},
    {"CButEfficiency",        "Efficiency"},
    {"CButEfficiencyChart",   "EfficiencyChart"},
    {"CButEfficiencyChart64", "Efficiency64Bit"},
    {"CButBusUtil",           "Utilization"},
    {"CButBusUtilChart",      "UtilizationChart"},
    {"CButBusUserOver",       "OrderedList"},
    {"CButIntStat",           "Interrupt"},
    {"CButIntLatHisto",       "InterruptChart"},
    {"CButStatisticalBase",   "MPStatBase"},
    {"CButMPBusUsage",        "MPBusUsage"},
    {"CButMPBusOccupation",   "MPBusOccupation"},
    {"CButDataPhase",         "MPDataPhase"},
    {"CButTimeOverhead",      "MPTimeOverhead"},
    {"CButComUsage",          "MPCommandUsage"},
    {"CButComTerm",           "MPCommandTerm"},
    {"CButWaitHisto",         "MPWaitHisto"},
    {"CButBurstOverCmd",      "MPBurstLength"},
    {"CButMPEfficiency",      "MPEfficiency"},
    {"CButMPEffOverBurst",    "MPEfficiencyChart"},
    {"CButMPTermStat",        "MPTermination"},
    {"CButTermBurstHisto",    "MPTermBurstChart"},
    {"CButMPLatHisto",        "MPLatencyChart"},
};

// The values are positional and must follow the order of the members in PerfSetupFamily. Pages
// count from 0, so 3 and 4 are the last two of the five.
const PerfSetupFamily kClassicPerfSetup = {
    MakeTargets, MakeMasters, kTargetList, kMasterList, kPciEndCommands,
    /*pairPage*/ 3, /*settingsPage*/ 4, "Enter an address range to identify targets.",
    /*samplesWrittenOnFocusLoss*/ true, kReportSwitches, /*repeats*/ true,
    /*keepsResultsFlag*/ true, &kClassicSignalModel, kClassicMenu,
};
// clang-format on

// ---- the handle ----

WinTraceSetHandle::WinTraceSetHandle(WinKind kind, const char* fullName,
                                     const PerfSetupFamily& family)
    : WinHandle(kind, fullName), family_(family) {}

// Init() must come before the page is activated and the window shown, since OnInit creates the
// tables and fills the boxes. The classic form's page 0 is neither its pair page nor its settings
// page, so those two are read when the user turns to them.
NDWin* WinTraceSetHandle::Open() {
  auto* w = new TracesetWinTraceSet(*this);
  w->Init();
  static_cast<NDNBook*>(w->GetNamedWgt("NBookPerfSetUp"))->ActivatePage(0);
  w->Show();
  return w;
}

void WinTraceSetHandle::Refresh() {
  // Without an open window the cast gives null and there is nothing to refresh. ReadReportSwitches
  // also redraws the tables.
  if (auto* w = dynamic_cast<TracesetWinTraceSet*>(Window())) w->ReadReportSwitches();
}

void WinTraceSetHandle::StartPerformance() {
  if (MainWinHandle* main = OpenMain()) {
    main->StartPerformance();
    // Takes the family's value rather than true: in a family that does not keep the flag, a start
    // or stop clears it, and the next LoadResults evaluates the trace again.
    resultsCurrent_ = family_.keepsResultsFlag;
  }
}

void WinTraceSetHandle::StopPerformance() {
  if (MainWinHandle* main = OpenMain()) {
    main->StopPerformance();
    resultsCurrent_ = family_.keepsResultsFlag;
  }
}

void WinTraceSetHandle::LoadResults() {
  if (resultsCurrent_) {
    // With current results there is nothing to compute, so only the report is refreshed, if it has
    // a handle. This method does not change the flag itself.
    if (WinHandle* report = TheFrame->Handle(WinKind::PReport)) report->Refresh();
    return;
  }
  TheFrame->LoadPerformanceData(0, 1);
}

// ---- the window ----

TracesetWinTraceSet::TracesetWinTraceSet(WinTraceSetHandle& handle)
    : NDWin("traceset", "WinTraceSet", nullptr), handle_(handle), family_(handle.Family()) {
  // Bound in the constructor, because Open() calls Init() right after it and OnInit has to be in
  // place by then.
  SetWgtNfyHandler(this, NDNfy::Init, &TracesetWinTraceSet::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &TracesetWinTraceSet::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &TracesetWinTraceSet::OnMenu);
  BindPerfToolBar(this, [](NDWin*) { PrintActiveWin(); });
  NDWgt* book = GetNamedWgt("NBookPerfSetUp");
  SetWgtNfyHandler(book, NDNfy::Choice, [this, book](NDWgt*, NDEvent*) {
    PageChanged(static_cast<NDNBook*>(book)->QueryActivePage());
  });
  for (const ReportSwitch& s : family_.switches) {
    auto* box = static_cast<NDButton*>(GetNamedWgt(s.box));
    // Captures s by value, which copies its two pointers, so the handler does not depend on the
    // loop variable.
    SetWgtNfyHandler(box, NDNfy::Pressed, [box, s](NDWgt*, NDEvent*) {
      WriteVrnProp(std::string(kReportPrefix) + s.name, box->QueryValue() ? "True" : "False");
    });
  }
  // The pair's three choices.
  const std::pair<const char*, std::string PerfPair::*> choices[] = {
      {"CBoxMaster", &PerfPair::master},
      {"CBoxTarget", &PerfPair::target},
      {"CBoxCommandT", &PerfPair::direction}};
  for (const auto& [name, field] : choices) {
    NDWgt* box = GetNamedWgt(name);
    // Copies the member pointer into the handler, since the choices array is gone once the
    // constructor returns. The handler later uses it to replace just that field of the pair.
    SetWgtNfyHandler(box, NDNfy::Choice, [this, box, field = field](NDWgt*, NDEvent*) {
      const std::string text = box->QueryText();
      // A box without a choice has no text; writing that would wipe the stored field.
      if (!text.empty()) WritePair(field, text);
    });
  }
  // For example, pressing "RButSamples" is mode 1: it enables the sample field and writes
  // "SampleNum" as the end mode.
  for (int mode : {kEndAll, kEndSamples, kEndAddress})
    SetWgtNfyHandler(GetNamedWgt(kEndButtons[mode]), NDNfy::Pressed,
                     [this, mode](NDWgt*, NDEvent*) {
                       SelectEnd(mode);
                       WriteEnd(&AnalysisEnd::mode, kEndModes[mode]);
                     });
  NDWgt* command = GetNamedWgt("CBoxCmd");
  SetWgtNfyHandler(command, NDNfy::Choice, [this, command](NDWgt*, NDEvent*) {
    const std::string text = command->QueryText();
    if (!text.empty()) WriteEnd(&AnalysisEnd::command, text);
  });
  OnReturn("STEdTitleString", &TracesetWinTraceSet::WriteTitle, true);
  OnReturn("STEdAddr", &TracesetWinTraceSet::WriteAddress, true);
  // Where the family does not write on focus loss, a number typed here is stored only after
  // Return.
  OnReturn("STEdSampleNum", &TracesetWinTraceSet::WriteSamples, family_.samplesWrittenOnFocusLoss);
  if (family_.repeats) {
    OnReturn("STEdRepeater", &TracesetWinTraceSet::WriteRepeatCount, true);
    SetWgtNfyHandler(GetNamedWgt("RButRunSing"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
      SelectRepeats(false);
      WriteVrnProp(kRepeatKey, "FALSE");
    });
    SetWgtNfyHandler(GetNamedWgt("RButRun Rep"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
      SelectRepeats(true);
      WriteVrnProp(kRepeatKey, "TRUE");
    });
  }
  // The trigger field is read again once OpenTriggerSetup returns, since the trigger may have been
  // changed there.
  SetWgtNfyHandler(GetNamedWgt("PButTrigEdit"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    TheFrame->OpenTriggerSetup();
    ShowTrigger();
  });
}

// Defined here because the header only forward declares Grid and the set sources, and unique_ptr
// needs the complete types to delete them.
TracesetWinTraceSet::~TracesetWinTraceSet() = default;

void TracesetWinTraceSet::OnReturn(const char* name, void (TracesetWinTraceSet::*action)(),
                                   bool onFocusLoss) {
  NDWgt* field = GetNamedWgt(name);
  SetWgtNfyHandler(field, NDNfy::Key, [this, action](NDWgt*, NDEvent* ev) {
    // Other keys are left unmarked, so that they keep their normal effect in the field.
    if (ev->KbUserGetKey() != NDKey::Enter) return;
    ev->MarkHandled();
    (this->*action)();
  });
  if (!onFocusLoss) return;
  SetWgtNfyHandler(field, NDNfy::FocusLost, [this, field, action](NDWgt*, NDEvent* ev) {
    // The default handling runs first, then the action reads the field. Pressing Return and then
    // leaving the field runs the action twice, which writes the same text again.
    DefNfy(field, NDNfy::FocusLost, ev);
    (this->*action)();
  });
}

void TracesetWinTraceSet::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  // Offline, saving to a file is disabled. A layout without the menu or the entry is accepted, as
  // the lookups are checked one by one.
  if (TheFrame->IsOffline())
    if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
      if (NDMnu* save = file->FindByLabel(kSaveItem)) save->SetEnabled(false);
  // The sources must exist before the tables, which are given plain pointers to them.
  targets_ = family_.makeTargets(handle_);
  masters_ = family_.makeMasters(handle_);
  GridOptions options;
  options.titleColumnWidth = 110;
  options.columnWidth = 140;
  targetGrid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelTargetID")),
                                       targets_.get(), &options, 100, 10);
  options.columnWidth = 120;
  masterGrid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelMasterID")),
                                       masters_.get(), &options, 100, 10);
  auto* command = static_cast<NDCBox*>(GetNamedWgt("CBoxCmd"));
  for (size_t i = 0; i < family_.commands.size(); ++i)
    command->AddElement(family_.commands[i].name, int(i));
  auto* direction = static_cast<NDCBox*>(GetNamedWgt("CBoxCommandT"));
  for (size_t i = 0; i < std::size(kDirections); ++i) direction->AddElement(kDirections[i], int(i));
  // Comes after the tables are created, because it ends by redrawing them.
  ReadReportSwitches();
  if (family_.repeats) {
    if (!TheFrame->hw.Capability(kRepeatCapability))
      GetNamedWgt("PanelRunRepeats")->SetVisible(false);
    // Starts out as a single run with the count disabled; ReadSettingsPage replaces this with the
    // stored choice when its page is opened.
    static_cast<NDButton*>(GetNamedWgt("RButRunSing"))->SetValue(true);
    SelectRepeats(false);
  }
  SetHelp();
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
}

// The tables go before the sources they point to. The window's box is saved before the default
// handling ends the window, under the key from which OnInit restores it.
void TracesetWinTraceSet::OnTerminate(NDWgt* w, NDEvent* ev) {
  masterGrid_.reset();
  targetGrid_.reset();
  masters_.reset();
  targets_.reset();
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void TracesetWinTraceSet::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuPrint:
      PrintActiveWin();
      return;
    case kMenuSaveWaveform:
      TheFrame->SaveWaveformFile();
      return;
    case kMenuClose:
      RequestTerminate();
      return;
    case kMenuStart:
      handle_.StartPerformance();
      return;
    case kMenuStop:
      handle_.StopPerformance();
      return;
    case kMenuLoad:
      handle_.LoadResults();
      return;
    default:
      // An id that is not shared belongs to the family's own menu table, such as 121 in the
      // classic form.
      RunPerfMenuItem(family_.menu, this, QueryMBar()->ChosenGetId());
  }
}

void TracesetWinTraceSet::ReadReportSwitches() {
  for (const ReportSwitch& s : family_.switches) {
    TheFrame->Send(0, "GetVrnProp(property=\"PerfSetup.Report.%s\")", s.name);
    // After a failed query the box keeps its present state. CmdError and CmdAnswer belong to the
    // last command sent, so they are looked at before the next one.
    if (CmdError) continue;
    // Only "False", in any case, clears the box. A missing answer or any other text sets it, so a
    // switch that was never stored counts as on.
    static_cast<NDButton*>(GetNamedWgt(s.box))
        ->SetValue(!CmdAnswer || strcasecmp(CmdAnswer, "False") != 0);
  }
  RedrawSets();
}

void TracesetWinTraceSet::RedrawSets() {
  // The tables exist only between OnInit and OnTerminate, and this can be called from outside,
  // hence the checks.
  if (targetGrid_) targetGrid_->Refresh();
  if (masterGrid_) masterGrid_->Refresh();
}

void TracesetWinTraceSet::PageChanged(int page) {
  if (page == family_.pairPage)
    ReadPairPage();
  else if (page == family_.settingsPage)
    ReadSettingsPage();
}

// Refills the box and selects the stored name, ignoring case but showing the list's spelling: a
// stored "readwrite" appears as "ReadWrite". If nothing matches, no entry is selected, and the
// choice handlers ignore the empty text that results.
void TracesetWinTraceSet::FillList(NDCBox* box, const std::vector<std::string>& names,
                                   const std::string& chosen) {
  box->ClearElements();
  for (size_t i = 0; i < names.size(); ++i) box->AddElement(names[i], int(i));
  for (const std::string& name : names)
    if (strcasecmp(name.c_str(), chosen.c_str()) == 0) {
      box->SetText(name);
      return;
    }
  box->SetCurrentId(-1);
}

void TracesetWinTraceSet::ReadPairPage() {
  const PerfPair pair = ReadPerfPair();
  // The lists are read again on each visit, so that changes made to the sets since the last one
  // appear in the choices.
  FillList(static_cast<NDCBox*>(GetNamedWgt("CBoxTarget")), ReadPairList(family_.targets),
           pair.target);
  FillList(static_cast<NDCBox*>(GetNamedWgt("CBoxMaster")), ReadPairList(family_.masters),
           pair.master);
  FillList(static_cast<NDCBox*>(GetNamedWgt("CBoxCommandT")),
           std::vector<std::string>(std::begin(kDirections), std::end(kDirections)),
           pair.direction);
  const std::string title = ReadVrnProp(kTitleKey);
  // An empty stored title leaves the field's present text alone.
  if (!title.empty()) GetNamedWgt("STEdTitleString")->SetText(title);
}

void TracesetWinTraceSet::ReadSettingsPage() {
  const AnalysisEnd end = ReadAnalysisEnd(family_.commands);
  static_cast<NDButton*>(GetNamedWgt("RButAll"))->SetValue(true);
  GetNamedWgt("STEdSampleNum")->SetText(end.samples);
  GetNamedWgt("STEdAddr")->SetText(end.address);
  std::vector<std::string> names;
  for (const BusCommand& c : family_.commands) names.push_back(c.name);
  FillList(static_cast<NDCBox*>(GetNamedWgt("CBoxCmd")), names, end.command);
  // An empty or unknown stored mode stays at kEndAll, which disables the sample, address and
  // command fields.
  int mode = kEndAll;
  if (strcasecmp(end.mode.c_str(), kEndModes[kEndSamples]) == 0) mode = kEndSamples;
  if (strcasecmp(end.mode.c_str(), kEndModes[kEndAddress]) == 0) mode = kEndAddress;
  static_cast<NDButton*>(GetNamedWgt(kEndButtons[mode]))->SetValue(true);
  // Brings the enabled fields in line with the button just set, as the button's handler does for a
  // press, but without writing the setting back.
  SelectEnd(mode);
  ShowTrigger();
  if (!family_.repeats) return;
  // Anything but "TRUE", including an empty setting, counts as a single run.
  const bool repeats = strcasecmp(ReadVrnProp(kRepeatKey).c_str(), "TRUE") == 0;
  static_cast<NDButton*>(GetNamedWgt(repeats ? "RButRun Rep" : "RButRunSing"))->SetValue(true);
  SelectRepeats(repeats);
  const std::string count = ReadVrnProp(kRepeatCountKey);
  if (!count.empty()) GetNamedWgt("STEdRepeater")->SetText(count);
}

// Mode 1 opens the sample field, mode 2 the address together with its command, and mode 0 none of
// them.
void TracesetWinTraceSet::SelectEnd(int mode) {
  GetNamedWgt("STEdSampleNum")->SetEnabled(mode == kEndSamples);
  GetNamedWgt("STEdAddr")->SetEnabled(mode == kEndAddress);
  GetNamedWgt("CBoxCmd")->SetEnabled(mode == kEndAddress);
}

void TracesetWinTraceSet::SelectRepeats(bool on) {
  GetNamedWgt("STEdRepeater")->SetEnabled(on);
  GetNamedWgt("TAreatimes")->SetEnabled(on);
}

void TracesetWinTraceSet::WritePair(std::string PerfPair::*field, const std::string& text) {
  // The pair is read afresh so that the other two fields keep their stored values when the whole
  // pair is written.
  PerfPair pair = ReadPerfPair();
  pair.*field = text;
  WritePerfPair(pair);
}

void TracesetWinTraceSet::WriteEnd(std::string AnalysisEnd::*field, const std::string& text) {
  // Refused before anything is read or written, so the stored end stays as it was, while the field
  // still shows the refused text.
  if (HasComma(text)) {
    ShowMessage(kFieldHasComma, "OK");
    TheFrame->SetCursorAll(false);
    return;
  }
  AnalysisEnd end = ReadAnalysisEnd(family_.commands);
  end.*field = text;
  WriteAnalysisEnd(end, family_.commands);
}

void TracesetWinTraceSet::WriteTitle() {
  WriteVrnProp(kTitleKey, GetNamedWgt("STEdTitleString")->QueryText());
}

void TracesetWinTraceSet::WriteSamples() {
  WriteEnd(&AnalysisEnd::samples, GetNamedWgt("STEdSampleNum")->QueryText());
}

void TracesetWinTraceSet::WriteAddress() {
  WriteEnd(&AnalysisEnd::address, GetNamedWgt("STEdAddr")->QueryText());
}

void TracesetWinTraceSet::WriteRepeatCount() {
  WriteVrnProp(kRepeatCountKey, GetNamedWgt("STEdRepeater")->QueryText());
}

void TracesetWinTraceSet::ShowTrigger() {
  NDWgt* field = GetNamedWgt("STEdTriggerProp");
  TheFrame->SendCommand("GetVrnProp(property=\"Capture.Trigger\")");
  // These two kinds need no pattern, so the trigger is shown as "TRUE". If the query fails, or the
  // kind is another one, the patterns decide.
  if (!CmdError && CmdAnswer &&
      (strcasecmp(CmdAnswer, "Immediate") == 0 || strcasecmp(CmdAnswer, "All") == 0)) {
    field->SetText("TRUE");
    return;
  }
  const std::string patterns = ReadVrnProp(kTriggerPatternsKey);
  // Without stored patterns the field keeps what it showed before.
  if (patterns.empty()) return;
  // A family without a signal model cannot turn the patterns into readable text, so its field is
  // cleared.
  field->SetText(family_.triggerModel ? PatteditWinPattEdit::Convert(*family_.triggerModel,
                                                                     kTriggerPatternKind, patterns)
                                            .display
                                      : std::string());
}

void TracesetWinTraceSet::SetHelp() {
  // The target table's tip depends on the family; the tips in kTips are shared by all families.
  GetNamedWgt("PanelTargetID")->SetHelpStr(family_.targetTip);
  for (const Tip& t : kTips) GetNamedWgt(t.widget)->SetHelpStr(t.text);
}
