/*
 * Gives a test its own folder and undoes the changes when the object goes. The working folder and
 * the environment belong to the whole process, so objects whose lives overlap must end in reverse
 * order. It has to be created inside a running GoogleTest test, whose names become part of the
 * path.
 */
#include "platform/afx/afxtestfolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace afxtest {

TestFolder::TestFolder(const std::string& prefix, std::initializer_list<const char*> subfolders,
                       bool runtimeFolder)
    : runtimeFolder_(runtimeFolder) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test processes running in parallel apart.
  const fs::path dir = fs::path(::testing::TempDir()) /
                       (prefix + "_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                        "_" + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* sub : subfolders) fs::create_directories(dir / sub);
  dir_ = dir.lexically_normal().string();
  oldCwd_ = fs::current_path().string();
  fs::current_path(dir_);
  if (runtimeFolder_) {
    fs::permissions(dir, fs::perms::owner_all);  // as a runtime folder must be
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) oldRuntime_ = runtime;
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
}

TestFolder::~TestFolder() {
  // Leaves the folder before removing it.
  fs::current_path(oldCwd_);
  if (runtimeFolder_) {
    // An empty optional means the variable was not set before, so it is removed again.
    if (oldRuntime_)
      setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  // The error code overload reports failure without throwing, as a destructor must not throw.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string TestFolder::Path(const std::string& name) const {
  return (fs::path(dir_) / name).string();
}

void TestFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(Path(name), std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string TestFolder::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace afxtest
