/*
 * Looks up resource files by trying the configured folders in order, and reads strings from the
 * ".str" file found that way. Parsed files stay cached until the process ends, keyed by path, so
 * switching folders selects another file while an edit to a file already read goes unnoticed. The
 * folder list is shared by all lookups, so set it before asking for strings.
 */
#include "platform/ndtk/ndres.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace {

std::vector<std::string>& FoldersRef() {
  static std::vector<std::string> folders{"."};
  return folders;
}

using StringFile = std::multimap<std::string, std::string>;

// Only "\n" is translated; a backslash before any other character stays, so "a\nb\c" becomes "a",
// a line break, then "b\c".
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

const StringFile& Strings(const std::string& module) {
  static std::map<std::string, StringFile> cache;
  const std::string path = NDRLib::FindFile(module + ".str");
  // A module without a file gets an empty entry under "/" plus its name; if the file turns up
  // later, its path is a new key and it is read then.
  auto [it, added] = cache.try_emplace(path.empty() ? "/" + module : path);
  if (added && !path.empty()) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      // Files with CRLF line ends leave a carriage return that would otherwise end up in the text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto eq = line.find('=');
      // The first "=" splits the line, so "A=b=c" names "A" with the text "b=c"; lines without one
      // are skipped.
      if (eq != std::string::npos)
        it->second.emplace(line.substr(0, eq), Unescape(line.substr(eq + 1)));
    }
  }
  return it->second;
}

}  // namespace

NDRes::NDRes(std::string module, std::string window, std::string widget)
    : module_(std::move(module)), window_(std::move(window)), widget_(std::move(widget)) {}

std::string NDRes::QueryFullName() const {
  std::string name = module_ + "." + window_;
  if (!widget_.empty()) name += "." + widget_;
  return name;
}

std::string NDRes::QueryString(const std::string& module, const std::string& name) {
  const StringFile& f = Strings(module);
  const auto it = f.find(name);
  return it == f.end() ? std::string() : it->second;
}

std::vector<std::string> NDRes::QueryStringList(const std::string& module,
                                                const std::string& name) {
  std::vector<std::string> list;
  const auto [first, last] = Strings(module).equal_range(name);
  for (auto it = first; it != last; ++it) list.push_back(it->second);
  return list;
}

void NDRLib::SetFolder(const std::string& folder) { FoldersRef() = {folder}; }

void NDRLib::SetFolders(std::vector<std::string> folders) { FoldersRef() = std::move(folders); }

const std::vector<std::string>& NDRLib::Folders() { return FoldersRef(); }

std::string NDRLib::FindFile(const std::string& file) {
  std::error_code ec;
  for (const std::string& folder : FoldersRef()) {
    const std::string path = folder + "/" + file;
    // Passing ec makes a missing folder count as no match instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

bool NDRLib::LoadLibFile(const std::string& file) {
  namespace fs = std::filesystem;
  const std::string module = fs::path(file).stem().string();
  for (const std::string& folder : FoldersRef()) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name == module + ".str" || (name.starts_with(module + ".") && name.ends_with(".ui")))
        return true;
    }
  }
  return false;
}
