/*
 * Puts up message boxes and the file, folder and print dialogs, and passes beeps, opening or
 * printing of files and screen queries to the desktop. Where a hook in AfxTestHooks is set, it
 * answers in place of Qt and no window or process starts; the code that follows handles its answer
 * like a user's. All message boxes end in ShowBox. Print dialogs change one program-wide printer,
 * and GetPrinterDC copies its settings into a new printer for a job, so it belongs after a DoModal
 * that returned IDOK.
 */
#include "platform/afx/afxsvc.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <filesystem>

#include "platform/afx/afxapp.h"
#include "platform/afx/afxdc.h"
#include "platform/afx/afxhooks.h"
#include "platform/afx/afxpriv.h"

namespace {

// Gives the top-level window around the owner, or around the main window when there is no owner;
// nullptr leaves the dialog without a parent.
QWidget* OwnerWidget(CWnd* owner) {
  if (!owner) owner = AfxGetMainWnd();
  return owner && owner->GetSafeHwnd() ? owner->GetSafeHwnd()->window() : nullptr;
}

int ShowBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned type) {
  if (AfxTestHooks().message) return AfxTestHooks().message({caption, text, type});
  QMessageBox box(owner);
  box.setWindowTitle(Q(caption));
  box.setText(Q(text));
  // Bits 4 to 7 of type choose the icon, bits 0 to 3 the set of buttons.
  switch (type & 0xF0) {
    case MB_ICONSTOP:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  // The buttons have labels of their own, so the result of exec() does not name the command id;
  // this list maps the clicked button back to it.
  std::vector<std::pair<QPushButton*, int>> buttons;
  const auto add = [&](const char* label, QMessageBox::ButtonRole role, int id) {
    buttons.emplace_back(box.addButton(label, role), id);
  };
  switch (type & 0xF) {
    case MB_OKCANCEL:
      add("OK", QMessageBox::AcceptRole, IDOK);
      add("Cancel", QMessageBox::RejectRole, IDCANCEL);
      break;
    case MB_YESNOCANCEL:
      add("&Yes", QMessageBox::YesRole, IDYES);
      add("&No", QMessageBox::NoRole, IDNO);
      add("Cancel", QMessageBox::RejectRole, IDCANCEL);
      break;
    case MB_YESNO:
      add("&Yes", QMessageBox::YesRole, IDYES);
      add("&No", QMessageBox::NoRole, IDNO);
      break;
    default:
      add("OK", QMessageBox::AcceptRole, IDOK);
      break;
  }
  // The first button added answers Enter, which is OK or Yes.
  box.setDefaultButton(buttons.front().first);
  if (type & MB_SETFOREGROUND) {
    box.raise();
    box.activateWindow();
  }
  box.exec();
  for (const auto& [button, id] : buttons)
    if (box.clickedButton() == button) return id;
  // Reached when none of the listed buttons was clicked. The answer is then the cautious one the
  // set offers: No for Yes/No, OK where that is the only button, else Cancel.
  return (type & 0xF) == MB_YESNO ? IDNO : (type & 0xF) == MB_OK ? IDOK : IDCANCEL;
}

// "Text|*.txt|All|*.*||" gives the pairs (Text, *.txt) and (All, *.*).
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter) {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < filter.size()) {
    const size_t bar = filter.find('|', start);
    // A length of npos takes the rest of the string when no bar follows.
    const std::string part = filter.substr(start, bar == std::string::npos ? bar : bar - start);
    if (part.empty()) break;  // "||" ends the list
    parts.push_back(part);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // A last label without a pattern is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
  return out;
}

// Keeps the user's printer and page choices from one dialog to the next. It is never deleted, so
// no QPrinter destructor runs at exit when the application object may be gone.
QPrinter& ProgramPrinter() {
  static QPrinter* printer =
      new QPrinter(QPrinter::HighResolution);  // lives as long as the program
  return *printer;
}

}  // namespace

// The help id is accepted but not used.
int AfxMessageBox(const std::string& text, unsigned type, unsigned) {
  return ShowBox(OwnerWidget(nullptr), text, AfxGetAppName(), type);
}

void AfxFileErrorBox(const std::string& path, bool create) {
  AfxMessageBox(std::string(create ? "Cannot create the file\n" : "Cannot open the file\n") + path,
                MB_ICONEXCLAMATION);
}

