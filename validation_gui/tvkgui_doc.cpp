/*
 * Connects the file and run commands with the engine that holds the setup. Edits live in the
 * detail form until ApplyChanges writes them to the library objects, so saving, opening, running
 * and switching the mode call it first and give up when it returns false. Opening, running and
 * switching then also move the tree to its root before the engine changes anything. Run sets the
 * bookkeeping from which the elapsed time, the planned end and the single end-of-run notice are
 * taken.
 */
#include "validation_gui/tvkgui_doc.h"

#include <filesystem>
#include <utility>

#include "validation/core/include/tvkclass.h"
#include "validation/core/include/tvklist.h"
#include "validation_gui/detail_forms.h"
#include "validation_gui/left_view.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/report_window.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {
constexpr char kUntitledFile[] = "untitled.tkv";
constexpr char kNoneConfigured[] = "<None Configured>";
}  // namespace

CTvkguiDoc::CTvkguiDoc() {
  BindCommand(ID_FILE_SAVE, [this] { OnFileSave(ID_FILE_SAVE); });
  BindCommand(ID_FILE_SAVE_AS, [this] { OnFileSave(ID_FILE_SAVE_AS); });
  // Apply is the user's answer already: it writes the form without asking.
  BindCommand(ID_APPLY, [this] { ApplyChanges(true); });
  BindCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  BindUpdate(ID_FILE_SAVE, [this](CCmdUI* ui) { ui->Enable(IsModified()); });
  BindUpdate(ID_APPLY, [](CCmdUI* ui) {
    const CMainFrame* frame = GetMainFrame();
    CGenFormView* form = frame ? frame->GetDetailPane() : nullptr;
    ui->Enable(form && form->IsUnchangedQuietly() == CGenFormView::kChanged);
  });
  BindUpdate(ID_FILE_NEW, [this](CCmdUI* ui) { ui->Enable(!IsRunning()); });
  BindUpdate(ID_FILE_OPEN, [this](CCmdUI* ui) { ui->Enable(!IsRunning()); });
}

CLeftView* CTvkguiDoc::Tree() const {
  const CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetLeftView() : nullptr;
}

bool CTvkguiDoc::SelectRoot() const {
  CLeftView* tree = Tree();
  // Without a tree there is no selection that could refuse, so this counts as success.
  return !tree || tree->SelectItem(nullptr);
}

bool CTvkguiDoc::ApplyChanges(bool silent) {
  if (IsRunning()) return false;
  CGenFormView* form = nullptr;
  // Each failed cast sets form back to null, so after the loop it is null unless a detail form was
  // found.
  for (CView* view : GetViews())
    if ((form = dynamic_cast<CGenFormView*>(view))) break;
  if (!form) return true;
  const int answer = form->AskApply(silent);
  if (answer == CGenFormView::kApplied) SetModifiedFlag(true);
  return answer != CGenFormView::kCancelled;
}

bool CTvkguiDoc::OnNewDocument() {
  engine_.SetDirectories();
  if (!ApplyChanges(false)) return false;
  if (!CDocument::OnNewDocument()) return false;
  UpdateAllViews(nullptr, HINT_NEW_DOCUMENT);
  engine_.Load(nullptr, false);
  return true;
}

bool CTvkguiDoc::OnOpenDocument(const std::string& path) {
  if (!ApplyChanges(false)) return false;
  if (!CDocument::OnOpenDocument(path)) return false;
  if (!SelectRoot()) return false;
  // What was read of a file with errors stays, but under no file name: a save must not
  // overwrite the file with a part of it.
  keepUntitled_ = !engine_.Load(path.c_str(), false);
  return true;
}

void CTvkguiDoc::SetPathName(const std::string& path, bool addToMRU) {
  // The exchange clears the flag as it is read, so only the first naming after a faulty open is
  // suppressed and a later save can name the document.
  if (!std::exchange(keepUntitled_, false)) {
    CDocument::SetPathName(path, addToMRU);
    return;
  }
  // The base version is called by name, because this class's own override would load an empty
  // setup over what was just read. It also clears the modified flag, so the flag is set again
  // below.
  CDocument::OnNewDocument();  // no path
  SetTitle(GetDocTemplate() ? GetDocTemplate()->GetDocString(CDocTemplate::docName) : "");
  SetModifiedFlag(true);
}

