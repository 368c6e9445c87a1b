/*
 * Checks the timing checker in two layers: the plain functions that turn a bus speed into setup
 * and hold choices and a signal number into a status word and bit, then the window built on them.
 * The window reaches the card over two channels and the tests script both: kit answers text
 * commands, while FakeTc answers and records the direct calls handed over with SetTcSession().
 * SetUp() leaves the settings and the card in agreement, so Open() raises no question. A test puts
 * one side out of step before opening, then looks at the alerts, the commands sent and the fields
 * shown.
 */
#include <algorithm>

#include "gui/classic/tc_session.h"
#include "gui/classic/tchecker_win.h"
#include "gui/classic/tests/classic_window_test.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// clang-format off
constexpr HandleRow kTcheckerHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::TChecker, "tchecker.WinTChecker", MakeHandle<WinTCheckerHandle>},
};
// clang-format on
constexpr const char* kTcheckerPort = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";
// The ids do not follow the button order. In the reset question 2 resets and 1 cancels; in the
// settings question 2 writes the settings to the card, 1 reads the card, and 3 leaves the two
// different.
constexpr int kTcheckerFirst = 2, kTcheckerSecond = 1, kThird = 3;  // alert ids of the buttons

// Choices run from the longest time to the shortest in steps of 250 psec: at 33 MHz from 9000 to
// 5000, which is 4000 / 250 + 1 = 17 entries. ChosenTiming() keeps the current value if it is one
// of these steps and otherwise falls back to the default of that speed, so 7000 is kept at 33 MHz
// but becomes 3000 at 66 MHz, where the range ends at 5000.
TEST(TimingRangeTest, RangesFollowTheBusSpeed) {
  const std::vector<int> slow = TimingChoices(SetupRange(33333333, 0));
  ASSERT_EQ(slow.size(), 17u);
  EXPECT_EQ(slow.front(), 9000);
  EXPECT_EQ(slow.back(), 5000);
  EXPECT_EQ(SetupRange(33333333, 0).def, 7000);
  const std::vector<int> fast = TimingChoices(SetupRange(66666666, 0));
  EXPECT_EQ(fast.front(), 5000);
  EXPECT_EQ(fast.back(), 1000);
  EXPECT_EQ(SetupRange(66666666, 0).def, 3000);
  const std::vector<int> hold = TimingChoices(HoldRange(0));
  EXPECT_EQ(hold.front(), 2000);
  EXPECT_EQ(hold.back(), -2000);
  EXPECT_EQ(HoldRange(0).def, 0);
  // clang-format off
  const struct { uint32_t speed; int current; int chosen; } cases[] = {
      {33333333, 7250, 7250},
      {33333333, 7100, 7000},   // not a step of 250
      {33333333, 4000, 7000},   // out of range
      {66666666, 7000, 3000},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(ChosenTiming(SetupRange(c.speed, c.current)), c.chosen) << c.current;
  // Negative hold times are ordinary steps: 2000 - (-1750) = 3750 is 15 steps of 250, so the value
  // is kept.
  EXPECT_EQ(ChosenTiming(HoldRange(-1750)), -1750);
  EXPECT_EQ(BusSpeedText(33333333), "33.333333");
}

// A status word holds 32 signals and the words start at task 3, so signal 70 is task 3 + 70 / 32 =
// 5, bit 70 - 64 = 6. Signal 130 would come out at task 7 by that sum, but task 7 is the condition
// word, so it stays in task 6 with bit 130 - 128 = 2.
TEST(TimingRangeTest, SignalsMapToStatusWords) {
  // clang-format off
  const struct { uint32_t signal; int task; uint32_t bit; } cases[] = {
      {0, 3, 0}, {31, 3, 31}, {32, 4, 0}, {70, 5, 6}, {96, 6, 0}, {130, 6, 2},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(StatusTask(c.signal), c.task) << c.signal;
    EXPECT_EQ(StatusBit(c.signal), c.bit) << c.signal;
  }
}

// The classic card's direct calls, recorded in calls; the one named in failing fails.
class FakeTc : public TcSession {
 public:
  // Whatever the task, the answer is condition. The value is filled in even when the call is set
  // to fail; null means success and a text is the error.
  const char* read_tc_status(int task, uint32_t* value) override {
    *value = condition;
    return Log("read_tc_status(" + std::to_string(task) + ")");
  }
  const char* reset_tc() override { return Log("reset_tc()"); }
  const char* get_tc_props(int* s, int* h, int*) override {
    *s = setup;
    *h = hold;
    return Log("get_tc_props()");
  }
  // The times are kept so that a later get_tc_props() returns what was written, as on a card that
  // accepted them.
  const char* set_tc_props(int s, int h) override {
    setup = s;
    hold = h;
    return Log("set_tc_props(" + std::to_string(s) + "," + std::to_string(h) + ")");
  }
  const char* get_tc_genprops(int* a) override {
    *a = automatic;
    return Log("get_tc_genprops()");
  }
  const char* set_tc_genprops(int a) override {
    automatic = a;
    return Log("set_tc_genprops(" + std::to_string(a) + ")");
  }
  // Bit 1 (value 2) stands for a card that needs calibration; the window tests set it before
  // Open().
  uint32_t condition = 0;
  int setup = 7000, hold = 0, automatic = 0;
  std::string failing;  // the call that fails

 private:
  // The call is recorded before its outcome is decided, so a failed call shows up in calls too.
  // Since failing is compared as a prefix, "read_tc_status" fails for every task; the check for an
  // empty text is needed because every string starts with the empty one.
  const char* Log(const std::string& call) {
    calls.push_back(call);
    return call.starts_with(failing) && !failing.empty() ? "ERROR: timing checker" : nullptr;
  }

 public:
  Texts calls;
};

class TCheckerTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kTcheckerHandles;
    Frame();
    SetTcSession(&tc);
    // The four signals fall into four different status words: 2 is task 3 bit 2, 40 is task 4 bit
    // 8, 70 is task 5 bit 6 and 130 is task 6 bit 2. An error bit set in one word therefore
    // belongs to one signal of the list.
    kit.Answer("get_tc_siglist()", "AD0,2,AD8,40,FRAME,70,IRDY,130", std::nullopt, true);
    kit.Answer("SystemInfo(infotyp=speed)", "33333333", std::nullopt, true);
    kit.props["TimingChecker.SetupTime"] = "7000";
    kit.props["TimingChecker.HoldTime"] = "0";
    Card({0, 0, 0, 0}, {0, 0, 0, 0});
  }
  void TearDown() override {
    // The session was given the address of a member of this fixture, so it must be let go before
    // the fixture is destroyed.
    SetTcSession(nullptr);
    ClassicWindowTest::TearDown();
  }
  // Card masks by signal (in list order) and the four error words (tasks 3 to 6).
  void Card(std::vector<int> masks, std::vector<uint32_t> words, uint32_t condition = 0) {
    // These repeat the numbers of the get_tc_siglist() answer in SetUp() and must stay in its
    // order. A caller may pass up to four masks, 1 for a disabled signal, but must pass four
    // words, as the loop below reads words[0] to words[3].
    const int numbers[] = {2, 40, 70, 130};
    for (size_t i = 0; i < masks.size(); ++i)
      kit.Answer("read_tc_mask(tcsig=" + std::to_string(numbers[i]) + ")", std::to_string(masks[i]),
                 std::nullopt, true);
    for (int task = 3; task <= 6; ++task)
      kit.Answer("read_tc_status(task=" + std::to_string(task) + ")",
                 std::to_string(words[size_t(task - 3)]), std::nullopt, true);
    // This condition answers the text command alone. The check made while opening goes through the
    // direct call and sees tc.condition, so the two can be set apart.
    kit.Answer("read_tc_status(task=7)", std::to_string(condition), std::nullopt, true);
  }
  // Null when the opening was refused, by the user's answer or by an error of the card.
  NDWin* Open() { return TheFrame->Handle(WinKind::TChecker)->PopUp(); }
  std::vector<ObsRule>& Signals() {
    return TheFrame->HandleAs<WinTCheckerHandle>(WinKind::TChecker)->Signals();
  }
  long Count(const std::string& prefix) {
    const Texts& t = kit.Transcript();
    return std::count_if(t.begin(), t.end(),
                         [&](const std::string& c) { return c.starts_with(prefix); });
  }
  FakeTc tc;
};

