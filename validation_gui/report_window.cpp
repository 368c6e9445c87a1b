/*
 * Runs the single report window as a switch between three modes. ShowReport creates the window or
 * passes the mode to SetMode, whose handlers set mode_, start or stop the timer and fill the text.
 * In the test report each tick calls UpdateStatus to show the run state and then LoadLog to append
 * new log text. lastState_ remembers the state last handled, so that most display work happens
 * only on a change; root_, fetched when the test report starts, feeds the later ticks. The window
 * is made with new and deletes itself in PostNcDestroy.
 */
#include "validation_gui/report_window.h"

#include <filesystem>
#include <ostream>
#include <sstream>

#include "platform/hostpath/hostpath.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclass.h"
#include "validation_gui/left_view.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/time_span_value.h"
#include "validation_gui/tvk_engine.h"
#include "validation_gui/tvk_node.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

constexpr char kCaption[] = "TVK Reporting";
constexpr char kReportFilter[] = "TVK report files (*.txt)|*.txt||";
constexpr char kReportExtension[] = "txt";
constexpr char kUntitled[] = "(Untitled)";
constexpr int kTwipsPerInch = 1440;

constexpr unsigned kRunControls[] = {IDC_REPORT_END, IDC_REPORT_TOTAL, IDC_REPORT_END_LABEL,
                                     IDC_REPORT_TOTAL_LABEL};
// Indexed by mode in UpdateLayout, so the order must match EMode.
constexpr unsigned kModeItems[] = {ID_REPORT_STATIC, ID_REPORT_TEST, ID_REPORT_CARDLOG};

CTvkguiDoc* Doc() {
  const CMainFrame* frame = GetMainFrame();
  return frame ? frame->Doc() : nullptr;
}

// The card of the tree's current node, or null.
TVKBase* CurrentCard() {
  const CMainFrame* frame = GetMainFrame();
  const CLeftView* tree = frame ? frame->GetLeftView() : nullptr;
  const CTvkNode* node = tree ? tree->NodeOf(nullptr) : nullptr;
  if (!node || !node->m_object || ObjectTypeOfKind(node->m_kind) != T_TESTCARD) return nullptr;
  return node->m_object;
}

std::string ReportsFolder() {
  const CMainFrame* frame = GetMainFrame();
  return frame ? frame->ReportsFolder() : std::string();
}

}  // namespace

int CReportWindow::count_ = 0;
CReportWindow* CReportWindow::last_ = nullptr;
bool CReportWindow::blink_ = false;

void CReportWindow::ShowReport(int mode) {
  if (count_ > 0 && last_) {
    // Runs even when the mode is the same, so asking for a report again also reloads it.
    last_->SetMode(mode);
    if (last_->IsIconic()) last_->ShowWindow(SW_RESTORE);
    last_->BringWindowToTop();
    return;
  }
  auto* window = new CReportWindow;
  last_ = window;
  // Must be set before Create, because OnInitDialog passes mode_ on to SetMode.
  window->mode_ = mode;
  if (!window->Create(IDD_REPORT, nullptr)) delete window;
}

CReportWindow* CReportWindow::Current() { return count_ > 0 ? last_ : nullptr; }

void CReportWindow::CloseReport() {
  if (CReportWindow* window = Current(); window && window->GetSafeHwnd()) window->DestroyWindow();
}

