// A folder of its own per test with the demo setup in it, the demo card
// registered, the fast run clock and a log mutex name of the process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "validation/core/include/tvkclass.h"
#include "validation/tvkapi/tests/democard.h"

// Two tests on one card each: a start delay of 2 s, 5 s long, polled every second.
inline constexpr char kDemoSetup[] =
    "# Marvole T4492A/93A Kelvaro Settings File\n"
    "interval.query = 1\\h\n"
    "[Scenario S1]\n"
    "items.list = \"T1,T2\"\n"
    "[Test T1]\n"
    "function = \"protocolcheck\"\n"
    "starttimeoffset = \"2\"\n"
    "duration = \"5\"\n"
    "items.list = \"C1\"\n"
    "[Test T2]\n"
    "function = \"busload\"\n"
    "starttimeoffset = \"2\"\n"
    "duration = \"5\"\n"
    "items.list = \"C2\"\n"
    "[Testcard C1]\n"
    "[Testcard C2]\n";

// The texts in this order in text; fails at the first missing one.
inline void ExpectInOrder(const std::string& text, std::initializer_list<const char*> parts) {
  size_t at = 0;
  for (const char* part : parts) {
    const size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << part << "\n" << text;
    at = found + 1;
  }
}

class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::path(::testing::TempDir()) /
            ("tvkapi_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    Write("demo.tkv", kDemoSetup);
    // The log mutex's lock file goes into the test's folder too.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    m_runtime = runtime ? std::make_unique<std::string>(runtime) : nullptr;
    setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
  }
  void TearDown() override {
    m_root.reset();
    if (m_runtime) {
      setenv("XDG_RUNTIME_DIR", m_runtime->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(m_dir);
  }

  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string MutexName() { return "TVK_Test_Log_" + std::to_string(::getpid()); }

  // A root whose files go into the test's folder.
  TVKClass& Root() {
    m_root = std::make_unique<TVKClass>(MutexName().c_str());
    for (TVKClass::EFileType kind : {TVKClass::FT_TXT, TVKClass::FT_TKV, TVKClass::FT_WFM}) {
      m_root->SetDefaultDir(kind, m_dir.string().c_str());
    }
    return *m_root;
  }
  // CommandLineInit with the words after the program name.
  void CommandLine(std::vector<std::string> words) {
    words.insert(words.begin(), "tvkcli");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    m_root->CommandLineInit(static_cast<int>(words.size()), argv.data());
  }
  // Polls as a host does until the run ended; the log text delivered meanwhile.
  std::string PollUntilEnded() {
    std::ostringstream log;
    for (;;) {
      const TVKBase::EState state = m_root->Status();
      m_root->GetNewLog(log);
      if (state == TVKBase::st_STOPPED || state == TVKBase::st_ERROR) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_root->GetNewLog(log);
    return log.str();
  }

  FastClock m_clock;
  DemoCard::Registration m_cards;
  std::filesystem::path m_dir;
  std::unique_ptr<std::string> m_runtime;
  std::unique_ptr<TVKClass> m_root;
};
