// The driver client: opening on first use, the aligned allocation with its
// recoverable skip byte, map failures and their console lines.
#include <gtest/gtest.h>

#include <sstream>

#include "agent/driverclient.h"
#include "platform/pcidrv/simmachine.h"

namespace fsiagent {
namespace {

// Runs the client against a simulated machine and captures its console, so that return values,
// request effects and exact message texts can be checked together.
class DriverClientTest : public ::testing::Test {
 protected:
  pcidrv::SimMachine machine;
  std::ostringstream out;
  Console console{out};
  DriverClient client{machine, console};
};

TEST_F(DriverClientTest, AllocationIsAlignedTo128AndFreedFromItsAddressAlone) {
  // Holds the physical start of the block, the aligned address expected from it and the skip less
  // one. In the last case 0x1FFFFFFC0 rounds up across a 32-bit boundary to 0x200000000, a skip of
  // 64, stored as 63.
  struct Case {
    uint64_t block;
    uint64_t aligned;
    uint8_t stored;
  };
  // clang-format off
  const Case cases[] = {
      {0x20000000, 0x20000080, 127},  // already a multiple: skip 128
      {0x20000010, 0x20000080, 0x6F},
      {0x2000007F, 0x20000080, 0},
      {0x1'FFFF'FFC0, 0x2'0000'0000, 63},
  };
  // clang-format on
  for (const Case& c : cases) {
    machine.set_next_physical(c.block);
    uintptr_t virt = 0;
    uint64_t physical = 0;
    ASSERT_EQ(client.DriverAllocate(4096, virt, physical), 0);
    EXPECT_EQ(physical, c.aligned);
    EXPECT_EQ(*reinterpret_cast<uint8_t*>(virt - 1), c.stored);
    EXPECT_EQ(client.DriverFree(virt), 0);
    // No block is left, so the start worked out from the skip byte was the one the machine had
    // handed out.
    EXPECT_EQ(machine.blocks(), 0u);
  }
  // Four rounds of allocating and freeing share a single open.
  EXPECT_EQ(machine.opens(), 1);
}

TEST_F(DriverClientTest, AMapReplyOtherThan255FailsWithBothDetailLines) {
  machine.add_memory(0xF0000000, 0x1000);
  // A status other than the mapped one fails the call, and both numbers must turn up in
  // hexadecimal in the last line.
  machine.set_map_status(7, 0xC0000022);
  EXPECT_EQ(client.DriverMapPhysical(0xF0000000, 0, 0x1000, 3, 0), 0u);
  EXPECT_EQ(out.str(),
            "The driver \"pcidrv2k[_64].sys\"was made: Dec 17 2026.\n"
            "\n\nMap Physical Memory Failed.\n"
            "  Trying to map from 00000000 f0000000 for 0x1000 bytes, bus 3, mem/io 0\n"
            "  Extended Error Codes (please report to TQ): 7, c0000022\n");
}

TEST_F(DriverClientTest, AVersionFailureEndsTheMapWithItsBanner) {
  // The version is read before the map request, so its failure ends the call there; the banner is
  // printed without the system's text.
  machine.fail(pcidrv::Request::version, "The request is not supported.");
  EXPECT_EQ(client.DriverMapPhysical(0, 0, 4, 0, 0), 0u);
  EXPECT_EQ(out.str(), "\n ************* Reading the version string failed. ************* \n\n");
}

TEST_F(DriverClientTest, AnAbsentDriverFailsEveryOperationAndIsTriedAgain) {
  machine.fail(pcidrv::Request::open, "The system cannot find the file specified.", true);
  uintptr_t virt = 0;
  uint64_t physical = 0;
  uint32_t data = 0x1234;
  EXPECT_EQ(client.DriverMapPhysical(0, 0, 4, 0, 0), 0u);
  EXPECT_EQ(client.DriverAllocate(16, virt, physical), -1);
  // 0x1000 is no real block. The failed open returns before the skip byte in front of the address
  // would be read.
  EXPECT_EQ(client.DriverFree(0x1000), -1);
  EXPECT_EQ(client.DriverPortIo(pcidrv::kReadDword, 0xCFC, data), -1);
  EXPECT_EQ(data, 0x1234u);
  client.DriverUnmap(0x1000);
  // One open attempt for each of the five calls above, each with its own message.
  EXPECT_EQ(machine.opens(), 5);
  std::string line = "CreateFile failed: The system cannot find the file specified.\n";
  std::string five;
  for (int i = 0; i < 5; ++i) five += line;
  EXPECT_EQ(out.str(), five);
}

TEST_F(DriverClientTest, FailedRequestsPrintTheirMessages) {
  uint32_t data = 0;
  machine.fail(pcidrv::Request::port_io, "Access is denied.");
  EXPECT_EQ(client.DriverPortIo(pcidrv::kReadDword, 0x80, data), -1);
  // Nothing was mapped at 0x4000, so the machine refuses the request; DriverUnmap returns nothing
  // and the message is the only sign.
  client.DriverUnmap(0x4000);
  EXPECT_EQ(out.str(),
            "DeviceIoControl failed (IO_ACCESS):\nAccess is denied.\n"
            "DeviceIoControl failed (UNMAP_USER_PHYSICAL_MEMORY):\nThe parameter is incorrect.\n");
}

}  // namespace
}  // namespace fsiagent
