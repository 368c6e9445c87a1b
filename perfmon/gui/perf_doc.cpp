/*
 * Joins the card pool to the user interface: files, title, measurement and menu commands all act
 * on the pool or its selected card. The main frame calls Run, then OnTick for every timer message,
 * then Stop, and relies on the running and busy flags kept here to decide what is allowed. Errors
 * from the pool and the cards are shown here; Run and Stop also pass them on, so that the frame
 * can handle its timer. The chart type lives in the pool's options, and the visible view is set
 * from it.
 */
#include "perfmon/gui/perf_doc.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "perfmon/gui/measurement_setup_dlg.h"
#include "perfmon/gui/options_dlg.h"
#include "perfmon/gui/perf_app.h"
#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/progress_dlg.h"
#include "perfmon/gui/select_testcard_dlg.h"
#include "perfmon/gui/testcard_setup_dlg.h"
#include "perfmon/perfkeys.h"
#include "service/berr.h"

using namespace perfgui;

namespace {

constexpr char kNoCards[] = "No cards found. Switching to Offline Mode";
constexpr char kNoCardsOnline[] = "No cards found. Switching to back to Offline Mode";
constexpr char kNoCardSelected[] = "No testcard is selected";

void Inform(const char* text) {
  MessageBox(nullptr, text, kMessageCaption, MB_ICONINFORMATION | MB_SETFOREGROUND);
}

CPerfApp* App() { return dynamic_cast<CPerfApp*>(AfxGetApp()); }

}  // namespace

// A prefix stands above the error text, set off by an empty line.
void ShowError(const BErr& error, const char* prefix) {
  std::string text;
  if (prefix) text = std::string(prefix) + "\n\n";
  text += static_cast<const char*>(error.GetErrorText());
  MessageBox(nullptr, text, kMessageCaption, MB_ICONERROR);
}

CPerfDoc::CPerfDoc() : m_pool(nullptr, T_TESTCARD) {
  // The callback works through the global progress window and not through a member of the
  // document.
  m_pool.SetProgressCallback(&CPerfDoc::ProgressCallback);
  if (CWinApp* app = AfxGetApp()) {
    constexpr int kDefault = int(perf::TVKPool::kDefaultUploadFreeSpace >> 20);
    const int megabytes = app->GetProfileInt(kSettings, kUploadMinFreeMB, kDefault);
    // The setting is in megabytes and the pool takes bytes. Widening to 64 bits before the shift
    // matters: 4096 MB is 4294967296 bytes, one more than 32 bits can hold. A negative setting
    // falls back to the default.
    m_pool.SetUploadFreeSpace(uint64_t(megabytes < 0 ? kDefault : megabytes) << 20);
  }
  BindCommand(ID_SELECT_TESTCARD, &CPerfDoc::OnSelectTestcard);
  BindCommand(ID_SETUP_TESTCARD, &CPerfDoc::OnSetupTestcard);
  BindCommand(ID_SETUP_MEASUREMENT, &CPerfDoc::OnSetupMeasurement);
  BindCommand(ID_OPTIONS, &CPerfDoc::OnOptions);
  BindCommand(ID_ONLINE, &CPerfDoc::OnOnline);
  BindCommand(ID_OFFLINE, &CPerfDoc::OnOffline);
  BindCommand(ID_VIEW_BARGRAPH, &CPerfDoc::OnViewBarGraph);
  BindCommand(ID_VIEW_HISTORY, &CPerfDoc::OnViewHistory);
  BindUpdate(ID_VIEW_BARGRAPH, [this](CCmdUI* ui) { ui->SetRadio(ChartType() == 0); });
  BindUpdate(ID_VIEW_HISTORY, [this](CCmdUI* ui) { ui->SetRadio(ChartType() == 1); });
}

CPerfDoc::~CPerfDoc() = default;

// ---- file

bool CPerfDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  {
    CWaitCursor wait;
    try {
      // Tries with real cards first; if none is found, the user is told and the pool is loaded
      // again for offline mode.
      m_pool.FileLoad(nullptr, false);
      if (m_pool.Count() == 0) {
        Inform(kNoCards);
        m_pool.FileLoad(nullptr, true);
      }
      SetModifiedFlag(false);
    } catch (const BErr& e) {
      // The error is shown but the function still returns true, so the program starts with a
      // document all the same.
      ShowError(e);
    }
  }
  SwitchToChartType();
  return true;
}

bool CPerfDoc::OnOpenDocument(const std::string& path) {
  try {
    // Unlike a new document, a file that cannot be loaded makes the call fail, and there is no
    // second try in offline mode.
    m_pool.FileLoad(path.c_str(), false);
    SwitchToChartType();
    SetModifiedFlag(false);
  } catch (const BErr& e) {
    ShowError(e);
    return false;
  }
  return true;
}

