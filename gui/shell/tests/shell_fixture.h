// The shell's tests: the harness over the test program's layouts, a fresh simulated card, a
// folder of the test's own, and the frame of the test program with a recording channel.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndtest.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    dir = TestDir();
    options = TestOptions(dir);
  }
  // The frame of the test program with its channel made; the channel runs the interpreter, or
  // (without) answers only what the test scripts.
  AppFrame& Frame(bool interpreter = true) {
    variant.makeChannel = rec.Factory(interpreter);
    scope = std::make_unique<FrameScope>(variant, options);
    TheFrame->CreateInterpreter();
    rec.Clear();
    return *TheFrame;
  }
  void TearDown() override { scope.reset(); }

  ndtest::Harness h{ShellLayouts()};
  ChannelRecorder rec;
  ShellVariant variant = TestVariant(rec);
  std::string dir;
  ShellOptions options;
  std::unique_ptr<FrameScope> scope;
};

using Texts = std::vector<std::string>;
