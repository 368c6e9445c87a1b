/*
 * Covers the start of the master and the bandwidth limit that the set-up works into its
 * behaviours. MasterRun goes through a chain of conditions: armed, set up, enabled as initiator,
 * bus in PCI-X mode, and then the library's own start. For the limit, BandwidthSet must come
 * before CardSetup, which reads the averages of the programmed lines and raises their delay.
 * Results are read back from the simulator and from the card's log.
 */
#include "validation/pcix/tests/pcixfixture.h"

namespace {

class PcixMasterRun : public PcixTest {
 protected:
  // A card whose master the set-up programmed, on a bus whose system
  // enabled the card as a bus master.
  TestPcixCard& SetUp(uint32_t command = 0x7) {
    TestPcixCard& card = Master(false, TVKTestCard::mm_WRITE);
    card.CardSetup();
    // Written after the set-up and before the log is cleared, so the tests see only the calls of
    // MasterRun. In the command register 0x7 enables I/O, memory and bus mastering; 0x3 lacks bit
    // 2, the bus master enable.
    VornXConfRegWrite(card.Handle(), 0x4, command);
    cardsim_log_clear();
    return card;
  }
  std::string LogText() const { return std::string(m_card->Log().GetString()); }
};

TEST_F(PcixMasterRun, AProgrammedMasterStarts) {
  TestPcixCard& card = SetUp();
  card.MasterRun();
  EXPECT_EQ(Calls("VornXExerciserRun").size(), 1u);
  EXPECT_TRUE(card.IsExerciserRunning());
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
}

TEST_F(PcixMasterRun, AMasterThatIsNotReadyIsNotStarted) {
  TestPcixCard& card = SetUp();
  // An unarmed master is no error: MasterRun returns without a word.
  card.m_unitArmed[TVKTestCard::u_MASTER] = false;
  card.MasterRun();
  EXPECT_TRUE(cardsim_log().empty()) << "not armed: nothing asked";

  card.m_unitArmed[TVKTestCard::u_MASTER] = true;
  // Armed but not set up is a mistake of the caller. It throws before the library is asked, and
  // leaves the card idle with nothing recorded.
  card.m_unitSetUp[TVKTestCard::u_MASTER] = false;
  EXPECT_EQ(ErrorOf([&] { card.MasterRun(); }), "Card Error: Master not initialized");
  EXPECT_TRUE(cardsim_log().empty());
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
  EXPECT_FALSE(card.GetErr()) << "nothing recorded";
}

// What the card refuses to start with: logged, recorded, the card in error.
TEST_F(PcixMasterRun, TheCardsRefusalsPutItInError) {
  struct Case {
    uint32_t command;  // the command register the system left
    uint32_t pcixMode;
    bool runFails;
    const char* error;
    const char* logLine;
  };
  const Case cases[] = {
      {0x3, 1, false, "Initiator not enabled in configspace",
       "Initiator is not enabled in configspace.Check BIOS settings"},
      {0x7, 0, false, "Testcard is not in PCI-X Mode! Cannot Run",
       "Testcard is not in PCI-X Mode! Cannot Run"},
      {0x7, 1, true, "", "Master could not be started. See CardLog for details"},
  };
  for (const Case& c : cases) {
    // A new card for each case, since the refusal before left the old one in error.
    TestPcixCard& card = SetUp(c.command);
    cardsim_status_set(card.Handle(), VX_STAT_PCIXMODE, c.pcixMode);
    std::string error = c.error;
    if (c.runFails) {
      cardsim_fault("VornXExerciserRun", VX_ERR_RANGE);
      cardsim_log_clear();
    }
    const std::string thrown = ErrorOf([&] { card.MasterRun(); });
    if (c.runFails) {
      // Here the text comes from the library's last error, so it can only be read after the failed
      // start.
      error = VornXLastErrorStringGet(card.Handle());
      EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(thrown, "Card Error: " + error);
    EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
    EXPECT_EQ(std::string(card.GetErr().GetErrorText()), "Card Error: " + error);
    EXPECT_EQ(LogText(), std::string(c.logLine) + "\n");
    // The initiator check comes first and ends the run before the bus mode is read.
    if (c.command == 0x3) {
      EXPECT_TRUE(Calls("VornXStatusRead").empty()) << "no mode asked";
    }
  }
}

class PcixBandwidth : public PcixTest {
 protected:
  // A card whose write test is limited to fraction of the bus; one default
  // behaviour line (byte count 4096, no steps, 64-bit requests).
  TestPcixCard& Limited(double fraction) {
    TestPcixCard& card = Master(false, TVKTestCard::mm_WRITE);
    // Must precede CardSetup, which works out the delay from it.
    card.BandwidthSet(fraction);
    card.CardSetup();
    return card;
  }
  static uint32_t Delay(int h, uint32_t line) {
    uint32_t value = 0;
    VornXRIBehGet(h, line, VX_RIBEH_DELAY, &value);
    return value;
  }
};

TEST_F(PcixBandwidth, ALimitRaisesTheDelayOfEveryBehaviour) {
  TestPcixCard& card = Limited(0.4);
  // n = 1, M = (4096 / 8 + 3) = 515; D = ((1 / 0.4 - 1) * 515 - 1) - 2 = 769.5.
  EXPECT_EQ(Delay(card.Handle(), 0), 770u);
  // The exact delay of 769.5 clocks is stored as 770; the log gives the fraction 0.4 as a
  // percentage.
  EXPECT_EQ(std::string(card.Log().GetString()),
            "Overriding user setting for parameter <delay> to limit bandwidth to 40%\n");
  EXPECT_EQ(Traced("4710: VornXRIBehSet (m_handle, value, VX_RIBEH_DELAY, delayValue)").size(), 1u);
}

TEST_F(PcixBandwidth, NoBandwidthGivesTheLongestDelay) {
  // A fraction of 0 would divide by zero in the delay formula, so the longest delay the card
  // allows is taken instead.
  TestPcixCard& card = Limited(0.0);
  const vx_param_infotype* delay = nullptr;
  VornXParamInfoGet(card.Handle(), VX_PARAM_RIBEH, VX_RIBEH_DELAY, &delay, VX_ID_SEARCH);
  // Ends the test here, as the next line goes through the pointer.
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(Delay(card.Handle(), 0), delay->max);
  EXPECT_NE(std::string(card.Log().GetString()).find("to limit bandwidth to 0%"),
            std::string::npos);
}

TEST_F(PcixBandwidth, ALimitTheBehavioursMeetChangesNothing) {
  // 1.0 means no limit. For 0.995 the formula gives (1 / 0.995 - 1) * 515 - 3, about -0.4, so the
  // behaviours already keep the limit and the delay stays 0.
  for (double fraction : {1.0, 0.995}) {
    TestPcixCard& card = Limited(fraction);
    EXPECT_EQ(Delay(card.Handle(), 0), 0u) << fraction;
    EXPECT_EQ(std::string(card.Log().GetString()), "") << fraction;
    // Without a limit not even the averages are read.
    EXPECT_EQ(Traced("VornXRIBehGet").empty(), fraction == 1.0) << fraction;
  }
}

TEST_F(PcixBandwidth, AveragesGoOverTheLinesOfTheGroup) {
  TestPcixCard& card = Master(false, TVKTestCard::mm_WRITE);
  const int h = card.Handle();
  // The average runs over as many lines as this count says, so it must match the three lines
  // written below: byte counts 8, 16 and 32.
  VornXRIGenSet(h, VX_RIGEN_NUMBEHG0, 3);
  for (uint32_t line = 0; line < 3; ++line) VornXRIBehSet(h, line, VX_RIBEH_BYTECOUNT, 8 << line);
  double lines = 0;
  EXPECT_DOUBLE_EQ(card.GetRIBehAverage(VX_RIBEH_BYTECOUNT, &lines), (8 + 16 + 32) / 3.0);
  EXPECT_DOUBLE_EQ(lines, 3.0);
  // Blocks have a count of their own: (4 + 12) / 2 = 8.
  VornXRIGenSet(h, VX_RIGEN_NUMBLK, 2);
  VornXRIBlockSet(h, 0, VX_RIBLK_NUMBYTES, 4);
  VornXRIBlockSet(h, 1, VX_RIBLK_NUMBYTES, 12);
  EXPECT_DOUBLE_EQ(card.GetRIBlkAverage(VX_RIBLK_NUMBYTES), 8.0);
  // An unknown property also resets the line count, which still held 3 from the call above.
  EXPECT_DOUBLE_EQ(card.GetRIBehAverage(static_cast<vx_ribehtype>(99), &lines), 0.0)
      << "no such property";
  EXPECT_DOUBLE_EQ(lines, 0.0);
}

}  // namespace
