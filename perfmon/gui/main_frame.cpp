/*
 * Drives a measurement from the window's side. Run starts the document's run and then a timer,
 * each timer message is passed to the document as one tick, and Stop ends the run and kills the
 * timer. A tick can let other messages in while it works, so requests to stop or close that arrive
 * then are only noted in two flags, which the timer handler acts on after the tick. Command
 * routing refuses what must not happen during a run or a tick. The window's placement goes to the
 * registry on destruction and is checked against the screen size at the next start.
 */
#include "perfmon/gui/main_frame.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "perfmon/gui/perf_doc.h"
#include "perfmon/gui/perf_ids.h"
#include "service/berr.h"
#include "validation_gui/common/splash_window.h"

using namespace perfgui;

CMainFrame* g_pMainFrame = nullptr;

namespace {

const unsigned kIndicators[CMainFrame::kPanes] = {
    ID_SEPARATOR, ID_SEPARATOR,      ID_SEPARATOR,     ID_SEPARATOR,
    ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// Widths of the text panes 0-4, each widened to its longest text in the program's font: the
// extremes of both sequencers, the trace memory's and the protocol checker's states.
constexpr int kPaneWidths[] = {60, 170, 170, 100, 100};
// Runs parallel to kPaneWidths. The empty first entry only keeps the indices aligned, since pane 0
// gets its fixed width without measuring.
constexpr const char* kLongestTexts[] = {"", "max/min: u 100/100%, e 100/100%, t 100/100%",
                                         "max/min: cu 100/100%, ce 100/100%, ct 100/100%",
                                         "Stopped, Triggered, Full", "Protocol Error"};

// The commands that wait while a measurement runs.
constexpr unsigned kIdleOnly[] = {ID_FILE_NEW,          ID_FILE_OPEN,       ID_FILE_SAVE,
                                  ID_FILE_SAVE_AS,      ID_FILE_PRINT,      ID_FILE_PRINT_PREVIEW,
                                  ID_FILE_PRINT_SETUP,  ID_SELECT_TESTCARD, ID_SETUP_TESTCARD,
                                  ID_SETUP_MEASUREMENT, ID_OPTIONS};

// The ids the recent-file entries of the File menu may take.
constexpr unsigned kMaxRecentFiles = 16;

// "%d,%d" of a registry text; false for an empty or unreadable one.
bool ReadPair(const std::string& text, int& a, int& b) {
  // Both numbers must be read. For "800" the call has already set a to 800 when it returns false,
  // so callers assign both values themselves in that case.
  return !text.empty() && std::sscanf(text.c_str(), "%d,%d", &a, &b) == 2;
}

// The form ReadPair reads back: 800 and 600 become "800,600".
std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

}  // namespace

CMainFrame::CMainFrame() {
  g_pMainFrame = this;
  BindCommand(ID_RUN, &CMainFrame::OnRun);
  BindCommand(ID_STOP, &CMainFrame::OnStop);
  // Looks the document up at every call, so the handlers follow a change of document; no document
  // counts as not running. The handlers copy the lambda, as this local ends with the constructor.
  const auto running = [this] { return Doc() && Doc()->IsRunning(); };
  for (unsigned id : kIdleOnly) BindUpdate(id, [running](CCmdUI* ui) { ui->Enable(!running()); });
  // Without a document neither Online nor Offline is marked.
  BindUpdate(ID_ONLINE, [this, running](CCmdUI* ui) {
    ui->Enable(!running());
    ui->SetRadio(Doc() && !Doc()->IsOfflineMode());
  });
  BindUpdate(ID_OFFLINE, [this, running](CCmdUI* ui) {
    ui->Enable(!running());
    ui->SetRadio(Doc() && Doc()->IsOfflineMode());
  });
  BindUpdate(ID_RUN, [running](CCmdUI* ui) { ui->SetRadio(running()); });
  BindUpdate(ID_STOP, [running](CCmdUI* ui) { ui->SetRadio(!running()); });
}

CMainFrame::~CMainFrame() {
  // A frame that is no longer the registered one must not clear the pointer of its successor.
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

// Falls back to the first template's document while the frame has no active one. The result is
// null if there is no document or it is of another class, so callers must check it.
CPerfDoc* CMainFrame::Doc() const {
  CDocument* doc = GetActiveDocument();
  if (!doc)
    if (CWinApp* app = AfxGetApp(); app && app->GetFirstDocTemplate())
      doc = app->GetFirstDocTemplate()->GetDocument();
  return dynamic_cast<CPerfDoc*>(doc);
}

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  CWinApp* app = AfxGetApp();
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const std::string size = app ? app->GetProfileString(kSettings, kWindowSize, "") : "";
  const std::string pos = app ? app->GetProfileString(kSettings, kWindowPos, "") : "";
  const int maximized = app ? app->GetProfileInt(kSettings, kWindowMaximized, -1) : -1;
  // A missing entry reads as -1 and so counts as not maximized. The stored size and position are
  // not applied here. The show command has to be set as well, because InitInstance shows the
  // window with it later.
  if (maximized > 0) {
    cs.style |= WS_MAXIMIZE;
    if (app) app->m_nCmdShow = SW_SHOWMAXIMIZED;
    return true;
  }
  int width = 0, height = 0;
  if (ReadPair(size, width, height) && width > 0 && height > 0) {
    // A size larger than the screen is cut to four fifths: 2000 on a screen 1600 wide becomes
    // 1280. This comes before the position, which needs the final width and height for centring.
    if (width > screenW) width = 4 * screenW / 5;
    if (height > screenH) height = 4 * screenH / 5;
  } else {
    width = 3 * screenW / 4;
    height = 3 * screenH / 4;
  }
  int left = 0, top = 0;
  if (ReadPair(pos, left, top)) {
    // A window that would start beyond the right edge is centred: with left 2000, screen 1600 and
    // width 1280 it starts at 160.
    if (left > screenW) left = (screenW - width) / 2;
    if (top > screenH) top = (screenH - height) / 2;
  } else {
    left = (screenW - width) / 2;
    top = (screenH - height) / 2;
  }
  cs.x = left;
  cs.y = top;
  cs.cx = width;
  cs.cy = height;
  return true;
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, kPanes)) return -1;
  unsigned id = 0, style = 0;
  int width = 0;
  // Reads the id and style of pane 0 so that setting its width leaves them as they are.
  m_wndStatusBar.GetPaneInfo(0, id, style, width);
  m_wndStatusBar.SetPaneInfo(0, id, style, kPaneWidths[0]);
  CDC dc;
  // A memory device context is enough to measure text and needs no window.
  dc.CreateCompatibleDC(nullptr);
  for (int pane = 1; pane < int(std::size(kPaneWidths)); ++pane) {
    // The four extra pixels keep the longest text off the pane's edge.
    const int width = std::max(kPaneWidths[pane], dc.GetTextExtent(kLongestTexts[pane]).cx + 4);
    m_wndStatusBar.SetPaneInfo(pane, ID_SEPARATOR, SBPS_NORMAL, width);
  }
  CSplashWindow::ShowSplash(this);
  return 0;
}

