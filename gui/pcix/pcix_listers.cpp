/*
 * Adapts the shared trace windows to PCI-X. Both lister handles ask PcixListerMayOpen before they
 * open, and the windows pass analyzer start and stop on to the main window, so there is one place
 * that runs the analyzer. The transaction lister adds a data transfer filter, whose state is kept
 * in an ini property, and a split search that takes the selected line, asks the session for its
 * partner and moves view and selection there.
 */
#include "gui/pcix/pcix_listers.h"

#include "gui/shell/appframe.h"
#include "gui/shell/print.h"
#include "gui/shell/qrmhelp.h"
#include "gui/windows/arrsig_win.h"
#include "platform/ndtk/ndmenu.h"
#include "session/vornclass.h"

namespace {

constexpr const char* kSuppressKey = "XLister.SuppressTransfers";
constexpr const char* kFilterMenu = "F&ilter";
constexpr const char* kSuppressItem = "Suppress &Data Transfers";
constexpr int kDetailLines = 10;

enum Tool { kToolSplit = 14, kToolFind = 15 };

// clang-format off
constexpr ListerTool kTools[] = {
    {"IButStart", kToolStart}, {"IButStop", kToolStop}, {"IButTrigger", kToolTrigger},
    {"IButXRef", kToolXref}, {"IButPrint", kToolPrint}, {"IButSplit", kToolSplit},
    {"IButSearch", kToolFind},
};
// clang-format on

void StartFromMain() { TheFrame->Main().StartAnalyzer(); }

void StopFromMain() { TheFrame->Main().StopAnalyzer(); }

void Tell(const char* text) {
  ShowMessage(text, "OK");
  AppFrame::SetCursorAll(false);
}

}  // namespace

bool PcixListerMayOpen() {
  // A mode that cannot be read counts as PCI-X mode, as the main window's analyzer start takes
  // it: the lister opens and shows what it can read.
  uint32_t mode = 1;
  Vornclass* session = TheFrame->Session();
  // SystemInfo gives non-null on failure; mode is then set again, so whatever the failed call left
  // in it does not count.
  if (!session || session->SystemInfo(VX_STAT_PCIXMODE, &mode)) mode = 1;
  if (mode != 0 || TheFrame->IsOffline()) return true;
  Tell(kPciModeRefusal);
  return false;
}

// Three texts give three paragraphs and seven more newlines; with ten or more texts nothing is
// padded. The slots after the first null are not looked at.
std::string SplitSearchDetails(char* const* texts, int slots) {
  std::string text;
  int n = 0;
  for (; n < slots && texts[n]; ++n) text += std::string(texts[n]) + "\n\n";
  for (int missing = n; missing < kDetailLines; ++missing) text += "\n";
  return text;
}

const char* SplitSearchFailure(int result) {
  switch (result) {
    case 1:
      return "Out of Range";
    case 2:
      return "Selection should contain a split completion or a split response";
    case 4:
      return "No attribution phase found at this transaction,\n not able to proceed!";
    // Also reached with -1, the value SplitSearch starts from, if the session sets no result.
    default:
      return "Transaction ot found";
  }
}

// ---- handles ----

NDWin* PcixXlisterHandle::Open() {
  // The refusal has been shown by the time null is returned.
  return PcixListerMayOpen() ? WinXlisterHandle::Open() : nullptr;
}

XlisterWinXlister* PcixXlisterHandle::MakeWindow() { return new PcixWinXlister(this); }

NDWin* PcixBListerHandle::Open() {
  return PcixListerMayOpen() ? WinBListerHandle::Open() : nullptr;
}

BlisterWinBLister* PcixBListerHandle::MakeWindow() { return new PcixWinBLister(this); }

WavedispWinWaveDisp* PcixWaveDispHandle::MakeWindow() { return new PcixWinWaveDisp; }

// ---- the transaction lister ----

PcixWinXlister::PcixWinXlister(WinXlisterHandle* handle) : XlisterWinXlister(handle, kTools) {}

// The shared settings are read first; the check mark then follows the ini property, with 0 as the
// default. A menu bar without the filter entry is tolerated.
void PcixWinXlister::ReadSettings() {
  XlisterWinXlister::ReadSettings();
  if (NDMnu* filter = QueryMBar()->FindByLabel(kFilterMenu))
    if (NDMnu* item = filter->FindByLabel(kSuppressItem))
      item->SetChecked(TheFrame->GetIniPropBool(kSuppressKey, 0));
}

