// The permutation guard and the card's ZQT check over the simulated
// classic permutation library.
#include <atomic>
#include <thread>

#include "platform/permlibp/permsim.h"
#include "validation/pci/tests/pcifixture.h"
#include "validation/pci/tvkzqtguard.h"

namespace {

class ZqtTest : public PCICardTest {
 protected:
  // Every test starts with an empty simulator log and one opened card that has the permutation
  // library switched on.
  void SetUp() override {
    PCICardTest::SetUp();
    permsim_reset();
    permsim_log_enable(true);
    card = std::make_unique<TestPCICard>(&root, "T4473A");
    card->Init();
    card->Props()[pUseZqt] = true;
  }
  // The card goes first, while the simulator and the base fixture are still up for its closing
  // calls.
  void TearDown() override {
    card.reset();
    permsim_reset();
    PCICardTest::TearDown();
  }
  // A wrong return value is only recorded, so the text still reaches the caller, be it a report or
  // an error.
  std::string Check(uint32_t flags, bool expected = true) {
    BString text;
    EXPECT_EQ(card->CheckZQT(flags, &text), expected);
    return std::string(text);
  }
  CardRoot root{true};
  std::unique_ptr<TestPCICard> card;
};

TEST_F(ZqtTest, AGuardHoldsTheOnePermutationContextUntilItEnds) {
  const int first = card->Handle();
  TestPCICard other(&root, "T4472A");
  other.Init();
  const int second = other.Handle();
  std::atomic<bool> secondOpen{false};
  // Declared outside the guard's scope because it can be joined only after that guard ends;
  // joining inside would wait forever.
  std::thread waiter;
  {
    TVKZqtGuard guard;
    ASSERT_TRUE(guard.Init(first));
    EXPECT_TRUE(permsim_has_context(first));
    EXPECT_FALSE(guard.Init(second)) << "one card per guard";
    // Needs its own thread: the holding thread is not blocked by the lock, as the refused second
    // Init just showed.
    waiter = std::thread([&] {
      TVKZqtGuard next;
      EXPECT_TRUE(next.Init(second));
      secondOpen = true;
      EXPECT_FALSE(permsim_has_context(first)) << "made only after the first guard ended";
    });
    // Gives the waiter time to reach the lock; a thread that starts late cannot make the check
    // below fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(secondOpen) << "waits for the first guard";
  }
  waiter.join();
  EXPECT_TRUE(secondOpen);
  EXPECT_FALSE(permsim_has_context(second)) << "deleted by its guard's end";

  permsim_fault("VornZqtInit", B_ERR_RANGE);
  {
    TVKZqtGuard failing;
    // Init asks for the error text with B_NO_HANDLE, so the message concerns the handle and not
    // the injected range error.
    EXPECT_EQ(ErrorOf([&] { failing.Init(first); }), "Card Error: Invalid card handle");
  }
  // On this thread a lock left held could be taken again unnoticed; another thread would hang.
  std::thread([&] {
    TVKZqtGuard after;
    EXPECT_TRUE(after.Init(first)) << "the lock is free again";
  }).join();
  { TVKZqtGuard never; }
  EXPECT_EQ(permsim_log().back(), "VornZqtDelete(128)");
}

TEST_F(ZqtTest, TheCheckGivesThePermutationReport) {
  card->Props()[pUseZqt] = false;
  EXPECT_EQ(Check(0x60), "ZQT not configured");
  // With the setting off the check succeeds without a single permutation library call.
  EXPECT_TRUE(permsim_log().empty());
  card->Props()[pUseZqt] = true;
  EXPECT_EQ(Check(0), "ZQT Report\nBus: 64 bit, 66 MHz\n") << "both tables off";

  card->Props()[pMasterAttrpageMemory] = 0u;
  card->Props()[pMasterAttrpageIo] = 3u;
  card->Props()[pZqtMasterAttrWaitsList] = "0,1,2";
  const std::string master = Check(0x20);
  // The text is cut before the first numbered list, leaving only the header and the attribute line
  // to compare.
  EXPECT_EQ(master.substr(0, master.find("  1:")),
            "ZQT Report\nBus: 64 bit, 66 MHz\nMaster attributes: 0=3 1=8000 2=1\n")
      << "the I/O page when the memory page is 0";
  EXPECT_NE(master.find("  1: 0,1,2\n"), std::string::npos) << master;
  EXPECT_EQ(permsim_variations(card->Handle(), "master").size(), 0u) << "context deleted";

  // The master settings are still in place, so the missing master section shows that the flags
  // alone pick the side.
  card->Props()[pTargetAttrpage] = 2u;
  const std::string target = Check(0x40);
  EXPECT_NE(target.find("Target attributes: 0=2 1=8000 2=1\n"), std::string::npos) << target;
  EXPECT_EQ(target.find("Master attributes"), std::string::npos);
}

TEST_F(ZqtTest, FailuresComeBackAsTheReportTextAndLeaveTheCardAlone) {
  permsim_fault("VornZqtReportWrite", B_ERR_RANGE);
  EXPECT_EQ(Check(0, false), "Card Error: injected fault in VornZqtReportWrite");
  // Unlike a guarded call, which fills m_err and sets st_ERROR, a failed check leaves both
  // untouched.
  EXPECT_FALSE(card->GetErr());
  EXPECT_EQ(card->Status(), TVKBase::st_IDLE);

  // Without a third argument the fault hits one call; a list refused as not variable still lets
  // the check succeed.
  permsim_fault("VornZqtMAttrVariationSet", BZQT_ERR_NOT_VARIABLE);
  Check(0x20);
  EXPECT_EQ(permsim_variations(card->Handle(), "master").size(), 0u);
  // With true the fault stays on, so each list fails and is dropped from the errors once its
  // reopen works.
  permsim_fault("VornZqtMAttrVariationSet", B_ERR_CONNECTION_LOST, true);
  EXPECT_EQ(Check(0x20).find("injected"), std::string::npos) << "cured by the reopen";
  permsim_fault("VornZqtMAttrVariationSet", B_ERR_RANGE, true);
  const std::string failed = Check(0x20, false);
  size_t lists = 0;
  for (size_t at = failed.find("injected fault"); at != std::string::npos;
       at = failed.find("injected fault", at + 1))
    ++lists;
  // Giving up at the first failed list would leave a count of 1.
  EXPECT_EQ(lists, 20u) << "every list tried, one error for all: " << failed;
}

}  // namespace

