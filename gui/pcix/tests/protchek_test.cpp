/*
 * Tests the PCI-X protocol checker window over a simulated card while kit records the commands
 * sent. A test sets up the card, the settings or canned answers, opens the window through its
 * handle, and compares the rule list, the text fields and the command transcript. A rule's mask
 * lives in two places, the settings and the card, and much of the checking is about which one wins
 * when they disagree. A mask sent with set_obs_mask is always followed by prog_obs(), which makes
 * it take effect.
 */
#include <algorithm>

#include "gui/pcix/pcix_protchek.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndlbox.h"
#include "session/vornclass.h"

namespace {

constexpr const char* kDiffers = "Your mask differs from the card settings";
constexpr const char* kDipText = "You can only change the error mask with";
constexpr const char* kProtchekPort = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";
// Answers to the kDiffers alert: 2 sends the masks in the settings to the card, 3 keeps the user's
// masks and leaves the panel at "Status: Invalid Data".
constexpr int kDownload = 2, kCancel = 3;

// vornx's protocol checker over the simulated card.
class PcixProtChekTest : public PcixWindowTest {
 protected:
  PcixProtChekTest() : PcixWindowTest(true) {}
  void SetUp() override {
    PcixWindowTest::SetUp();
    Frame();
    // A connected card: the simulated one answers.
    kit.Answer(kProtchekPort, "PCI", std::nullopt, true);
  }
  NDWin* Open() { return TheFrame->Handle(WinKind::ProtChek)->PopUp(); }
  // Returns the handle's own list, so a later call shows what a click changed. Tests that need a
  // rule's name or number across a click or a reopening copy the ObsRule by value.
  std::vector<ObsRule>& Rules() {
    return TheFrame->HandleAs<WinProtChekHandle>(WinKind::ProtChek)->Rules();
  }
  // Sets the adapter id in the simulated card; call it before Open(), which acts on it. Id 2 gives
  // the DIP lock, id 1 leaves the masks changeable. The handle goes back to the session before the
  // window needs the card.
  void PlugAdapter(uint32_t id) {
    Vornclass* session = TheFrame->Session();
    ASSERT_EQ(cardsim_status_set(session->hw_handle(), VX_STAT_PIGGYBACKID, id), VX_OK);
    session->rel_handle();
  }
  // Clicks the middle of a list cell. Rows count from 1, so row 3 is Rules()[2]; column 2 toggles
  // the mask and column 1 belongs to the rule text.
  void ClickCell(NDWin* w, int row, int col) {
    auto* list = static_cast<NDLBox*>(w->GetNamedWgt("LBoxRules"));
    const NDBox b = list->QueryCellBox(row, col);
    h.Click(w, "LBoxRules", b.x + b.w / 2, b.y + b.h / 2);
  }
  // Reads the stored mask, not the one in the window's list. CmdAnswer may be null, which must not
  // reach the std::string constructor.
  std::string Setting(const ObsRule& rule) {
    TheFrame->Send(0, "GetVrnProp(property=\"ProtocolChecker.ObsMask[%s]\")", rule.name);
    return CmdAnswer ? CmdAnswer : "";
  }
  // Counts transcript commands by prefix, so the closing characters matter: "read_obs()" matches
  // only that command, while "read_obs_" matches the longer names and not read_obs() itself.
  long Count(const std::string& prefix) {
    const Texts& t = kit.Transcript();
    return std::count_if(t.begin(), t.end(),
                         [&](const std::string& c) { return c.starts_with(prefix); });
  }
  static std::string Number(const ObsRule& r) { return std::to_string(r.number); }
};

TEST_F(PcixProtChekTest, OpensOnTheSimulatedCardWithoutAnAlert) {
  NDWin* w = Open();
  ASSERT_NE(w, nullptr);
  // The streamed Alerts()[0] is evaluated only when the check fails, so an empty list is never
  // indexed.
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts()[0];
  ASSERT_GE(Rules().size(), 2u);
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status");
  for (const ObsRule& r : Rules()) EXPECT_EQ(r.status, "OK") << r.name;
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "0");
  EXPECT_EQ(TextOf(w, "TAreaFiRulVioOut"), "-");
  const size_t n = Rules().size();
  // Opening asks for the status of each rule twice, once as task 3 and once as task 4, which makes
  // 2 * n status commands.
  EXPECT_EQ(Count("get_obs_status(task=3,"), long(n));
  EXPECT_EQ(Count("get_obs_status(task=4,"), long(n));
  // The masks are compared once and read back after the status read.
  EXPECT_EQ(Count("get_obs_mask("), long(2 * n));
  EXPECT_EQ(Count("read_obs()"), 2);
  EXPECT_EQ(Count("read_obs_"), 0) << "no classic command";
}

