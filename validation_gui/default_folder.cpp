/*
 * Maps a file extension to a folder beside the running program: a linear search of a small table
 * gives a pattern, which is joined to the module's folder.
 */
#include "validation_gui/default_folder.h"

#include <filesystem>

#include "platform/afx/afxsvc.h"

namespace {

struct FolderRow {
  const char* extension;
  const char* pattern;  // relative to the program's folder
};

// clang-format off
const FolderRow kFolders[] = {
    {"exe", ""},
    {"dll", ""},
    {"dat", ""},
    {"chm", "../manuals"},
    {"tkv", "../data"},
    {"txt", "../reports"},
    {"wfm", "../reports"},
    {nullptr, nullptr},
};
// clang-format on

}  // namespace

bool FindDefaultFolder(const std::string& extension, std::string& folder) {
  namespace fs = std::filesystem;
  // The row of null pointers ends the search, so it must stay last.
  for (const FolderRow* row = kFolders; row->extension; ++row) {
    if (extension != row->extension) continue;
    const std::string joined =
        fs::path(AfxGetModuleFileName()).parent_path().string() + "/" + row->pattern;
    std::error_code ec;
    if (fs::is_directory(joined, ec)) {
      // For a program in /opt/app/bin, "chm" gives /opt/app/manuals when that exists, else
      // /opt/app/bin/../manuals; a failed resolution keeps the joined form.
      const fs::path full = fs::canonical(joined, ec);
      folder = ec ? joined : full.string();
    } else {
      folder = joined;
    }
    return true;
  }
  return false;
}

std::string DefaultFolder(const std::string& extension) {
  std::string folder;
  FindDefaultFolder(extension, folder);
  return folder;
}
