// vorn2 started over a recording channel whose answers a test scripts: the card's units, its
// port, its trigger mode and the run options; the test's steps run once the main window is up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gui/classic/classic_variant.h"
#include "gui/classic/classic_winmain.h"
#include "gui/shell/program.h"
#include "gui/shell/testing/test_program.h"
#include "platform/ndtk/ndtest.h"

namespace classic_test {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

inline constexpr const char* kOfflineRefusal =
    "ERROR:\nCannot run in Offline/Demo mode.\nPlease select a connection in the Testcard "
    "configuration window.";
inline constexpr const char* kPortQuery = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";

inline long Count(const Texts& texts, const std::string& text) {
  return std::count(texts.begin(), texts.end(), text);
}

// Texts from the first with that text on, in order; empty when it was not sent.
inline Texts From(const Texts& sent, const std::string& first) {
  return Texts(std::find(sent.begin(), sent.end(), first), sent.end());
}

// vorn2 in the test's own folder over a recording channel.
class ClassicProgramTest : public ::testing::Test {
 protected:
  // The folder with the ini file t.ini (holding ini) and a channel that answers what the test
  // scripts (and, when passOn, passes the rest on to the card stack).
  void StartIn(const char* ini, bool passOn) {
    dir = TestDir();
    before = fs::current_path();
    fs::current_path(dir);
    std::ofstream(dir + "/t.ini") << ini;
    variant.makeChannel = rec.Factory(passOn);
  }
  void TearDown() override { fs::current_path(before); }

  // Starts vorn2 (with the extra arguments), runs body once the main window is up (and its first
  // poll has run), then closes the window by its Exit menu unless it ended itself. The exit code.
  int RunVorn2(std::function<void(ClassicWinMain&)> body, std::vector<const char*> args = {}) {
    args.insert(args.begin(), "vorn2");
    return RunMainWindow(h, variant, dir, args, 106,
                         [body](MainWin& main) { body(dynamic_cast<ClassicWinMain&>(main)); });
  }

  static std::string Text(NDWin& win, const char* widget) {
    return win.GetNamedWgt(widget)->QueryText();
  }

  ndtest::Harness h{
      std::vector<std::string>{VORN_CLASSIC_LAYOUTS, VORN_WINDOWS_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = ClassicVariant();
  std::string dir;
  fs::path before;
};

// vorn2 offline or on a card whose every answer the test scripts.
class ClassicMainTest : public ClassicProgramTest {
 protected:
  void SetUp() override { StartIn("", false); }

  // The first scripted answer of a text wins: a test that replaces an answer for good clears
  // the script and calls this again before its own. A fixture's own answers follow those of the
  // card in its Script.
  virtual void Script() {
    rec.ClearScript();
    // The card: by default analyzer, exerciser and performance units, a timing checker.
    rec.Answer("BHWTableInfo(quest=3,index=65535)", capabilities, std::nullopt, true);
    for (const char* q :
         {"BHWSupport quest=0", "BHWSupport quest=1", "BHWMetaInfoBool(metainfo=0)"})
      rec.Answer(q, "1", std::nullopt, true);
    for (const char* unit : {"Analyzer", "Exerciser", "Performance"})
      rec.Answer(
          std::string("GetIniProp(property=\"TestcardConfig.TestCard.") + unit + ".Enabled\")",
          "TRUE", std::nullopt, true);
    rec.Answer(kPortQuery, port, std::nullopt, true);
    rec.Answer("GetTriggerMode()", triggerMode, std::nullopt, true);
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
    for (const std::string& option : runOptions)
      rec.Answer("GetVrnProp(property=\"RunOptions." + option + ".Enabled\")", "TRUE", std::nullopt,
                 true);
  }

  // The script, then vorn2 with body as in RunVorn2.
  int Run(std::function<void(ClassicWinMain&)> body) {
    Script();
    return RunVorn2(std::move(body));
  }

  const char* port = "PCI";
  const char* triggerMode = "Standard";
  const char* capabilities = "7FFF";    // the connected card's capability word
  std::vector<std::string> runOptions;  // those that are on
};

}  // namespace classic_test
