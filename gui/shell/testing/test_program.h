// A small GUI program for the shell's tests, and the pieces every window test needs: the
// frame made and removed around a test, a fresh folder for its files, PNGs of windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/shell/appframe.h"
#include "gui/shell/main_win.h"
#include "gui/shell/testing/recording_channel.h"
#include "platform/ndtk/ndtest.h"

// Its main window: a status line and an Exit menu (id 105) over the shared init and close.
class TestWinMain : public MainWin {
 public:
  TestWinMain();
  int refreshes = 0;
  void RefreshMenus() override { ++refreshes; }
  int StartPerformance() override { return 0; }
  int StopPerformance() override { return 0; }

 private:
  void OnMenu(NDWgt*, NDEvent*);
};

// Handles of the main window, the two report windows and a plain "cli.WinCli"; titles name
// the offline and the USB port; channels from the recorder.
ShellVariant TestVariant(ChannelRecorder& recorder, bool interpreter = true);

// The frame of a test: TheFrame for the scope's life.
class FrameScope {
 public:
  FrameScope(const ShellVariant& variant, ShellOptions options);
  ~FrameScope();
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;
  AppFrame& operator*() const { return *TheFrame; }
  AppFrame* operator->() const { return TheFrame; }
};

// An empty folder of the build tree for the running test's files ("Suite.Test").
std::string TestDir();
// Options of a program installed in <TestDir>/bin with its host settings in that folder.
ShellOptions TestOptions(const std::string& dir);
// Where a test saves the PNG of a window: <build>/test-output/png/<name>.png.
std::string PngPath(const std::string& name);
// Runs a program as its binary would with "<args[0]> -p t.ini" and the rest of args, installed
// in <dir>/bin: body once its main window is up (and its first poll has run), then the Exit menu
// unless the window ended itself. The exit code, -1 when the arguments do not read.
int RunMainWindow(ndtest::Harness& h, const ShellVariant& variant, const std::string& dir,
                  std::vector<const char*> args, int exitMenu, std::function<void(MainWin&)> body);
// The layout folders of the shell's tests: the test program's set before the shared one.
std::vector<std::string> ShellLayouts();