TEST_F(PcixProtChekTest, AViolationShowsWithItsRuleText) {
  NDWin* w = Open();
  ASSERT_GE(Rules().size(), 3u);
  const ObsRule second = Rules()[1];
  const ObsRule third = Rules()[2];
  // The card reports the second rule (masked by the user) and the third as violated.
  for (const ObsRule* r : {&second, &third})
    for (int task : {3, 4})
      kit.Answer("get_obs_status(task=" + std::to_string(task) + ",bitpos=" + Number(*r) + ")", "1",
                 std::nullopt, true);
  // Toggling the second rule's mask also makes the window read the status again, which brings in
  // the answers set above.
  ClickCell(w, 2, 2);
  EXPECT_EQ(Rules()[1].mask, "Disabled");
  // A violation of a masked rule shows in lower case and does not count. Two rules are violated
  // here, yet the total is 1 and the first violated rule is the third, because the second is
  // skipped.
  EXPECT_EQ(Rules()[1].status, "error");
  EXPECT_EQ(Rules()[2].status, "ERROR");
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "1");
  EXPECT_EQ(TextOf(w, "TAreaFiRulVioOut"), third.name);
  EXPECT_EQ(w->GetNamedWgt("TAreaFiRulVioOut")->QueryBgColor(), NDColor::Id(2));
  h.SavePng(w, PngPath("protchek.WinProtChek.pcix"));

  // The expected wording is taken from the interpreter, so the test compares the alert with the
  // same source.
  TheFrame->Send(0, "obs_err_str(errornum=%d)", int(third.number));
  const std::string text = CmdAnswer ? CmdAnswer : "";
  ASSERT_FALSE(text.empty());
  h.AnswerAlert(text, 2);
  // The two clicks on the violated rule together give a single alert.
  ClickCell(w, 3, 1);
  ClickCell(w, 3, 1);
  EXPECT_EQ(h.Alerts(), Texts{text});
}

// Unlike the canned answers above, the errors are set in the card, so the status read and the
// clearing both run through the real command path.
TEST_F(PcixProtChekTest, AViolationInjectedInTheCardShowsUntilCleared) {
  NDWin* w = Open();
  ASSERT_GE(Rules().size(), 3u);
  const ObsRule second = Rules()[1];
  const ObsRule third = Rules()[2];
  Vornclass* session = TheFrame->Session();
  for (const ObsRule* r : {&second, &third})
    ASSERT_EQ(cardsim_obs_error_set(session->hw_handle(), r->number, 1, 1), VX_OK);
  session->rel_handle();
  // Masking the second rule reads the status again.
  ClickCell(w, 2, 2);
  EXPECT_EQ(Rules()[1].status, "error");
  EXPECT_EQ(Rules()[2].status, "ERROR");
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "1");
  EXPECT_EQ(w->GetNamedWgt("TAreaRulVioOut")->QueryBgColor(), NDColor::Id(2));
  EXPECT_EQ(TextOf(w, "TAreaFiRulVioOut"), third.name);
  EXPECT_EQ(w->GetNamedWgt("TAreaFiRulVioOut")->QueryBgColor(), NDColor::Id(2));
  h.SavePng(w, PngPath("protchek.WinProtChek.injected"));

  // Clear goes through the session to the card, which forgets the violation.
  h.Press(w, "PButClear");
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts()[0];
  for (const ObsRule& r : Rules()) EXPECT_EQ(r.status, "OK") << r.name;
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "0");
  EXPECT_EQ(TextOf(w, "TAreaFiRulVioOut"), "-");
}