void PcixWinXlister::ToggleSuppress() {
  NDMnu* filter = QueryMBar()->FindByLabel(kFilterMenu);
  NDMnu* item = filter ? filter->FindByLabel(kSuppressItem) : nullptr;
  if (!item) return;
  // The item's check mark is the state itself: it is flipped first, and the property is written
  // from the new mark. Without the item nothing is sent.
  item->SetChecked(!item->IsChecked());
  TheFrame->Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", kSuppressKey,
                 item->IsChecked() ? "TRUE" : "FALSE");
  model_.GotoSample(0, 0);
}

int PcixWinXlister::MenuItem(int id) {
  switch (id) {
    case kSuppress:
      ToggleSuppress();
      return 1;
    case kSearch:
      BlisterWinSearch::Run(this);
      return 1;
    case kColors:
      ColorDialog();
      return 1;
    case kHelp:
      ShowHelpOnWin(*this);
      return 1;
    case kAbout:
      TheFrame->PopUp(WinKind::About);
      return 1;
    default:
      // Ids 101 to 105 go to the shared window; any other id not handled above gives 0.
      return id >= kFirstShared && id <= kLastShared ? XlisterWinXlister::MenuItem(id) : 0;
  }
}

void PcixWinXlister::ToolButton(int type) {
  if (type == kToolSplit)
    SplitSearch();
  else if (type == kToolFind)
    BlisterWinSearch::Run(this);
  else
    XlisterWinXlister::ToolButton(type);
}

void PcixWinXlister::StartAnalyzer() { StartFromMain(); }
void PcixWinXlister::StopAnalyzer() { StopFromMain(); }

void PcixWinXlister::SplitSearch() {
  // An empty selection has its last line before its first; a single line has both equal. The
  // search takes exactly one line, and these checks come before the question about the long wait.
  if (model_.selLast < model_.selFirst) {
    Tell(
        "Select a split completion transaction to search for the corresponding split response. "
        "Select a split response to search for the corresponding split completion");
    return;
  }
  if (model_.selFirst != model_.selLast) {
    Tell("Please choose one line only");
    return;
  }
  const int go =
      ShowMessage("Depending on your connection,\nthis may take up to several minutes.\nContinue ?",
                  "Continue", "Abort");
  AppFrame::SetCursorAll(false);
  if (go != 0) return;
  Vornclass* session = TheFrame->Session();
  if (!session) {
    Tell(kNoInterpreter);
    return;
  }
  char* texts[kDetailSlots] = {};
  uint32_t found = 0;
  int result = -1;
  session->split_search(uint32_t(model_.selFirst), &found, texts, &result);
  if (result == 0) {
    // GotoSample counts from the trigger, while the selection holds absolute samples: found 120
    // with the trigger at 100 goes to 20 but selects 120. The selection must be set before
    // SelectCrossRef, which takes no argument.
    model_.GotoSample(long(found) - model_.Trigger(), 0);
    model_.selFirst = model_.selLast = int32_t(found);
    model_.SelectCrossRef();
    const int more =
        ShowMessage("Do you want to display more information about this transaction?", "Yes", "No");
    AppFrame::SetCursorAll(false);
    if (more == 0) ShowMessage(SplitSearchDetails(texts, kDetailSlots), "Close");
  } else {
    ShowMessage(SplitSearchFailure(result), "OK");
  }
  // Reached after success and failure alike, and only once SplitSearchDetails has copied the texts
  // into its own string. The earlier returns all come before split_search, so they have no texts
  // to give back.
  session->erase_lister(texts, kDetailSlots);
  AppFrame::SetCursorAll(false);
}

// ---- the bus cycle lister and the waveform window ----

void PcixWinBLister::StartAnalyzer() { StartFromMain(); }
void PcixWinBLister::StopAnalyzer() { StopFromMain(); }

void PcixWinWaveDisp::StartAnalyzer() { StartFromMain(); }
void PcixWinWaveDisp::StopAnalyzer() { StopFromMain(); }

void PcixWinWaveDisp::ArrangeSignals() {
  // Without a display there are no signals to arrange, and the dialog is not run.
  if (Display()) Arr_sigArrangeSigWin::Run(Display(), kArrangeAbout);
}
