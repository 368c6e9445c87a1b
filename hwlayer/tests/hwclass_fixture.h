// A connection over fresh host and card settings and a fresh simulated card
// library, with a question callback that records what it was asked.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hwlayer/hwclass.h"
#include "platform/cardapix/cardsim.h"

class HwclassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    questions().clear();
  }
  void TearDown() override {
    hw_.CloseVorn();
    cardsim_reset();
  }

  static std::vector<std::string>& questions() {
    static std::vector<std::string> asked;
    return asked;
  }
  static int record_question(const char* text, const char* b1, const char*, const char*) {
    questions().push_back(std::string(text) + " [" + (b1 ? b1 : "") + "]");
    return 1;
  }

  // How often a logged call starts with the given text.
  static int calls(const std::string& prefix) {
    const auto log = cardsim_log();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.rfind(prefix, 0) == 0;
    }));
  }

  Prop host_;
  Prop card_;
  FunctionPtr callbacks_{nullptr, &record_question, nullptr, nullptr,
                         nullptr, nullptr,          nullptr, nullptr};
  Hwclass hw_{&host_, &callbacks_, &card_};
};
