/*
 * Checks the rule window against scripted card answers, after testing the helpers that parse the
 * rule list and word a rule's status. Opening the window loads the rules, compares each stored
 * mask setting with the card's mask and asks the user when they differ; once they agree, the
 * status words are read and shown. The tests set settings and card answers before Open, because
 * opening already reads them, then look at the rules in the handle, the widgets and the kit's
 * transcript of calls. Offline, a demo status takes the card's place.
 */
#include <algorithm>

#include "gui/windows/protchek_win.h"
#include "gui/windows/testing/card_window_test.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwin.h"

namespace {

// clang-format off
constexpr HandleRow kProtchekHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::ProtChek, "protchek.WinProtChek", MakeHandle<WinProtChekHandle>},
};
// clang-format on
constexpr const char* kProtchekPort = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";
constexpr const char* kDiffers = "Your mask differs from the card settings";
constexpr int kDownload = 2, kProtchekUpload = 1, kCancel = 3;  // alert ids of the three buttons

// Each name and number pair gives one rule, which starts as Enabled with an empty status until
// settings and card are read.
TEST(ObsRuleListTest, NamesAndNumbersAlternate) {
  const std::vector<ObsRule> rules = ParseRuleList("A,3,B,40");
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].name, "A");
  EXPECT_EQ(rules[0].number, 3u);
  EXPECT_EQ(rules[1].name, "B");
  EXPECT_EQ(rules[1].number, 40u);
  // Rule numbers index one 64-bit value made of two 32-bit words, so rule 40 is bit 40 - 32 = 8 of
  // the high word.
  EXPECT_TRUE(RuleBit(uint64_t(1) << 32 << 8, rules[1].number)) << "bit 8 of the high word";
  EXPECT_EQ(rules[0].mask, "Enabled");
  EXPECT_EQ(rules[0].status, "");
  // clang-format off
  const struct { const char* answer; size_t count; uint32_t firstNumber; } cases[] = {
      {"",          0, 0},
      {"A,3,B",     1, 3},   // a name without its number is dropped
      {"A,x7,B,2",  2, 0},   // no decimal: 0
      {"A,-1",      1, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto parsed = ParseRuleList(c.answer);
    ASSERT_EQ(parsed.size(), c.count) << c.answer;
    // An empty list has no first rule to look at.
    if (c.count) {
      EXPECT_EQ(parsed[0].number, c.firstNumber) << c.answer;
    }
  }
  // A shift by 64 is undefined for a 64-bit value, so a number this large has to give false
  // without shifting.
  EXPECT_FALSE(RuleBit(~uint64_t(0), 64)) << "beyond the 64 rule bits";
}

