/*
 * Tests the hot-swap window with its card call replaced by a scripted one. FakeHotSwap overrides
 * CompactControl(), so the reads and errors a test sets decide what the window shows, while calls
 * records each request in order. The window reads the mode once on opening and then polls the
 * other tasks every second. Tests change the maps and advance the harness clock to reach the next
 * poll.
 */
#include <map>
#include <utility>

#include "gui/classic/compci_win.h"
#include "gui/classic/tests/classic_window_test.h"

namespace {

constexpr const char* kRegister[] = {"INS", "EXT", "LOO", "EIM"};
constexpr const char* kSignals[] = {"ENUM", "HEALTHY", "BDSEL"};

// The card session's hot-swap control, scripted.
class FakeHotSwap : public CompciWinCPci {
 public:
  std::map<unsigned long, unsigned long> reads;
  std::map<unsigned long, const char*> errors;
  std::vector<std::pair<unsigned long, unsigned long>> calls;

  // A scripted error wins over a scripted read and is logged with 0, leaving *value alone. Null
  // means success. A task without a script keeps the value passed in, which is how the buttons'
  // writes end up in calls with their argument.
  const char* CompactControl(unsigned long task, unsigned long* value) override {
    if (auto e = errors.find(task); e != errors.end()) {
      calls.emplace_back(task, 0);
      return e->second;
    }
    if (auto r = reads.find(task); r != reads.end()) *value = r->second;
    calls.emplace_back(task, *value);
    return nullptr;
  }
};

class CompciTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    Frame();
  }
  // The answers must be in place before Show(), which already runs the first poll. Task 7 is the
  // mode, and the argument replaces any entry for 7 in reads.
  FakeHotSwap* Open(unsigned long mode, std::map<unsigned long, unsigned long> reads = {}) {
    auto* w = new FakeHotSwap;
    w->reads = std::move(reads);
    w->reads[7] = mode;
    w->Show();
    return w;
  }
};

TEST_F(CompciTest, TheModeEnablesItsControls) {
  struct Case {
    unsigned long mode;
    const char* text;
    bool registerOn, healthyOn;
  };
  // The register buttons work in modes 3 and 4, the HEALTHY and BDSEL buttons in mode 4 only. 9
  // stands for a mode outside the known ones.
  const Case cases[] = {
      {1, "Current Hot Swap Mode: Non Hot Swap", false, false},
      {2, "Current Hot Swap Mode: Basic Hot Swap", false, false},
      {3, "Current Hot Swap Mode: Full Hot Swap", true, false},
      {4, "Current Hot Swap Mode: High Availability", true, true},
      {5, "Current Hot Swap Mode: Stealth Mode", false, false},
      {9, "Current Hot Swap Mode: Unknown", false, false},
  };
  for (const Case& c : cases) {
    FakeHotSwap* w = Open(c.mode);
    EXPECT_EQ(TextOf(w, "TAreaHSMode"), c.text);
    for (const char* bit : kRegister)
      EXPECT_EQ(Enabled(w, std::string("PBut") + bit + "Set"), c.registerOn) << c.mode << bit;
    EXPECT_EQ(Enabled(w, "PButENUMAssert"), c.registerOn) << c.mode;
    EXPECT_EQ(Enabled(w, "TAreaENUMBit"), c.registerOn) << c.mode;
    EXPECT_EQ(Enabled(w, "PButHEALTHYAssert"), c.healthyOn) << c.mode;
    EXPECT_EQ(Enabled(w, "PButBDSELDeassert"), c.healthyOn) << c.mode;
    if (c.mode == 4) h.SavePng(w, PngPath("compci.WinCPci"));
    // The mode is not polled, so each case needs a new window.
    w->Terminate();
    h.Pump();
  }
}

TEST_F(CompciTest, PollsEverySecondAndTheButtonsWriteTheirTasks) {
  FakeHotSwap* w = Open(4, {{12, 1}, {15, 5}, {21, 0}});
  using Calls = std::vector<std::pair<unsigned long, unsigned long>>;
  // Opening asks for the mode and then polls seven tasks, eight calls in all.
  EXPECT_EQ(w->calls,
            (Calls{{7, 4}, {12, 1}, {13, 0}, {14, 0}, {15, 5}, {19, 0}, {21, 0}, {20, 0}}));
  EXPECT_EQ(TextOf(w, "TAreaINSBit"), "1");
  // Task 15 answered 5: a value other than 0 is shown as 1.
  EXPECT_EQ(TextOf(w, "TAreaEIMBit"), "1");
  EXPECT_EQ(TextOf(w, "TAreaEXTBit"), "0");
  w->reads[21] = 1;
  w->reads[12] = 0;
  h.Advance(999);
  EXPECT_EQ(TextOf(w, "TAreaHEALTHYBit"), "0");
  h.Advance(1);
  EXPECT_EQ(TextOf(w, "TAreaHEALTHYBit"), "1");
  EXPECT_EQ(TextOf(w, "TAreaINSBit"), "0");
  h.Advance(1000);
  // The two later polls add seven calls each, without asking for the mode again: 22 in all.
  EXPECT_EQ(w->calls.size(), 8u + 7 + 7);

  w->calls.clear();
  for (const char* b :
       {"PButINSSet", "PButEIMClr", "PButENUMAssert", "PButHEALTHYDeassert", "PButBDSELAssert"})
    h.Press(w, b);
  // Set writes 1 and Clr writes 0, but for the signals Assert writes 0 and Deassert writes 1.
  EXPECT_EQ(w->calls, (Calls{{8, 1}, {11, 0}, {17, 0}, {18, 1}, {16, 0}}));
  for (const char* s : kSignals) EXPECT_TRUE(Shown(w, std::string("TArea") + s + "Bit"));
}

TEST_F(CompciTest, APollErrorIsShownAtEveryPollAndStopsThatUpdate) {
  FakeHotSwap* w = Open(4, {{15, 1}});
  // Task 14 is read after 12 and before 15, so the failing poll still updates INS but leaves EIM
  // at its old 1.
  w->errors[14] = "ERROR: hot swap register unreadable";
  w->reads[15] = 0;
  w->reads[12] = 1;
  h.AnswerAlert("hot swap register unreadable", 2);
  h.Advance(1000);
  EXPECT_EQ(TextOf(w, "TAreaINSBit"), "1");
  EXPECT_EQ(TextOf(w, "TAreaEIMBit"), "1");  // not read after the error
  h.AnswerAlert("hot swap register unreadable", 2);
  h.Advance(1000);
  EXPECT_EQ(h.Alerts().size(), 2u);
  w->errors.clear();
  // The errors did not stop the timer; the next poll reads task 15 again without an alert.
  h.Advance(1000);
  EXPECT_EQ(TextOf(w, "TAreaEIMBit"), "0");
  EXPECT_EQ(h.Alerts().size(), 2u);
}

}  // namespace