int AfxMessageBox(unsigned stringId, unsigned type, unsigned helpId) {
  return AfxMessageBox(AfxLoadString(stringId), type, helpId);
}

// Unlike AfxMessageBox, a null owner does not fall back to the main window: the box has no parent.
int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, unsigned type) {
  QWidget* w = owner && owner->GetSafeHwnd() ? owner->GetSafeHwnd()->window() : nullptr;
  return ShowBox(w, text, caption, type);
}

CFileDialog::CFileDialog(bool open, const std::string& defExt, const std::string& fileName,
                         unsigned flags, const std::string& filter, CWnd* parent)
    : open_(open),
      defExt_(defExt),
      fileName_(fileName),
      flags_(flags),
      filters_(ParseFilter(filter)),
      parent_(parent) {}

QString AfxNameFilter(const std::string& label, const std::string& pattern) {
  // Labels usually show a pattern of their own ("Text (*.txt)", "All Files (*.*)"); Qt takes
  // the pattern from the last parentheses, so the label's go and the row's pattern shows once.
  static const QRegularExpression shown(R"(\s*\([^()]*\)\s*$)");
  // The label "Text (*.txt)" with the pattern "*.txt;*.log" becomes "Text (*.txt *.log)"; Qt
  // separates patterns by blanks, not semicolons.
  QString text = Q(label).remove(shown);
  return text + " (" + Q(pattern).replace(';', ' ') + ")";
}

int CFileDialog::DoModal() {
  const std::string title =
      !title_.empty() ? title_ : AfxLoadString(open_ ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE);
  std::optional<std::string> chosen;
  if (AfxTestHooks().file) {
    chosen = AfxTestHooks().file({open_, title, dir_, fileName_, defExt_, filters_, flags_});
  } else {
    QFileDialog dlg(OwnerWidget(parent_), Q(title), Q(dir_));
    QStringList names;
    for (const auto& [label, pattern] : filters_) names << AfxNameFilter(label, pattern);
    dlg.setNameFilters(names);
    dlg.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Without OFN_FILEMUSTEXIST even an open dialog accepts the name of a file that does not exist
    // yet.
    dlg.setFileMode(open_ && (flags_ & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                          : QFileDialog::AnyFile);
    if (!(flags_ & OFN_OVERWRITEPROMPT)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileName_.empty()) dlg.selectFile(Q(fileName_));
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
      chosen = S(dlg.selectedFiles().front());
  }
  // On cancel path_ keeps its former value.
  if (!chosen || chosen->empty()) return IDCANCEL;
  // The default extension may come as "txt", ".txt" or "*.txt"; each is cut down to "txt".
  std::string ext = defExt_;
  while (!ext.empty() && (ext[0] == '*' || ext[0] == '.')) ext.erase(0, 1);
  // "report" becomes "report.txt", while "report.v2" already has an extension and stays.
  if (!ext.empty() && !std::filesystem::path(*chosen).has_extension()) *chosen += "." + ext;
  path_ = *chosen;
  return IDOK;
}

std::string CFileDialog::GetFileName() const {
  return std::filesystem::path(path_).filename().string();
}

CFolderDialog::CFolderDialog(const std::string& title, const std::string& folder, CWnd* parent)
    : title_(title), folder_(folder), parent_(parent) {}

int CFolderDialog::DoModal() {
  // Asks again until the choice is a folder, notAFolder returns true for it, or the user cancels.
  // A hook is asked again in the same way, so one that repeats a refused path never gets out.
  while (true) {
    std::optional<std::string> chosen;
    if (AfxTestHooks().folder) {
      chosen = AfxTestHooks().folder({title_, folder_});
    } else {
      const QString dir =
          QFileDialog::getExistingDirectory(OwnerWidget(parent_), Q(title_), Q(folder_));
      if (!dir.isEmpty()) chosen = S(dir);
    }
    if (!chosen || chosen->empty()) return IDCANCEL;
    // With ec a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(*chosen, ec) || (notAFolder && notAFolder(*chosen))) {
      folder_ = *chosen;
      return IDOK;
    }
  }
}