void CMainFrame::OnDestroy() {
  if (CWinApp* app = AfxGetApp()) {
    CRect r;
    // Has to run while the window still exists, so before the base class's handler.
    GetWindowRect(&r);
    app->WriteProfileString(kSettings, kWindowSize, Pair(r.Width(), r.Height()));
    app->WriteProfileString(kSettings, kWindowPos, Pair(r.left, r.top));
    app->WriteProfileInt(kSettings, kWindowMaximized, IsZoomed() ? 1 : 0);
  }
  if (m_nTimer) KillTimer(m_nTimer);
  m_nTimer = 0;
  CFrameWnd::OnDestroy();
}

bool CMainFrame::Busy() const { return Doc() && Doc()->IsBusy(); }

void CMainFrame::OnTimer(unsigned) {
  CPerfDoc* doc = Doc();
  // A timer message that arrives inside a tick is dropped, not made up for later.
  if (!doc || doc->IsBusy()) return;
  doc->OnTick();
  // Each flag is cleared before its request is carried out, so a request acts once. Stop goes
  // first, so that the run has ended before the window closes.
  if (std::exchange(m_bStopAfterTick, false)) OnStop();
  if (std::exchange(m_bCloseAfterTick, false)) OnClose();
}

void CMainFrame::OnClose() {
  if (Busy()) {
    // Closing now would destroy the window under the running tick. Both flags are set, as closing
    // also has to end the run.
    m_bStopAfterTick = m_bCloseAfterTick = true;
    return;
  }
  CFrameWnd::OnClose();
}

bool CMainFrame::OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) {
  // A recent file would replace the document under the run, like File Open.
  const bool recent = id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kMaxRecentFiles;
  const bool running = Doc() && Doc()->IsRunning();
  // Holds for the whole run, also between ticks. An update request is answered with a disabled
  // item and reported as handled; the command itself is reported as unhandled and reaches no
  // handler.
  if (recent && running) {
    if (kind == AfxCmd::Update) ui->Enable(false);
    return kind == AfxCmd::Update;
  }
  // Stop passes even during a tick, because OnStop postpones itself.
  if (!Busy() || id == ID_STOP) return CFrameWnd::OnCmdMsg(id, kind, ui);
  if (kind == AfxCmd::Update) ui->Enable(false);
  return kind == AfxCmd::Update;
}

void CMainFrame::OnRun() {
  CPerfDoc* doc = Doc();
  if (!doc || doc->IsRunning()) return;
  try {
    doc->Run();
  } catch (const BErr&) {
    return;  // the document has shown it
  }
  if (m_nTimer) KillTimer(m_nTimer);
  // The interval is read once per run. Options stays disabled until the run ends, so it cannot
  // change the interval underneath the timer.
  m_nTimer = SetTimer(kTimerId, doc->GetMeasureInterval());
  if (!m_nTimer) ShowError(BErr(BErr::es_FATAL, "Cannot start Timer", 0));
  // Where the values go, as the option's name alone may be relative.
  if (perf::TVKTestCard* card = doc->SelectedCard(); card && !card->ReportPath().empty())
    SetMessageText(kReportFileMessage + card->ReportPath());
}

// A failed stop has been shown by the document; the run is over all the same.
void CMainFrame::OnStop() {
  CPerfDoc* doc = Doc();
  if (!doc || !doc->IsRunning()) return;
  if (doc->IsBusy()) {
    m_bStopAfterTick = true;
    return;
  }
  try {
    doc->Stop();
  } catch (const BErr&) {
  }
  if (m_nTimer) KillTimer(m_nTimer);
  m_nTimer = 0;
}
