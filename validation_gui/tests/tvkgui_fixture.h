// The fixture of tvkgui's tests: a folder per test (profile, settings files, the lock of the
// library's log mutex and the files the library writes on its own), the harness, the demo
// card as the library's test card and the fast run clock, and the program started in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/afxtest.h"
#include "platform/afx/afxtestfolder.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation/core/include/tvkclass.h"
#include "validation/tvkapi/tests/democard.h"
#include "validation_gui/left_view.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/tvkgui_app.h"
#include "validation_gui/tvkgui_doc.h"

// Two tests on one card each, from the validation library's demo setup.
extern const char kDemoTkv[];

// The program with the library version it asks for.
class TestApp : public CTvkguiApp {
 public:
  std::optional<std::vector<char>> version;

 protected:
  bool CheckLibraryVersion(BErr& errors) override;
};

// The test's own folder with the program's subfolders, also its runtime folder.
class TestFolder : public afxtest::TestFolder {
 public:
  TestFolder() : afxtest::TestFolder("tvkgui", {"bin", "data", "reports"}, true) {}
};

// The demo card in place of the library's drivers while the object lives: the library's test
// card, and the card the PCI-X port scan finds (named by its serial number, so that it takes the
// card section of that name); online the scan finds the demo setup's cards C1 and C2. What was
// registered before, and the simulated cards, come back afterwards.
class DemoDrivers {
 public:
  DemoDrivers();
  ~DemoDrivers();
  DemoDrivers(const DemoDrivers&) = delete;
  DemoDrivers& operator=(const DemoDrivers&) = delete;

 private:
  DemoCard::Registration testCard_;
  TVKCardList::PCIXFactory scanned_;
};

class TvkguiTest : public ::testing::Test {
 protected:
  // The program over the demo drivers, or, without them, over the library's own drivers.
  explicit TvkguiTest(bool demoDrivers = true);
  ~TvkguiTest() override;

  // Starts the program with the arguments ("-nosplash" unless splash); false when its start-up
  // refused.
  bool Start(std::vector<std::string> args = {}, bool splash = false);
  void Stop();

  CMainFrame* Frame() const { return GetMainFrame(); }
  CTvkguiDoc* Doc() const;
  CLeftView* Tree() const { return Frame()->GetLeftView(); }
  CTreeCtrl& TreeCtrl() const { return Tree()->GetTreeCtrl(); }
  TVKClass* Root() const { return Doc()->Engine().Root(); }

  // The item of a path of labels from the set: {"TVK", "Tests Available", "T1"}.
  HTREEITEM Item(const std::vector<std::string>& labels) const;
  // The tree as indented labels, one line per item.
  std::string TreeText() const;
  // Selects the item as a click does and lets the posted work run.
  void Select(HTREEITEM item);
  // The texts of the message boxes shown since the last call.
  std::vector<std::string> TakeMessages();
  std::string PngPath(const std::string& name) const;

  TestFolder folder;
  afxtest::Harness h{folder.Path("profile")};
  FastClock clock;
  std::optional<DemoDrivers> demo;
  std::unique_ptr<TestApp> app;

 private:
  size_t messagesSeen_ = 0;
};
