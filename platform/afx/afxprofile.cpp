/*
 * Loads an INI file into an ordered list of sections, answers lookups from that list and writes
 * the whole file again after each change. The file is read only once, at construction, so a later
 * edit made outside the object goes unseen and is lost at the next write; comment lines are
 * dropped then too. Values are escaped when written and unescaped when read, which keeps an entry
 * on one line.
 */
#include "platform/afx/afxprofile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Texts of different length are unequal, as both ends are given. The casts matter because
// std::tolower is undefined for negative char values.
bool SameText(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The backslash itself must be doubled, or C:\new would be read back with a line break in it; it
// is stored as C:\\new.
std::string Escape(const std::string& v) {
  std::string out;
  for (char c : v) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::string Unescape(const std::string& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    // A lone backslash at the end has nothing to combine with and is kept.
    if (v[i] != '\\' || i + 1 == v.size()) {
      out += v[i];
      continue;
    }
    const char n = v[++i];
    out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

}  // namespace

AfxProfile::AfxProfile(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  Section* current = nullptr;
  while (std::getline(in, line)) {
    // Binary mode leaves the '\r' of CRLF files in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const auto close = line.find(']');
      if (close == std::string::npos) {
        current = nullptr;  // a broken header: its entries have no section
        continue;
      }
      sections_.push_back({line.substr(1, close - 1), {}});
      // Taken anew after each push_back, which may move the sections.
      current = &sections_.back();
      continue;
    }
    const auto eq = line.find('=');
    // The first '=' splits, so a=b=c is key a with value b=c. Nothing is trimmed: blanks around
    // '=' belong to the key and the value.
    if (!current || eq == std::string::npos || eq == 0) continue;
    current->entries.push_back({line.substr(0, eq), Unescape(line.substr(eq + 1))});
  }
}

// A section name that occurs twice in the file stays as two sections; both are searched and the
// first match wins.
const std::string* AfxProfile::Find(const std::string& section, const std::string& entry) const {
  for (const Section& s : sections_) {
    if (!SameText(s.name, section)) continue;
    for (const Entry& e : s.entries)
      if (SameText(e.key, entry)) return &e.value;
  }
  return nullptr;
}

int AfxProfile::GetInt(const std::string& section, const std::string& entry, int def) const {
  const std::string* v = Find(section, entry);
  if (!v || v->empty()) return def;
  // strtol sets errno only on failure, so an old error must be cleared first. The check of *end
  // then refuses values such as 12px.
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(v->c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || n < std::numeric_limits<int>::min() ||
      n > std::numeric_limits<int>::max())
    return def;
  return int(n);
}

std::string AfxProfile::GetString(const std::string& section, const std::string& entry,
                                  const std::string& def) const {
  const std::string* v = Find(section, entry);
  return v ? *v : def;
}

bool AfxProfile::WriteInt(const std::string& section, const std::string& entry, int value) {
  return WriteString(section, entry, std::to_string(value));
}

bool AfxProfile::WriteString(const std::string& section, const std::string& entry,
                             const std::string& value) {
  auto s = std::find_if(sections_.begin(), sections_.end(),
                        [&](const Section& x) { return SameText(x.name, section); });
  if (s == sections_.end()) {
    sections_.push_back({section, {}});
    // push_back may have invalidated s.
    s = sections_.end() - 1;
  }
  auto e = std::find_if(s->entries.begin(), s->entries.end(),
                        [&](const Entry& x) { return SameText(x.key, entry); });
  if (e == s->entries.end())
    s->entries.push_back({entry, value});
  else
    e->value = value;
  return Save();
}

// Clears the entry from all sections of that name and saves even when nothing matched.
bool AfxProfile::DeleteEntry(const std::string& section, const std::string& entry) {
  for (Section& s : sections_)
    if (SameText(s.name, section))
      std::erase_if(s.entries, [&](const Entry& x) { return SameText(x.key, entry); });
  return Save();
}

// Through a temporary file, so a crash never leaves half a profile.
bool AfxProfile::Save() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path_);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const fs::path temp = target.string() + ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const Section& s : sections_) {
      out << '[' << s.name << "]\n";
      for (const Entry& e : s.entries) out << e.key << '=' << Escape(e.value) << '\n';
    }
    if (!out.flush()) return false;
  }
  fs::rename(temp, target, ec);
  return !ec;
}