namespace {

TEST_F(PCICardTest, APreparedRunClaimsTheUnitsItUses) {
  CardRoot root(true);
  TestPCICard card(&root, "T4473A");
  card.Default();
  // Cleared after the defaults are set, so the stop counts below belong to CardInit alone.
  cardasim_log_clear();
  card.CardInit();
  for (b_resourcetype resource :
       {B_RES_EXERCISER, B_RES_PERFORMANCE, B_RES_TRACEMEM, B_RES_OBSERVER}) {
    uint32_t count = 0, port = 0;
    ASSERT_EQ(VornResourceIsLocked(card.Handle(), resource, &count, &port), B_OK);
    EXPECT_EQ(count, 1u) << resource;
  }
  EXPECT_FALSE(card.m_unitArmed[TVKTestCard::u_MASTER]) << "armed only by the test's set-up";
  EXPECT_TRUE(card.m_unitArmed[TVKTestCard::u_TARGET]);
  EXPECT_EQ(cardasim_calls("VornPerfStop"), 1);
  EXPECT_EQ(cardasim_calls("VornTraceStop"), 1);

  TestPCICard other(&root, "T4472A");
  other.Default();
  // Taken in the name of the RS-232 port, so CardInit meets a lock that another port holds.
  ASSERT_EQ(cardasim_resource_lock(other.Handle(), B_RES_TRACEMEM, 1, B_PORT_RS232), B_OK);
  EXPECT_EQ(ErrorOf([&] { other.CardInit(); }),
            "Card Error: Couldn't lock TRACEMEM. Maybe it is locked by another port");
  EXPECT_FALSE(other.m_useUnit[TVKTestCard::u_TRACEMEMORY]);
  EXPECT_FALSE(other.m_unitArmed[TVKTestCard::u_OBSERVER]) << "the later units are skipped";
}

}  // namespace