// Capitals mark a violation of an enabled rule, small letters one of a masked rule. Without a
// violation a masked rule reads "-" in the classic form unless maskedOk is set, while the PCI-X
// form gives "OK". Toggling ignores case, and a text that is neither setting becomes Enabled.
TEST(ObsRuleListTest, StatusOfARule) {
  // clang-format off
  const struct { bool violated, enabled, maskedOk; const char* classic; } cases[] = {
      {true,  true,  false, "ERROR"},
      {true,  false, false, "error"},
      {false, true,  false, "OK"},
      {false, false, false, "-"},
      {false, false, true,  "OK"},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(ClassicStatus(c.violated, c.enabled, c.maskedOk), c.classic);
  EXPECT_EQ(PcixStatus(false, false), "OK");
  EXPECT_EQ(PcixStatus(true, true), "ERROR");
  EXPECT_EQ(PcixStatus(true, false), "error");
  EXPECT_EQ(ToggledMask("ENABLED"), std::string("Disabled"));
  EXPECT_EQ(ToggledMask("junk"), std::string("Enabled"));
}

class ProtChekTest : public CardWindowTest {
 protected:
  void SetUp() override {
    CardWindowTest::SetUp();
    variant.handles = kProtchekHandles;
    Frame();
    // With 0 here a masked rule without a violation reads "-"; the status test sets it to 1 to get
    // "OK".
    TheFrame->hw.meta[0] = 0;
    // Rules A to D have the numbers 3, 40, 5 and 6, so B alone lies in the high status word.
    kit.Answer("obs_err_list()", "A,3,B,40,C,5,D,6", std::nullopt, true);
  }
  // Card masks by rule number and status words by task.
  void Card(std::vector<std::pair<int, const char*>> masks,
            std::vector<std::pair<int, uint32_t>> words = {}) {
    // The card's mask is the reverse of an enable flag: "1" means Disabled, "0" means Enabled.
    for (auto [rule, mask] : masks)
      kit.Answer("read_obs_mask(obsrule=" + std::to_string(rule) + ")", mask, std::nullopt, true);
    // Tasks 4 and 8 give the low and high word of the accumulated violations, 3 and 7 those of the
    // first errors, and a 2 from task 5 turns the statuses into "?". Tasks not named in words
    // answer 0.
    for (int task : {3, 4, 5, 7, 8}) {
      uint32_t value = 0;
      for (auto [t, v] : words)
        if (t == task) value = v;
      kit.Answer("read_obs_status(task=" + std::to_string(task) + ")", std::to_string(value),
                 std::nullopt, true);
    }
  }
  NDWin* Open() { return TheFrame->Handle(WinKind::ProtChek)->PopUp(); }
  // The list belongs to the handle, so fetch it again after an action instead of keeping a copy,
  // which would show old masks and statuses.
  std::vector<ObsRule>& Rules() {
    return TheFrame->HandleAs<WinProtChekHandle>(WinKind::ProtChek)->Rules();
  }
  // A click on a cell of the list.
  void ClickCell(NDWin* w, int row, int col) {
    // List rows count from 1, so row 2 is Rules()[1]. Column 2 toggles the mask, and a double
    // click on column 1 asks for the description.
    auto* list = static_cast<NDLBox*>(w->GetNamedWgt("LBoxRules"));
    const NDBox b = list->QueryCellBox(row, col);
    h.Click(w, "LBoxRules", b.x + b.w / 2, b.y + b.h / 2);
  }
  long Count(const std::string& text) {
    const Texts& t = kit.Transcript();
    return std::count(t.begin(), t.end(), text);
  }
};

TEST_F(ProtChekTest, ADisagreementAsksOnceAndDownloadMakesTheRestAgree) {
  kit.props["ProtocolChecker.ObsMask[B]"] = "Disabled";
  Card({{3, "0"}, {40, "1"}, {5, "1"}, {6, "0"}});
  kit.Answer("write_obs_mask(obsrule=5,val=0)", "", std::nullopt);
  // C is Enabled by default but masked on the card. The callback changes the card's answer while
  // the alert is being answered, so later reads of rule 5 match what the download wrote.
  h.AnswerAlert(kDiffers, kDownload,
                [&] { kit.Answer("read_obs_mask(obsrule=5)", "0", std::nullopt, true); });
  NDWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(h.Alerts().size(), 1u);
  const Texts& t = kit.Transcript();
  // The settings are loaded first, then masks are compared up to the first difference, at rule 5.
  // Download fetches each setting again just before writing it, for the whole list, and the
  // comparison goes on with rule 6 instead of starting over.
  const Texts expected = {
      "obs_err_list()",
      "GetVrnProp(property=\"ProtocolChecker.ObsMask[A]\")",
      "GetVrnProp(property=\"ProtocolChecker.ObsMask[B]\")",
      "GetVrnProp(property=\"ProtocolChecker.ObsMask[C]\")",
      "GetVrnProp(property=\"ProtocolChecker.ObsMask[D]\")",
      kProtchekPort,
      "read_obs_mask(obsrule=3)",
      "read_obs_mask(obsrule=40)",
      "read_obs_mask(obsrule=5)",
      "GetVrnProp(property=\"ProtocolChecker.ObsMask[A]\")",
      "write_obs_mask(obsrule=3,val=0)",
      "GetVrnProp(property=\"ProtocolChecker.ObsMask[B]\")",
      "write_obs_mask(obsrule=40,val=1)",
      "GetVrnProp(property=\"ProtocolChecker.ObsMask[C]\")",
      "write_obs_mask(obsrule=5,val=0)",
      "GetVrnProp(property=\"ProtocolChecker.ObsMask[D]\")",
      "write_obs_mask(obsrule=6,val=0)",
      "read_obs_mask(obsrule=6)",
  };
  // The prefix below would run past the end of a shorter transcript. Calls after the prefix are
  // left open.
  ASSERT_GE(t.size(), expected.size());
  EXPECT_EQ(Texts(t.begin(), t.begin() + long(expected.size())), expected);
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status");
}

TEST_F(ProtChekTest, UploadTakesTheCardsMasksAndCancelLeavesInvalidData) {
  Card({{3, "1"}, {40, "0"}, {5, "0"}, {6, "1"}});
  h.AnswerAlert(kDiffers, kProtchekUpload);
  NDWin* w = Open();
  // Upload goes the other way: the card's 1, 0, 0, 1 become Disabled, Enabled, Enabled, Disabled,
  // and the settings follow.
  EXPECT_EQ(Rules()[0].mask, "Disabled");
  EXPECT_EQ(Rules()[3].mask, "Disabled");
  EXPECT_EQ(kit.props["ProtocolChecker.ObsMask[A]"], "Disabled");
  EXPECT_EQ(kit.props["ProtocolChecker.ObsMask[B]"], "Enabled");
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status");
  h.Close(w);
  h.Pump();

  // Without stored settings the rules fall back to Enabled, so rule A differs from the card again
  // and the second opening asks once more.
  kit.props.clear();
  kit.ClearTranscript();
  h.AnswerAlert(kDiffers, kCancel);
  w = Open();
  // Alerts add up over the whole test: one from each opening.
  EXPECT_EQ(h.Alerts().size(), 2u);
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status: Invalid Data");
  const Texts& t = kit.Transcript();
  EXPECT_EQ(std::count_if(t.begin(), t.end(),
                          [](const std::string& c) { return c.starts_with("read_obs_status"); }),
            0)
      << "invalid data reads no status";
}

// B and D are masked in the settings and on the card alike, so nothing is asked. The four rules
// cover the four combinations of violated and enabled, and the count and first-error fields leave
// out the masked B although its violation came first.
TEST_F(ProtChekTest, StatusColoursAndCounts) {
  kit.props["ProtocolChecker.ObsMask[B]"] = "Disabled";
  kit.props["ProtocolChecker.ObsMask[D]"] = "Disabled";
  // Accumulated: A (bit 3) and B (high bit 8); first error: B, then A.
  Card({{3, "0"}, {40, "1"}, {5, "0"}, {6, "1"}},
       {{4, 1u << 3}, {8, 1u << 8}, {3, 1u << 3}, {7, 1u << 8}});
  NDWin* w = Open();
  ASSERT_TRUE(h.Alerts().empty());
  const char* statuses[] = {"ERROR", "error", "OK", "-"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Rules()[i].status, statuses[i]) << i;
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "1");
  EXPECT_EQ(TextOf(w, "TAreaFiRulVioOut"), "A") << "B is masked";
  EXPECT_EQ(w->GetNamedWgt("TAreaRulVioOut")->QueryBgColor(), NDColor::Id(2));
  h.Drawing().clear();
  h.SavePng(w, PngPath("protchek.WinProtChek"));

  // Hardware meta flag 0: masked rules that were not violated read "OK"; no status: "?".
  TheFrame->hw.meta[0] = 1;
  kit.Answer("read_obs_status(task=4)", "0", std::nullopt, true);
  kit.Answer("read_obs_status(task=8)", "0", std::nullopt, true);
  h.Press(w, "PButUpload");
  EXPECT_EQ(Rules()[3].status, "OK");
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "0");
  // With a count of 0 the field goes back to the window's own background.
  EXPECT_EQ(w->GetNamedWgt("TAreaRulVioOut")->QueryBgColor(), w->QueryBgColor());
  kit.Answer("read_obs_status(task=5)", "2", std::nullopt, true);
  h.Press(w, "PButUpload");
  for (const ObsRule& r : Rules()) EXPECT_EQ(r.status, "?");
  EXPECT_TRUE(h.Alerts().empty());
}