CPrintDialog::CPrintDialog(bool setupOnly, unsigned flags, CWnd* parent)
    : setupOnly_(setupOnly), flags_(flags), parent_(parent) {}

int CPrintDialog::DoModal() {
  // Page setup works without a printer; only printing is refused.
  if (!setupOnly_ && !AfxPrinterInstalled()) {
    AfxMessageBox(AFX_IDP_NO_PRINTER, MB_ICONEXCLAMATION);
    return IDCANCEL;
  }
  if (AfxTestHooks().print) {
    const std::optional<std::string> pdf = AfxTestHooks().print({docName_, setupOnly_, preview_});
    // No value means cancel. An empty string still returns IDOK, but GetPrinterDC then takes the
    // program's printer instead of a PDF file.
    if (!pdf) return IDCANCEL;
    pdf_ = *pdf;
    return IDOK;
  }
  // Both dialogs write their choices straight into the program's printer.
  if (setupOnly_) {
    QPageSetupDialog dlg(&ProgramPrinter(), OwnerWidget(parent_));
    return dlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
  }
  QPrintDialog dlg(&ProgramPrinter(), OwnerWidget(parent_));
  QAbstractPrintDialog::PrintDialogOptions options = dlg.options();
  if (flags_ & PD_NOPAGENUMS) options &= ~QAbstractPrintDialog::PrintPageRange;
  if (flags_ & PD_NOSELECTION) options &= ~QAbstractPrintDialog::PrintSelection;
  if (flags_ & PD_HIDEPRINTTOFILE) options &= ~QAbstractPrintDialog::PrintToFile;
  dlg.setOptions(options);
  return dlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

std::unique_ptr<CDC> CPrintDialog::GetPrinterDC() {
  // The device context takes this printer over, so it must be a new one and not the shared program
  // printer.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const QPrinter& chosen = ProgramPrinter();
  if (!pdf_.empty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(Q(pdf_));
    printer->setResolution(300);
  } else {
    printer->setPrinterName(chosen.printerName());
    printer->setOutputFormat(chosen.outputFormat());
    printer->setOutputFileName(chosen.outputFileName());
    printer->setCopyCount(chosen.copyCount());
  }
  // Applies to both branches, so PDF output follows the page setup too.
  printer->setPageLayout(chosen.pageLayout());
  auto dc = std::make_unique<CDC>();
  dc->AttachPrinter(std::move(printer));
  return dc;
}

// Qt stacks override cursors, so objects may nest; each destructor takes off one level.
CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }

void AfxBeep(unsigned, unsigned) {
  if (AfxTestHooks().beep)
    AfxTestHooks().beep();
  else
    QApplication::beep();
}

// With a print hook set, the answer comes from noPrinter and the real printers are not asked.
bool AfxPrinterInstalled() {
  if (AfxTestHooks().print) return !AfxTestHooks().noPrinter;
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool AfxShellExecute(const std::string& verb, const std::string& path) {
  // Checked ahead of the shell hook, so a refused print never reaches the hook.
  if (verb == "print" && !AfxPrinterInstalled()) return false;
  if (AfxTestHooks().shell) {
    AfxTestHooks().shell({verb, path});
    return true;
  }
  if (verb == "open") return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
  // "--" ends the options of lp, so a path that begins with '-' is still taken as a file. True
  // means that lp was started, not that the file was printed.
  if (verb == "print") return QProcess::startDetached("lp", {"--", Q(path)});
  return false;
}

int GetSystemMetrics(int index) {
  CSize size;
  if (AfxTestHooks().screen) {
    size = *AfxTestHooks().screen;
  } else if (const QScreen* screen = QApplication::primaryScreen()) {
    size = {screen->geometry().width(), screen->geometry().height()};
  }
  // Any index other than the two screen sizes gives 0.
  return index == SM_CXSCREEN ? size.cx : index == SM_CYSCREEN ? size.cy : 0;
}

std::string AfxGetModuleFileName() {
  if (!AfxTestHooks().moduleFile.empty()) return AfxTestHooks().moduleFile;
  std::error_code ec;
  // The link names the running executable on Linux; on failure the path, and so the result, is
  // empty.
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// Handles the events already waiting and returns. Handlers run inside this call, so the caller's
// state may have changed afterwards.
void AfxPumpMessages() { QCoreApplication::processEvents(); }