bool CPerfDoc::OnSaveDocument(const std::string& path) {
  CWaitCursor wait;
  try {
    if (path.empty())
      m_pool.FileSave();
    else
      m_pool.FileSaveAs(path.c_str());
    // Reached only after a successful save, so a failed one keeps the document marked as changed.
    SetModifiedFlag(false);
  } catch (const BErr& e) {
    ShowError(e);
    return false;
  }
  return true;
}

// ---- title

void CPerfDoc::SetModifiedFlag(bool modified) {
  CDocument::SetModifiedFlag(modified);
  // Rebuilds the title, since the star in it depends on the flag.
  SetTitle(m_strBaseTitle);
}

void CPerfDoc::SetTitle(const std::string& title) {
  // Keeps the plain title, from which every later call starts; otherwise star and card name would
  // pile up. A changed document "Run1" with an offline card of model "M" shows as "Run1 * - M
  // (Offline)".
  m_strBaseTitle = title;
  std::string text = title;
  if (IsModified()) text += " *";
  if (perf::TVKTestCard* card = SelectedCard()) {
    const char* model = card->GetPropA(pCardModel);
    char decorated[512];
    if (IsOfflineMode())
      std::snprintf(decorated, sizeof decorated, "%s - %s (Offline)", text.c_str(), model);
    else
      std::snprintf(decorated, sizeof decorated, "%s - %s on %s %ld", text.c_str(), model,
                    static_cast<const char*>(card->GetPropA(pConnectionPort)),
                    long(uint32_t(card->GetPropA(pConnectionPortnum))));
    text = decorated;
  }
  CDocument::SetTitle(text);
}

// ---- measurement

void CPerfDoc::Run() {
  CWaitCursor wait;
  try {
    // The old measurement is dropped and the views are told before the card is tried, so this also
    // happens when the start fails.
    m_bMeasured = false;
    UpdateAllViews(nullptr, kHintRunStart);
    perf::TVKTestCard* card = SelectedCard();
    // Thrown inside the try block, so a missing card is shown and passed on like any failure of
    // the card.
    if (!card) throw BErr(BErr::es_CARDNOTFOUND, kNoCardSelected, 0);
    card->PrepareRun();
    card->Run();
    // Set only after both card calls have succeeded; a failed start leaves the flag untouched.
    m_bRunning = true;
  } catch (const BErr& e) {
    ShowError(e);
    throw;
  }
}

// A failed stop still ends the run: the card refuses its hardware after an error anyway.
void CPerfDoc::Stop() {
  try {
    if (perf::TVKTestCard* card = SelectedCard()) card->Stop();
    m_bRunning = false;
  } catch (const BErr& e) {
    // Cleared before the message box opens, because the box handles messages of its own and
    // commands checked meanwhile must see the run as over.
    m_bRunning = false;
    ShowError(e);
    // The main frame catches this and goes on to kill its timer.
    throw;
  }
}

void CPerfDoc::OnTick() {
  perf::TVKTestCard* card = SelectedCard();
  if (!card) return;
  // Holds the error until the busy flag is down. Shown earlier, the message box would stay open in
  // the busy state, with other commands disabled and Stop postponed.
  std::optional<BErr> error;
  // Marks the time in which the frame drops timer messages and postpones Stop and closing.
  m_bBusy = true;
  try {
    card->UpdateStatus();
  } catch (const BErr& e) {
    error = e;
  }
  m_bBusy = false;
  // Also set after a failed update, and the views are refreshed in that case too.
  m_bMeasured = true;
  if (error) ShowError(*error);
  UpdateAllViews(nullptr, kHintTick);
}

// A settings file may hold an interval the Options dialog refuses; the timer takes the
// nearest allowed one.
unsigned CPerfDoc::GetMeasureInterval() {
  const uint32_t interval = m_pool.GetPropA(perf::pOptionsMeasureInterval);
  // A stored 50 becomes 100, and 4294967295 becomes 2147483646.
  return std::clamp<uint32_t>(interval, COptionsDlg::kMinInterval, COptionsDlg::kMaxInterval);
}

int CPerfDoc::ChartType() { return int(uint32_t(m_pool.GetPropA(perf::pOptionsDisplayCharttype))); }

void CPerfDoc::SwitchToChartType() {
  if (CPerfApp* app = App()) app->SwitchView(ChartType());
}

// ---- progress

bool CPerfDoc::ProgressCallback(int percent, const char* text) {
  // The arguments choose the action: 0 with a text opens the window or, if it is open, replaces
  // its text; -1 closes it; a percentage without text moves the bar. So (0, "Upload"), (40, null),
  // (-1, null) opens, advances and closes it.
  if (percent == 0 && text) {
    if (g_pProgressDlg) {
      g_pProgressDlg->SetText(text);
      return false;
    }
    g_pProgressDlg = new CProgressDlg;
    // A local copy, because Start receives the address of the global pointer and can change it;
    // the delete after a failed start must still reach this object.
    CProgressDlg* dlg = g_pProgressDlg;
    if (dlg->Start(&g_pProgressDlg, text)) return true;
    delete dlg;
    return false;
  }
  if (percent == -1) {
    if (!g_pProgressDlg) return false;
    g_pProgressDlg->Close();
    return true;
  }
  // Other negative values, and a text with a percentage above 0, are ignored.
  if (percent < 0 || text) return false;
  return g_pProgressDlg && g_pProgressDlg->SetPos(percent);
}

