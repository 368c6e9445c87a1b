// A crawl over a program on its demo set-up: every menu entry and main-window button in turn,
// questions and file dialogs answered by their Cancel (the harness leaves them unanswered),
// modal windows cancelled, the windows each one opens looked at and closed again. A step fails
// on an alert the program's table does not expect there, and on a window that is not fully on
// the screen, covers the main window's menu bar, has widgets under its own menu bar or opens
// without any data.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/ndtk/ndtest.h"

class NDWin;

struct CrawlAlert {
  const char* entry;  // the step's label ("Setup > Hardware Check"); "" for any step
  const char* text;   // a part of the alert's text
  int button = -1;    // the index of the button that answers it; -1: closed unanswered
};

// The main window's connection buttons, pressed after the others in this order.
inline constexpr const char* kConnectionButtonsLast[] = {"IButOffline", "IButOnline"};
// The progress window ends by itself.
inline constexpr const char* kSelfClosingWindows[] = {"process.WinProcess"};

struct CrawlSetup {
  std::string program;                      // names the PNGs of the windows
  std::span<const CrawlAlert> expected;     // alerts the demo shows
  std::span<const char* const> mayBeEmpty;  // windows that hold nothing on the demo
  std::span<const int> skippedMenus;        // entries not chosen (the one that ends the program)
  // Pressed after the others, in this order.
  std::span<const char* const> lastButtons = kConnectionButtonsLast;
  // Modal windows that end by themselves (the progress window): left to run.
  std::span<const char* const> selfClosing = kSelfClosingWindows;
};

// The crawl's folder: the test's own (TestDir), the current folder until it ends, with a copy of
// the demo's host settings as t.ini, its demo.vrn and the help pages.
class CrawlFolder {
 public:
  CrawlFolder(const std::filesystem::path& demo, const std::string& hostSettings,
              const std::filesystem::path& helpPages);
  ~CrawlFolder();
  const std::string dir;

 private:
  std::filesystem::path before_;
};

class Crawler {
 public:
  Crawler(ndtest::Harness& h, NDWin& main, const CrawlSetup& setup);

  // Every entry of the main window's menus that has an id, in menu order: disabled or hidden
  // ones are listed as such. An entry whose check mark a step changes is chosen again.
  void Menus();
  // Every image button of the main window, those of lastButtons at the end.
  void Buttons();
  // One step: choose runs with modal windows looked at and cancelled as they open.
  void Step(const std::string& entry, const std::function<void()>& choose);
  // A step that starts something and lets it run for twenty polls of pollMs.
  void StepAndPoll(const std::string& entry, const std::function<void()>& start, int pollMs);

  // "entry: window" for each window a step opened, "entry: -" when it opened none.
  const std::vector<std::string>& Opened() const { return opened_; }
  const std::vector<std::string>& Faults() const { return faults_; }
  // Fails the test on each fault; prints (and writes beside the PNGs) what was opened.
  void Report() const;

 private:
  void Watch();
  void LookAt(NDWin* w, bool modal);
  void Close(NDWin* w);
  void CheckAlerts(size_t from);
  void ScriptAnswers();
  // What a step asked of the system: help pages, programs started, file dialogs.
  struct Marks {
    size_t helps, starts, files;
  };
  Marks Mark() const;
  void Requests(const Marks& from);

  ndtest::Harness& h_;
  NDWin& main_;
  const CrawlSetup& setup_;
  std::string entry_;
  bool watching_ = false;
  bool openedAny_ = false;
  std::set<const NDWin*> handled_;  // in this step
  std::set<std::string> pictured_;
  std::vector<bool> scripted_;  // of setup_.expected: an answer waits
  std::vector<std::string> opened_, faults_;
};
