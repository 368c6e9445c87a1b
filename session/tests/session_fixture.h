// Shared set-up of the session tests: a fresh simulator, a temporary folder
// for settings files and a host whose question box is recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cardapix/cardsim.h"
#include "session/vornclass.h"

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a host settings file into the temporary folder; returns its path.
  std::string write_ini(const std::string& name, const std::string& body);
  std::string read_file(const std::string& path) const;
  // A session on the given host settings, with the recording callbacks.
  std::unique_ptr<Vornclass> open(const char* settings_file = "NOLOAD",
                                  PerformanceFactory make_performance = make_performance_port);
  // How many logged calls of the card library start with the name.
  int calls(const std::string& name) const;

  std::filesystem::path dir_;
};

// Callbacks of a GUI host whose question box records its texts and answers
// the first button.
std::unique_ptr<FunctionPtr> recording_callbacks();
// Texts put to that question box since the test began, in order.
std::vector<std::string>& questions();
