// The progress window of the card work inside a tick, reached through the document's progress
// callback as the model calls it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMetaObject>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/progress_dlg.h"
#include "perfmon/gui/tests/perf_fixture.h"
#include "perfmon/pcixcard.h"

namespace {

using namespace perfgui;

// One call of the callback: what it was given, what it answered, what the window showed then.
struct Call {
  int percent;
  std::string text;
  bool answer;
  std::string shown;  // the percent text; "-" without a window
};

class Progress : public PerfTest {
 protected:
  ~Progress() override {
    s_calls = nullptr;
    s_before = nullptr;
  }
  // The pool's callback records every call; before, when set, runs ahead of each.
  void Record(std::function<void(int percent)> before = nullptr) {
    s_calls = &calls;
    s_before_ = std::move(before);
    s_before = &s_before_;
    Doc()->Pool().SetProgressCallback(&Progress::Recorder);
  }
  static bool Recorder(int percent, const char* text) {
    if (s_before && *s_before) (*s_before)(percent);
    const bool answer = CPerfDoc::ProgressCallback(percent, text);
    if (s_calls)
      s_calls->push_back({percent, text ? text : "", answer,
                          g_pProgressDlg ? g_pProgressDlg->PercentText() : "-"});
    return answer;
  }
  // A card with a small trace memory writing its trace to a file when it triggers, measuring.
  perf::TVKPCIXCard& UploadingCard() {
    Place(VX_PORT_USB, 1, "SERIAL-A", VX_HW_T4481A);
    EXPECT_TRUE(Start());
    auto* card = dynamic_cast<perf::TVKPCIXCard*>(Card());
    card->GetPropA(pUseTracememory) = true;
    card->GetPropA(pUploadTrace) = true;
    card->GetPropA(pUploadTraceFile) = "tracemem";
    EXPECT_TRUE(h.Command(ID_RUN));
    TakeMessages();
    return *card;
  }
  void Tick() {
    h.Advance(Doc()->GetMeasureInterval());
    h.Pump();
  }
  // The trace files written into the working folder, the data folder.
  std::vector<std::string> TraceFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("data")))
      if (entry.path().filename().string().rfind("tracemem_", 0) == 0)
        files.push_back(entry.path().filename().string());
    return files;
  }
  QWidget* ToolButton(unsigned id) {
    auto* bar = qobject_cast<QToolBar*>(Frame()->m_wndToolBar.GetSafeHwnd());
    for (QAction* a : bar ? bar->actions() : QList<QAction*>())
      if (a->data().toUInt() == id) return bar->widgetForAction(a);
    return nullptr;
  }
  QAction* MenuEntry(unsigned id) {
    for (QAction* a : Frame()->GetSafeHwnd()->findChildren<QAction*>())
      if (a->data().toUInt() == id && !a->menu()) return a;
    return nullptr;
  }

  std::vector<Call> calls;

 private:
  std::function<void(int)> s_before_;
  static std::vector<Call>* s_calls;
  static std::function<void(int)>* s_before;
};

std::vector<Call>* Progress::s_calls = nullptr;
std::function<void(int)>* Progress::s_before = nullptr;

TEST_F(Progress, TheCallbackOpensMovesAndClosesTheWindow) {
  struct Step {
    int percent;
    const char* text;
    bool answer;
    bool open;
    const char* message;
    const char* shown;
    int position;
  };
  const Step steps[] = {
      {42, nullptr, false, false, "", "", 0},  // nothing to move yet
      {-1, nullptr, false, false, "", "", 0},
      {0, "Saving", true, true, "Saving", "--", 0},
      {42, nullptr, true, true, "Saving", " 42 %", 42},
      {7, nullptr, true, true, "Saving", "  7 %", 7},
      {100, nullptr, true, true, "Saving", "100 %", 100},
      // A second start while open changes the message only: its opener must not close.
      {0, "Again", false, true, "Again", "100 %", 100},
      {-5, nullptr, false, true, "Again", "100 %", 100},
      {50, "text", false, true, "Again", "100 %", 100},
      {-1, nullptr, true, false, "", "", 0},
      {-1, nullptr, false, false, "", "", 0},
  };
  ASSERT_TRUE(Start());
  for (const Step& s : steps) {
    const std::string what = std::to_string(s.percent) + " " + (s.text ? s.text : "null");
    EXPECT_EQ(CPerfDoc::ProgressCallback(s.percent, s.text), s.answer) << what;
    h.Pump();
    ASSERT_EQ(g_pProgressDlg != nullptr, s.open) << what;
    if (!s.open) continue;
    EXPECT_EQ(g_pProgressDlg->Message(), s.message) << what;
    EXPECT_EQ(g_pProgressDlg->GetDlgItemText(IDC_PROGRESS_MESSAGE), s.message) << what;
    EXPECT_EQ(g_pProgressDlg->GetDlgItemText(IDC_PROGRESS_PERCENT), s.shown) << what;
    EXPECT_EQ(g_pProgressDlg->Position(), s.position) << what;
    EXPECT_TRUE(g_pProgressDlg->IsWindowVisible()) << what;
  }
}