CReportWindow::CReportWindow() : CTvkDialogSizer(IDD_REPORT, nullptr) {
  m_section = kReportView;
  AddControl(IDC_REPORT_TEXT, kStretchRight | kStretchDown);
  AddControl(IDC_REPORT_END, kStretchRight);
  AddControl(IDC_REPORT_TOTAL, kStretchRight);
  AddControl(IDC_REPORT_PROGRESS, kStretchRight);
  AddControl(IDC_REPORT_STATE, kStretchRight);
  ++count_;
  BindCommand(ID_REPORT_STATIC, &CReportWindow::OnStaticReport);
  BindCommand(ID_REPORT_TEST, &CReportWindow::OnTestReport);
  BindCommand(ID_REPORT_CARDLOG, &CReportWindow::OnCardLog);
  BindCommand(ID_FILE_OPEN, &CReportWindow::OnOpen);
  BindCommand(ID_FILE_SAVE_AS, &CReportWindow::OnSaveAs);
  BindCommand(ID_FILE_PRINT, &CReportWindow::OnPrint);
  BindCommand(ID_EDIT_CLEAR, &CReportWindow::OnClear);
  BindCommand(ID_REPORT_ON_TOP, &CReportWindow::OnAlwaysOnTop);
}

CReportWindow::~CReportWindow() {
  --count_;
  // Only the window that last_ points to clears it, so the end of another one can't lose the
  // current window.
  if (last_ == this) last_ = nullptr;
}

void CReportWindow::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_REPORT_STATE, m_state);
  DDX_Control(dx, IDC_REPORT_PROGRESS, m_progress);
  DDX_Control(dx, IDC_REPORT_TEXT, m_text);
  DDX_Text(dx, IDC_REPORT_TOTAL, m_totalDuration);
  DDX_Text(dx, IDC_REPORT_END, m_plannedEnd);
}

int CReportWindow::OnCreate(CREATESTRUCT* cs) {
  if (CTvkDialogSizer::OnCreate(cs) == -1) return -1;
  CWinApp* app = AfxGetApp();
  // Holds the opposite of the stored flag on purpose, because OnAlwaysOnTop flips it before
  // applying it. A stored 1 gives false here and true after the call; a missing entry ends as
  // false.
  onTop_ = !(app && app->GetProfileInt(m_section, kAlwaysTop, 0) != 0);
  OnAlwaysOnTop();
  if (HICON icon = app ? app->LoadIcon(IDI_REPORT) : nullptr) {
    SetIcon(icon, true);
    SetIcon(icon, false);
  }
  return 0;
}

bool CReportWindow::OnInitDialog() {
  CTvkDialogSizer::OnInitDialog();
  // The base call has run the data exchange that attaches the controls; this line and SetMode
  // write to them and so must follow it.
  m_state.SetCaretVisible(false);
  SetMode(mode_);
  return true;
}

void CReportWindow::SetMode(int mode) {
  switch (mode) {
    case kStaticReport:
      OnStaticReport();
      break;
    case kTestReport:
      OnTestReport();
      break;
    case kCardLog:
      OnCardLog();
      break;
    default:
      mode_ = mode;
  }
}

void CReportWindow::OnStaticReport() {
  mode_ = kStaticReport;
  // Stops the ticks first; a later one would append log lines to the static report.
  KillTimer(kLogTimer);
  UpdateStatus();
  std::ostringstream report;
  if (CTvkguiDoc* doc = Doc()) doc->GetStaticReport(report);
  m_text.SetWindowText(report.str());
}

void CReportWindow::OnTestReport() {
  mode_ = kTestReport;
  // Makes the next UpdateStatus see a change. If the window goes from a running test to the static
  // report and back, the state is still st_RUNNING, and without this reset the caption, duration
  // and progress range would not be set again.
  lastState_ = -1;
  CTimeSpanValue::SetUnitLabel(GetDlgItem(IDC_REPORT_TOTAL_LABEL));
  UpdateLayout();
  CTvkguiDoc* doc = Doc();
  root_ = doc ? doc->Engine().Root() : nullptr;
  if (!root_) return;
  const std::string logFile = CPropRef::Find(pLogfile, root_).ToString();
  // A log file named with its folder stays where it is.
  SetFileName((std::filesystem::path(HostPath(ReportsFolder().c_str())) / HostPath(logFile.c_str()))
                  .string());
  // The whole log goes in before the timer starts, so the ticks only have to append.
  LoadLog(true);
  SetTimer(kLogTimer, kLogMs);
}

