/*
 * Runs a file dialog, or asks the test hook in its place, and remembers the chosen path and
 * folder. The request built by the setters feeds both ways. The last chosen folder is shared by
 * all dialogs, while dir_ belongs to one.
 */
#include "platform/ndtk/ndfilew.h"

#include <QFileDialog>
#include <filesystem>

namespace {
std::string& CurDir() {
  static std::string dir;
  return dir;
}
}  // namespace

void NDFileW::AddFilter(const std::string& pattern, const std::string& label) {
  req_.filters.emplace_back(pattern, label);
}

const char* NDFileW::ProcessGetResult() {
  std::optional<std::string> chosen;
  // Stands as the answer of QueryDir when the hook cancels; Qt's dialog replaces it below with the
  // folder it was left in.
  dir_ = req_.dir;
  if (NDTestHooks().file) {
    chosen = NDTestHooks().file(req_);
  } else {
    QStringList filters;
    for (const auto& [pattern, label] : req_.filters)
      filters << QString::fromStdString(label + " (" + pattern + ")");
    QFileDialog dlg(nullptr, QString::fromStdString(req_.prompt), QString::fromStdString(req_.dir));
    dlg.setNameFilters(filters);
    dlg.setAcceptMode(req_.mode == Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(req_.mode == Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
      chosen = dlg.selectedFiles().front().toStdString();
    dir_ = dlg.directory().absolutePath().toStdString();
  }
  // Cancelling leaves the shared folder and the previous result_ as they were.
  if (!chosen) return nullptr;
  // Kept in the member so that the returned pointer outlives this call.
  result_ = *chosen;
  CurDir() = std::filesystem::path(result_).parent_path().string();
  dir_ = CurDir();
  return result_.c_str();
}

const std::string& NDFileW::QueryCurDir() { return CurDir(); }