// AD0 and IRDY have their bits set and count as violations. FRAME has its bit set too but is
// masked, so its status is the lower-case "error" and the total is 2, not 3.
TEST_F(TCheckerTest, StatusWordsColoursAndCounts) {
  // The setting has to say the same as the card mask of 1 two arguments below, or opening would
  // ask about differing settings.
  kit.props["TimingChecker.TCMask[FRAME]"] = "Disabled";
  Card({0, 0, 1, 0}, {1u << 2, 0, 1u << 6, 1u << 2});
  NDWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(h.Alerts().empty());
  const char* statuses[] = {"ERROR", "OK", "error", "ERROR"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Signals()[i].status, statuses[i]) << i;
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "2") << "the masked signal is not counted";
  EXPECT_EQ(w->GetNamedWgt("TAreaRulVioOut")->QueryBgColor(), NDColor::Id(2));  // red
  EXPECT_EQ(TextOf(w, "STEdBusSpeed"), "33.333333");
  EXPECT_EQ(TextOf(w, "STEdSetupTime"), "7000");
  // The remark goes with 7000, the default at 33 MHz; the test with 5500 sees the bare unit.
  EXPECT_EQ(TextOf(w, "TAreaPikoSec1"), " psec  (PCI standard)");
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status");
  h.SavePng(w, PngPath("tchecker.WinTChecker"));

  // The calibration bit: every status unknown, nothing counted.
  Card({0, 0, 1, 0}, {1u << 2, 0, 0, 0}, 2);
  // AD0 still has its error bit in the new answers, yet the calibration bit outweighs it.
  // tc.condition stays 0, so the upload raises no question.
  h.Press(w, "PButUpload");
  for (const ObsRule& s : Signals()) EXPECT_EQ(s.status, "?");
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "0");
  EXPECT_EQ(w->GetNamedWgt("TAreaRulVioOut")->QueryBgColor(), w->QueryBgColor())
      << "red only for violations";
  EXPECT_TRUE(h.Alerts().empty());
}

