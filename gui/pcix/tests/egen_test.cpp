// The exerciser settings notebook over the simulated card: each page read from and written to
// the card's generic properties through the one property table, the ECC group by the card, the
// parity warning, the pages' own handlers and the failures of single calls.
#include <QWidget>
#include <filesystem>

#include "gui/pcix/edit_win.h"
#include "gui/pcix/egen_props.h"
#include "gui/pcix/egen_win.h"
#include "gui/pcix/pcix_help.h"
#include "gui/pcix/tests/exe_recorder.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/shell/help_win.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "session/vornclass.h"

namespace {

// Compared as a whole with the alert that the RButton-free parity box CButErrTypeWPar raises. The
// text checked later for CButErrTypeWPar64 indents the line after "first dataphase", so this
// constant would not match it.
constexpr const char* kParityWarning =
    "Warning:\nThe injection of wrong parity (32/64) errors does not work in these cases:\n1. On "
    "all Read commands\n2. On all Write commands in the first dataphase\nwith decode speed A and "
    "with zero initial waits";

// Tests drive the widgets through the harness h, then look at the result from two sides: the calls
// in rec, and the card itself through Card(). A write that reaches the session but not the card
// therefore still shows up.
class EgenTest : public PcixWindowTest {
 protected:
  EgenTest() : PcixWindowTest(true) {}
  void SetUp() override {
    PcixWindowTest::SetUp();
    // The warned-already state is static and outlives a notebook, so without this a test's result
    // would depend on which tests ran before it in the same process.
    EgenWinEgen::ForgetParityWarning();
    Frame();
    // Flag 0 hides the ECC group when set. Clearing it gives each test a visible group, and it has
    // to follow Frame(), because TheFrame is used here.
    TheFrame->hw.meta[0] = 0;
  }
  static EgenWinEgen* Open(int page = 0) {
    // Goes through the frame's window handle, as the program does. The cast holds because the
    // handle asked for is the one of WinKind::Egen.
    return static_cast<EgenWinEgen*>(TheFrame->HandleAs<WinEgenHandle>(WinKind::Egen)->PopUp(page));
  }
  // Closes the notebook and opens it again, read from the card.
  EgenWinEgen* Reopen(EgenWinEgen* w) {
    // The old pointer must not be used after this, so callers assign the result back to w. The new
    // notebook opens on page 0, whatever page the old one showed.
    w->Terminate();
    h.Pump();
    return Open();
  }
  // Reads through the frame's session directly, past the recorder, so a check of the card adds
  // nothing to rec.
  static uint32_t Card(vx_exeprogtype get, cardapiPropType property) {
    // A start value no test expects: a call that succeeds without filling in the result cannot
    // pass for a property that is 0.
    uint32_t value = 0xDEAD;
    EXPECT_EQ(FrameExerciserSession().ExerciserControl(get, property, 0, 0, &value), nullptr);
    return value;
  }
  // Also bypasses the recorder. The ASSERT leaves only this helper when it fails; the test that
  // called it runs on with the failure noted.
  static void SetCard(vx_exeprogtype set, cardapiPropType property, uint32_t value) {
    ASSERT_EQ(FrameExerciserSession().ExerciserControl(set, property, value, 0, nullptr), nullptr);
  }
  static void ResetCode(uint32_t code) {
    ASSERT_EQ(cardsim_status_set(TheFrame->Session()->hw_handle(), VX_STAT_RESETCODE, code), VX_OK);
  }
  // Puts the text in without selecting the radio button beside the field, so tests press the
  // button themselves. PhaseByItsValue depends on this when it fills a field whose button is not
  // chosen.
  static void SetText(EgenWinEgen* w, const char* field, const char* text) {
    w->Field(field)->SetText(text);
  }
  // The generic writes (task 0) and the other property writes, as recorded.
  Texts Writes() const {
    // The comma closes the task number, so "ExerciserControl(9," cannot match a task 90. Reads,
    // which use task 2, are left out, and the calls keep the order in which they were made.
    return rec.Only({"ExerciserControl(0,", "ExerciserControl(9,", "ExerciserControl(27,"});
  }
  // Installs itself as the exerciser session when constructed and removes itself when destroyed.
  // As a member of the derived fixture it is installed after the base fixture exists and is gone
  // before the base is torn down.
  ExerciserRecorder rec;
};

// Each page's widgets survive Apply, a close and a new opening: they went to the card and came
// back from it.
TEST_F(EgenTest, EveryPageComesBackFromTheCard) {
  // 2 is binary 0010, so bit 3, the one that disables the group, is clear. Otherwise the
  // single-bit button of page 0 would come back unchecked.
  ResetCode(2);  // the ECC group is usable
  // One entry for each notebook page: set changes widgets on the first window, check looks at a
  // second window that knows only what the card returned.
  const struct {
    int page;
    std::function<void(EgenWinEgen*)> set;
    std::function<void(EgenWinEgen*)> check;
  } cases[] = {
      {0,
       [&](EgenWinEgen* w) {
         h.Press(w, "RButErrLocCTBeh");
         SetText(w, "STEdErrLocCTBeh", "17");
         h.Press(w, "CButErrTypePERR");
         h.Press(w, "RButErrTypeECCSingleBit");
         h.Press(w, "RButErrPhaseData");
         SetText(w, "STEdErrPhaseData", "33");
       },
       [&](EgenWinEgen* w) {
         EXPECT_TRUE(Checked(w, "RButErrLocCTBeh"));
         // The 17 was typed into the CTBeh field, but the location has a single number property on
         // the card, so after reading it stands in the fields of the other locations too.
         EXPECT_EQ(TextOf(w, "STEdErrLocRIBlock"), "17") << "every number field";
         EXPECT_TRUE(Checked(w, "CButErrTypePERR"));
         EXPECT_FALSE(Checked(w, "CButErrTypeSERR"));
         EXPECT_TRUE(Checked(w, "RButErrTypeECCSingleBit"));
         EXPECT_TRUE(Checked(w, "RButErrPhaseData"));
         EXPECT_EQ(TextOf(w, "STEdErrPhaseData"), "33");
       }},
      {1,
       [&](EgenWinEgen* w) {
         h.Press(w, "RButIntrLocRIBeh");
         SetText(w, "STEdIntrLocRIBeh", "200");
         h.Press(w, "CButIntrDelayC");
         SetText(w, "STEdIntrDelayC", "250");
       },
       [&](EgenWinEgen* w) {
         EXPECT_TRUE(Checked(w, "RButIntrLocRIBeh"));
         EXPECT_EQ(TextOf(w, "STEdIntrLocRIBeh"), "200");
         // No property holds the check itself. The box follows from the delay: 250 for C gives a
         // checked box and an enabled field, 0 for A an unchecked box and a disabled one.
         EXPECT_TRUE(Checked(w, "CButIntrDelayC"));
         EXPECT_EQ(TextOf(w, "STEdIntrDelayC"), "250");
         EXPECT_TRUE(Enabled(w, "STEdIntrDelayC"));
         EXPECT_FALSE(Checked(w, "CButIntrDelayA"));
         EXPECT_FALSE(Enabled(w, "STEdIntrDelayA"));
       }},
      {2,
       [&](EgenWinEgen* w) {
         h.Press(w, "RButTrigLocRTBeh");
         SetText(w, "STEdTrigLocRTBeh", "9");
       },
       [&](EgenWinEgen* w) {
         EXPECT_TRUE(Checked(w, "RButTrigLocRTBeh"));
         EXPECT_EQ(TextOf(w, "STEdTrigLocCIBeh"), "9");
       }},
      {3,
       [&](EgenWinEgen* w) {
         h.Press(w, "RButIniBlkNTimes");
         SetText(w, "STEdIniBlkNTimes", "12");
         h.Press(w, "CButIniReactionMAbort");  // was checked: skip on a master abort
         SetText(w, "STEdIniCompletionMsg", "FFF80000");
       },
       [&](EgenWinEgen* w) {
         EXPECT_TRUE(Checked(w, "RButIniBlkNTimes"));
         EXPECT_EQ(TextOf(w, "STEdIniBlkNTimes"), "12");
         EXPECT_FALSE(Checked(w, "CButIniReactionMAbort"));
         EXPECT_TRUE(Checked(w, "CButIniReactionTAbort"));
         // Typed in capitals and returned in lower case, because the field is filled again from
         // the number, not from the text that was entered.
         EXPECT_EQ(TextOf(w, "STEdIniCompletionMsg"), "fff80000");
       }},
      {4,
       [&](EgenWinEgen* w) {
         h.Press(w, "RButArbAlgoIncr");
         SetText(w, "STEdArbAlgoIncrRI", "3");
         SetText(w, "STEdArbAlgoIncrCI", "4");
       },
       [&](EgenWinEgen* w) {
         EXPECT_TRUE(Checked(w, "RButArbAlgoIncr"));
         // The constant and incrementing algorithms share the two numbers. The 3 typed for Incr
         // also appears under Const, whose field stays disabled because its algorithm is not the
         // chosen one.
         EXPECT_EQ(TextOf(w, "STEdArbAlgoConstRI"), "3");
         EXPECT_EQ(TextOf(w, "STEdArbAlgoIncrCI"), "4");
         EXPECT_TRUE(Enabled(w, "STEdArbAlgoIncrRI"));
         EXPECT_FALSE(Enabled(w, "STEdArbAlgoConstRI"));
       }},
      {5,
       [&](EgenWinEgen* w) {
         h.Press(w, "RButDataGenTypeMixed");
         SetText(w, "STEdDataGenTypeMixed", "77");
       },
       [&](EgenWinEgen* w) {
         EXPECT_TRUE(Checked(w, "RButDataGenTypeMixed"));
         EXPECT_EQ(TextOf(w, "STEdDataGenTypeMixed"), "77");
         // The seed and mixed fields show the same offset property; only the field of the chosen
         // generator is enabled.
         EXPECT_EQ(TextOf(w, "STEdDataGenTypeSeed"), "77");
         EXPECT_TRUE(Enabled(w, "STEdDataGenTypeMixed"));
         EXPECT_FALSE(Enabled(w, "STEdDataGenTypeSeed"));
       }},
  };
  // The card is not reset between the cases, so settings of earlier pages stay on it. Each check
  // therefore looks only at widgets of its own page.
  for (const auto& c : cases) {
    EgenWinEgen* w = Open(c.page);
    c.set(w);
    h.Press(w, "PButApply");
    w = Reopen(w);
    c.check(w);
    // Alerts add up over the whole test, so an alert from an earlier page would fail here as well.
    EXPECT_EQ(h.Alerts(), Texts{}) << c.page;
    // Reopen shows page 0, so the page under test has to be brought to the front before its
    // picture is saved.
    static_cast<NDNBook*>(w->GetNamedWgt("NBook"))->ActivatePage(c.page);
    h.SavePng(w, PngPath("egen.WinEgen." + std::to_string(c.page)));
    // Closed so that the next Open(c.page) builds a new notebook on its own page.
    w->Terminate();
    h.Pump();
  }
}

// The card's defaults read and written: every property of the table, page by page, in order.
TEST_F(EgenTest, ApplyWritesEveryPropertyInPageOrder) {
  ResetCode(2);
  EgenWinEgen* w = Open();
  // Task 2 reads a generic property and task 0 writes one. The first call of an opening reads
  // property 1, the error location.
  EXPECT_EQ(rec.Calls().front(), "ExerciserControl(2,1,0,0)");
  EXPECT_EQ(rec.Only({"StatusRead"}), Texts{"StatusRead(35)"});
  rec.Clear();
  // The list is compared with every recorded call, so it also shows that Apply reads nothing back
  // and asks for no status. The order is not numeric: the phase, property 3, ends the error page
  // after 8, and the fixed data, 23, follows the offset, 25. The offset is present because the
  // default generator is 2, the counter.
  h.Press(w, "PButApply");
  // clang-format off
  EXPECT_EQ(rec.Calls(), (Texts{
      "ExerciserControl(0,1,0,0)", "ExerciserControl(0,2,0,0)", "ExerciserControl(0,4,0,0)",
      "ExerciserControl(0,5,0,0)", "ExerciserControl(0,6,0,0)", "ExerciserControl(0,7,0,0)",
      "ExerciserControl(0,8,0,0)", "ExerciserControl(0,3,0,0)",
      "ExerciserControl(0,10,0,0)", "ExerciserControl(0,11,0,0)", "ExerciserControl(0,12,0,0)",
      "ExerciserControl(0,13,0,0)", "ExerciserControl(0,14,0,0)", "ExerciserControl(0,15,0,0)",
      "ExerciserControl(0,17,0,0)", "ExerciserControl(0,18,0,0)",
      "ExerciserControl(9,1,1,0)", "ExerciserControl(9,21,0,0)", "ExerciserControl(9,20,0,0)",
      "ExerciserControl(27,10,0,0)",
      "ExerciserControl(0,19,0,0)", "ExerciserControl(0,20,1,0)", "ExerciserControl(0,21,1,0)",
      "ExerciserControl(0,22,2,0)", "ExerciserControl(0,25,0,0)", "ExerciserControl(0,23,262144,0)",
  }));
  // clang-format on
}

// The location panels: a decoder by its choice index, a line by its field; a number read that
// names no decoder chooses the first.
TEST_F(EgenTest, LocationsByLineOrDecoder) {
  EgenWinEgen* w = Open();
  // No button is pressed: choosing from the box has to move the location to the decoder by itself.
  w->Box("CBoxErrLocDecoder")->SetCurrentId(3);
  EXPECT_TRUE(Checked(w, "RButErrLocDecoder")) << "a choice selects the decoder";
  rec.Clear();
  h.Press(w, "PButApply");
  // 6 is the location value for a decoder, and the number in the next call is the choice index 3,
  // not a number from one of the text fields.
  EXPECT_EQ(Writes().at(0), "ExerciserControl(0,1,6,0)");
  EXPECT_EQ(Writes().at(1), "ExerciserControl(0,2,3,0)");

  // The location on the card is still 6 from the Apply above. With 9 as its number no entry of the
  // box fits, so the box falls back to index 0 while the text fields show 9 as it is.
  SetCard(EXE_GEN_SET, VX_EGEN_ERR_NUM, 9);
  w = Reopen(w);
  EXPECT_TRUE(Checked(w, "RButErrLocDecoder"));
  EXPECT_EQ(w->Box("CBoxErrLocDecoder")->QueryCurrentId(), 0);
  for (const char* f : {"STEdErrLocRIBlock", "STEdErrLocRIBeh", "STEdErrLocCTBeh",
                        "STEdErrLocCIBeh", "STEdErrLocRTBeh"})
    EXPECT_EQ(TextOf(w, f), "9") << f;

  // The fields still hold 9 at this point; the 0 written as number comes from the location, not
  // from them.
  h.Press(w, "RButErrLocNone");
  rec.Clear();
  h.Press(w, "PButApply");
  EXPECT_EQ(Writes().at(0), "ExerciserControl(0,1,0,0)");
  EXPECT_EQ(Writes().at(1), "ExerciserControl(0,2,0,0)") << "none has no number";
}

// The error phase: address 0, attribute 1025, a data phase its number.
TEST_F(EgenTest, PhaseByItsValue) {
  // The 5 in the first two cases is a decoy: it must not reach the card while another phase is
  // chosen. Only the data phase takes its value from the field, here 17.
  const struct {
    const char* radio;
    const char* data;
    uint32_t value;
  } cases[] = {{"RButErrPhaseAddress", "5", 0},
               {"RButErrPhaseAttribute", "5", 1025},
               {"RButErrPhaseData", "17", 17}};
  for (const auto& c : cases) {
    EgenWinEgen* w = Open();
    h.Press(w, c.radio);
    SetText(w, "STEdErrPhaseData", c.data);
    h.Press(w, "PButOK");
    // Lets the close that OK started finish before the card is read and the notebook opened again;
    // w is stale from here on.
    h.Pump();
    EXPECT_EQ(Card(EXE_GEN_GET, VX_EGEN_ERR_PHASE), c.value) << c.radio;
    w = Open();
    // The way back: the button is found from the value alone, where 0 is the address, 1025 the
    // attribute and 17 a data phase.
    EXPECT_TRUE(Checked(w, c.radio));
    w->Terminate();
    h.Pump();
  }
}

// Unchecking an interrupt writes no delay; checking it again shows the card's delay, or 1.
TEST_F(EgenTest, InterruptDelayChecks) {
  // Set before Open, since the page takes its values from the card when it opens.
  SetCard(EXE_GEN_SET, VX_EGEN_INT_DELAYB, 40);
  EgenWinEgen* w = Open(1);
  EXPECT_TRUE(Checked(w, "CButIntrDelayB"));
  // Changes only the widgets. The card keeps its 40 until Apply, and that is why the next press
  // can bring 40 back.
  h.Press(w, "CButIntrDelayB");
  EXPECT_EQ(TextOf(w, "STEdIntrDelayB"), "0");
  EXPECT_FALSE(Enabled(w, "STEdIntrDelayB"));
  h.Press(w, "CButIntrDelayB");
  EXPECT_EQ(TextOf(w, "STEdIntrDelayB"), "40") << "the card's value";
  EXPECT_TRUE(Enabled(w, "STEdIntrDelayB"));
  h.Press(w, "CButIntrDelayB");
  // Now the 0 does reach the card, and the old delay is lost with it.
  h.Press(w, "PButApply");
  EXPECT_EQ(Card(EXE_GEN_GET, VX_EGEN_INT_DELAYB), 0u);
  h.Press(w, "CButIntrDelayB");
  // 0 in a checked row would read back as unchecked, so the field offers the smallest delay that
  // keeps the box checked.
  EXPECT_EQ(TextOf(w, "STEdIntrDelayB"), "1") << "a card delay of 0 shows as 1";
}

// Hardware meta flag 0 hides the ECC group; otherwise bit 3 of the bus reset code disables it,
// and only an enabled group is read.
TEST_F(EgenTest, EccGroupByMetaFlagAndResetCode) {
  // The middle case is the one to watch: with code 8, which is bit 3, the group is visible but
  // disabled and not read, yet Apply still writes its property. A hidden group is neither read nor
  // written.
  const struct {
    int meta;
    uint32_t resetCode;
    bool shown, enabled, read, written;
  } cases[] = {
      {1, 2, false, false, false, false},
      {0, 8, true, false, false, true},
      {0, 2, true, true, true, true},
  };
  for (const auto& c : cases) {
    TheFrame->hw.meta[0] = c.meta;
    ResetCode(c.resetCode);
    // With 1 on the card, the single-bit button tells whether the value was read: checked after a
    // read, unchecked when the group was skipped.
    SetCard(EXE_GEN_SET, VX_EGEN_ERR_ECC, 1);
    rec.Clear();
    EgenWinEgen* w = Open();
    const std::string at =
        "meta " + std::to_string(c.meta) + ", code " + std::to_string(c.resetCode);
    EXPECT_EQ(Shown(w, "PanelErrTypeECC"), c.shown) << at;
    if (c.shown) {
      EXPECT_EQ(Enabled(w, "PanelErrTypeECC"), c.enabled) << at;
    }
    EXPECT_EQ(rec.Only({"ExerciserControl(2,8,"}).size(), c.read ? 1u : 0u) << at;
    // The reset code matters only for a group that is shown, so with the meta flag set the status
    // is not asked for at all.
    EXPECT_EQ(rec.Only({"StatusRead"}).size(), c.meta ? 0u : 1u) << at;
    EXPECT_EQ(Checked(w, "RButErrTypeECCSingleBit"), c.read) << at;
    rec.Clear();
    h.Press(w, "PButApply");
    EXPECT_EQ(rec.Only({"ExerciserControl(0,8,"}).size(), c.written ? 1u : 0u) << at;
    w->Terminate();
    h.Pump();
  }
}

// The data generator: only the two counters write their offset; the fixed data always follows.
TEST_F(EgenTest, DataGeneratorWritesItsOffsetOnlyForCounters) {
  // The seed field gets 5 and the mixed field 6 in each case, so the number written tells which
  // field it came from: 5 for the counter, 6 for mixed.
  const struct {
    const char* radio;
    Texts writes;
  } cases[] = {
      {"RButDataGenTypeWalk1", {"ExerciserControl(0,22,1,0)", "ExerciserControl(0,23,262144,0)"}},
      {"RButDataGenTypeGroundBounce",
       {"ExerciserControl(0,22,4,0)", "ExerciserControl(0,23,262144,0)"}},
      {"RButDataGenTypeCounter",
       {"ExerciserControl(0,22,2,0)", "ExerciserControl(0,25,5,0)",
        "ExerciserControl(0,23,262144,0)"}},
      {"RButDataGenTypeMixed",
       {"ExerciserControl(0,22,3,0)", "ExerciserControl(0,25,6,0)",
        "ExerciserControl(0,23,262144,0)"}},
  };
  EgenWinEgen* w = Open(5);
  for (const auto& c : cases) {
    h.Press(w, c.radio);
    SetText(w, "STEdDataGenTypeSeed", "5");
    SetText(w, "STEdDataGenTypeMixed", "6");
    rec.Clear();
    h.Press(w, "PButApply");
    // A named copy, because both iterators below must come from the same vector and Writes()
    // returns a new one at each call.
    const Texts all = Writes();
    // The generator's page is written last, so its calls are the tail of the list. For Walk1 the
    // last two must be 22 and 23 side by side, which leaves no room for an offset write between
    // them. The list must be at least as long as the expected tail.
    EXPECT_EQ(Texts(all.end() - long(c.writes.size()), all.end()), c.writes) << c.radio;
  }
}

// The abort reactions: checked stops the block (0), unchecked skips it (1).
TEST_F(EgenTest, AbortReactionsCheckedMeanStop) {
  EgenWinEgen* w = Open(3);
  EXPECT_TRUE(Checked(w, "CButIniReactionMAbort"));
  // Unchecks the box, as it starts out checked from the card's 0. Property 20 then gets 1, while
  // 21, the master abort, stays at 0.
  h.Press(w, "CButIniReactionTAbort");
  rec.Clear();
  h.Press(w, "PButApply");
  EXPECT_EQ(rec.Only({"ExerciserControl(9,21,"}), Texts{"ExerciserControl(9,21,0,0)"});
  EXPECT_EQ(rec.Only({"ExerciserControl(9,20,"}), Texts{"ExerciserControl(9,20,1,0)"});
  h.Press(w, "RButIniBlkInfinite");
  // Repeat count 0 stands for infinite, so the button shows that value and locks the field.
  EXPECT_EQ(TextOf(w, "STEdIniBlkNTimes"), "0");
  EXPECT_FALSE(Enabled(w, "STEdIniBlkNTimes"));
  h.Press(w, "PButApply");
  EXPECT_EQ(Card(EXE_RI_GEN_GET, VX_RIGEN_REPEATBLK), 0u) << "infinite";
  h.Press(w, "RButIniBlkNTimes");
  // The same rule as for the interrupt delays: a 0 kept here would mean infinite again, so the
  // smallest real count is offered.
  EXPECT_EQ(TextOf(w, "STEdIniBlkNTimes"), "1") << "the card's 0 shows as 1";
  EXPECT_TRUE(Enabled(w, "STEdIniBlkNTimes"));
}

// The parity warning shows once per run, for either box.
TEST_F(EgenTest, ParityWarningOncePerRun) {
  // Each press toggles its box: WPar goes on, then off, then WPar64 goes on. One alert for the
  // three presses shows that both boxes share one warned-already state.
  EgenWinEgen* w = Open();
  h.Press(w, "CButErrTypeWPar");
  h.Press(w, "CButErrTypeWPar");
  h.Press(w, "CButErrTypeWPar64");
  EXPECT_EQ(h.Alerts(), Texts{kParityWarning});
  EgenWinEgen::ForgetParityWarning();
  h.Press(w, "CButErrTypeWPar64");  // unchecked now: no warning
  h.Press(w, "CButErrTypeWPar64");
  // Fatal on purpose, because the next line indexes the second alert.
  ASSERT_EQ(h.Alerts().size(), 2u);
  EXPECT_NE(h.Alerts()[1].find("first dataphase\n   with decode speed A"), std::string::npos);
}

// A failed call ends its page, shown; the next page goes on; OK keeps the notebook open so
// that the page's fields are not lost.
TEST_F(EgenTest, AFailedCallEndsItsPageOnly) {
  // Armed before Open, because opening does the reading. The fault is used up by the first
  // matching call, so later reads of property 4 would succeed.
  rec.Fail("ExerciserControl(2,4,", "ERROR: read failed");
  EgenWinEgen* w = Open();
  EXPECT_EQ(h.Alerts(), Texts{"ERROR: read failed"});
  // Properties 7 and 3 come after 4 on the error page, so neither may be asked for once 4 has
  // failed.
  EXPECT_EQ(rec.Only({"ExerciserControl(2,7,", "ExerciserControl(2,3,"}), Texts{})
      << "the rest of the error page";
  EXPECT_EQ(rec.Only({"ExerciserControl(2,10,"}).size(), 1u) << "the interrupt page";

  // Property 2 is the second write of the error page: 1 still goes out, 2 fails, 4 is never tried,
  // and the interrupt page starts with 10 as usual.
  rec.Fail("ExerciserControl(0,2,", "ERROR: write failed");
  rec.Clear();
  h.Press(w, "PButOK");
  h.Pump();
  // Only the newest alert is compared, since those of the earlier steps are still in the list.
  EXPECT_EQ(h.Alerts().back(), "ERROR: write failed");
  EXPECT_EQ(rec.Only({"ExerciserControl(0,4,"}), Texts{});
  EXPECT_EQ(rec.Only({"ExerciserControl(0,10,"}).size(), 1u);
  EXPECT_NE(AppFrame::FindTopLevelWin(EgenWinEgen::kFullName), nullptr);

  // The error page's fields stayed empty after its failed read: refused, still open.
  h.Press(w, "PButOK");
  h.Pump();
  // The injected write fault is spent by now, so this second OK gets past property 2 and stops at
  // an empty field instead.
  EXPECT_EQ(h.Alerts().back(), "ERROR: \"\" is not a number");
  EXPECT_NE(AppFrame::FindTopLevelWin(EgenWinEgen::kFullName), nullptr);
  // Cancel closes the notebook although its fields could not be accepted; only OK insists on valid
  // ones.
  h.Press(w, "PButCancel");
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(EgenWinEgen::kFullName), nullptr);
}