TEST_F(ProtChekTest, OfflineShowsAGrowingDemoStatusAndRefusesTheCard) {
  kit.Answer(kProtchekPort, "OFFLINE", std::nullopt, true);
  // Numbers 0 and 2 pick out two bits that change in opposite directions between the two demo
  // values.
  kit.Answer("obs_err_list()", "R0,0,R2,2", std::nullopt, true);
  NDWin* w = Open();
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status: Invalid Data");
  // 59 = 0b111011: bit 0 set, bit 2 clear.
  EXPECT_EQ(Rules()[0].status, "ERROR");
  EXPECT_EQ(Rules()[1].status, "OK");
  h.AnswerAlert("Cannot upload in Offline/Demo mode.", 2);
  h.Press(w, "PButUpload");
  h.AnswerAlert("Cannot access card in Offline/Demo mode.", 2);
  h.Press(w, "PButClear");
  EXPECT_EQ(h.Alerts().size(), 2u);
  EXPECT_TRUE(h.Unanswered().empty());
  h.Close(w);
  h.Pump();
  // 118 = 0b1110110: bit 0 clear, bit 2 set.
  w = Open();
  EXPECT_EQ(Rules()[0].status, "OK");
  EXPECT_EQ(Rules()[1].status, "ERROR");
  // Neither opening nor the refused buttons may reach the card. Settings calls do not match here,
  // as they spell it ObsMask.
  const Texts& t = kit.Transcript();
  EXPECT_FALSE(std::any_of(t.begin(), t.end(), [](const std::string& c) {
    return c.find("obs_mask") != std::string::npos || c.find("obs_status") != std::string::npos ||
           c == "obs_clear_err()";
  }));
}

