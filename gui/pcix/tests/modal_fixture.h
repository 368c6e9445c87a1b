// vornx's modal window tests: the harness over vornx's layouts before the shared ones, a fresh
// simulated card, a folder of the test's own, and the frame of vornx with a recording channel.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/pcix/pcix_variant.h"
#include "gui/shell/testing/modal.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndtest.h"
#include "platform/ndtk/ndwin.h"

class PcixModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    dir = TestDir();
    variant.makeChannel = rec.Factory(true);
    scope = std::make_unique<FrameScope>(variant, TestOptions(dir));
    TheFrame->CreateInterpreter();
    TheFrame->ReadHwInfo();
    rec.Clear();
  }
  void TearDown() override { scope.reset(); }

  void WhenOpen(const char* fullName, std::function<void(NDWin*)> look) {
    WhenModal(h, fullName, std::move(look));
  }

  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  std::string dir;
  std::unique_ptr<FrameScope> scope;
};

using Texts = std::vector<std::string>;
