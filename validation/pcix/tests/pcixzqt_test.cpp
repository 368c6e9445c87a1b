/*
 * Tests how a card hands its permutation settings to the card library, for the requester and the
 * completer side, and what CheckZQT reports about them. Prepared gives a card with permutation on
 * or off; a test runs a set-up or a check on it and then reads the values back from the simulated
 * library, or looks through the logged calls and the traced text. Log and text keep growing, so a
 * test that looks at both sides empties them in between.
 */
#include "permute/zqt_api.h"
#include "permute/zqt_parts.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

class PcixZqt : public PcixTest {
 protected:
  // The return code is dropped. The value starts at 0, so a read that delivers nothing looks like
  // a switch that is off.
  static uint32_t Switch(int h, uint32_t id) {
    uint32_t value = 0;
    VornXZqtGenGet(h, id, &value);
    return value;
  }
  // The getter is passed in, so one helper serves the lists of every group. A null text becomes an
  // empty string, since a std::string must not be made from null.
  static std::string List(vx_errtype (*get)(int, uint32_t, char**), int h, uint32_t id) {
    char* text = nullptr;
    get(h, id, &text);
    return text ? text : "";
  }
  static uint32_t Split(int h, uint32_t cond, vx_ctsplittype prop) {
    uint32_t value = 0;
    VornXCTSplitCondGet(h, cond, prop, &value);
    return value;
  }
};

TEST_F(PcixZqt, WithoutPermutationEachSideGetsOneDefaultLine) {
  TestPcixCard& card = Prepared(false);
  card.RequesterBehSetup();
  EXPECT_EQ(cardsim_log().size(), 2u);
  EXPECT_EQ(Calls("VornXRIGenSet(" + std::to_string(card.Handle()) + ", 2, 1)").size(), 1u);
  // Cleared so that the next count covers the completer's calls alone.
  cardsim_log_clear();
  card.CompleterBehSetup();
  EXPECT_EQ(cardsim_log().size(), 2u + 14u) << "the behaviour line and the split conditions";
  EXPECT_TRUE(Traced("VornXZqt").empty());
}

// The expected values are written once and checked in both rounds, so a difference between running
// with and without permutation fails one of them.
TEST_F(PcixZqt, TheSplitConditionsAreTheSameEitherWay) {
  for (bool zqt : {false, true}) {
    TestPcixCard& card = Prepared(zqt);
    card.CompleterBehSetup();
    const int h = card.Handle();
    EXPECT_EQ(Split(h, 0, VX_CTSPLIT_CMDS), 0x4D4Du) << zqt;
    EXPECT_EQ(Split(h, 0, VX_CTSPLIT_DEC), 0x3Fu);
    EXPECT_EQ(Split(h, 1, VX_CTSPLIT_ADDRVAL_HI), 1u);
    EXPECT_EQ(Split(h, 1, VX_CTSPLIT_DEC), 0x3Fu);
    EXPECT_EQ(Split(h, 2, VX_CTSPLIT_CMDS), 0u);
    EXPECT_EQ(Split(h, 3, VX_CTSPLIT_CMDS), 0u);
  }
}

TEST_F(PcixZqt, EachSidesSectionShowsItsOwnGroupsAndLeavesTheSwitches) {
  TestPcixCard& card = Prepared(true);
  const int h = card.Handle();
  // Switched on beforehand: otherwise its absence from the section would prove nothing, and
  // neither would finding it on again afterwards.
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_USE_RIBLK, 1), VX_OK);
  card.CompleterBehSetup();
  const std::string completer = m_traced.str();
  EXPECT_NE(completer.find(" Completer Settings: \n"), std::string::npos);
  EXPECT_NE(completer.find("Completer Target Behavior Variation"), std::string::npos);
  EXPECT_NE(completer.find("Completer Initiator Behavior Variation"), std::string::npos);
  EXPECT_EQ(completer.find("Requester Initiator Block Variation"), std::string::npos);
  EXPECT_EQ(Switch(h, VXZQT_GEN_USE_RIBLK), 1u) << "put back after the section";
  EXPECT_EQ(Switch(h, VXZQT_GEN_USE_CTBEH), 1u);

  // Emptied, or the completer's headings from the first half would be found in the requester's
  // text.
  m_traced.str("");
  card.RequesterBehSetup();
  const std::string requester = m_traced.str();
  EXPECT_NE(requester.find(" Requester Behavior Settings: \n"), std::string::npos);
  EXPECT_NE(requester.find("Requester Initiator Behavior Variation"), std::string::npos);
  EXPECT_NE(requester.find("Requester Target Behavior Variation"), std::string::npos);
  EXPECT_EQ(requester.find("Completer Target Behavior Variation"), std::string::npos);
  EXPECT_EQ(requester.find("Requester Initiator Block Variation"), std::string::npos);
  for (uint32_t id : {VXZQT_GEN_USE_RIBLK, VXZQT_GEN_USE_RIBEH, VXZQT_GEN_USE_RTBEH,
                      VXZQT_GEN_USE_CIBEH, VXZQT_GEN_USE_CTBEH}) {
    EXPECT_EQ(Switch(h, id), 1u) << id;
  }
}

