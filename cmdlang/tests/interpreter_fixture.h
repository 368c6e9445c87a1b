// Shared set-up of the interpreter tests: a fresh simulator, a temporary
// working folder (the help file is read from the current folder) and an
// interpreter over a session with default settings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cmdlang/string_int.h"

struct Reply {
  std::optional<std::string> result;
  std::optional<std::string> error;
};

class InterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Reply send(const std::string& cmd, CommandType type = kSessionCommand, void** data = nullptr);
  Reply send_to(StringInt& interpreter, const std::string& cmd, CommandType type,
                void** data = nullptr);
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string read_file(const std::string& name) const;
  void write_file(const std::string& name, const std::string& body) const;

  std::filesystem::path dir_;
  std::filesystem::path previous_dir_;
  std::unique_ptr<StringInt> interp_;
};

// Host question box that answers the first button; tests may hook it.
extern int (*question_hook)(const char* text);
std::unique_ptr<StringInt> make_session_interpreter();
