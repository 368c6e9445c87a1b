// The fixture of perf's program tests: a folder per test (the working folder, the profile,
// the program's folder with its help and data beside it), the harness with its virtual clock,
// a fresh simulated card library, and the program started in it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "perfmon/gui/main_frame.h"
#include "perfmon/gui/perf_app.h"
#include "perfmon/gui/perf_doc.h"
#include "perfmon/gui/perf_views.h"
#include "platform/afx/afxtest.h"
#include "platform/afx/afxtestfolder.h"
#include "platform/cardapix/cardapix.h"
#include "platform/cardapix/cardsim.h"

class QWidget;

// The program with the card library version it is shown.
class TestApp : public CPerfApp {
 public:
  std::optional<vx_vertype> version;

 protected:
  const vx_vertype* LibraryVersion() const override;
};

// The test's own folder with the program's subfolders.
class TestFolder : public afxtest::TestFolder {
 public:
  TestFolder() : afxtest::TestFolder("perf", {"bin", "data", "help"}) {}
};

class PerfTest : public ::testing::Test {
 protected:
  PerfTest();
  ~PerfTest() override;

  // Starts the program with the arguments ("-nosplash" first); false when its start-up
  // refused.
  bool Start(std::vector<std::string> args = {});
  void Stop();

  CMainFrame* Frame() const { return g_pMainFrame; }
  CPerfDoc* Doc() const;
  perf::TVKTestCard* Card() const { return Doc()->SelectedCard(); }
  CPerfView* BarView() const { return dynamic_cast<CPerfView*>(app->m_pBarView); }
  CHistoryView* HistoryView() const { return dynamic_cast<CHistoryView*>(app->m_pHistoryView); }
  CView* ActiveView() const { return Frame()->GetActiveView(); }

  // A card of a model perf drives on a port, as a port scan finds it.
  static void Place(vx_porttype port, uint32_t portnum, const char* serial,
                    vx_hwtype hw = VX_HW_T4475A_DEEP);
  // The texts of the message boxes shown since the last call.
  std::vector<std::string> TakeMessages();
  std::string PngPath(const std::string& name) const;
  // The windows where they stand on a 1280x1024 screen, the first at the bottom, saved as the
  // picture name; false when one cannot be grabbed.
  bool SaveScreen(const std::string& name, const std::vector<QWidget*>& windows) const;
  // A value of the program's "Settings" section in the registry; "" when absent.
  std::string Profile(const char* entry) const;
  // The control's text replaced by text typed into it.
  void Retype(CWnd& wnd, unsigned id, const std::string& text);
  // The text lines drawn since the last call.
  std::vector<std::string> TakeDrawing();

  TestFolder folder;
  afxtest::Harness h{folder.Path("profile")};
  std::unique_ptr<TestApp> app;

 private:
  size_t messagesSeen_ = 0;
};