TEST_F(PcixZqt, ARejectedListEndsTheSetUpAfterEveryListWasTried) {
  TestPcixCard& card = Prepared(true);
  // The parenthesis is never closed, so this list is refused. The split list set next is valid and
  // comes later in the set-up; reading it back as "YES" shows that the refusal did not cut the
  // set-up short.
  card.Props()[pZqtCTBehLatencyList] = "1,(2";
  card.Props()[pZqtCTBehSplitenableList] = "1";
  const std::string error = ErrorOf([&] { card.CompleterBehSetup(); });
  EXPECT_NE(error.find("Card Error: "), std::string::npos) << error;
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  EXPECT_EQ(std::string(card.GetErr().GetErrorText()), error) << "recorded once";
  EXPECT_EQ(List(VornXZqtCTBehListGet, card.Handle(), VX_CTBEH_SPLITENABLE), "YES")
      << "the lists after it still handed over";
}

// Unlike a malformed list, this error of the library neither throws nor changes the card's state.
TEST_F(PcixZqt, TheCardLibrarysOwnRefusalInsideAListIsPassedOver) {
  TestPcixCard& card = Prepared(true);
  card.Props()[pZqtCTBehAck64List] = "1";
  cardsim_fault("VornXParamRangeCheck", VX_ERR_PARAM_NOT_FOUND);
  EXPECT_NO_THROW(card.ZQTCompleterBehInit());
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
}

// Flags of 0 give only the head and the end of the report, 0x20 adds the requester's groups and
// 0x40 selects the completer's.
TEST_F(PcixZqt, TheCheckReportsWhatTheFlagsSelect) {
  TestPcixCard& card = Prepared(true);
  BString text;
  EXPECT_TRUE(card.CheckZQT(0, &text));
  std::string report(text);
  EXPECT_NE(report.find("PCI-X Protocol Permutator & Randomizer"), std::string::npos);
  EXPECT_NE(report.find("<End of ZQT Report>"), std::string::npos);
  EXPECT_EQ(report.find("Variation\n"), std::string::npos) << "no group section";

  EXPECT_TRUE(card.CheckZQT(0x20, &text));
  report = static_cast<const char*>(text);
  EXPECT_NE(report.find("Requester Initiator Block Variation"), std::string::npos);
  EXPECT_NE(report.find("Requester Target Behavior Variation"), std::string::npos);
  EXPECT_EQ(report.find("Completer"), std::string::npos);
  const int h = card.Handle();
  uint32_t value = 0;
  VornXZqtRIBlkPermGet(h, VXZQT_RIBLKPERM_BLOCKSIZE, &value);
  EXPECT_EQ(value, 0x80000u);
  VornXZqtRIBlkPermGet(h, VXZQT_RIBLKPERM_DIRECTION, &value);
  EXPECT_EQ(value, 3u) << "write-read-compare";
  EXPECT_EQ(Switch(h, VXZQT_GEN_BUSSPEED), 133333333u) << "the location's bus";

  EXPECT_TRUE(card.CheckZQT(0x40, &text));
  EXPECT_NE(std::string(text).find("Completer Target Behavior Variation"), std::string::npos);
  // The check before this one used the block variation. It is off now, so each check sets the
  // switches anew instead of adding to those of the last.
  EXPECT_EQ(Switch(h, VXZQT_GEN_USE_RIBLK), 0u);
}

TEST_F(PcixZqt, TheCheckNeverThrows) {
  TestPcixCard& card = Prepared(true);
  BString text;
  card.Props()[pZqtRIBehStepsList] = "1,2";
  // The empty element between the commas makes this list fail, while the steps list is still
  // handed over. The check turns the error into a false result and a text.
  card.Props()[pZqtRIBehDelayList] = "1,,2";
  EXPECT_FALSE(card.CheckZQT(0x20, &text));
  EXPECT_NE(std::string(text).find("Card Error: "), std::string::npos) << text;
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE) << "a list error is not the card's";
  EXPECT_EQ(List(VornXZqtRIBehListGet, card.Handle(), VX_RIBEH_STEPS), "1,2");

  // With permutation off the check passes whatever the flags are, and the text is this one
  // sentence instead of a report.
  card.Props()[pUseZqt] = false;
  EXPECT_TRUE(card.CheckZQT(0x60, &text));
  EXPECT_EQ(std::string(text), "ZQT not configured");

  // This card never went through its initialization, so it has no open handle. The assertion that
  // follows must also end up in the text, and a null text must be accepted.
  TestPcixCard closed(&m_root, "T4475A");
  closed.Props()[pUseZqt] = true;
  EXPECT_FALSE(closed.CheckZQT(0x20, &text));
  EXPECT_EQ(std::string(text),
            "Assertion failed pcixcard: VornXIsOpen(m_handle.ConstHandle()) line 1279");
  EXPECT_FALSE(closed.CheckZQT(0x20, nullptr));
}

}  // namespace
