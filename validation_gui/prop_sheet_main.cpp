/*
 * Lets the user edit the program's options on two pages of one sheet. Each page holds its values
 * in members: the constructor fills them from the profile or, failing that, from the main frame,
 * DoDataExchange moves them to and from the controls, and OnOK stores them. The Directories page
 * tests its folders in OnKillActive, not in OnOK, which writes what it finds. The pages write to
 * the profile alone and leave the frame's own values as they are.
 */
#include "validation_gui/prop_sheet_main.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/hostpath/hostpath.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace fs = std::filesystem;

namespace {

constexpr char kNoDirectory[] = "Directory doesn't exist: \n";
constexpr char kCreateFolder[] = "Create Folder: \n";

int ProfileInt(const char* entry, int fallback) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileInt(kOptions, entry, fallback) : fallback;
}

std::string ProfileString(const char* entry, const std::string& fallback) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(kOptions, entry, fallback) : fallback;
}

// The folder's full path; nullopt when it is no folder.
std::optional<std::string> FullFolder(const std::string& folder) {
  std::error_code ec;
  // The error_code overload reports a missing path through ec instead of throwing; canonical also
  // resolves links and dot segments.
  const fs::path path = fs::canonical(HostPath(folder.c_str()), ec);
  if (ec || !fs::is_directory(path, ec)) return std::nullopt;
  return path.string();
}

}  // namespace

// ---- General

CPropPageGen::CPropPageGen() : CPropertyPage(IDD_OPTIONS_GENERAL) {
  const CMainFrame* frame = GetMainFrame();
  m_autosave = ProfileInt(kAutosave, frame ? frame->Autosave() : 1) != 0;
  m_timeSpanFormat = ProfileInt(kTimeSpanFormat, frame ? frame->TimeSpanFormat() : 0);
  // The three format buttons have consecutive ids, and DDX_Radio numbers them from the first, so
  // m_timeSpanFormat runs from 0 to 2.
  for (unsigned id : {IDC_OPTIONS_AUTOSAVE, IDC_OPTIONS_FORMAT_FIRST, IDC_OPTIONS_FORMAT_FIRST + 1,
                      IDC_OPTIONS_FORMAT_FIRST + 2})
    BindNotify(id, BN_CLICKED, [this](AfxNotify&) { m_modified = true; });
}

void CPropPageGen::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_OPTIONS_AUTOSAVE, m_autosave);
  DDX_Radio(dx, IDC_OPTIONS_FORMAT_FIRST, m_timeSpanFormat);
}

void CPropPageGen::OnOK() {
  CWinApp* app = AfxGetApp();
  // An untouched page stores nothing, so defaults borrowed from the frame don't become profile
  // entries.
  if (m_modified && app && UpdateData(true)) {
    app->WriteProfileInt(kOptions, kAutosave, m_autosave ? 1 : 0);
    app->WriteProfileInt(kOptions, kTimeSpanFormat, m_timeSpanFormat);
  }
  CPropertyPage::OnOK();
}

// ---- Directories

CPropPageDirs::CPropPageDirs() : CPropertyPage(IDD_OPTIONS_DIRS) {
  const CMainFrame* frame = GetMainFrame();
  m_reports = ProfileString(kDirReports, frame ? frame->ReportsFolder() : "");
  m_settings = ProfileString(kDirSettings, frame ? frame->SettingsFolder() : "");
  m_waveforms = ProfileString(kDirWaveforms, frame ? frame->WaveformsFolder() : "");
  BindNotify(IDC_OPTIONS_SETTINGS_BROWSE, BN_CLICKED,
             [this](AfxNotify&) { Browse("TVK Setting Files Default Folder", m_settings); });
  BindNotify(IDC_OPTIONS_REPORTS_BROWSE, BN_CLICKED,
             [this](AfxNotify&) { Browse("TVK Report Files Default Folder", m_reports); });
  BindNotify(IDC_OPTIONS_WAVEFORMS_BROWSE, BN_CLICKED,
             [this](AfxNotify&) { Browse("TVK Waveform Files Default Folder", m_waveforms); });
}

void CPropPageDirs::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_OPTIONS_REPORTS, m_reports);
  DDX_Text(dx, IDC_OPTIONS_SETTINGS, m_settings);
  DDX_Text(dx, IDC_OPTIONS_WAVEFORMS, m_waveforms);
}

// What was typed into the other folders stays while one is browsed for.
void CPropPageDirs::Browse(const char* title, std::string& folder) {
  // Reads all three fields into the members first; otherwise the UpdateData(false) below would put
  // old values over freshly typed ones.
  UpdateData(true);
  if (BrowseForFolder(title, folder)) UpdateData(false);
}

bool CPropPageDirs::BrowseForFolder(const std::string& title, std::string& folder) {
  CFolderDialog dialog(title, folder, this);
  dialog.notAFolder = [](const std::string& name) {
    if (AfxMessageBox(kCreateFolder + name, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    std::error_code ec;
    // Makes missing parent folders too. Its return value is false for a folder that already
    // exists, so success is judged by is_directory.
    fs::create_directories(HostPath(name.c_str()), ec);
    return !ec && fs::is_directory(HostPath(name.c_str()), ec);
  };
  if (dialog.DoModal() != IDOK) return false;
  folder = dialog.GetFolder();
  return true;
}

bool CPropPageDirs::OnKillActive() {
  if (!UpdateData(true)) return false;
  // The first bad folder keeps the page active. The fields are rewritten only after all three
  // pass, so if reports is good and settings is bad, both still show what was typed.
  for (std::string* folder : {&m_reports, &m_settings, &m_waveforms}) {
    if (folder->empty()) continue;
    const std::optional<std::string> full = FullFolder(*folder);
    if (!full) {
      AfxMessageBox(kNoDirectory + *folder);
      return false;
    }
    *folder = *full;
  }
  UpdateData(false);
  return CPropertyPage::OnKillActive();
}

void CPropPageDirs::OnOK() {
  CWinApp* app = AfxGetApp();
  // There is no change flag here: OK writes all three folders, empty ones included.
  if (app && UpdateData(true)) {
    app->WriteProfileString(kOptions, kDirReports, m_reports);
    app->WriteProfileString(kOptions, kDirSettings, m_settings);
    app->WriteProfileString(kOptions, kDirWaveforms, m_waveforms);
  }
  CPropertyPage::OnOK();
}

// ---- the sheet

CPropSheetMain::CPropSheetMain(unsigned captionId, CWnd* parent, int selectPage)
    : CPropertySheet(captionId, parent, selectPage) {
  // The order of adding gives selectPage its meaning: 0 is General, 1 is Directories.
  AddPage(&m_general);
  AddPage(&m_directories);
}