void CReportWindow::OnCardLog() {
  mode_ = kCardLog;
  KillTimer(kLogTimer);
  UpdateStatus();
  // With no card selected the text shown before stays.
  if (TVKBase* card = CurrentCard())
    m_text.SetWindowText(static_cast<const char*>(card->GetErr().GetErrorText()));
}

void CReportWindow::OnTimer(unsigned id) {
  if (id != kLogTimer) return;
  // The status comes first, yet the log is still read in the same tick: when UpdateStatus finds
  // the run ended and kills the timer, the lines written since the previous tick still reach the
  // window.
  UpdateStatus();
  LoadLog(false);
}

void CReportWindow::LoadLog(bool whole) {
  if (!root_) return;
  std::ostringstream added;
  // What the log held so far is shown whole, taken in one step with the mark that later ticks
  // read on from: they add only what comes after it, so no line shows twice while the run writes.
  if (whole)
    root_->Log().PutOStreamWhole(added);
  else
    root_->GetNewLog(added);
  // The newest line shows, unless the user has scrolled up to read: then the text stays where
  // it was, which the insertion at the end would move.
  const int at = m_text.GetScrollPos(SB_VERT);
  // With a scroll limit of 200, a position of 200 follows the new lines, while 150 counts as
  // scrolled up and is restored after the insertion.
  const bool follow = whole || at >= m_text.GetScrollLimit(SB_VERT);
  if (whole) {
    m_text.SetWindowText(added.str());
    // The caret goes to the end too: a text shown for the first time scrolls to its caret, and
    // the window may first show after a quick run has written the whole log.
    m_text.SetSel(m_text.GetTextLength(), -1);
  } else {
    // Nothing new: leave before the selection is touched, so text the user has marked stays marked
    // on quiet ticks.
    if (added.str().empty()) return;
    // An empty selection at the end makes ReplaceSel append instead of overwriting what the user
    // has selected.
    m_text.SetSel(m_text.GetTextLength(), -1);
    m_text.ReplaceSel(added.str());
  }
  if (follow)
    m_text.LineScroll(m_text.GetLineCount());
  else
    m_text.SetScrollPos(SB_VERT, at);
}

void CReportWindow::ShowState(const char* text, COLORREF textColor, COLORREF background) {
  m_state.SetColors(textColor, background);
  m_state.SetWindowText(text);
}

void CReportWindow::UpdateLayout() {
  if (CMenu* menu = GetMenu()) {
    for (int mode = 0; mode < 3; ++mode)
      menu->CheckMenuItem(kModeItems[mode], mode == mode_ ? MF_CHECKED : MF_UNCHECKED);
    if (mode_ == kTestReport) {
      const int state = root_ ? int(root_->Status()) : -1;
      // The static report can't be chosen while a test is starting or running. This is worked out
      // in the test report only; in the other modes the item keeps the state last set.
      const bool running = state == TVKBase::st_STARTED || state == TVKBase::st_RUNNING;
      menu->EnableMenuItem(ID_REPORT_STATIC, running ? MF_GRAYED : MF_ENABLED);
    }
    menu->CheckMenuItem(ID_REPORT_ON_TOP, onTop_ ? MF_CHECKED : MF_UNCHECKED);
    menu->EnableMenuItem(ID_REPORT_CARDLOG, CurrentCard() ? MF_ENABLED : MF_GRAYED);
  }
  for (unsigned id : kRunControls)
    if (CWnd* control = GetDlgItem(id))
      control->ShowWindow(mode_ == kTestReport ? SW_SHOW : SW_HIDE);
}