// The window is modeless and does not take the keyboard from the frame, whose Stop (and
// Ctrl+T) stays within reach.
TEST_F(Progress, TheWindowLeavesTheFrameWithinReach) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(CPerfDoc::ProgressCallback(0, "Saving"));
  h.Pump();
  QWidget* window = g_pProgressDlg->GetSafeHwnd();
  EXPECT_EQ(window->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(CPerfDoc::ProgressCallback(-1, nullptr));
}

TEST_F(Progress, CancelIsAnsweredAtTheNextStepAndTheBarStays) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(CPerfDoc::ProgressCallback(0, "Saving"));
  ASSERT_TRUE(CPerfDoc::ProgressCallback(30, nullptr));
  h.Click(*g_pProgressDlg, IDCANCEL);
  ASSERT_NE(g_pProgressDlg, nullptr) << "Cancel leaves the window open";
  EXPECT_EQ(g_pProgressDlg->GetDlgItemText(IDC_PROGRESS_PERCENT), "Cancelled by user");
  EXPECT_FALSE(CPerfDoc::ProgressCallback(60, nullptr));
  EXPECT_FALSE(CPerfDoc::ProgressCallback(70, nullptr));
  EXPECT_EQ(g_pProgressDlg->Position(), 30);
  EXPECT_EQ(g_pProgressDlg->GetDlgItemText(IDC_PROGRESS_PERCENT), "Cancelled by user");
  EXPECT_TRUE(CPerfDoc::ProgressCallback(-1, nullptr));
  EXPECT_EQ(g_pProgressDlg, nullptr);
}

TEST_F(Progress, ATriggerWritesTheTraceWithTheWindowMoving) {
  h.SetScreen(1280, 1024);
  perf::TVKPCIXCard& card = UploadingCard();
  Record([&](int percent) {
    if (percent != 50 || !g_pProgressDlg) return;
    h.SavePng(*g_pProgressDlg, PngPath("progress"));
    EXPECT_TRUE(
        SaveScreen("progress_screen", {Frame()->GetSafeHwnd(), g_pProgressDlg->GetSafeHwnd()}));
  });
  ASSERT_EQ(cardsim_trace_set(card.Handle(), 4096, 1024, true, 1), VX_OK);
  Tick();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front().percent, 0);
  EXPECT_EQ(calls.front().text.rfind("Saving Trace Memory to file tracemem_", 0), 0u)
      << calls.front().text;
  EXPECT_TRUE(calls.front().answer);
  for (size_t i = 1; i + 1 < calls.size(); ++i) {
    char shown[16];
    std::snprintf(shown, sizeof shown, "%3d %%", calls[i].percent);
    EXPECT_EQ(calls[i].shown, shown);
    EXPECT_TRUE(calls[i].answer);
    if (i > 1) {
      EXPECT_GT(calls[i].percent, calls[i - 1].percent);
    }
  }
  EXPECT_EQ(calls[calls.size() - 2].percent, 100);
  EXPECT_EQ(calls.back().percent, -1);
  EXPECT_TRUE(calls.back().answer);
  EXPECT_EQ(calls.back().shown, "-");
  EXPECT_EQ(g_pProgressDlg, nullptr);
  EXPECT_TRUE(TakeMessages().empty());
  bool written = false;  // in the working folder, the data folder
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path("data")))
    written = written || entry.path().filename().string().rfind("tracemem_", 0) == 0;
  EXPECT_TRUE(written) << calls.front().text;
  EXPECT_TRUE(Doc()->IsRunning());
}

// The click waits in the event queue, as a user's would while the work runs; the window's
// next update delivers it.
TEST_F(Progress, ACancelClickDuringTheWorkStopsTheWrite) {
  perf::TVKPCIXCard& card = UploadingCard();
  bool posted = false;
  Record([&](int percent) {
    if (percent < 50 || posted || !g_pProgressDlg) return;
    QWidget* cancel = g_pProgressDlg->GetDlgItem(IDCANCEL)->GetSafeHwnd();
    QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
    posted = true;
  });
  ASSERT_EQ(cardsim_trace_set(card.Handle(), 4096, 1024, true, 1), VX_OK);
  Tick();
  ASSERT_TRUE(posted);
  ASSERT_GE(calls.size(), 3u);
  const Call& refused = calls[calls.size() - 2];
  EXPECT_GE(refused.percent, 50);
  EXPECT_FALSE(refused.answer);
  EXPECT_EQ(refused.shown, "Cancelled by user");
  EXPECT_EQ(calls.back().percent, -1);
  EXPECT_EQ(g_pProgressDlg, nullptr);
  const std::vector<std::string> texts = TakeMessages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("VornXTraceDumpAdv"), std::string::npos) << texts[0];
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path("data")))
    EXPECT_NE(entry.path().filename().string().rfind("tracemem_", 0), 0u) << "no half file";
}

