/*
 * Runs a pattern test over one BAR range. StartTest maps the range, fills the pattern and starts a
 * thread; the thread repeats whole write-then-compare passes until stop is set or a pass leaves a
 * state other than running. The caller and the thread share the TestContext, where state and stop
 * are atomic, while the pattern, size and mapping stay fixed as long as the thread runs. StopTest
 * or Release must join a finished or running thread before the same context is started again,
 * because assigning over a joinable std::thread terminates the program.
 */
#include "agent/fsitest.h"

#include <pthread.h>

#include <cstring>

#include "platform/pcidrv/pcidrv.h"

namespace fsiagent {

namespace {

uint32_t pattern_word(const TestContext& test, uint32_t offset) {
  uint32_t word = 0;
  std::memcpy(&word, test.data.data() + offset, sizeof word);
  return word;
}

}  // namespace

uint64_t FsiTest::DecodedSize(uint16_t id, int slot) {
  const uint16_t command = config_.ConfigRead16(id, 0x04);
  // Six is the number of BAR slots in an ordinary (type 0) header.
  const ConfigSpace::Bar bar = config_.SizeBar(id, command, slot, 6);
  if (!bar.present) return 0;
  const uint64_t start = uint64_t{bar.start_upper} << 32 | bar.start;
  const uint64_t end = uint64_t{bar.end_upper} << 32 | bar.end;
  // The end is inclusive: 0xF0000000 to 0xF0000FFF gives 0x1000 bytes.
  return end >= start ? end - start + 1 : 0;
}

void FsiTest::StartTest(TestContext& test, uint32_t bus, uint32_t bar, uint32_t upper,
                        uint32_t size) {
  test.stop = 0;
  test.state = kTestRunning;
  test.size = size;
  uint32_t address = 0, space = 0;
  // Bit 0 of a BAR marks I/O space. The type bits are masked off to get the address, one bit here
  // for I/O and four for memory, so 0xE001 becomes 0xE000.
  if (bar & 1) {
    test.routine = TestContext::Routine::io;
    address = bar & ~1u;
    space = pcidrv::kIoSpace;
  } else {
    test.routine = TestContext::Routine::memory;
    address = bar & ~0xFu;
    space = pcidrv::kMemorySpace;
  }
  test.mapped = driver_.DriverMapPhysical(address, upper, size, bus, space);
  if (test.mapped == 0) {
    console_.print("Mapping of physical address failed\n");
    test.state = kTestMapFailed;
    return;
  }
  console_.print("Mapping of physical address returned %p\n", reinterpret_cast<void*>(test.mapped));
  test.data.resize(size);
  for (uint8_t& byte : test.data) byte = static_cast<uint8_t>(random_.next() & 0xFF);
  // Started last, since the thread reads the mapping, the size and the pattern at once.
  test.thread = std::thread(&FsiTest::TestThread, this, std::ref(test));
}

void FsiTest::TestThread(TestContext& test) {
  void* self = reinterpret_cast<void*>(pthread_self());
  uint32_t result = test.state;
  console_.print("Starting test thread %p\n", self);
  // Stop is looked at only between passes, so a pass under way is finished first.
  while (test.stop == 0 && result == kTestRunning)
    result = test.routine == TestContext::Routine::io ? IoTest(test) : MemoryTest(test);
  console_.print("Exiting test thread %p\n", self);
}

void FsiTest::data_error(TestContext& test, uint32_t expected, uint32_t received,
                         uintptr_t address) {
  test.state = kTestDataError;
  console_.print("DATA ERROR:\n  expected data %08lx,\n  received data %08lx,\n  address is %p\n",
                 static_cast<unsigned long>(expected), static_cast<unsigned long>(received),
                 reinterpret_cast<void*>(address));
}

uint32_t FsiTest::MemoryTest(TestContext& test) {
  // Only whole dwords are tested: with a size of 10, offsets 0 and 4 are covered and the last two
  // bytes are left out.
  for (uint32_t offset = 0; offset + 4 <= test.size; offset += 4)
    driver_.write_mapped(test.mapped + offset, pattern_word(test, offset));
  for (uint32_t offset = 0; offset + 4 <= test.size; offset += 4) {
    const uint32_t expected = pattern_word(test, offset);
    const uint32_t received = driver_.read_mapped(test.mapped + offset);
    // A mismatch does not break off the pass, so each bad dword gets its own message; the changed
    // state ends the thread's loop afterwards.
    if (received != expected) data_error(test, expected, received, test.mapped + offset);
  }
  return test.state;
}

uint32_t FsiTest::IoTest(TestContext& test) {
  for (uint32_t offset = 0; offset + 4 <= test.size; offset += 4) {
    uint32_t word = pattern_word(test, offset);
    // For an I/O range the mapped value serves as the port number itself.
    driver_.DriverPortIo(pcidrv::kWriteDword, static_cast<uint32_t>(test.mapped + offset), word);
  }
  for (uint32_t offset = 0; offset + 4 <= test.size; offset += 4) {
    const uint32_t expected = pattern_word(test, offset);
    const auto port = static_cast<uint32_t>(test.mapped + offset);
    // A read that fails compares as all ones.
    uint32_t received = 0xFFFFFFFFu;
    if (driver_.DriverPortIo(pcidrv::kReadDword, port, received) != 0) received = 0xFFFFFFFFu;
    if (received != expected) data_error(test, expected, received, port);
  }
  return test.state;
}

// Joins before freeing, because the thread still uses the pattern and the mapping. It does not set
// stop, so it waits for a test that is still running, and it leaves state alone so that the
// outcome can still be read.
void FsiTest::Release(TestContext& test) {
  if (test.thread.joinable()) test.thread.join();
  test.data.clear();
  test.data.shrink_to_fit();
  if (test.mapped) driver_.DriverUnmap(test.mapped);
  test.mapped = 0;
  test.size = 0;
  test.routine = TestContext::Routine::none;
}

void FsiTest::StopTest(TestContext& test) {
  test.stop = 1;
  Release(test);
  test.state = kTestIdle;
}

}  // namespace fsiagent
