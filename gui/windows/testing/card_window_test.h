// The fixture of card-window tests: the toolkit harness (virtual clock, scripted alerts and
// file dialogs, PNGs) over the program's layouts, the shared windows' and the shell's, a fresh
// simulated card, and the frame with the kit's channel.
//
//   TEST_F(MyWindowTest, OkWritesTheSettings) {
//     Frame();
//     Within("capture.WinCapture", [&](NDWin* w) { h.Press(w, "PButOK"); });
//     CaptureWinCapture::Run<PcixCapture>();
//     EXPECT_EQ(kit.Transcript(), ...);
//   }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/shell/testing/test_program.h"
#include "gui/windows/testing/card_window_kit.h"
#include "platform/ndtk/ndtest.h"

using Texts = std::vector<std::string>;

class CardWindowTest : public ::testing::Test {
 protected:
  // programLayouts are searched before the shared sets; cardStack as CardWindowKit.
  explicit CardWindowTest(std::vector<std::string> programLayouts = {}, bool cardStack = false);
  void SetUp() override;
  void TearDown() override;

  // The frame over variant with its interpreter made and the transcript cleared.
  AppFrame& Frame();
  // Runs steps on the open window of that name at the next event pass (inside a modal loop);
  // fails the test when there is none, and ends the last window's modal loop so that it ends.
  void Within(const std::string& fullName, std::function<void(NDWin*)> steps);
  // The named widget's text.
  static std::string TextOf(NDWin* win, const std::string& name);
  // Whether the window shows the widget when its page is up (it is not hidden itself).
  static bool Shown(NDWin* win, const std::string& name);
  static bool Enabled(NDWin* win, const std::string& name);
  static bool Checked(NDWin* win, const std::string& name);

  CardWindowKit kit;
  ndtest::Harness h;
  ChannelRecorder unused;
  ShellVariant variant;
  std::string dir;

 private:
  static constexpr int kShowPasses = 100;
  void WithinShown(const std::string& fullName, std::function<void(NDWin*)> steps, int passes);

  std::unique_ptr<FrameScope> scope_;
};
