// vornx's window tests: the harness over vornx's layouts, a fresh simulated card, a folder of
// the test's own, and vornx's frame over a recording channel.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "gui/pcix/pcix_variant.h"
#include "gui/shell/appframe.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndtest.h"

class PcixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    dir = TestDir();
    options = TestOptions(dir);
  }
  // The channel runs the interpreter over the simulated card, or (without) answers only what
  // the test scripts.
  AppFrame& Frame(bool interpreter = true) {
    variant.makeChannel = rec.Factory(interpreter);
    scope = std::make_unique<FrameScope>(variant, options);
    TheFrame->CreateInterpreter();
    rec.Clear();
    return *TheFrame;
  }
  void TearDown() override { scope.reset(); }

  // The offline card with the units that the settings name.
  void Units(bool analyzer, bool exerciser, bool performance) {
    if (!scope) Frame();
    const std::pair<const char*, bool> units[] = {
        {"TestcardConfig.TestCard.Analyzer.Enabled", analyzer},
        {"TestcardConfig.TestCard.Exerciser.Enabled", exerciser},
        {"TestcardConfig.TestCard.Performance.Enabled", performance}};
    for (const auto& [key, on] : units) TheFrame->SetIniPropBool(key, on);
    TheFrame->ReadHwInfo();
    rec.Clear();
  }

  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  std::string dir;
  ShellOptions options;
  std::unique_ptr<FrameScope> scope;
};

using Texts = std::vector<std::string>;
