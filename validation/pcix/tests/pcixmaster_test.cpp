/*
 * Checks how the card's Stop() ends a running exerciser: it asks for a stop, polls the status, and
 * finally breaks the exerciser or logs a warning. JumpClock replaces the run clock, so the long
 * wait takes no real time and its intervals can be counted. The simulator either holds the status
 * at running or lets a real stop take effect.
 */
#include "validation/core/include/tvkclock.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

// A run clock that jumps to every deadline at once and keeps the waits.
class JumpClock : public HostClock {
 public:
  // Installed for the whole process, hence the reset to nullptr in the destructor.
  JumpClock() { TVKClock::Set(this); }
  ~JumpClock() override { TVKClock::Set(nullptr); }
  int64_t NowMs() override { return m_now; }
  bool WaitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, int64_t deadlineMs,
                 const std::function<bool()>& done) override {
    // Keeps the length of the wait before moving the time on; neither the lock nor the condition
    // variable is used, so nothing blocks.
    m_waits.push_back(deadlineMs - m_now);
    m_now = deadlineMs;
    return done();
  }
  int64_t m_now = 0;
  std::vector<int64_t> m_waits;
};

class PcixMasterStop : public PcixTest {
 protected:
  // The card's own stop on the way out still goes by this clock.
  ~PcixMasterStop() override { m_card.reset(); }

  // An offline card whose exerciser runs and does not stop.
  TestPcixCard& Stuck() {
    TestPcixCard& card = Offline();
    card.m_useUnit[TVKTestCard::u_MASTER] = true;
    // The status is forced, so VornXExerciserStop is accepted but the polls go on reading
    // "running".
    cardsim_status_set(card.Handle(), VX_STAT_TEST, VX_STAT_TEST_RUNNING);
    return card;
  }
  void Stop(TestPcixCard& card) {
    cardsim_log_clear();
    card.Stop();
  }
  // Destroyed before the members of the base class, which is why the destructor above drops the
  // card first.
  JumpClock m_clock;
};

TEST_F(PcixMasterStop, AnUnusedExerciserIsNotAsked) {
  TestPcixCard& card = Stuck();
  // With no exerciser unit in use Stop() does not even read the status, although the simulator
  // reports a running one.
  card.m_useUnit[TVKTestCard::u_MASTER] = false;
  Stop(card);
  EXPECT_TRUE(Calls("VornXStatusRead").empty());
  EXPECT_TRUE(m_clock.m_waits.empty());
}

TEST_F(PcixMasterStop, AStuckExerciserIsBrokenAfterPoll257) {
  TestPcixCard& card = Stuck();
  Stop(card);
  EXPECT_EQ(Calls("VornXExerciserStop").size(), 1u);
  EXPECT_EQ(Calls("VornXStatusRead(" + std::to_string(card.Handle()) + ", 47").size(), 258u)
      << "the first look and 257 polls";
  EXPECT_EQ(Calls("VornXExerciserBreak").size(), 1u);
  // One wait more than the 257 polls.
  EXPECT_EQ(m_clock.m_waits.size(), 258u);
  EXPECT_EQ(m_clock.m_waits.front(), 10) << "133 MHz: the shortest interval";
  EXPECT_EQ(std::string(card.Log().GetString()),
            "CCardGeneric::StopMaster: Unable to stop exerciser; attempt break\n");
  EXPECT_TRUE(card.LockIsFree());
}

TEST_F(PcixMasterStop, WithoutBreakOnlyAWarningIsLogged) {
  TestPcixCard& card = Stuck();
  card.Props()[pExerciserBreak] = false;
  // Slow enough to lengthen the interval from 10 to 20 ms.
  card.m_location.SetBusSpeed(50000);
  Stop(card);
  EXPECT_TRUE(Calls("VornXExerciserBreak").empty());
  EXPECT_EQ(m_clock.m_waits.front(), 20) << "a slow bus polls less often";
  EXPECT_EQ(std::string(card.Log().GetString()),
            "Unable to stop exerciser. Next test may not run. Set \"exerciser.break\" to 1 to "
            "break it next time\n");
}

TEST_F(PcixMasterStop, AnExerciserThatStopsEndsTheWait) {
  TestPcixCard& card = Offline();
  // The target alone is enough for the exerciser to count as used.
  card.m_useUnit[TVKTestCard::u_TARGET] = true;
  // Started through the library and not forced, so the stop really changes the status and a single
  // wait is enough.
  ASSERT_EQ(VornXExerciserRun(card.Handle()), VX_OK);
  Stop(card);
  EXPECT_EQ(Calls("VornXExerciserStop").size(), 1u);
  EXPECT_TRUE(Calls("VornXExerciserBreak").empty());
  EXPECT_EQ(m_clock.m_waits.size(), 1u);
  EXPECT_FALSE(card.IsExerciserRunning());
  EXPECT_EQ(std::string(card.Log().GetString()), "");
}

}  // namespace