bool CTvkguiDoc::OnSaveDocument(const std::string& path) {
  if (!ApplyChanges(false)) return false;
  if (!engine_.SaveAs(path.c_str())) return false;
  // Must come last: ApplyChanges may have set the flag, and after a failed save the document has
  // to stay modified.
  SetModifiedFlag(false);
  return true;
}

bool CTvkguiDoc::SaveModified() { return ApplyChanges(false) && CDocument::SaveModified(); }

void CTvkguiDoc::OnFileSave(unsigned id) {
  if (!ApplyChanges(false)) return;
  const CMainFrame* frame = GetMainFrame();
  if (GetPathName().empty() && frame)
    SetPathName((std::filesystem::path(frame->SettingsFolder()) / kUntitledFile).string(), false);
  // A name that is no file yet is proposed in the file dialog, not written to at once.
  std::error_code ec;
  // With the error code overload a path that cannot be checked throws nothing and counts as
  // missing, which leads to the file dialog.
  if (id == ID_FILE_SAVE && std::filesystem::exists(GetPathName(), ec))
    DoFileSave();
  else
    DoSave("");
}

void CTvkguiDoc::OnFileNew() {
  if (!ApplyChanges(false)) return;
  SelectRoot();
  if (CWinApp* app = AfxGetApp()) app->OnFileNew();
}

void CTvkguiDoc::Run() {
  if (!ApplyChanges(false)) return;
  if (!SelectRoot()) return;
  // A run that fails while it sets the cards up may have ended already; its report says why.
  if (!engine_.Run()) return;
  runStarted_ = true;
  runStart_ = CTime::GetCurrentTime();
  // Reset here because GetElapsed updates the value only during a run; one that has already ended
  // would otherwise show the time of the run before.
  elapsed_ = CTimeSpan(0);
  UpdateAllViews(nullptr, HINT_RUN_STARTED);
  CReportWindow::ShowReport(CReportWindow::kTestReport);
}

void CTvkguiDoc::Stop() { engine_.Stop(); }

bool CTvkguiDoc::SetOfflineMode(bool offline) {
  if (!ApplyChanges(false)) return false;
  // False means that no switch took place, so asking for the mode already in force also returns
  // false.
  if (engine_.IsOfflineMode() == offline) return false;
  if (!SelectRoot()) return false;
  const bool result = engine_.SetOfflineMode(offline);
  UpdateAllViews(nullptr, HINT_SETUP_CHANGED);
  return result;
}

bool CTvkguiDoc::IsRunning() const {
  const int state = engine_.State();
  return state == TVKBase::st_STARTED || state == TVKBase::st_RUNNING;
}

bool CTvkguiDoc::CanRun() {
  // Not the opposite of IsRunning: an idle engine in offline mode is neither running nor ready to
  // run.
  const int state = engine_.State();
  return (state == TVKBase::st_IDLE || state == TVKBase::st_STOPPED ||
          state == TVKBase::st_ERROR) &&
         !engine_.IsOfflineMode();
}

bool CTvkguiDoc::TakeEndedRun() {
  // The flag is cleared by the first call after the end, so one caller alone gets true for each
  // run.
  if (!runStarted_ || IsRunning()) return false;
  runStarted_ = false;
  return true;
}

CTimeSpan CTvkguiDoc::GetElapsed() {
  // The value freezes at the last call made during the run, so the final time is only as recent as
  // that call.
  if (IsRunning()) elapsed_ = CTime::GetCurrentTime() - runStart_;
  return elapsed_;
}

CTimeSpan CTvkguiDoc::GetTotalDuration() const {
  const TVKClass* root = engine_.Root();
  return CTimeSpan(root ? int64_t(root->GetTotalDuration()) : 0);
}

// A start at 10:00:00 with a total of 90 seconds gives 10:01:30; without a root object the total
// is 0 and the end equals the start.
CTime CTvkguiDoc::GetPlannedEnd() const { return runStart_ + GetTotalDuration(); }

std::string CTvkguiDoc::ChildIdText(const TVKBase* object) {
  const TVKList* children = object ? object->GetChildList() : nullptr;
  // No object, no child list and an empty list all give the same placeholder.
  if (!children || children->Count() == 0) return kNoneConfigured;
  return static_cast<const char*>(children->GetObjectIdList());
}
