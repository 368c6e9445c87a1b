// The menu entries of layout files, for the tests that tie a program's menu ids to the
// layouts it loads.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

// The entries of the layout file "<fullName>.ui" in the first of the folders that holds it,
// as a program finds it: each action or menu with an ndId, by id, with its label ('&' kept).
// Empty when no folder holds the file.
std::map<int, std::string> LayoutMenuEntries(const std::vector<std::string>& folders,
                                             const std::string& fullName);

// A menu id of the code, the layout it belongs to and the label of its entry there.
struct MenuIdRow {
  const char* layout;  // "module.Window"
  int id;
  const char* label;
};
// Each row's id is the id of the entry with that label in its layout; a failure names the row.
void ExpectMenuIds(const std::vector<std::string>& folders, std::span<const MenuIdRow> rows);
