/*
 * Runs the library's operations on one root object and turns its errors into message boxes. The
 * constructor creates root_, gives it its ID and sets its folders; if creation fails, root_ stays
 * null and the operations test for that before they use it. Library calls go as lambdas through
 * TvkGuard, and results come back through captured variables that already hold the neutral value.
 */
#include "validation_gui/tvk_engine.h"

#include <functional>
#include <new>
#include <ostream>

#include "platform/afx/afx.h"
#include "validation/core/include/tvkclass.h"
#include "validation_gui/default_folder.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

constexpr char kRootId[] = "TVK";

// Reads the folder from the application's profile, with the default folder for the extension as
// fallback. It needs no main frame, so the constructor can use it.
std::string OptionFolder(const char* entry, const char* extension) {
  const std::string folder = DefaultFolder(extension);
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(kOptions, entry, folder) : folder;
}

}  // namespace

bool TvkGuard(const std::string& prefix, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const BErr& e) {
    ShowTvkError(prefix, e);
    return false;
  }
}

void ShowTvkError(const std::string& prefix, const BErr& error) {
  const std::string text = static_cast<const char*>(error.GetErrorText());
  AfxMessageBox(prefix.empty() ? text : prefix + "\n\n" + text, MB_OK);
}

CTvkEngine::CTvkEngine() {
  try {
    root_ = std::make_unique<TVKClass>();
  } catch (const std::bad_alloc&) {
    // bad_alloc is not a BErr, so it is wrapped in one to reach the same message box.
    ShowTvkError("", BErr(BErr::es_OUTOFMEMORY, " (While creating TVK object)", 0));
    return;
  } catch (const BErr& e) {
    ShowTvkError("", e);
    return;
  }
  TvkGuard("", [this] { root_->SetID(kRootId); });
  // The permutation reports follow the reports folder from the start, as after every
  // SetDirectories.
  SetDirectories("", OptionFolder(kDirReports, "txt"), OptionFolder(kDirWaveforms, "wfm"));
}

CTvkEngine::~CTvkEngine() = default;

bool CTvkEngine::Load(const char* fileName, bool offline) {
  if (!root_) return false;
  CWaitCursor wait;
  const bool loaded = TvkGuard("", [&] { root_->FileLoad(fileName, offline); });
  // Set after a failed load too, so that the root carries the ID "TVK" whatever the file held.
  root_->SetID(kRootId);
  return loaded;
}

bool CTvkEngine::SaveAs(const char* fileName) {
  if (!root_) return false;
  CWaitCursor wait;
  return TvkGuard("", [&] { root_->FileSaveAs(fileName); });
}

void CTvkEngine::SetDirectories() {
  // Without a main frame there are no options to read, and the folders set earlier stay in force.
  const CMainFrame* frame = GetMainFrame();
  if (frame)
    SetDirectories("Failed to set directories:", frame->ReportsFolder(), frame->WaveformsFolder());
}

void CTvkEngine::SetDirectories(const char* prefix, const std::string& reports,
                                const std::string& waveforms) {
  if (!root_) return;
  TvkGuard(prefix, [&] {
    root_->SetDefaultDir(TVKClass::FT_TXT, reports.c_str());
    root_->SetDefaultDir(TVKClass::FT_TKV, reports.c_str());
    root_->SetDefaultDir(TVKClass::FT_WFM, waveforms.c_str());
  });
}

TVKBase* CTvkEngine::CreateObject(ETVKObjectType type) {
  // Stays null when the guarded call throws, so callers must test the result.
  TVKBase* object = nullptr;
  if (root_) TvkGuard("Object Creation Failed:", [&] { object = root_->CreateObject(type); });
  return object;
}

bool CTvkEngine::RemoveObject(TVKBase* object) {
  if (!root_ || !object) return false;
  // The library is given the object's type and ID, not its pointer, so the ID must still be the
  // one the root knows.
  return TvkGuard("Object Removal Failed:",
                  [&] { root_->RemoveObject(object->GetObjectType(), object->GetID()); });
}

bool CTvkEngine::Run() {
  // The null test comes first: without a root the result is false and no message appears.
  return root_ && TvkGuard("Run Failed:", [this] { root_->Run(); });
}

bool CTvkEngine::Stop() {
  return root_ && TvkGuard("Stop Failed:", [this] { root_->Stop(); });
}

bool CTvkEngine::IsOfflineMode() {
  bool offline = false;
  if (root_)
    TvkGuard("Failed to retrieve Offline Mode:", [&] { offline = root_->IsOfflineMode(); });
  return offline;
}

bool CTvkEngine::SetOfflineMode(bool offline) {
  if (!root_) return false;
  CWaitCursor wait;
  return TvkGuard("Failed to switch Offline Mode:", [&] { root_->OfflineMode(offline); });
}

std::ostream& CTvkEngine::StaticReport(std::ostream& os) {
  if (root_) TvkGuard("Failed to retrieve Report:", [&] { root_->StaticReport(os); });
  return os;
}

int CTvkEngine::State() const { return root_ ? int(root_->Status()) : -1; }
