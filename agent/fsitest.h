// The memory and I/O test a card asks for: one of the card's own BAR
// ranges, mapped through the driver, written with a random pattern and
// read back pass after pass on a thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "agent/configspace.h"
#include "agent/console.h"
#include "agent/driverclient.h"
#include "agent/standard_random.h"

namespace fsiagent {

// Test states, as FSI_TEST_STATUS answers them.
enum TestState : uint32_t {
  kTestIdle = 0,
  kTestRunning = 1,
  kTestAlreadyRunning = 2,  // FSI_TEST_START answer only
  kTestDataError = 3,
  kTestNoBar = 5,  // FSI_TEST_START answer only: the BAR reads 0 or is no BAR
  kTestMapFailed = 6,
};

struct TestContext {
  enum class Routine { none, memory, io };
  Routine routine = Routine::none;
  std::thread thread;
  std::atomic<uint32_t> state{kTestIdle};
  std::atomic<uint32_t> stop{0};
  uintptr_t mapped = 0;
  std::vector<uint8_t> data;
  uint32_t size = 0;
};

class FsiTest {
 public:
  FsiTest(DriverClient& driver, Console& console, StandardRandom& random)
      : driver_(driver), config_(driver), console_(console), random_(random) {}

  // Starts a test of the BAR (low and upper half) over `size` bytes on the
  // card's bus; the state afterwards.
  void StartTest(TestContext& test, uint32_t bus, uint32_t bar, uint32_t upper, uint32_t size);
  // Ends a running test and frees what it holds.
  void StopTest(TestContext& test);
  // Frees what a test that ended by itself (or never mapped) still holds.
  void Release(TestContext& test);
  // Bytes the card's BAR decodes, from sizing it; 0 when it cannot be sized.
  uint64_t DecodedSize(uint16_t id, int slot);

 private:
  void TestThread(TestContext& test);
  uint32_t MemoryTest(TestContext& test);
  uint32_t IoTest(TestContext& test);
  void data_error(TestContext& test, uint32_t expected, uint32_t received, uintptr_t address);

  DriverClient& driver_;
  ConfigSpace config_;
  Console& console_;
  StandardRandom& random_;
};

}  // namespace fsiagent
