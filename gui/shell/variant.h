// What one GUI program puts into the shared shell: its layout set, its card stack, its version
// check, its window handles and main window, and the few texts in which the programs differ.
// The shell asks this table wherever the programs differ, never the program's name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "gui/shell/channel.h"
#include "gui/shell/winhandle.h"

class CardSession;
class NDWin;
class ProcessWinProcess;
struct CardConfigForm;
struct vx_device_data;

// A long job run under the modal progress window; it reports through SetProgress and ends
// early when that answers a cancel. Its result ends the window.
struct ProgressJob {
  int task;
  void* (*run)(ProcessWinProcess* progress);
};

// One row of a program's handle table; make null gives a plain handle (a window that a later
// part of the program brings; its PopUp opens nothing).
struct HandleRow {
  WinKind kind;
  const char* fullName;
  std::unique_ptr<WinHandle> (*make)(WinKind kind, const char* fullName) = nullptr;
};

template <class H>
std::unique_ptr<WinHandle> MakeHandle(WinKind kind, const char* fullName) {
  return std::make_unique<H>(kind, fullName);
}

// How a text names the connection: the port setting's value (ignoring case; null matches any
// port), the text, and the host setting whose number follows that text; with a number key the
// text is given only when that setting answers one.
struct PortTitle {
  const char* port;
  const char* text;
  const char* numberKey = nullptr;
};

// What the about window shows of the program: its version and build, and the name under which
// its interpreter gives the card's serial number.
struct AboutForm {
  std::string version;
  const char* build = "";
  const char* serialKind = "serialno";
};

inline constexpr const char* kUnreleasedFeaturesKeys[] = {"Unreleased.Features.Enabled"};

struct ShellVariant {
  // The layout sets (folders under layouts/) the program's windows come from, searched in
  // order: a layout in an earlier set shadows one of the same name in a later set.
  std::span<const char* const> layoutSets;
  // Null when the interpreter and libraries are those the program was built for, else the
  // mismatch text to show.
  std::function<const char*()> versionCheck;
  ChannelFactory makeChannel;
  // The card session calls of the shell and the windows (TheCardSession) on the channel's
  // interpreter.
  CardSession& (*cardSession)() = nullptr;
  // The card stack's debug switches, which each -d option of the command line goes to.
  void (*setDebug)(const char* option) = nullptr;
  // Construction and destruction order; the main window's handle first.
  std::span<const HandleRow> handles;
  // The windows RefreshAll asks, in order, after the card settings changed as a whole.
  std::span<const WinKind> refreshOrder;
  std::span<const PortTitle> portTitles;
  AboutForm about;
  // Creates, initialises and shows the main window.
  std::function<NDWin*()> openMainWin;
  // The jobs of the progress window by task number (ProcessWinProcess::RunTask).
  std::span<const ProgressJob> progressJobs;
  // The host settings that the hidden settings window's unreleased-features switch sets
  // together (the first is the one it shows), and the question asked before it switches them
  // on (null: none).
  std::span<const char* const> unreleasedKeys = kUnreleasedFeaturesKeys;
  const char* unreleasedQuestion = nullptr;
  // The testcard configuration window's form (null: the program has none).
  const CardConfigForm* cardConfig = nullptr;
  // The trigger set-up of the capture button and menu (null: the shell's, by the card setting
  // of the trigger mode).
  void (*openTriggerSetup)() = nullptr;
  // The program's PCI bus window, run modally (null: the shell's).
  int (*runPciBus)() = nullptr;
  // The card library's scan of every port for the port scan window: true and the records of the
  // cards found. Null: the program scans nothing.
  bool (*portScan)(uint32_t* count, vx_device_data** records) = nullptr;
  // The card session's CompactPCI hot swap control (a task, its value in or out): an error text
  // or null. Null: the program's cards have none (AppFrame::CompactControl refuses).
  const char* (*compactControl)(unsigned long task, unsigned long* value) = nullptr;
  // The waveform save's range dialog: choice 0 all, 1 the selection, 2 from..to (samples,
  // 0 the trigger) within lower..upper; 1 for OK. Without one the whole trace is saved.
  std::function<int(int* choice, long* from, long* to, int noSelection, long lower, long upper)>
      saveRange;
};
