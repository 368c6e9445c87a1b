/*
 * Checks UpdateStatus, which polls a running card's status items and turns them into log lines,
 * error counts and state changes. A test gets a card from Running with chosen units armed, plants
 * events in the simulator with cardsim_status_set, polls once, and compares the log, the state and
 * what is left of the event. The armed units decide whether an event counts, and the root's
 * stop-on-error flag whether it ends the run. IsExerciserRunning is tested by itself, on an idle
 * card.
 */
#include "validation/pcix/tests/pcixfixture.h"

namespace {

class PcixStatus : public PcixTest {
 protected:
  // A running offline card with the units armed.
  TestPcixCard& Running(bool master, bool target, bool observer = false) {
    TestPcixCard& card = Offline();
    card.m_unitArmed[TVKTestCard::u_MASTER] = master;
    card.m_unitArmed[TVKTestCard::u_TARGET] = target;
    card.m_unitArmed[TVKTestCard::u_OBSERVER] = observer;
    card.SetState(TVKBase::st_RUNNING);
    return card;
  }
  static std::string Log(TestPcixCard& card) { return std::string(card.Log().GetString()); }
};

TEST_F(PcixStatus, ACardThatIsNotRunningIsNotAsked) {
  TestPcixCard& card = Offline();
  // Obtained before the poll, so that the stream catches the message. The 0 in it is the idle
  // state as a number.
  std::ostringstream& debug = Debug();
  cardsim_log_clear();
  EXPECT_EQ(card.UpdateStatus(), TVKBase::st_IDLE);
  EXPECT_TRUE(Calls("VornXStatusRead").empty());
  EXPECT_NE(debug.str().find("UpdateStatus (Testcard <Testcard>) returns 0\n"), std::string::npos)
      << debug.str();
}

TEST_F(PcixStatus, AMasterAbortStopsTheCardsPartOfTheRun) {
  // Even without stop on error a master abort stops the card, in the state STOPPED and not ERROR.
  m_root.m_stopOnError = false;
  TestPcixCard& card = Running(true, false);
  cardsim_status_set(card.Handle(), VX_STAT_IABORT, 1);
  EXPECT_EQ(card.UpdateStatus(), TVKBase::st_STOPPED);
  EXPECT_EQ(Log(card),
            "Master Abort detected! Target does not respond\n"
            "or the call is not propagated through the bridge(s)\n");
  EXPECT_EQ(std::string(card.GetErr().GetErrorText()),
            "Test Error: Master Abort Detected! Target does not respond or the call is not "
            "propagated through the bridge(s)");
  EXPECT_EQ(card.m_masterAborts, 1);
  // Starts at 1, so that the 0 expected below must come from the read.
  uint32_t status = 1;
  VornXStatusRead(card.Handle(), VX_STAT_IABORT, &status);
  EXPECT_EQ(status, 0u) << "cleared";
}

TEST_F(PcixStatus, EventsCountForTheArmedUnitsAndStopOnError) {
  struct Case {
    const char* name;
    vx_statustype item;
    bool master, target;
    TVKBase::EState state;  // with stop on error
    const char* line;       // logged, or null when the event is not counted
  };
  // A target abort counts for an armed master only, while a compare error counts for an armed
  // target as well. An event that does not count is neither logged nor cleared, and the card keeps
  // running.
  const Case cases[] = {
      {"target abort, master", VX_STAT_TABORT, true, false, TVKBase::st_ERROR,
       "Target Abort detected!\n"},
      {"target abort, target only", VX_STAT_TABORT, false, true, TVKBase::st_RUNNING, nullptr},
      {"split error", VX_STAT_SPLITFAIL, true, false, TVKBase::st_ERROR,
       "Received Split-Completion Error message!\n"},
      {"compare, target only", VX_STAT_CMP_FAIL, false, true, TVKBase::st_ERROR,
       "DATA COMPARE ERROR\n"},
      {"compare, nothing armed", VX_STAT_CMP_FAIL, false, false, TVKBase::st_RUNNING, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPcixCard& card = Running(c.master, c.target);
    cardsim_status_set(card.Handle(), c.item, 1);
    EXPECT_EQ(card.UpdateStatus(), c.state);
    const std::string log = Log(card);
    if (c.line) {
      EXPECT_EQ(log.rfind(c.line, 0), 0u) << log;
      EXPECT_NE(log.find("Testcard Testcard reporting error\n"), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
    uint32_t status = 0;
    VornXStatusRead(card.Handle(), c.item, &status);
    // A counted event must be cleared, or the next poll would count it a second time.
    EXPECT_EQ(status, c.line ? 0u : 1u) << "cleared only when counted";
  }
}

TEST_F(PcixStatus, TheCompareUnitsFailureIsLoggedInHex) {
  TestPcixCard& card = Running(true, false);
  const int h = card.Handle();
  cardsim_status_set(h, VX_STAT_CMP_FAIL, 1);
  // Wide values come in two items, high half first: items 2 and 3, 0x1 and 0xd0000010, print as
  // 1_d0000010, and items 6 and 7 as 12345_     bad. The low half is padded to eight places with
  // blanks, not zeros. Item 1 is the command and item 5 the attributes.
  const std::pair<int, uint32_t> details[] = {{1, 0x6},   {2, 0x1}, {3, 0xd0000010},
                                              {4, 0},     {5, 0x3}, {6, 0x12345},
                                              {7, 0xbad}, {8, 0},   {9, 0xabc}};
  for (auto [item, value] : details) cardsim_status_set(h, static_cast<vx_statustype>(item), value);
  card.UpdateStatus();
  EXPECT_EQ(Log(card),
            "DATA COMPARE ERROR\n"
            "\tBus Address:        1_d0000010\\h\n"
            "\tExpected:           0_     abc\\h\n"
            "\tReceived:       12345_     bad\\h\n"
            "\tCommand/Ext. Command:           6\\h /        0\\h\n"
            "\tAttributes:           3\\h\n"
            "Testcard Testcard reporting error\n");
  EXPECT_EQ(card.m_compareErrors, 1);
}

TEST_F(PcixStatus, AFailingReadEndsThePoll) {
  TestPcixCard& card = Running(true, false);
  cardsim_status_set(card.Handle(), VX_STAT_SPLITFAIL, 1);
  // The fault hits the first status read of the poll, so the split error planted above is never
  // reached and nothing is logged. The exception leaves the card in the error state.
  cardsim_fault("VornXStatusRead", VX_ERR_RANGE);
  EXPECT_NE(ErrorOf([&] { card.UpdateStatus(); }).find("line 962"), std::string::npos);
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  EXPECT_EQ(Log(card), "") << "the later events are not read";
}

TEST_F(PcixStatus, TheExerciserRunsUntilItsStoppedBitIsSet) {
  TestPcixCard& card = Offline();
  // Bit 0 alone decides: 4 has another bit set and still means running, while 5 = 4 + 1 means
  // stopped.
  for (auto [status, running] : {std::pair{0u, true}, {1u, false}, {4u, true}, {5u, false}}) {
    cardsim_status_set(card.Handle(), VX_STAT_TEST, status);
    EXPECT_EQ(card.IsExerciserRunning(), running) << status;
  }
}

}  // namespace