TEST_F(PcixProtChekTest, ATogglePrograms) {
  NDWin* w = Open();
  const ObsRule first = Rules()[0];
  kit.ClearTranscript();
  ClickCell(w, 1, 2);
  const Texts& t = kit.Transcript();
  // Guards the begin() + 4 below, which would be undefined on a shorter transcript.
  ASSERT_GE(t.size(), 4u);
  // The order is fixed: the mask is sent and programmed first, then stored in the settings, then
  // the status is read. A val of 1 disables a rule and 0 enables it.
  EXPECT_EQ(Texts(t.begin(), t.begin() + 4),
            (Texts{"set_obs_mask(obsrule=" + Number(first) + ",val=1)", "prog_obs()",
                   "SetVrnProp(property=\"ProtocolChecker.ObsMask[" + first.name +
                       "]\",value=\"Disabled\")",
                   "read_obs()"}));
  EXPECT_EQ(Count("prog_obs()"), 1);
  EXPECT_EQ(Rules()[0].mask, "Disabled") << "the card kept it, so the read-back agrees";
}

TEST_F(PcixProtChekTest, EnableAllProgramsOnce) {
  NDWin* w = Open();
  kit.ClearTranscript();
  h.ChooseMenu(w, 112);
  // A menu item for the whole list sends one mask per rule but programs the card once, after the
  // last of them.
  EXPECT_EQ(Count("set_obs_mask("), long(Rules().size()));
  EXPECT_EQ(Count("prog_obs()"), 1);
  EXPECT_EQ(kit.Transcript().back(), "prog_obs()");
  kit.ClearTranscript();
  h.ChooseMenu(w, 111);
  EXPECT_EQ(Count("set_obs_mask("), long(Rules().size()));
  EXPECT_EQ(Count("prog_obs()"), 1);
  for (const ObsRule& r : Rules()) EXPECT_EQ(r.mask, "Enabled");
}

TEST_F(PcixProtChekTest, TheDipLockUploadsWithoutAskingAndRefusesClicks) {
  PlugAdapter(2);
  // Read the rules once to name one in the settings.
  NDWin* w = Open();
  const ObsRule first = Rules()[0];
  h.Close(w);
  h.Pump();
  // Makes the settings disagree with the card while the window is closed, so the next opening has
  // to settle it.
  TheFrame->Send(0, "SetVrnProp(property=\"ProtocolChecker.ObsMask[%s]\",value=\"Disabled\")",
                 first.name);
  w = Open();
  EXPECT_TRUE(h.Alerts().empty()) << "the card's masks win at once";
  EXPECT_EQ(Rules()[0].mask, "Enabled");
  EXPECT_EQ(Setting(first), "Enabled");
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status");
  h.SavePng(w, PngPath("protchek.WinProtChek.diplock"));

  kit.ClearTranscript();
  h.AnswerAlert(kDipText, 2);
  ClickCell(w, 1, 2);
  EXPECT_EQ(h.Alerts().size(), 1u);
  // The refusal comes before any command is sent, so neither the card nor the settings change.
  EXPECT_TRUE(kit.Transcript().empty());
  EXPECT_EQ(Rules()[0].mask, "Enabled");
}