TEST_F(ProtChekTest, ClicksToggleMasksAndDoubleClicksDescribeRules) {
  Card({{3, "0"}, {40, "0"}, {5, "0"}, {6, "0"}});
  NDWin* w = Open();
  kit.ClearTranscript();
  // The card is written before the setting is stored.
  ClickCell(w, 2, 2);
  EXPECT_EQ(Rules()[1].mask, "Disabled");
  EXPECT_EQ(kit.Transcript(),
            (Texts{"write_obs_mask(obsrule=40,val=1)",
                   "SetVrnProp(property=\"ProtocolChecker.ObsMask[B]\",value=\"Disabled\")"}));
  // A failed write turns the data invalid (said once); the setting still follows.
  kit.Answer("write_obs_mask(obsrule=40,val=0)", std::nullopt, "ERROR: card gone");
  h.AnswerAlert("ERROR: card gone", 2);
  ClickCell(w, 2, 2);
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status: Invalid Data");
  EXPECT_EQ(kit.props["ProtocolChecker.ObsMask[B]"], "Enabled");
  kit.ClearTranscript();
  // Once the data is invalid, a click changes the setting but no longer writes to the card.
  ClickCell(w, 1, 2);
  EXPECT_EQ(kit.Transcript(),
            (Texts{"SetVrnProp(property=\"ProtocolChecker.ObsMask[A]\",value=\"Disabled\")"}));

  kit.ClearTranscript();
  kit.Answer("obs_err_str(errornum=5)", "Rule C: a description");
  h.AnswerAlert("Rule C: a description", 2);
  // Two single clicks close together on one cell count as a double click. The description is asked
  // for by rule number 5, not by row 3.
  ClickCell(w, 3, 1);
  h.Advance(100);
  ClickCell(w, 3, 1);
  EXPECT_EQ(kit.Transcript(), (Texts{"obs_err_str(errornum=5)"}));
  EXPECT_TRUE(h.Unanswered().empty());

  // A double click as the mouse gives it (its second press is a double-click event).
  kit.ClearTranscript();
  // Enough time passes that the next press is not paired with the clicks above.
  h.Advance(1000);
  kit.Answer("obs_err_str(errornum=5)", "Rule C: a description");
  h.AnswerAlert("Rule C: a description", 2);
  auto* list = static_cast<NDLBox*>(w->GetNamedWgt("LBoxRules"));
  const NDBox b = list->QueryCellBox(3, 1);
  h.DoubleClick(w, "LBoxRules", b.x + b.w / 2, b.y + b.h / 2);
  EXPECT_EQ(kit.Transcript(), (Texts{"obs_err_str(errornum=5)"}));
  EXPECT_TRUE(h.Unanswered().empty());
}

TEST_F(ProtChekTest, DisableAllWritesEveryRuleAndClosingStoresTheSettings) {
  Card({{3, "0"}, {40, "0"}, {5, "0"}, {6, "0"}});
  NDWin* w = Open();
  kit.ClearTranscript();
  // This menu entry writes the masks to the card at once but stores no settings; those wait until
  // the window closes.
  h.ChooseMenu(w, 112);
  EXPECT_EQ(kit.Transcript(),
            (Texts{"write_obs_mask(obsrule=3,val=1)", "write_obs_mask(obsrule=40,val=1)",
                   "write_obs_mask(obsrule=5,val=1)", "write_obs_mask(obsrule=6,val=1)"}));
  for (const ObsRule& r : Rules()) EXPECT_EQ(r.mask, "Disabled");
  // Closing stores the settings and must leave the card's recorded errors alone, hence the count
  // of 0 below.
  h.ChooseMenu(w, 101);
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(ProtchekWinProtChek::kFullName), nullptr);
  EXPECT_EQ(kit.props["ProtocolChecker.ObsMask[C]"], "Disabled");
  EXPECT_EQ(Count("obs_clear_err()"), 0);
}

}  // namespace
