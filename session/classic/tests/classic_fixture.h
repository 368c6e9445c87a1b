// Shared set-up of the classic session tests: a fresh simulated classic card library and a
// session on no host settings.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cardapia/cardasim.h"
#include "session/vornclass.h"

class ClassicSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardasim_reset();
    session_ = std::make_unique<Vornclass>(
        "NOLOAD", std::make_unique<FunctionPtr>(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr));
  }
  void TearDown() override {
    session_.reset();
    cardasim_reset();
  }
  // A session answer as text; no error reads "<null>".
  static std::string text(const char* result) { return result ? result : "<null>"; }

  std::unique_ptr<Vornclass> session_;
};