// Here the direct call reports the missing calibration, and it is made before a window exists, so
// Cancel can stop the opening with nothing to undo.
TEST_F(TCheckerTest, AnUncalibratedCardAsksForAReset) {
  tc.condition = 2;
  h.AnswerAlert("Timing check cannot be performed", kTcheckerSecond);
  EXPECT_EQ(Open(), nullptr) << "Cancel opens nothing";
  EXPECT_EQ(tc.calls, Texts{"read_tc_status(7)"});
  h.AnswerAlert("Timing check cannot be performed", kTcheckerFirst);
  EXPECT_NE(Open(), nullptr);
  // Entries 0 and 1 are the condition reads of the cancelled and the accepted opening, which puts
  // the reset at index 2.
  EXPECT_EQ(tc.calls.at(2), "reset_tc()");
  // No timing checker at all: the error is said and nothing opens.
  h.Close(AppFrame::FindTopLevelWin(TcheckerWinTChecker::kFullName));
  h.Pump();
  tc.failing = "read_tc_status";
  h.AnswerAlert("ERROR: timing checker", 2);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(h.Unanswered().empty());
}

// Two things differ at once, the mask of AD8 and the setup time (7000 against 6000), and still one
// question covers both.
TEST_F(TCheckerTest, DifferentSettingsAreWrittenOrReadOnce) {
  kit.props["TimingChecker.TCMask[AD8]"] = "Disabled";
  tc.setup = 6000;
  h.AnswerAlert("Your settings differ from the card settings", kTcheckerFirst);
  NDWin* w = Open();
  EXPECT_EQ(h.Alerts().size(), 1u);
  // Writing sends the masks of the four signals, not just the differing one, and then both times
  // in one call.
  EXPECT_EQ(Count("write_tc_mask("), 4);
  EXPECT_EQ(Count("write_tc_mask(tcsig=40,val=1)"), 1);
  EXPECT_EQ(tc.calls.back(), "set_tc_props(7000,0)");
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status");
  h.Close(w);
  h.Pump();

  // Read from card: the card's masks and times become the settings (times unquoted).
  tc.setup = 5500;
  kit.ClearTranscript();
  h.AnswerAlert("Your settings differ from the card settings", kTcheckerSecond);
  w = Open();
  EXPECT_EQ(Signals()[1].mask, "Enabled");
  EXPECT_EQ(kit.props["TimingChecker.TCMask[AD8]"], "Enabled");
  EXPECT_EQ(Count("SetVrnProp(property=\"TimingChecker.SetupTime\",value=5500)"), 1);
  EXPECT_EQ(TextOf(w, "STEdSetupTime"), "5500");
  EXPECT_EQ(TextOf(w, "TAreaPikoSec1"), " psec");
  h.Close(w);
  h.Pump();
  EXPECT_EQ(kit.props["TimingChecker.SetupTime"], "5500") << "stored when closing";

  // With the third button neither side is changed and the card's data does not count: the total is
  // "-", unlike the "0" of an uncalibrated card.
  tc.setup = 6000;
  h.AnswerAlert("Your settings differ from the card settings", kThird);
  w = Open();
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status: Invalid Data");
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "-");
  for (const ObsRule& s : Signals()) EXPECT_EQ(s.status, "?");
}