// A number that is no number is said and not written; the page stops there, the others not.
TEST_F(EgenTest, ABadNumberIsRefused) {
  EgenWinEgen* w = Open();
  // The data phase has to be chosen, or its field would be ignored and "1x" would go unnoticed.
  h.Press(w, "RButErrPhaseData");
  SetText(w, "STEdErrPhaseData", "1x");
  SetText(w, "STEdIniCompletionMsg", "zz");
  rec.Clear();
  h.Press(w, "PButApply");
  // Two pages, two alerts, in page order: the error page comes before the initiator page.
  EXPECT_EQ(h.Alerts(),
            (Texts{"ERROR: \"1x\" is not a number", "ERROR: \"zz\" is not a hexadecimal number"}));
  // Both bad fields belong to the last write of their page, so just that write is missing; earlier
  // properties of the two pages have already gone to the card.
  EXPECT_EQ(rec.Only({"ExerciserControl(0,3,", "ExerciserControl(27,"}), Texts{});
  EXPECT_EQ(rec.Only({"ExerciserControl(0,22,"}).size(), 1u);
}

// Needs neither window nor card, so it is a plain TEST and calls the parser directly.
TEST(EgenNumbersTest, FieldsTakeWholeNumbersOnly) {
  // The limits are those of 32 bits: 4294967295 is taken, 4294967296 is refused rather than
  // wrapped to 0. Blanks around a number are allowed, a sign is not, and hexadecimal text may
  // carry 0x. The value column of refused texts is not compared.
  const struct {
    const char* text;
    bool hex;
    bool ok;
    uint32_t value;
  } cases[] = {
      {"17", false, true, 17},
      {" 42 ", false, true, 42},
      {"4294967295", false, true, ~0u},
      {"4294967296", false, false, 0},
      {"", false, false, 0},
      {"-1", false, false, 0},
      {"12a", false, false, 0},
      {"fff80000", true, true, 0xFFF80000u},
      {"0x1F", true, true, 0x1F},
      {"1g", true, false, 0},
  };
  for (const auto& c : cases) {
    uint32_t value = 0;
    EXPECT_EQ(ParseFieldNumber(c.text, c.hex, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The frame's refresh reads an open notebook again.
TEST_F(EgenTest, RefreshReadsTheCardAgain) {
  EgenWinEgen* w = Open(4);
  // Changes the card behind the open notebook, which goes on showing the old algorithm until the
  // refresh. The same w is checked afterwards, without a new opening.
  SetCard(EXE_GEN_SET, VX_EGEN_ARB, 3);
  TheFrame->RefreshAll();
  EXPECT_TRUE(Checked(w, "RButArbAlgoRand"));
  EXPECT_FALSE(Enabled(w, "STEdArbAlgoConstRI"));
}

// The fields select their radio button when they lose the focus, a decoder chosen selects the
// decoder location.
TEST_F(EgenTest, FieldsSelectTheirRadioButton) {
  EgenWinEgen* w = Open();
  const std::pair<const char*, const char*> fields[] = {
      {"STEdIntrLocRIBlock", "RButIntrLocRIBlock"},
      {"STEdTrigLocCIBeh", "RButTrigLocCIBeh"},
      {"STEdArbAlgoIncrCI", "RButArbAlgoIncr"},
      {"STEdDataGenTypeSeed", "RButDataGenTypeCounter"},
  };
  h.Press(w, "RButArbAlgoIncr");
  // Two ways of using a field, leaving it and pressing the mouse in it, must have the same effect.
  for (int code : {NDNfy::FocusLost, NDNfy::MouseDown}) {
    // Moves each group off the buttons in the table. Without this the second round would find them
    // selected by the first and prove nothing.
    h.Press(w, "RButDataGenTypeWalk0");
    h.Press(w, "RButIntrLocNone");
    h.Press(w, "RButTrigLocNone");
    w->Check("RButArbAlgoConst", true);
    for (const auto& [field, radio] : fields) {
      EXPECT_FALSE(Checked(w, radio)) << radio;
      NDEvent ev;
      // Hands the notification straight to the window, so no real focus change is needed and
      // fields on pages that are not in front can be tested as well.
      w->Notify(w->GetNamedWgt(field), code, ev);
      EXPECT_TRUE(Checked(w, radio)) << field << " " << code;
    }
  }
  // The same rule once more with a real click, which also covers the way from the Qt event to the
  // notification.
  h.Click(w, "STEdErrLocRTBeh", 5, 5);
  EXPECT_TRUE(Checked(w, "RButErrLocRTBeh")) << "a click into the field";
  w->Box("CBoxTrigLocDecoder")->SetCurrentId(2);
  EXPECT_TRUE(Checked(w, "RButTrigLocDecoder"));
}

// The menus of the notebook and of the table editors: help on the window, about, close.
TEST_F(EgenTest, MenusHelpAboutAndClose) {
  PcixHelp help;
  // Gives the test its own copy of the help pages below its directory; the path differs from run
  // to run, so only the file name is compared later.
  std::filesystem::copy(VORN_HELP_PAGES, dir + "/help", std::filesystem::copy_options::recursive);
  NDWin* windows[] = {Open(), TheFrame->Handle(WinKind::Edit2)->PopUp()};
  const char* pages[] = {"egen.html", "edit.html"};
  for (int i = 0; i < 2; ++i) {
    NDWin* w = windows[i];
    h.ChooseMenu(w, 111);
    auto* shown = static_cast<HelpWinHelp*>(AppFrame::FindTopLevelWin("help.WinHelp"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::filesystem::path(shown->Source()).filename(), pages[i]);
    EXPECT_EQ(shown->Anchor(), "1");
    // Closed so that the second round cannot find the first window's help and take it for its own.
    shown->Terminate();
    bool about = false;
    // Set up before the menu is chosen: the body runs once the about window is there and closes it
    // with OK. The flag shows that it really ran.
    Within("abou.WinAbout", [&](NDWin* a) {
      about = true;
      h.Press(a, "PButOK");
    });
    h.ChooseMenu(w, 112);
    EXPECT_TRUE(about) << pages[i];
    h.ChooseMenu(w, 101);
    h.Pump();
  }
  EXPECT_EQ(AppFrame::FindTopLevelWin(EgenWinEgen::kFullName), nullptr);
  // The editor is checked through its handle, which must have let go of the closed window.
  EXPECT_EQ(TheFrame->Handle(WinKind::Edit2)->Window(), nullptr);
}

// Asks the Qt widget under the named one, so the test sees the text Qt would show. A widget
// without a tip gives an empty string, as expected for PButOK.
std::string Tip(NDWin* w, const char* name) {
  return w->GetNamedWgt(name)->QtWidget()->toolTip().toStdString();
}

// Tool tips: the interrupt and trigger panels carry the error panel's texts with their own
// word, but for the four texts of their own.
TEST_F(EgenTest, ToolTips) {
  EgenWinEgen* w = Open();
  const std::pair<const char*, const char*> tips[] = {
      {"RButIntrLocRIBlock", "Interrupt generation during\nRequester Initiator block execution"},
      {"STEdIntrLocRIBeh", "RI behavior, where interrupt is generated.\nRange: 0,..,255"},
      {"RButTrigLocNone", "No trigger generation at all"},
      {"STEdTrigLocRIBlock", "Block, where trigger is generated.\nRange: 0,..,255"},
      {"PanelIntrLocation",
       "This panel allows to specify where and\nwhen an interrupt is generated"},
      {"PanelTrigLocation",
       "This panel allows to specify where and\nwhen the trigger signal is generated"},
      {"RButTrigLocDecoder", "Trigger, when a decoder is accessed"},
      {"CBoxTrigLocDecoder", "Access to this decoder triggers"},
      {"STEdIntrDelayD", "Number of clocks the interrupt is delayed.\nRange: 0,..,65535"},
      {"PButOK", ""},
  };
  for (const auto& [name, tip] : tips) EXPECT_EQ(Tip(w, name), tip) << name;
  // An editor window takes its tips by the same means, so one of its buttons is checked too.
  NDWin* e = TheFrame->Handle(WinKind::Edit0)->PopUp();
  EXPECT_EQ(Tip(e, "PButAdd"),
            "Inserts the previously copied line\n(see Copy button) after the selected line");
}

}  // namespace
