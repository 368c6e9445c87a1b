// Resource names and the program's resource folder.
#pragma once

#include <string>
#include <vector>

// A widget or window built from a layout knows the module and window it came from.
class NDRes {
 public:
  // "module.Window" for a window, "module.Window.Widget" for a widget in it.
  std::string QueryFullName() const;

  // Resource strings of a module live in "<module>.str" in the layout folder, one
  // "Name=text" per line ("\n" in the text stands for a line break); a name given on several
  // lines is a string list, in file order. Missing names give "" and an empty list.
  static std::string QueryString(const std::string& module, const std::string& name);
  static std::vector<std::string> QueryStringList(const std::string& module,
                                                  const std::string& name);

 protected:
  NDRes(std::string module, std::string window, std::string widget);

 private:
  std::string module_;
  std::string window_;
  std::string widget_;
};

class NDRLib {
 public:
  // The folders holding this program's layouts, string files and images, searched in order:
  // a program's own set comes first and shadows, by file name, the shared set after it.
  static void SetFolder(const std::string& folder);
  static void SetFolders(std::vector<std::string> folders);
  static const std::vector<std::string>& Folders();
  // "<folder>/<file>" of the first folder that holds file; "" when none does.
  static std::string FindFile(const std::string& file);
  // Makes a resource module ("vorn2.dat" or "vorn2") known; false when the folder holds
  // neither a layout nor a string file of it.
  static bool LoadLibFile(const std::string& file);
};
