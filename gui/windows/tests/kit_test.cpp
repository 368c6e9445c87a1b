/*
 * Checks the test kit that the window tests rely on. Commands sent through the frame and direct
 * calls of the session end up in one transcript, in the order made. An answer comes from a script
 * if there is one and otherwise from the kit's tables; with the card stack behind it, the
 * simulated session answers and the tables stay empty.
 */
#include "gui/windows/card_props.h"
#include "gui/windows/testing/card_window_test.h"

namespace {

class KitTest : public CardWindowTest {};

TEST_F(KitTest, SettingsComeFromTheTableAndWritesLandThere) {
  Frame();
  kit.props["Capture.Trigger"] = "Pattern";
  EXPECT_EQ(ReadVrnProp("Capture.Trigger"), "Pattern");
  EXPECT_EQ(ReadVrnProp("Capture.Storage"), "");
  WriteVrnProp("Capture.Storage", "Selected");
  WriteVrnPropBool("Capture.Storage.SuppressIdle.Enabled", true);
  EXPECT_EQ(kit.props["Capture.Storage"], "Selected");
  EXPECT_EQ(kit.props["Capture.Storage.SuppressIdle.Enabled"], "TRUE");
  EXPECT_EQ(
      kit.Transcript(),
      (Texts{"GetVrnProp(property=\"Capture.Trigger\")", "GetVrnProp(property=\"Capture.Storage\")",
             "SetVrnProp(property=\"Capture.Storage\",value=\"Selected\")",
             "SetVrnProp(property=\"Capture.Storage.SuppressIdle.Enabled\",value=\"TRUE\")"}));
}

TEST_F(KitTest, ScriptedAnswersAndErrorsWinOverTheTable) {
  Frame();
  kit.props["A"] = "table";
  // A scripted answer serves one command and is then used up; with true as the last argument, as
  // for B, it stays.
  kit.Answer("GetVrnProp(property=\"A\")", "scripted");
  kit.Answer("GetVrnProp(property=\"B\")", std::nullopt, "ERROR: refused", true);
  EXPECT_EQ(ReadVrnProp("A"), "scripted");
  EXPECT_EQ(ReadVrnProp("A"), "table");  // used up
  for (int i = 0; i < 2; ++i) {
    TheFrame->Send(0, "GetVrnProp(property=\"%s\")", "B");
    ASSERT_NE(CmdError, nullptr);
    EXPECT_STREQ(CmdError, "ERROR: refused");
  }
}

TEST_F(KitTest, SessionCallsShareTheTranscriptAndFailOnRequest) {
  Frame();
  kit.patterns[VX_PATT_OBS3] = "proterr=1";
  std::string text;
  EXPECT_EQ(TheCardSession().pattern_get(VX_PATT_OBS3, &text), nullptr);
  EXPECT_EQ(text, "proterr=1");
  WriteVrnProp("K", "v");
  // The failure is spent on the next pattern_set, so the second of two equal calls succeeds. Both
  // appear in the transcript.
  kit.FailCall("pattern_set", "ERROR: bad term");
  EXPECT_STREQ(TheCardSession().pattern_set(VX_PATT_BUS0, "FRAME=0"), "ERROR: bad term");
  EXPECT_EQ(TheCardSession().pattern_set(VX_PATT_BUS0, "FRAME=0"), nullptr);
  uint32_t value = 7;
  EXPECT_EQ(
      TheCardSession().trigseq_control(TRIGSEQ_TRAN_SET, VX_TRIGGEN_FBA, VX_TRIGTRAN_NEXTSTATE,
                                       VX_TRIGCOND_X, 2, nullptr, &value),
      nullptr);
  EXPECT_EQ((kit.transitions[{VX_TRIGTRAN_NEXTSTATE, 2}]), 7u);
  // Constants are recorded as numbers. The last call shows six for seven arguments: the null
  // pointer is left out and value appears as the 7 it points to.
  EXPECT_EQ(kit.Transcript(), (Texts{"pattern_get(9)", "SetVrnProp(property=\"K\",value=\"v\")",
                                     "pattern_set(0,\"FRAME=0\")", "pattern_set(0,\"FRAME=0\")",
                                     "trigseq_control(8,0,1,0,2,7)"}));
}

TEST_F(KitTest, ASessionErrorIsShownOnce) {
  Frame();
  h.AnswerAlert("ERROR: bad term", 1);
  kit.FailCall("pattern_defset", "ERROR: bad term");
  // CheckSessionError gives 0 for an error and 1 for none. The second call has no failure left, so
  // a single alert remains.
  EXPECT_EQ(CheckSessionError(TheCardSession().pattern_defset()), 0);
  EXPECT_EQ(CheckSessionError(TheCardSession().pattern_defset()), 1);
  EXPECT_EQ(h.Alerts(), (Texts{"ERROR: bad term"}));
}

class KitOverCardTest : public CardWindowTest {
 protected:
  KitOverCardTest() : CardWindowTest({}, true) {}
};

// Over the card stack, settings and patterns reach the simulated card's session.
TEST_F(KitOverCardTest, CommandsAndCallsRunOnTheCardStack) {
  Frame();
  WriteVrnProp("Capture.Trigger.PreHistory", "30");
  EXPECT_EQ(ReadVrnProp("Capture.Trigger.PreHistory"), "30");
  // The setting was read back above although the kit's table is empty, so it must have come from
  // the card's session.
  EXPECT_TRUE(kit.props.empty());
  EXPECT_EQ(TheCardSession().pattern_set(VX_PATT_BUS0, "FRAME=0"), nullptr);
  std::string text;
  EXPECT_EQ(TheCardSession().pattern_get(VX_PATT_BUS0, &text), nullptr);
  EXPECT_EQ(text, "FRAME=0");
  std::vector<SignalRow> rows;
  EXPECT_EQ(TheCardSession().signal_table(16, &rows), nullptr);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].name, "proterr");
}

}  // namespace
