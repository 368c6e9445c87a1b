// The profile store that stands in for the registry: one INI file per program, written at
// once on every change. Sections and entries are found without regard to case. Text values
// keep line breaks and backslashes ("\n" and "\\" in the file).
#pragma once

#include <string>
#include <vector>

class AfxProfile {
 public:
  // Reads the file when it exists; a missing or unreadable file is an empty store.
  explicit AfxProfile(std::string path);

  const std::string& Path() const { return path_; }
  // A value that is missing or no whole number gives the default.
  int GetInt(const std::string& section, const std::string& entry, int def) const;
  std::string GetString(const std::string& section, const std::string& entry,
                        const std::string& def) const;
  // False when the file cannot be written; the value is kept for this run then.
  bool WriteInt(const std::string& section, const std::string& entry, int value);
  bool WriteString(const std::string& section, const std::string& entry, const std::string& value);
  // Removes an entry; false when the file cannot be written.
  bool DeleteEntry(const std::string& section, const std::string& entry);

 private:
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const std::string* Find(const std::string& section, const std::string& entry) const;
  bool Save() const;

  std::string path_;
  std::vector<Section> sections_;
};