// ---- commands

void CPerfDoc::OnSelectTestcard() {
  CSelectTestcardDlg dlg(AfxGetMainWnd());
  dlg.m_pPool = &m_pool;
  if (dlg.DoModal() != IDOK) return;
  m_pool.Select(dlg.m_nSelected);
  // Has to follow the selection, as it also rebuilds the title, which names the selected card.
  SetModifiedFlag(true);
}

void CPerfDoc::OnSetupTestcard() {
  CTestcardSetupDlg dlg(AfxGetMainWnd());
  dlg.m_pCard = SelectedCard();
  dlg.m_bOffline = IsOfflineMode();
  if (dlg.DoModal() == IDOK) SetModifiedFlag(true);
}

void CPerfDoc::OnSetupMeasurement() {
  CMeasurementSetupDlg dlg(AfxGetMainWnd());
  dlg.m_pCard = SelectedCard();
  // The dialog writes to the card itself and ends as a cancel without one, so after OK the new
  // programming is already in place.
  if (dlg.DoModal() != IDOK) return;
  SetModifiedFlag(true);
  UpdateAllViews(nullptr, kHintMeasurementSetup);
}

void CPerfDoc::OnOptions() {
  const auto number = [this](const char* key) { return uint32_t(m_pool.GetPropA(key)); };
  COptionsDlg dlg(AfxGetMainWnd());
  dlg.m_interval = int(number(perf::pOptionsMeasureInterval));
  dlg.m_createReport = number(perf::pOptionsReportCreate) != 0;
  dlg.m_fileName = static_cast<const char*>(m_pool.GetPropA(perf::pOptionsReportFilename));
  dlg.m_timeStamp = number(perf::pOptionsReportTimestamp) != 0;
  dlg.m_separator = int(number(perf::pOptionsReportSeparator));
  dlg.m_howFile = int(number(perf::pOptionsReportHowfile));
  dlg.m_chartType = int(number(perf::pOptionsDisplayCharttype));
  dlg.m_values = int(number(perf::pOptionsDisplayValues));
  if (dlg.DoModal() != IDOK) return;
  SetModifiedFlag(true);
  // If an assignment throws, the ones before it stay in effect and the rest are skipped, including
  // the switch of the view if it was not reached.
  try {
    m_pool.GetPropA(perf::pOptionsMeasureInterval) = uint32_t(dlg.m_interval);
    m_pool.GetPropA(perf::pOptionsReportCreate) = dlg.m_createReport;
    m_pool.GetPropA(perf::pOptionsReportFilename) = dlg.m_fileName.c_str();
    m_pool.GetPropA(perf::pOptionsReportTimestamp) = dlg.m_timeStamp;
    m_pool.GetPropA(perf::pOptionsReportSeparator) = uint32_t(dlg.m_separator);
    m_pool.GetPropA(perf::pOptionsReportHowfile) = uint32_t(dlg.m_howFile);
    m_pool.GetPropA(perf::pOptionsDisplayCharttype) = uint32_t(dlg.m_chartType);
    SwitchToChartType();
    m_pool.GetPropA(perf::pOptionsDisplayValues) = uint32_t(dlg.m_values);
  } catch (const BErr& e) {
    ShowError(e);
  }
}

void CPerfDoc::OnOnline() {
  {
    CWaitCursor wait;
    try {
      m_pool.OfflineMode(false);
      // Going online without a card is undone at once, so the document does not stay online with
      // an empty pool.
      if (m_pool.Count() == 0) {
        Inform(kNoCardsOnline);
        m_pool.OfflineMode(true);
      }
    } catch (const BErr& e) {
      ShowError(e);
    }
  }
  // Needed after success and failure alike: the title shows either the card's port or "(Offline)".
  SetTitle(m_strBaseTitle);
}

void CPerfDoc::OnOffline() {
  try {
    m_pool.OfflineMode(true);
  } catch (const BErr& e) {
    ShowError(e);
  }
  SetTitle(m_strBaseTitle);
}

void CPerfDoc::SetChartType(const char* name) {
  // The type is stored by name and read back as a number by ChartType, so the stored option alone
  // decides which view shows and which menu item is marked.
  m_pool.GetPropA(perf::pOptionsDisplayCharttype) = name;
  SwitchToChartType();
}

void CPerfDoc::OnViewBarGraph() { SetChartType("BarGraph"); }

void CPerfDoc::OnViewHistory() { SetChartType("History"); }