int CReportWindow::UpdateStatus() {
  UpdateLayout();
  // Until the data exchange has attached m_state there is no field to write to, so only the menu
  // and the run controls are updated.
  if (!m_state.GetSafeHwnd()) return lastState_;
  // The static report and the card log show a fixed caption and leave lastState_ alone.
  if (mode_ == kStaticReport) {
    ShowState("TVK Static Report", kBlack, kWhite);
    return lastState_;
  }
  if (mode_ == kCardLog) {
    ShowState("Testcard Log", kBlack, kWhite);
    return lastState_;
  }
  if (!root_) return lastState_ = -1;
  const int state = int(root_->Status());
  switch (state) {
    case TVKBase::st_IDLE:
    case TVKBase::st_STOPPED:
      // Idle and stopped look the same and are both remembered as st_STOPPED, though the caller
      // gets the real state. Idle is shown again on each call, stopped only on a change. The timer
      // ends here; OnTestReport is what sets it again.
      if (state == TVKBase::st_IDLE || lastState_ != TVKBase::st_STOPPED) {
        KillTimer(kLogTimer);
        m_progress.ShowWindow(SW_HIDE);
        ShowState("TVK Stopped", kBlack, kYellow);
      }
      lastState_ = TVKBase::st_STOPPED;
      break;
    case TVKBase::st_STARTED:
      if (lastState_ != state) ShowState("TVK Initializing Test", kBlack, kGreen);
      lastState_ = state;
      break;
    case TVKBase::st_RUNNING: {
      CTvkguiDoc* doc = Doc();
      // Total and planned end are fetched once, on entry into the running state; later ticks move
      // only the bar and the colours.
      if (lastState_ != state && doc) {
        const CTimeSpan total = doc->GetTotalDuration();
        m_totalDuration = CTimeSpanValue(int32_t(total.GetTotalSeconds())).FormatText();
        m_plannedEnd = doc->GetPlannedEnd().Format("%c");
        SetDlgItemText(IDC_REPORT_TOTAL, m_totalDuration);
        SetDlgItemText(IDC_REPORT_END, m_plannedEnd);
        // The range is in seconds, as is the position set below: a 90-minute run gives 0 to 5400,
        // and 1350 elapsed seconds fill a quarter.
        m_progress.SetRange32(0, int(total.GetTotalSeconds()));
        m_progress.SetStep(1000);
        m_progress.ShowWindow(SW_SHOW);
        ShowState("TVK Running", kBlack, kGreen);
      }
      if (doc) m_progress.SetPos(int(doc->GetElapsed().GetTotalSeconds()));
      // Each call swaps the two colours, so at one tick a second the field blinks with a
      // two-second period.
      if (blink_)
        m_state.SetColors(kGreen, kBlack);
      else
        m_state.SetColors(kBlack, kGreen);
      blink_ = !blink_;
      lastState_ = state;
      break;
    }
    case TVKBase::st_ERROR:
    case TVKBase::st_EXCLUDED:
      if (lastState_ != state) {
        KillTimer(kLogTimer);
        if (state == TVKBase::st_ERROR)
          ShowState("TVK Error !", kRed, kBlack);
        else
          ShowState("TVK Fatal Error", kBlack, kRed);
      }
      lastState_ = state;
      break;
    default:  // paused, or not initialised: the field stays
      lastState_ = state;
  }
  return state;
}

void CReportWindow::SetFileName(const std::string& path) { fileName_ = path; }

void CReportWindow::OnOpen() {
  CFileDialog dialog(true, kReportExtension, "", OFN_HIDEREADONLY, kReportFilter, this);
  dialog.SetTitle(AfxLoadString(IDS_OPEN_REPORT));
  dialog.SetInitialDir(ReportsFolder());
  if (dialog.DoModal() != IDOK) return;
  if (!m_text.StreamInFile(dialog.GetPathName())) {
    AfxFileErrorBox(dialog.GetPathName());
    return;
  }
  // Name and caption change only after the file has loaded, so a cancelled or failed open keeps
  // the old ones.
  SetFileName(dialog.GetPathName());
  SetWindowText(std::string(kCaption) + " [" + dialog.GetFileName() + "]");
}

