// File selection dialog.
#pragma once

#include <string>

#include "platform/ndtk/ndhooks.h"

class NDFileW {
 public:
  static constexpr int Load = 0;
  static constexpr int Save = 2;

  void AddFilter(const std::string& pattern, const std::string& label);
  void SetPrompt(const std::string& prompt) { req_.prompt = prompt; }
  void SetMode(int mode) { req_.mode = mode; }
  void SetDir(const std::string& dir) { req_.dir = dir; }
  // The chosen path, or nullptr when cancelled; valid until the next call.
  const char* ProcessGetResult();
  // Folder of the last chosen file.
  static const std::string& QueryCurDir();
  // The folder this dialog showed last: that of the chosen file, or where it was left on cancel.
  const std::string& QueryDir() const { return dir_; }

 private:
  NDFileWRequest req_;
  std::string result_;
  std::string dir_;
};
