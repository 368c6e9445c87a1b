// The folder of the running test: made empty under the test temp folder with the program's
// subfolders, the working folder while it lives (and XDG_RUNTIME_DIR too, for a program that
// keeps its runtime files there), removed afterwards.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

namespace afxtest {

class TestFolder {
 public:
  TestFolder(const std::string& prefix, std::initializer_list<const char*> subfolders,
             bool runtimeFolder = false);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::string Path(const std::string& name) const;
  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  std::string oldCwd_;
  bool runtimeFolder_;
  std::optional<std::string> oldRuntime_;
};

}  // namespace afxtest
