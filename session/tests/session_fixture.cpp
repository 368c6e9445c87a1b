/*
 * Prepares each session test with a reset card simulator, an empty list of questions and a
 * temporary folder of its own, then removes the folder and resets the simulator again. Sessions
 * made through open carry callbacks that append to the list behind questions, so a test can read
 * what the session asked. Card traffic is checked by counting lines of the simulator's log.
 */
#include "session/tests/session_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

std::vector<std::string>& questions() {
  static std::vector<std::string> texts;
  return texts;
}

namespace {

int record_question(const char* text, const char*, const char*, const char*) {
  // A null text is kept as an empty string, so the list still gains one entry per question.
  questions().push_back(text ? text : "");
  return 1;
}

}  // namespace

std::unique_ptr<FunctionPtr> recording_callbacks() {
  return std::make_unique<FunctionPtr>(nullptr, record_question, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
}

void SessionTest::SetUp() {
  cardsim_reset();
  questions().clear();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and test name keep test processes that run at the same time out of each other's
  // folders.
  dir_ = std::filesystem::temp_directory_path() /
         ("sess_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
  // An aborted run may have left a folder of the same name, and its files would leak into this
  // test.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void SessionTest::TearDown() {
  std::filesystem::remove_all(dir_);
  cardsim_reset();
}

std::string SessionTest::write_ini(const std::string& name, const std::string& body) {
  const std::filesystem::path path = dir_ / name;
  std::ofstream(path) << body;
  return path.string();
}

std::string SessionTest::read_file(const std::string& path) const {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<Vornclass> SessionTest::open(const char* settings_file,
                                             PerformanceFactory make_performance) {
  return std::make_unique<Vornclass>(settings_file, recording_callbacks(), make_performance);
}

int SessionTest::calls(const std::string& name) const {
  int n = 0;
  for (const std::string& line : cardsim_log()) {
    // The opening parenthesis is part of the match, so VornXTrig does not count a line that starts
    // with VornXTrigGenSet(.
    if (line.compare(0, name.size() + 1, name + "(") == 0) ++n;
  }
  return n;
}