TEST_F(PcixProtChekTest, WithoutTheLockADisagreementAsksOnce) {
  PlugAdapter(1);
  NDWin* w = Open();
  const ObsRule first = Rules()[0];
  h.Close(w);
  h.Pump();
  TheFrame->Send(0, "SetVrnProp(property=\"ProtocolChecker.ObsMask[%s]\",value=\"Disabled\")",
                 first.name);
  h.AnswerAlert(kDiffers, kDownload);
  // The counts below cover only the second opening.
  kit.ClearTranscript();
  w = Open();
  EXPECT_EQ(h.Alerts().size(), 1u);
  EXPECT_EQ(Count("set_obs_mask(obsrule=" + Number(first) + ",val=1)"), 1);
  // The download sends every rule, not just the one that differs; only the first goes out with
  // val=1.
  EXPECT_EQ(Count("set_obs_mask("), long(Rules().size()));
  EXPECT_EQ(Count("prog_obs()"), 1) << "the download takes effect";
  EXPECT_EQ(Rules()[0].mask, "Disabled") << "downloaded, then read back";
  h.Close(w);
  h.Pump();

  // Enables the rule on the card again while the settings still say Disabled, so the two disagree
  // a second time.
  TheFrame->Send(0, "set_obs_mask(obsrule=%lu,val=%lu)", static_cast<unsigned long>(first.number),
                 0ul);
  TheFrame->SendCommand("prog_obs()");
  h.AnswerAlert(kDiffers, kCancel);
  w = Open();
  // Alerts add up over the test: one for each of the two openings that found a disagreement.
  EXPECT_EQ(h.Alerts().size(), 2u);
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status: Invalid Data");
  EXPECT_EQ(Rules()[0].mask, "Disabled") << "the user's mask stays";
}

TEST_F(PcixProtChekTest, OfflineMaskChangesStayInTheSettings) {
  // Replaces the connected port answered in SetUp, so the window opens without a card.
  kit.Answer(kProtchekPort, "OFFLINE", std::nullopt, true);
  NDWin* w = Open();
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status: Invalid Data");
  EXPECT_TRUE(h.Alerts().empty());
  kit.ClearTranscript();
  ClickCell(w, 1, 2);
  EXPECT_EQ(Rules()[0].mask, "Disabled");
  EXPECT_EQ(Setting(Rules()[0]), "Disabled");
  EXPECT_EQ(Count("set_obs_mask("), 0);
  // This prefix covers both get_obs_status and get_obs_mask: offline, the click asks the card for
  // nothing.
  EXPECT_EQ(Count("get_obs_"), 0);
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "0");
  EXPECT_EQ(TextOf(w, "TAreaFiRulVioOut"), "-");
}

TEST_F(PcixProtChekTest, UploadReadsTheCardsMasksBack) {
  NDWin* w = Open();
  const ObsRule second = Rules()[1];
  // Changes the mask on the card without the window knowing; only the upload brings it into the
  // list and the settings.
  TheFrame->Send(0, "set_obs_mask(obsrule=%lu,val=%lu)", static_cast<unsigned long>(second.number),
                 1ul);
  TheFrame->SendCommand("prog_obs()");
  h.Press(w, "PButUpload");
  EXPECT_EQ(Rules()[1].mask, "Disabled");
  EXPECT_EQ(Setting(second), "Disabled");
  EXPECT_TRUE(h.Alerts().empty());
  // A failing card: the upload says so once.
  kit.Answer("read_obs()", std::nullopt, "ERROR: card gone");
  // The answers are queued before the press, the card's own error first and the window's summary
  // second.
  h.AnswerAlert("ERROR: card gone", 2);
  h.AnswerAlert("ERROR: Could not upload.", 2);
  h.Press(w, "PButUpload");
  EXPECT_EQ(h.Alerts().size(), 2u);
  EXPECT_EQ(TextOf(w, "PanelStatus"), "Status: Invalid Data");
  EXPECT_EQ(TextOf(w, "TAreaRulVioOut"), "0");
}

}  // namespace
