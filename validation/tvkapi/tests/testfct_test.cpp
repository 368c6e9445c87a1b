/*
 * Checks how tests and scenarios bind to cards, report, start, stop and count time, using demo
 * cards that record the calls made on them as text. The Bench fixture owns one root and a pool
 * each for cards, tests and scenarios. Its helpers insert an object into its pool, and binding
 * then looks up ids in the pool below, so cards must exist before the tests that name them, and
 * tests before their scenarios. Results are read back from a card's call list, an object's log or
 * the collected errors. Tests that depend on time install a ManualClock and move it by hand.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "validation/core/include/testlib.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkscenario.h"
#include "validation/core/include/tvktestbase.h"
#include "validation/core/tests/testsupport.h"
#include "validation/tvkapi/tests/democard.h"

namespace {

using Calls = std::vector<std::string>;

// A root with a card pool and a test pool of its own making.
class Bench : public ::testing::Test {
 protected:
  // The cast holds only while New makes a DemoCard for T_TESTCARD, which is what m_registration is
  // there for.
  DemoCard* Card(const char* id) {
    auto* card = static_cast<DemoCard*>(TVKBase::New(&m_root, T_TESTCARD));
    card->SetID(id);
    m_cards.Insert(card, false);
    return card;
  }
  // A test of the function (none when null) over the cards named by items.
  TVKTestBase* Test(const char* id, const char* function, const char* items, BErr& errors) {
    auto* test = static_cast<TVKTestBase*>(TVKBase::New(&m_root, T_TEST));
    test->SetID(id);
    m_tests.Insert(test, false);
    if (function) test->GetPropA(pFunction) = function;
    if (items) test->GetPropA(pItemList) = items;
    // Binding comes last because it resolves the ids in pItemList against m_cards; an id that is
    // not in the pool ends up in errors.
    test->InitWithList(errors, &m_cards);
    return test;
  }
  // Uses the fixed id "T1" and fails on a binding error, so a second test, or one whose errors
  // matter, needs the overload above.
  TVKTestBase* Test(const char* function, const char* items) {
    BErr errors;
    TVKTestBase* test = Test("T1", function, items, errors);
    EXPECT_FALSE(errors) << errors.GetErrorText();
    return test;
  }
  // The n-th case of a table: the test "TK<n>" of the function on a card "K<n>" of its own.
  TVKTestBase* OnCardOfItsOwn(int n, const char* function, DemoCard*& card) {
    // For n = 1 the card is "K1" and the test "TK1". A fresh card per case means its call list
    // holds nothing from earlier cases.
    const std::string id = "K" + std::to_string(n);
    card = Card(id.c_str());
    BErr errors;
    TVKTestBase* test = Test(("T" + id).c_str(), function, id.c_str(), errors);
    EXPECT_FALSE(errors) << errors.GetErrorText();
    return test;
  }
  // A scenario of the tests named by items (none when null), bound to them.
  TVKScenario* Scenario(const char* items, BErr& bound) {
    auto* scenario = static_cast<TVKScenario*>(TVKBase::New(&m_root, T_SCENARIO));
    m_scenarios.Insert(scenario, false);
    if (items) scenario->GetPropA(pItemList) = items;
    // Looks the ids up in m_tests, so the tests must have been inserted before this call.
    scenario->InitWithList(bound, &m_tests);
    return scenario;
  }
  // GetNewLog hands over only what was logged since the last call, so a call whose result is
  // dropped clears the log before the next step.
  static std::string LogOf(TVKBase* object) {
    std::ostringstream text;
    object->GetNewLog(text);
    return text.str();
  }

  // Members are built in this order and destroyed in reverse: the pools hold the address of
  // m_root, so the root must come before them and outlive them.
  DemoCard::Registration m_registration;
  TestRoot m_root;
  TVKList m_cards{&m_root, T_TESTCARD};
  TVKList m_tests{&m_root, T_TEST};
  TVKList m_scenarios{&m_root, T_SCENARIO};
};

// The three lookups differ on purpose: the function by name is case-sensitive and gives null on a
// miss, the flags throw on a miss, and the description ignores case and gives null.
TEST(TestFunctions, TheTable) {
  EXPECT_EQ(TVKTestBase::GetTestFctByName("sysmemread"), &TVKTestBase::ms_testFcts[0]);
  EXPECT_EQ(TVKTestBase::GetTestFctByName("SysMemRead"), nullptr);
  EXPECT_EQ(TVKTestBase::GetTestFctFlags("busload"), 0x19u);
  EXPECT_EQ(TVKTestBase::GetTestFctFlags("cpu2card_card2cysmem"), 0x1du);
  try {
    TVKTestBase::GetTestFctFlags("nosuch");
    // Reached only when nothing was thrown, so a lookup that returns quietly fails the test.
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(e(), BErr::es_TESTNOTFOUND);
    EXPECT_NE(std::string(e.GetErrorText()).find("Test function: nosuch"), std::string::npos);
  }
  int rows = 0;
  // The table ends at a row whose shortName is null; that row is not counted.
  for (const STestFct* f = TVKTestBase::ms_testFcts; f->shortName; ++f) ++rows;
  EXPECT_EQ(rows, 15);
  EXPECT_STREQ(CPropDef::GetFuncDescFromShortName("SYSMEMREAD"), "Reads from main memory");
  EXPECT_EQ(CPropDef::GetFuncDescFromShortName("nosuch"), nullptr);
}

TEST(TestFunctions, ElapsedTimes) {
  struct Case {
    double seconds;
    const char* text;
  };
  // A time is shown in the largest unit it fills: 75 s is 75 / 60 = 1.25 min, and 0.5 s drops to
  // milliseconds.
  const Case cases[] = {
      {2, "2 s"}, {75, "1.25 min"}, {90, "1.5 min"}, {3 * 3600, "3 h"}, {0.5, "500 ms"}};
  for (const Case& c : cases) EXPECT_STREQ(TVKElapsedText(c.seconds), c.text) << c.seconds;
}

TEST_F(Bench, CardsAndFunctionAreBound) {
  Card("X1");
  Card("X2");
  BErr errors;
  TVKTestBase* both = Test("T1", pPeer2Peer, "X1,X2", errors);
  both->Check(errors);
  EXPECT_FALSE(errors) << errors.GetErrorText();
  // X1 is also used by the next test, so the locks are given up first.
  both->UnlockAll();

  BErr one;
  TVKTestBase* single = Test("T2", pPeer2Peer, "X1", one);
  single->Check(one);
  EXPECT_NE(std::string(one.GetErrorText())
                .find("Test T2: Wrong number of cards configured: 1 (range is 2-2)"),
            std::string::npos)
      << one.GetErrorText();

  // Two faults end up in one BErr: the unknown card id and the absent function. The test object
  // still exists, with a null function.
  BErr missing;
  TVKTestBase* none = Test("T3", nullptr, "X9", missing);
  EXPECT_EQ(none->GetTestFct(), nullptr);
  const std::string text = std::string(missing.GetErrorText());
  EXPECT_NE(text.find("X9"), std::string::npos) << text;
  EXPECT_NE(text.find("No Test function specified!"), std::string::npos) << text;
  // Unlike an absent function, an unknown name leaves by an exception.
  EXPECT_NE(ErrorOf([&] { Test("T4", "nosuch", nullptr, missing); }).find("Test function: nosuch"),
            std::string::npos);
}

TEST_F(Bench, DurationsAndStaticReport) {
  TVKTestBase* test = Test(pBusload, nullptr);
  test->GetPropA(pDuration) = "60";
  test->GetPropA(pStartTimeOffset) = "30";
  // The start delay counts too: 30 + 60 = 90.
  EXPECT_EQ(test->GetTotalDuration(), 90);
  struct Case {
    const char* duration;
    const char* shown;
  };
  // 90000 s are 25 h and print like 3600 s, because the hours start over after a full day.
  for (const Case c :
       {Case{"3600", "Duration:\t\t\t01:00:00\n"}, Case{"90000", "Duration:\t\t\t01:00:00\n"}}) {
    test->GetPropA(pDuration) = c.duration;
    std::ostringstream report;
    test->StaticReport(report);
    EXPECT_NE(report.str().find(c.shown), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("Test function:\t\tBusload Generator\n"), std::string::npos);
    EXPECT_NE(report.str().find("Bandwidth:\t\t\t100 %\n"), std::string::npos);
  }
}

TEST_F(Bench, PeerToPeerAndMasterToTarget) {
  DemoCard* k1 = Card("K1");
  DemoCard* k2 = Card("K2");
  // Different windows show who gets whose address: K1 is set up with K2's e0000000 and K2 with
  // K1's d0000000. The differing system id only adds a line to the log; the setup still goes on.
  k2->m_window = 0xE0000000;
  k2->m_systemId = 2;
  TVKTestBase* peers = Test(pPeer2Peer, "K1,K2");
  peers->GetPropA(pAddressSpace) = "io";
  peer2peer_init(peers);
  const std::string log = LogOf(peers);
  EXPECT_NE(log.find("Cards are not in same system, Peer To Peer not possible\n"),
            std::string::npos);
  EXPECT_NE(log.find("Setting up card K1 with address <IO:e0000000\\h> for Peer-To-Peer Traffic\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Setting up card K2 with address <IO:d0000000\\h> for "), std::string::npos);
  EXPECT_EQ(k2->Calls().back(), "MasterWRCSetup <IO:d0000000\\h> size 4096");

  BErr errors;
  // One direction only: K1 becomes the master on K2's window, while K2 just prepares as the target
  // and is not mentioned in the log.
  TVKTestBase* oneWay = Test("T2", pMaster2Target, "K1,K2", errors);
  peer2peer_init(oneWay);
  const std::string oneWayLog = LogOf(oneWay);
  EXPECT_NE(oneWayLog.find("Setting up card K1"), std::string::npos);
  EXPECT_EQ(oneWayLog.find("Setting up card K2"), std::string::npos);
  EXPECT_EQ(k2->Calls().back(), "TargetTestSetup");
  EXPECT_EQ(k1->Calls().back(), "MasterWRCSetup <MEM:e0000000\\h> size 4096")
      << "no address.space: memory";

  TVKTestBase* alone = Test("T3", pPeer2Peer, "K1", errors);
  EXPECT_NE(ErrorOf([&] { peer2peer_init(alone); }).find("testlib: secondCard"), std::string::npos);
}

TEST_F(Bench, AddressSpaceByText) {
  DemoCard* card = Card("K1");
  TVKTestBase* test = Test(pBusload, "K1");
  struct Case {
    const char* text;
    const char* call;
  };
  busload_init(test);
  EXPECT_EQ(card->Calls()[0], "GetAddress 0 -1") << "memory without address.space";
  // The first number in the call is the address space, 1 for IO and 0 for memory. Upper-case "IO"
  // works like the "io" used in the test above.
  for (const Case c : {Case{"IO", "GetAddress 1 -1"}, Case{"mem", "GetAddress 0 -1"}}) {
    test->GetPropA(pAddressSpace) = c.text;
    busload_init(test);
    const Calls calls = card->Calls();
    // Each busload_init appends to the same list and asks for the address in its last call but
    // one, so the index counts from the end.
    EXPECT_EQ(calls[calls.size() - 2], c.call) << c.text;
  }
}

TEST_F(Bench, ProcessorSideAndBuffers) {
  DemoCard* card = Card("K1");
  cpu2card_init(Test(pCpu2Card, "K1"));
  EXPECT_EQ(card->Calls().back(), "CPUTargetSetup -1 -1 cpu2card");

  BErr errors;
  TVKTestBase* both = Test("T2", pCpuCard2SysMem, "K1", errors);
  // The card is set up with half of the configured size: 4096 / 2 = 2048.
  both->GetPropA(pSize) = "4096";
  cpucard2sysmem_init(both);
  EXPECT_EQ(card->Calls().back(), "MasterWRCSetup <MEM:00100000\\h> size 2048");
  // A card that is not internal counts as remotely connected, and the same setup that just worked
  // now throws.
  card->m_internal = false;
  EXPECT_NE(ErrorOf([&] {
              cpucard2sysmem_init(both);
            }).find("Cannot run this test with remote connection"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] { sysmemread_init(nullptr); }).find("testlib: test"), std::string::npos);
}

// A test that moves data gives the card the size it was set to.
TEST_F(Bench, MemoryTestsTransferTheirSize) {
  struct Case {
    const char* function;
    void (*init)(TVKTestBase*);
    const char* call;
  };
  // No address is configured, so these are the addresses the setups arrive at without one:
  // 000b8000 for the first two functions, 00100000 for the third.
  const Case cases[] = {
      {pSysMemRead, sysmemread_init, "MasterReadSetup <MEM:000b8000\\h> size 8192"},
      {pCard2SysMemUser, card2sysmemuser_init, "MasterWRCSetup <MEM:000b8000\\h> size 8192"},
      {pCard2SysMem, card2sysmem_init, "MasterWRCSetup <MEM:00100000\\h> size 8192"},
  };
  int n = 0;
  for (const Case& c : cases) {
    DemoCard* card = nullptr;
    TVKTestBase* test = OnCardOfItsOwn(++n, c.function, card);
    test->GetPropA(pSize) = "8192";
    // The setup is called directly, with no Check or PrepareRun around it, so the last recorded
    // call is the transfer itself.
    c.init(test);
    EXPECT_EQ(card->Calls().back(), c.call) << c.function;
  }
}

// Run refuses a transfer that cannot take place before anything starts.
TEST_F(Bench, TheCheckRefusesATransferThatCannotRun) {
  struct Case {
    const char* key;
    const char* value;
    const char* error;  // null: none
  };
  // A size of 1 is the smallest that passes. The address set below lies in memory, so "mem" agrees
  // with it and "io" contradicts it.
  const Case cases[] = {
      {pSize, "0", "Size of 0 bytes, nothing to transfer"},
      {pSize, "1", nullptr},
      {pAddressSpace, "io", "Address <MEM:000b8000\\h> is not in address space io"},
      {pAddressSpace, "mem", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    DemoCard* card = nullptr;
    TVKTestBase* test = OnCardOfItsOwn(++n, pSysMemRead, card);
    test->GetPropA(pAddress) = "<MEM:000b8000\\h>";
    test->GetPropA(c.key) = c.value;
    BErr errors;
    test->Check(errors);
    test->UnlockAll();
    const std::string text = std::string(errors.GetErrorText());
    if (c.error) {
      EXPECT_NE(text.find("Test TK" + std::to_string(n) + ": " + c.error), std::string::npos)
          << c.key << " " << c.value << ": " << text;
    } else {
      EXPECT_FALSE(errors) << c.key << " " << c.value << ": " << text;
    }
  }
}

TEST_F(Bench, PreparationLimitsTheBandwidth) {
  struct Case {
    const char* function;
    const char* bandwidth;
    const char* call;
  };
  // The percentage reaches the card as a fraction, 40 / 100 = 0.4, and a busload without a value
  // runs at 1. For protocolcheck no limit is set, even with a bandwidth configured.
  const Case cases[] = {
      {pBusload, "40", "BandwidthSet 0.4"},
      {pBusload, nullptr, "BandwidthSet 1"},
      {pProtocolCheck, "40", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    DemoCard* card = nullptr;
    TVKTestBase* test = OnCardOfItsOwn(++n, c.function, card);
    if (c.bandwidth) test->GetPropA(pBandwidth) = c.bandwidth;
    test->PrepareRun();
    const Calls calls = card->Calls();
    EXPECT_EQ(calls.back(), "CardSetup");
    // CardSetup is the last call, so a limit can only show up just before it. The size test keeps
    // the unsigned size() - 2 from wrapping when CardSetup is the only call.
    const bool limited = calls.size() >= 2 && calls[calls.size() - 2].rfind("BandwidthSet", 0) == 0;
    if (c.call) {
      ASSERT_TRUE(limited) << c.function;
      EXPECT_EQ(calls[calls.size() - 2], c.call);
    } else {
      EXPECT_FALSE(limited) << c.function;
    }
    test->UnlockAll();
  }
}

TEST_F(Bench, AStopCutsTheStartDelayShort) {
  ManualClock clock;
  DemoCard* card = Card("K1");
  TVKTestBase* test = Test(pProtocolCheck, "K1");
  test->GetPropA(pStartTimeOffset) = "3600";
  test->Run();
  // Waits until the run sleeps on the clock, so that Stop meets a delay already in progress.
  clock.AwaitWaiters(1);
  // Nobody advances the clock, so a Stop that waited out the 3600 s would hang here.
  test->Stop();
  EXPECT_EQ(clock.NowMs(), 0) << "no time of the run clock passed";
  EXPECT_EQ(test->Status(), TVKBase::st_STOPPED);
  // A default-built thread id stands for no thread at all.
  EXPECT_EQ(card->RunThread(), std::thread::id()) << "the card never started";
  EXPECT_NE(LogOf(test).find("Test ready, waiting for start delay (1 h) to expire\n"),
            std::string::npos);
  // A stop that comes before the delay is armed does not wait either.
  for (int i = 0; i < 20; ++i) {
    // Without AwaitWaiters in between, Stop may land at varying moments of the start; twenty
    // rounds give it the chance to do so.
    test->Run();
    test->Stop();
  }
  EXPECT_EQ(card->RunThread(), std::thread::id());
}

TEST_F(Bench, ATestEndsAtThePollAfterItsDuration) {
  ManualClock clock;
  Card("K1");
  TVKTestBase* test = Test(pProtocolCheck, "K1");
  test->GetPropA(pDuration) = "10";
  test->PrepareRun();
  // Run returns before the test reports running, so the loop polls for that state first; moving
  // the clock earlier could shift the moment the test counts from.
  test->Run();
  while (test->UpdateStatus() != TVKBase::st_RUNNING) std::this_thread::yield();
  // Drops the start-up lines, since the comparisons below are exact.
  LogOf(test);
  // At exactly 10 s the test still runs; it ends at the first poll past its duration, here at 11
  // s.
  clock.Advance(10000);
  EXPECT_EQ(test->UpdateStatus(), TVKBase::st_RUNNING);
  EXPECT_EQ(LogOf(test), "time into test is 10 s.\n");
  clock.Advance(1000);
  EXPECT_EQ(test->UpdateStatus(), TVKBase::st_STOPPED);
  EXPECT_EQ(LogOf(test), "Test <T1> finished.\n elapsed time is 11 s\n");
  EXPECT_EQ(test->GetErr()(), BErr::es_PASSED);
  test->UnlockAll();
}

// A test without start delay is as far into its time as its scenario, also
// when the run starts between two whole seconds of the clock.
TEST_F(Bench, TestAndScenarioCountTheSameTime) {
  ManualClock clock;
  Card("K1");
  TVKTestBase* test = Test(pProtocolCheck, "K1");
  BErr bound;
  TVKScenario* scenario = Scenario("T1", bound);
  // Starts at 1.5 s. After the first step the clock shows 2.4 s, so counting whole clock seconds
  // would give 2 - 1 = 1, although only 0.9 s have passed. The next steps bring the elapsed time
  // to 1.1 s and 2.1 s.
  clock.Advance(1500);
  scenario->Run();
  while (scenario->UpdateStatus() != TVKBase::st_RUNNING) std::this_thread::yield();
  LogOf(scenario);
  LogOf(test);
  for (int64_t step : {900, 200, 1000}) {
    clock.Advance(step);
    // Only the scenario is polled, yet the test logs its line too, because the scenario updates
    // its tests.
    scenario->UpdateStatus();
    const std::string scenarioLine = LogOf(scenario);
    const std::string testLine = LogOf(test);
    ASSERT_EQ(scenarioLine.rfind("time into scenario is ", 0), 0u) << scenarioLine;
    ASSERT_EQ(testLine.rfind("time into test is ", 0), 0u) << testLine;
    // 22 and 18 are the lengths of the two prefixes checked above, which leaves just the times to
    // compare.
    EXPECT_EQ(scenarioLine.substr(22), testLine.substr(18)) << clock.NowMs();
  }
  scenario->Stop();
  scenario->UnlockAll();
}

TEST_F(Bench, ScenariosBindTheirTests) {
  BErr errors;
  TVKTestBase* t1 = Test("T1", pBusload, nullptr, errors);
  Test("T2", pBusload, nullptr, errors);
  TVKTestBase* t3 = Test("T3", pBusload, nullptr, errors);
  t1->GetPropA(pStartTimeOffset) = "10";
  t1->GetPropA(pDuration) = "60";
  t3->GetPropA(pStartTimeOffset) = "0";
  t3->GetPropA(pDuration) = "30";
  BErr bound;
  // Both the comma and the full stop separate ids, so three tests are bound.
  TVKScenario* scenario = Scenario("T1,T2.T3", bound);
  EXPECT_FALSE(bound);
  EXPECT_EQ(scenario->GetChildList()->GetObjectIdList(), "T1,T2,T3");
  // Binding alone takes no lock on a test.
  EXPECT_FALSE(t3->IsLocked());

  // T9 is reported, but the tests that were found stay bound. The total is the longest one and not
  // a sum: T1 needs 10 + 60 = 70 s, T3 only 0 + 30.
  scenario->GetPropA(pItemList) = "T1,T9,T3";
  scenario->InitWithList(bound, &m_tests);
  EXPECT_EQ(bound(), BErr::es_TESTNOTFOUND);
  EXPECT_STREQ(bound.GetErrorText(), "Test not found: T9");
  EXPECT_EQ(scenario->GetTotalDuration(), 70);

  BErr check;
  TVKScenario* empty = Scenario(nullptr, check);
  empty->Check(check);
  // The helper sets no id, so the second "Scenario" is the name the object has without one.
  EXPECT_NE(std::string(check.GetErrorText()).find("Scenario Scenario: No tests configured"),
            std::string::npos);
}

}  // namespace
