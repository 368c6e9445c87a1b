// The CPU test thread and its data-pattern routines.
#include "validation/core/include/tvkcputest.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "platform/servkit/servsim.h"
#include "validation/core/include/testlib.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvktestbase.h"
#include "validation/core/tests/cardsupport.h"

namespace {

// A function whose processor side is the routine.
STestFct Function(void (*run)(TVKThread*)) {
  // The fields are filled by position, so a change to the order of STestFct's members must be
  // followed here. The routine under test is the one function pointer set; the others stay null.
  return {"CPU side", "cpuside", nullptr, run, nullptr, 1, 1, "", 0};
}

class CpuTest : public ::testing::Test {
 protected:
  // Injected port faults belong to the simulator, not to a test object, so they are cleared on
  // both sides of a test.
  void SetUp() override { ServkitSimReset(); }
  void TearDown() override { ServkitSimReset(); }

  // Waits (without a time limit that decides anything) until done holds.
  static void Await(const std::function<bool()>& done) {
    // The 20 seconds merely keep a broken test from hanging. Running out of time is not reported
    // here: the caller's next expectation has to notice that the condition does not hold.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
  }
  // Lets the passes run a while; the buffer is looked at only after the
  // thread ended, so nothing races with it.
  static void LetRun(TVKCPUTest& test) {
    // Waits first for the thread to leave st_STARTED, then gives it up to 50 sleeps of 1 ms, and
    // ends early if the test leaves st_RUNNING by itself.
    Await([&] { return test.Status() != TVKBase::st_STARTED; });
    for (int i = 0; i < 50 && test.Status() == TVKBase::st_RUNNING; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  static std::string LogOf(TVKCPUTest& test) {
    std::ostringstream os;
    test.GetLog(os);
    return os.str();
  }
};

// The value behind a log line's label, read as hexadecimal before "\h".
uint32_t HexAfter(const std::string& log, const std::string& label, size_t from = 0) {
  // The conversion skips blanks and stops at the first character that is no hex digit, so the "\h"
  // behind the number does no harm. A missing label gives 0xFFFFFFFF; passing the position of an
  // error message as the start keeps the search from matching an earlier one.
  const size_t at = log.find(label, from);
  return at == std::string::npos
             ? 0xFFFFFFFF
             : static_cast<uint32_t>(std::stoul(log.substr(at + label.size()), nullptr, 16));
}

// The root's second argument is the stop-on-error setting. With it on, the first wrong read ends
// the test in st_ERROR with a count of 1, and the later Stop must not turn that state into
// st_STOPPED.
TEST_F(CpuTest, APortThatReadsWrongIsLoggedAndCountedAndStopEndsTheThread) {
  CardRoot root(false, true);
  FakeCard card(&root);
  const STestFct function = Function(cpu2card_run);
  const BAddress ports(0x1000, 0, BAddress::as_IO, 8);
  ServkitSimPortReadFault(0x1000, 0x5A);
  TVKCPUTest test(&card, &function, ports);
  test.Run();
  // The wait has to come before Stop, which could otherwise end the thread before it has read the
  // faulty port.
  Await([&] { return test.Status() == TVKBase::st_ERROR; });
  test.Stop();
  EXPECT_EQ(test.Status(), TVKBase::st_ERROR);
  EXPECT_EQ(test.GetErrorCount(), 1);
  EXPECT_FALSE(test.GetErr()) << "the stop by the error is no runtime error";
  const std::string log = LogOf(test);
  // Searching backwards from position 0 can match only at the start, so this checks what the log
  // begins with.
  EXPECT_EQ(log.rfind("Starting CPU Test \nAddress is <IO:00001000\\h>\nVirtual address is 1000\n"
                      "Size is 8\n",
                      0),
            0u)
      << log;
  const size_t error = log.find("DATA COMPARE ERROR (WORD read)\n\tAddress: 1000\\h\n\tReceived:");
  ASSERT_NE(error, std::string::npos) << log;
  // The pattern value itself is not fixed here, so received and expected are combined by exclusive
  // or, which leaves just the flipped bits, 0x5A. If both labels were missing, 0xFFFFFFFF against
  // 0xFFFFFFFF would give 0 and the check would fail.
  EXPECT_EQ(HexAfter(log, "\tReceived:", error) ^ HexAfter(log, "\tExpected:", error), 0x5Au)
      << "the low byte read with the injected bits flipped";
}

// The range covers 0x2000 to 0x200F, and the faults sit at offsets 0, 4 and 12. After waiting for
// at least 3 errors the test demands exactly 3, so the faults must not be counted again in
// whatever passes follow before Stop.
TEST_F(CpuTest, WithContinueEveryDifferenceIsCountedAndTheTestRunsOn) {
  CardRoot root(false, false);
  FakeCard card(&root);
  const STestFct function = Function(cpu2card_run);
  const BAddress ports(0x2000, 0, BAddress::as_IO, 16);
  for (uint32_t port : {0x2000u, 0x2004u, 0x200Cu}) ServkitSimPortReadFault(port, 0x01);
  TVKCPUTest test(&card, &function, ports);
  test.Run();
  Await([&] { return test.GetErrorCount() >= 3; });
  EXPECT_EQ(test.Status(), TVKBase::st_RUNNING);
  test.Stop();
  EXPECT_EQ(test.Status(), TVKBase::st_STOPPED);
  std::ostringstream report;
  int errors = 0;
  test.FinalReport(report, errors);
  EXPECT_EQ(report.str(), "\tFound 3 data compare errors.\n");
  EXPECT_EQ(errors, 3);
}

// From 0xFFF8 only 8 ports remain up to 0xFFFF, although the size asks for 0x100000. One fault
// lies on the first port and one on 0x10000, just past the end; a count of 2 would show that the
// pass ran over.
TEST_F(CpuTest, IoPassesEndAtTheEndOfThePortSpace) {
  CardRoot root(false, false);
  FakeCard card(&root);
  const STestFct function = Function(cpu2card_run);
  const BAddress ports(0xFFF8, 0, BAddress::as_IO, 0x100000);
  ServkitSimPortReadFault(0xFFF8, 0x01);
  ServkitSimPortReadFault(0x10000, 0x01);
  TVKCPUTest test(&card, &function, ports);
  test.Run();
  Await([&] { return test.GetErrorCount() >= 1; });
  // The first error comes right at the start of the range, so the thread gets more time to reach
  // the end before the count is judged.
  LetRun(test);
  test.Stop();
  EXPECT_EQ(test.GetErrorCount(), 1) << "no port beyond 0xFFFF is read";
}

// Six bytes are one 32-bit word and two bytes over. Stop-on-error is set, so a false difference in
// the remainder would show in the final state as well as in the count.
TEST_F(CpuTest, MemoryOfAnOddSizeGivesNoFalseDifferences) {
  CardRoot root(false, true);
  FakeCard card(&root);
  const STestFct function = Function(cpu2card_run);
  BAddress buffer(0, 0, BAddress::as_MEM, 6);
  // The address starts as 0 and gets real memory here; a memory address without a buffer ends the
  // test in st_ERROR, as WhatCannotBeTested shows.
  buffer.AllocateBuffer();
  TVKCPUTest test(&card, &function, buffer);
  test.Run();
  LetRun(test);
  test.Stop();
  EXPECT_EQ(test.GetErrorCount(), 0);
  EXPECT_EQ(test.Status(), TVKBase::st_STOPPED);
  EXPECT_NE(LogOf(test).find("Entered Run Function\nStarting Test (cpu2card_run)\n"),
            std::string::npos);
}

// Half of 22 is 11, but the processor's part is expected to start at byte 12. Bytes 0 to 11 must
// keep their fill and the processor works in bytes 12 to 21.
TEST_F(CpuTest, TheProcessorKeepsToItsHalfOfTheSharedBuffer) {
  CardRoot root(false, true);
  FakeCard card(&root);
  const STestFct function = Function(cpucard2sysmem_run);
  BAddress buffer(0, 0, BAddress::as_MEM, 22);  // halves of 11 bytes
  buffer.AllocateBuffer();
  uint8_t* bytes = buffer;
  // The fill marks untouched bytes, so it must be written before Run starts the thread.
  std::memset(bytes, 0xAA, 22);
  TVKCPUTest test(&card, &function, buffer);
  test.Run();
  LetRun(test);
  test.Stop();
  EXPECT_EQ(test.GetErrorCount(), 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bytes[i], 0xAA) << "byte " << i << " is the card's";
  // A test pattern may itself contain 0xAA, so it is enough that not all ten bytes still hold the
  // fill.
  EXPECT_FALSE(std::all_of(bytes + 12, bytes + 22, [](uint8_t b) { return b == 0xAA; }))
      << "the processor's half was tested";
}

// An address space the routine does not handle is logged and the test ends as stopped, while a
// memory address with no buffer behind it ends as an error. In both cases nothing is left in
// GetErr.
TEST_F(CpuTest, WhatCannotBeTested) {
  struct Case {
    BAddress address;
    TVKBase::EState end;
    const char* logged;
  };
  const Case cases[] = {
      {BAddress(0x10, 0, BAddress::as_CONF, 4), TVKBase::st_STOPPED, "Illegal address space\n"},
      {BAddress(0x10, 0, BAddress::as_MEM, 4), TVKBase::st_ERROR, "Entered Run Function\n"},
  };
  for (const Case& c : cases) {
    CardRoot root(false, true);
    FakeCard card(&root);
    const STestFct function = Function(cpu2card_run);
    TVKCPUTest test(&card, &function, c.address);
    test.Run();
    Await([&] { return test.Status() != TVKBase::st_RUNNING; });
    test.Stop();
    EXPECT_EQ(test.Status(), c.end) << c.logged;
    EXPECT_NE(LogOf(test).find(c.logged), std::string::npos);
    EXPECT_FALSE(test.GetErr()) << "\"No address assigned\" is a test error, not kept";
  }
  CardRoot root;
  TVKList owner(&root, T_TEST);
  TVKBase* other = TVKBase::New(&root, T_TEST);
  // The list takes a reference to the object and so deletes it when the list goes out of scope,
  // before the root does.
  owner.Insert(other, false);
  EXPECT_NE(ErrorOf([&] {
              // The routine must check the object's type before it uses it as a thread; a plain
              // T_TEST object ends in that assertion.
              cpu2card_run(static_cast<TVKThread*>(other));
            }).find("testlib: tvkThread->GetObjectType() == T_CPUTEST"),
            std::string::npos);
}

}  // namespace
