/*
 * Runs small jobs in the progress window and checks the text, the bar and the ways to stop.
 * RunTask looks up a job by number, runs it with the window and hands back the job's result. The
 * jobs are plain functions without captures, so they reach the harness and leave their findings
 * through the file-level variables, which SetUp resets for each test.
 */
#include "gui/shell/process_win.h"

#include <algorithm>

#include "gui/shell/callbacks.h"
#include "gui/shell/tests/shell_fixture.h"

namespace {

ndtest::Harness* harness = nullptr;
std::vector<std::string> seen;
// Its address serves as the job's result; the test compares the pointer, not the value.
int result = 42;

std::string Shown(ProcessWinProcess* p) {
  return p->GetNamedWgt("TAreaPercentage")->QueryText() + " " +
         p->GetNamedWgt("TAreaInfo")->QueryText();
}

// Three reports: a null text keeps the earlier one at 50, and 250 is shown as 100.
void* Reporting(ProcessWinProcess* p) {
  p->SetProgress(0, "Loading trace");
  seen.push_back(Shown(p));
  p->SetProgress(50, nullptr);
  seen.push_back(Shown(p));
  harness->SavePng(p, PngPath("process.WinProcess"));
  p->SetProgress(250, "Analysing");
  seen.push_back(Shown(p));
  return &result;
}

// Reports through the interpreter's progress callback until the user stops it: by Cancel, or
// by the close box.
void* Cancellable(ProcessWinProcess* p, bool closeBox) {
  // ProgressCallback reports into the window set here. It is set back to null before the job
  // returns, because the window ends after that.
  ProgressWin = p;
  char text[] = "Uploading";
  // Posted, not called, so that it takes effect while the loop below is already reporting.
  harness->Post([p, closeBox] {
    if (closeBox)
      harness->Close(p);
    else
      harness->Press(p, "PButCancel");
  });
  int rounds = 0;
  while (ProgressCallback(42.9, text) == 0) ++rounds;
  // 42.9 is shown as 42. The number of rounds depends on timing, so the test compares only the
  // text before it.
  seen.push_back(Shown(p) + " after " + std::to_string(rounds));
  ProgressWin = nullptr;
  return nullptr;
}

void* ByCancel(ProcessWinProcess* p) { return Cancellable(p, false); }
void* ByCloseBox(ProcessWinProcess* p) { return Cancellable(p, true); }

// The numbers need not be in sequence, and 3 is left out for the test of an unknown job.
constexpr ProgressJob kJobs[] = {{4, Reporting}, {1, ByCancel}, {2, ByCloseBox}};

class ProcessWinTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    harness = &h;
    seen.clear();
    // The job table is in place before the frame is asked for.
    variant.progressJobs = kJobs;
    Frame().ReadHwInfo();
  }
};

TEST_F(ProcessWinTest, JobReportsIntoTheWindowAndEndsIt) {
  EXPECT_EQ(ProcessWinProcess::RunTask(4), &result);
  EXPECT_EQ(seen, Texts({"0% Loading trace", "50% Loading trace", "100% Analysing"}));
  EXPECT_EQ(AppFrame::FindTopLevelWin("process.WinProcess"), nullptr);
  EXPECT_EQ(ProcessWinProcess::RunTask(3), nullptr) << "the program has no job 3";
}

// 0 clears the inner area in the background colour; a larger percent paints further from the
// left edge, and every value above 100 shows as a full bar.
TEST_F(ProcessWinTest, BarIsDrawnInsideItsMargin) {
  h.Drawing().clear();
  ProcessWinProcess::RunTask(4);
  std::vector<std::string> fills;
  std::copy_if(h.Drawing().begin(), h.Drawing().end(), std::back_inserter(fills),
               [](const std::string& d) { return d.starts_with("Fill"); });
  // The full inner width is 286. 0 fills it in the background colour, 50 percent gives 286 / 2 =
  // 143, and 250 is limited to the full 286.
  EXPECT_EQ(fills, Texts({"Fill 2 2 286 22 #ffffff", "Fill 2 2 143 22 #3070c8",
                          "Fill 2 2 286 22 #3070c8"}));
}

TEST_F(ProcessWinTest, CancelAndTheCloseBoxStopTheJob) {
  EXPECT_EQ(ProcessWinProcess::RunTask(1), nullptr);
  EXPECT_EQ(ProcessWinProcess::RunTask(2), nullptr);
  ASSERT_EQ(seen.size(), 2u);
  for (const std::string& s : seen) EXPECT_TRUE(s.starts_with("42% Uploading after ")) << s;
  EXPECT_EQ(AppFrame::FindTopLevelWin("process.WinProcess"), nullptr);
}

}  // namespace
