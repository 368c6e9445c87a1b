/*
 * Runs each interpreter test against a reset card simulator, inside a temporary folder that is
 * also the current folder. SetUp() builds the interpreter last, and send() passes a command to it
 * and copies the raw result and error pointers into a Reply. question_hook is a global shared by
 * all tests, so it is cleared before and after each one.
 */
#include "cmdlang/tests/interpreter_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/cardapix/cardsim.h"

int (*question_hook)(const char* text) = nullptr;

namespace {

int question(const char* text, const char*, const char*, const char*) {
  return question_hook != nullptr ? question_hook(text) : 1;
}

}  // namespace

std::unique_ptr<StringInt> make_session_interpreter() {
  return std::make_unique<StringInt>("NOLOAD", nullptr, question, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
}

void InterpreterTest::SetUp() {
  cardsim_reset();
  question_hook = nullptr;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ = std::filesystem::temp_directory_path() /
         ("si_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
  // Removes what an earlier run with the same process number may have left, so the test starts
  // with an empty folder.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  previous_dir_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  interp_ = make_session_interpreter();
}

void InterpreterTest::TearDown() {
  // The interpreter goes first, while its folder and the simulator state still exist; the current
  // folder is restored before dir_ is deleted.
  interp_.reset();
  question_hook = nullptr;
  std::filesystem::current_path(previous_dir_);
  std::filesystem::remove_all(dir_);
  cardsim_reset();
}

Reply InterpreterTest::send(const std::string& cmd, CommandType type, void** data) {
  return send_to(*interp_, cmd, type, data);
}

Reply InterpreterTest::send_to(StringInt& interpreter, const std::string& cmd, CommandType type,
                               void** data) {
  char* result = nullptr;
  const char* error = nullptr;
  interpreter.SndCommand(cmd.c_str(), &result, &error, type, data);
  Reply reply;
  // A null pointer leaves the optional empty, so a test can tell "no result" from an empty string.
  if (result != nullptr) reply.result = result;
  if (error != nullptr) reply.error = error;
  return reply;
}

std::string InterpreterTest::read_file(const std::string& name) const {
  std::ifstream in(path(name));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void InterpreterTest::write_file(const std::string& name, const std::string& body) const {
  std::ofstream(path(name)) << body;
}