void CReportWindow::OnSaveAs() {
  CFileDialog dialog(false, kReportExtension, "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     kReportFilter, this);
  dialog.SetTitle(AfxLoadString(IDS_SAVE_REPORT));
  dialog.SetInitialDir(ReportsFolder());
  if (dialog.DoModal() != IDOK) return;
  if (!m_text.StreamOutFile(dialog.GetPathName())) {
    AfxFileErrorBox(dialog.GetPathName(), true);
    return;
  }
  SetFileName(dialog.GetPathName());
  SetWindowText(std::string(kCaption) + " [" + dialog.GetFileName() + "]");
  if (root_ && root_->GetObjectType() == T_TVK) ContinueLogIn(dialog.GetPathName());
}

// The library starts the log file afresh; the saved text goes back in through the log, ahead
// of what the run writes next, and the window shows the log from there on.
void CReportWindow::ContinueLogIn(const std::string& path) {
  const std::string saved = m_text.GetWindowText();
  const bool redirected = TvkGuard("", [&] {
    root_->OpenLogFile(path.c_str());
    root_->Log().GetOStream() << saved << std::flush;
  });
  // In the other modes, or when the redirection failed, the window keeps its text.
  if (!redirected || mode_ != kTestReport) return;
  // The saved text comes back as new log output, so the window is emptied first or it would show
  // twice.
  m_text.SetWindowText("");
  LoadLog(false);
}

void CReportWindow::OnPrint() {
  CPrintDialog dialog(false, PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE, this);
  const std::string docName = fileName_.empty() ? kUntitled : fileName_;
  dialog.SetDocName(docName);
  if (dialog.DoModal() != IDOK) return;
  std::unique_ptr<CDC> dc = dialog.GetPrinterDC();
  if (!dc) return;
  // Converts device pixels to twips, multiplying before dividing to keep fractions of an inch:
  // 5100 pixels at 600 dpi give 5100 * 1440 / 600 = 12240 twips, or 8.5 inches. Dividing first
  // would give 8 inches.
  const int width =
      dc->GetDeviceCaps(PHYSICALWIDTH) * kTwipsPerInch / dc->GetDeviceCaps(LOGPIXELSX);
  const int height =
      dc->GetDeviceCaps(PHYSICALHEIGHT) * kTwipsPerInch / dc->GetDeviceCaps(LOGPIXELSY);
  FORMATRANGE range;
  range.hdc = dc.get();
  range.rcPage = CRect{0, 0, width, height};
  // One inch of margin on each side: a 12240-twip page is printed from 1440 to 10800.
  range.rc = CRect{kTwipsPerInch, kTwipsPerInch, width - kTwipsPerInch, height - kTwipsPerInch};
  dc->StartDoc(docName);
  const long length = m_text.GetTextLength();
  long next = 0;
  // FormatRange returns the index of the first character that did not fit, where the next page
  // starts. With 5000 characters, returns of 3000 and then 5000 make two pages. The loop also ends
  // when a page takes in no text, which would otherwise repeat for ever. An empty text still
  // prints one page.
  do {
    dc->StartPage();
    range.cpMin = next;
    range.cpMax = -1;
    next = m_text.FormatRange(range, true);
    dc->EndPage();
  } while (next < length && next > range.cpMin);
  dc->EndDoc();
}

void CReportWindow::OnClear() {
  // The test report clears the setup's log along with the window; the other modes clear only the
  // window.
  if (mode_ == kTestReport && root_) root_->ClearLog();
  m_text.SetWindowText("");
}

void CReportWindow::OnAlwaysOnTop() {
  onTop_ = !onTop_;
  SetTopMost(onTop_);
  UpdateLayout();
}

void CReportWindow::OnDestroy() {
  // OnCreate reads this back when the next report window opens.
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(m_section, kAlwaysTop, onTop_ ? 1 : 0);
  CTvkDialogSizer::OnDestroy();
}