// A card that triggers on every tick, as its condition says (the data compare error it sees
// stays): while a save is being written, a click on Stop, on menu entries and a timer that comes
// due all wait for the tick; Stop then ends the run, so no second save starts.
TEST_F(Progress, StopAndTheMenuDuringASaveWaitForItAndNoSecondSaveStarts) {
  perf::TVKPCIXCard& card = UploadingCard();
  ASSERT_EQ(cardsim_status_set(card.Handle(), VX_STAT_CMP_FAIL, 1), VX_OK);
  bool clicked = false;
  Record([&](int percent) {
    if (percent < 50 || clicked || !g_pProgressDlg) return;
    clicked = true;
    EXPECT_TRUE(Doc()->IsBusy());
    QWidget* stop = ToolButton(ID_STOP);
    ASSERT_NE(stop, nullptr);
    QMetaObject::invokeMethod(stop, "click", Qt::QueuedConnection);
    for (unsigned id : {ID_APP_ABOUT, ID_FILE_NEW, ID_OPTIONS, ID_OFFLINE, ID_RUN}) {
      QAction* entry = MenuEntry(id);
      ASSERT_NE(entry, nullptr) << id;
      QMetaObject::invokeMethod(entry, "trigger", Qt::QueuedConnection);
    }
    EXPECT_FALSE(h.State(ID_FILE_NEW).IsEnabled());
    EXPECT_TRUE(h.State(ID_STOP).IsEnabled());
    h.Advance(3 * Doc()->GetMeasureInterval());
  });
  Tick();  // the first tick arms the trigger
  Tick();
  ASSERT_TRUE(clicked) << "a save was written";
  EXPECT_FALSE(Doc()->IsRunning());
  EXPECT_EQ(Frame()->TimerId(), 0u);
  EXPECT_EQ(g_pProgressDlg, nullptr);
  const size_t seen = calls.size();
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(calls.size(), seen) << "nothing ticks after Stop";
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](const Call& c) { return !c.text.empty(); }), 1);
  EXPECT_EQ(TraceFiles().size(), 1u);
  EXPECT_TRUE(h.LeftOpen().empty()) << "no dialog was opened";
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_FALSE(Doc()->IsOfflineMode());
  EXPECT_EQ(Doc()->SelectedCard(), &card) << "the document is the one measured";
}

// Closing the window during a save stops the run and closes once the save is written.
TEST_F(Progress, ClosingDuringASaveClosesAfterIt) {
  perf::TVKPCIXCard& card = UploadingCard();
  bool closed = false;
  Record([&](int percent) {
    if (percent < 50 || closed || !g_pProgressDlg) return;
    closed = true;
    QMetaObject::invokeMethod(Frame()->GetSafeHwnd(), "close", Qt::QueuedConnection);
  });
  ASSERT_EQ(cardsim_trace_set(card.Handle(), 4096, 1024, true, 1), VX_OK);
  Tick();
  ASSERT_TRUE(closed);
  EXPECT_EQ(Frame(), nullptr) << "the window closed after the tick";
  EXPECT_EQ(TraceFiles().size(), 1u);
}

// Below the free space the settings keep (UploadMinFreeMB), a trigger writes no file: the
// first refusal says so, the trace stays in the card and the measurement goes on.
TEST_F(Progress, TheFreeSpaceLimitRefusesTheUploadOnceWithAMessage) {
  std::filesystem::create_directories(folder.Path("profile/Marvole"));
  folder.Write("profile/Marvole/T4463 Ratemon.ini", "[Settings]\nUploadMinFreeMB=2000000000\n");
  perf::TVKPCIXCard& card = UploadingCard();
  ASSERT_EQ(Doc()->Pool().UploadFreeSpace(), uint64_t{2000000000} << 20);
  Record();
  ASSERT_EQ(cardsim_trace_set(card.Handle(), 4096, 1024, true, 1), VX_OK);
  for (int i = 0; i < 3; ++i) Tick();
  const std::vector<std::string> texts = TakeMessages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Trace memory not saved to tracemem_", 0), 0u) << texts[0];
  EXPECT_NE(texts[0].find("less than the 2000000000 MB kept free"), std::string::npos) << texts[0];
  EXPECT_TRUE(calls.empty()) << "no save was started";
  EXPECT_TRUE(TraceFiles().empty());
  EXPECT_TRUE(Doc()->IsRunning());
  EXPECT_EQ(Card()->Status(), TVKBase::st_RUNNING);
  // With room again the kept trace is written.
  Doc()->Pool().SetUploadFreeSpace(0);
  Tick();
  EXPECT_EQ(TraceFiles().size(), 1u);
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