// The port answer must be in place before Open(), since it decides whether the card is asked at
// all. Two alerts in total means that opening raised none and each button raised one.
TEST_F(TCheckerTest, OfflineOpensInvalidAndRefusesTheCard) {
  kit.Answer(kTcheckerPort, "OFFLINE", std::nullopt, true);
  tc.condition = 2;  // no calibration question offline
  NDWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status: Invalid Data");
  h.AnswerAlert("Cannot read from card in Offline/Demo mode.", 2);
  h.Press(w, "PButUpload");
  h.AnswerAlert("Cannot access card in Offline/Demo mode.", 2);
  h.Press(w, "PButClear");
  EXPECT_EQ(h.Alerts().size(), 2u);
  EXPECT_EQ(Count("read_tc_"), 0);
  EXPECT_EQ(Count("clear_tc_err()"), 0);
  // Masks still change, in the settings only.
  auto* list = static_cast<NDLBox*>(w->GetNamedWgt("LBoxRules"));
  // Cell rows start at 1, so row 1 is Signals()[0], AD0. A click in the middle of the cell in
  // column 2 toggles the mask.
  const NDBox b = list->QueryCellBox(1, 2);
  h.Click(w, "LBoxRules", b.x + b.w / 2, b.y + b.h / 2);
  EXPECT_EQ(kit.props["TimingChecker.TCMask[AD0]"], "Disabled");
  EXPECT_EQ(Count("write_tc_mask("), 0);
}

TEST_F(TCheckerTest, ClearAndMasks) {
  NDWin* w = Open();
  kit.ClearTranscript();
  h.Press(w, "PButClear");
  ASSERT_FALSE(kit.Transcript().empty());
  // One other command goes out ahead of the clear, hence index 1. The status is read again
  // afterwards so that the window shows the cleared card.
  EXPECT_EQ(kit.Transcript()[1], "clear_tc_err()");
  EXPECT_EQ(Count("read_tc_status(task=7)"), 1);
  kit.ClearTranscript();
  h.ChooseMenu(w, 112);
  // The whole transcript is compared: the menu entry masks the four signals on the card and sends
  // no property. The click on row 3 below then finds FRAME masked, and sends the card's mask first
  // and the setting second.
  EXPECT_EQ(kit.Transcript(),
            (Texts{"write_tc_mask(tcsig=2,val=1)", "write_tc_mask(tcsig=40,val=1)",
                   "write_tc_mask(tcsig=70,val=1)", "write_tc_mask(tcsig=130,val=1)"}));
  kit.ClearTranscript();
  auto* list = static_cast<NDLBox*>(w->GetNamedWgt("LBoxRules"));
  const NDBox b = list->QueryCellBox(3, 2);
  h.Click(w, "LBoxRules", b.x + b.w / 2, b.y + b.h / 2);
  EXPECT_EQ(kit.Transcript(),
            (Texts{"write_tc_mask(tcsig=70,val=0)",
                   "SetVrnProp(property=\"TimingChecker.TCMask[FRAME]\",value=\"Enabled\")"}));
}

TEST_F(TCheckerTest, TheTimeDialogOffersTheRangeAndSetsTheCard) {
  kit.props["TimingChecker.SetupTime"] = "7100";
  tc.setup = 7100;
  NDWin* w = Open();
  tc.calls.clear();
  std::vector<std::string> seen;
  // The steps are laid by here and run once PButEdit opens the dialog, so tc.automatic = 1, set
  // after this call, is already in force when they look at the boxes.
  Within(TcheckerWinHoldSet::kFullName, [&](NDWin* d) {
    auto* setup = static_cast<NDCBox*>(d->GetNamedWgt("CBoxSetup"));
    EXPECT_EQ(setup->QueryElementCount(), 17);
    EXPECT_EQ(setup->QueryCurrentId(), 7000) << "7100 is no step";
    EXPECT_FALSE(Enabled(d, "CBoxSetup")) << "automatic mode";
    EXPECT_EQ(TextOf(d, "TAreaPikoSec1"), " psec  (PCI Standard)");
    h.Press(d, "RButManu");
    EXPECT_TRUE(Enabled(d, "CBoxSetup"));
    setup->SetCurrentId(8000);
    auto* hold = static_cast<NDCBox*>(d->GetNamedWgt("CBoxHold"));
    hold->SetCurrentId(-500);
    h.SavePng(d, PngPath("tchecker.WinHoldSet"));
    h.Press(d, "PButOK");
  });
  tc.automatic = 1;
  h.Press(w, "PButEdit");
  // Opening the dialog reads the mode. OK sends the times before and after the switch to manual
  // mode and then reads them back; FakeTc has stored them, so the read agrees with the 8000 and
  // -500 shown.
  EXPECT_EQ(tc.calls, (Texts{"get_tc_genprops()", "set_tc_props(8000,-500)", "set_tc_genprops(0)",
                             "set_tc_props(8000,-500)", "get_tc_props()"}));
  EXPECT_EQ(TextOf(w, "STEdSetupTime"), "8000");
  EXPECT_EQ(TextOf(w, "STEdHoldTime"), "-500");
  EXPECT_EQ(AppFrame::FindTopLevelWin(TcheckerWinHoldSet::kFullName), nullptr);
  EXPECT_TRUE(h.Unanswered().empty());
}

}  // namespace
