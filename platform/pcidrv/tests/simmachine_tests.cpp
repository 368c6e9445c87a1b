// The simulated machine: configuration mechanism #1, BAR sizing, mapped
// ranges with stuck bits, the allocator and injected failures.
#include <gtest/gtest.h>

#include "platform/pcidrv/simmachine.h"
#include "platform/pcidrv/tests/portio.h"

namespace pcidrv {
namespace {

using test::cfg_read;
using test::cfg_write;

// Drives SimMachine the way a driver client would and checks the numbers it gives back.
// Configuration registers are reached through cfg_read and cfg_write, mapped ranges through map,
// read_mapped and write_mapped, and ordinary ports through test::port. Every test builds its own
// machine, so functions, ranges and injected failures do not carry over from one test to the next.
TEST(SimMachine, ConfigurationSpaceThroughPortsWithWidthsAndAbsentFunctions) {
  SimMachine m;
  m.add_function(0x0208, 0x8086, 0x1234);
  EXPECT_EQ(cfg_read(m, 0x0208, 0x00), 0x12348086u);
  EXPECT_EQ(cfg_read(m, 0x0208, 0x02, kReadWord), 0x1234u);
  EXPECT_EQ(cfg_read(m, 0x0208, 0x03, kReadByte), 0x12u);
  EXPECT_EQ(cfg_read(m, 0x0300, 0x00, kReadWord), 0xFFFFu);
  // Without the enable bit nothing answers.
  test::port(m, kWriteDword, kConfigAddressPort, 0x0208u << 8);
  EXPECT_EQ(test::port(m, kReadDword, kConfigDataPort), 0xFFFFFFFFu);
}

TEST(SimMachine, BarsSizeAndRestoreLikeHardware) {
  SimMachine m;
  m.add_function(0x0100, 1, 2);
  m.set_bar(0x0100, 0, 0xF0000000, 0x1000);
  m.set_bar(0x0100, 1, 0x2'4000'0000, 0x10'0000, kBar64 | kBarPrefetch);
  m.set_bar(0x0100, 3, 0xE000, 0x20, kBarIo);
  cfg_write(m, 0x0100, 0x10, 0xFFFFFFFF);
  EXPECT_EQ(cfg_read(m, 0x0100, 0x10), 0xFFFFF000u);
  cfg_write(m, 0x0100, 0x10, 0xF0000000);
  EXPECT_EQ(cfg_read(m, 0x0100, 0x10), 0xF0000000u);
  // BAR 1 is 64-bit, so it fills two registers: 0x14 holds the low half 0x40000000 with the flag
  // bits 0xC, and 0x18 holds the high half 2.
  EXPECT_EQ(cfg_read(m, 0x0100, 0x14), 0x4000000Cu);
  EXPECT_EQ(cfg_read(m, 0x0100, 0x18), 0x2u);
  cfg_write(m, 0x0100, 0x14, 0xFFFFFFFF);
  // A size of 0x100000 gives the mask 0xFFF00000, and the flag bits 0xC stay readable in it.
  EXPECT_EQ(cfg_read(m, 0x0100, 0x14), 0xFFF0000Cu);
  cfg_write(m, 0x0100, 0x1C, 0xFFFFFFFF);
  // 0x20 ports give the mask 0xFFFFFFE0, with bit 0 still marking I/O space.
  EXPECT_EQ(cfg_read(m, 0x0100, 0x1C), 0xFFFFFFE1u);
  // An unimplemented BAR stays 0.
  cfg_write(m, 0x0100, 0x20, 0xFFFFFFFF);
  EXPECT_EQ(cfg_read(m, 0x0100, 0x20), 0u);
  // The count takes in both writes of 0x10, then 0x14, 0x1C and the unimplemented 0x20; the
  // address port writes of the helpers do not count.
  EXPECT_EQ(m.config_writes().size(), 5u);
}

TEST(SimMachine, MappedMemoryAndPortsWithStuckBits) {
  SimMachine m;
  m.add_memory(0xF0000000, 0x1000);
  m.add_ports(0xE000, 0x20);
  m.stick(0xF0000008, 0x1, 0x1);
  std::string error;
  MapReply reply;
  ASSERT_TRUE(m.map({kPciBusInterface, 0, 0xF0000000, 0, kMemorySpace, 0x1000}, reply, error));
  ASSERT_EQ(reply.status, kMapped);
  m.write_mapped(reply.mapped + 8, 0x10);
  // Bit 0 of this dword is stuck at 1, so a written 0x10 reads back as 0x11.
  EXPECT_EQ(m.read_mapped(reply.mapped + 8), 0x11u);
  EXPECT_EQ(m.mappings(), 1u);
  EXPECT_TRUE(m.unmap(reply.mapped, error));
  EXPECT_FALSE(m.unmap(reply.mapped, error));

  MapReply too_long;
  ASSERT_TRUE(m.map({kPciBusInterface, 0, 0xF0000000, 0, kMemorySpace, 0x2000}, too_long, error));
  // A range longer than the memory behind it is no failed call: map returns true and the reply's
  // status carries the refusal.
  EXPECT_NE(too_long.status, kMapped);

  MapReply io;
  ASSERT_TRUE(m.map({kPciBusInterface, 0, 0xE000, 0, kIoSpace, 0x20}, io, error));
  // An I/O mapping gives the port number itself, to be used with port_io.
  EXPECT_EQ(io.mapped, 0xE000u);
  test::port(m, kWriteDword, 0xE004, 0xAABBCCDD);
  EXPECT_EQ(test::port(m, kReadDword, 0xE004), 0xAABBCCDDu);
  EXPECT_EQ(test::port(m, kReadDword, 0xF000), 0xFFFFFFFFu);
}

TEST(SimMachine, AllocatorAndFailures) {
  SimMachine m;
  m.set_next_physical(0x20000000);
  std::string error;
  PhysicalMemoryRecord block{0, 0, 300};
  ASSERT_TRUE(m.allocate(block, error));
  EXPECT_EQ(block.physical, 0x20000000u);
  EXPECT_NE(block.virtual_address, 0u);
  // Only the block's start address frees it; an address 4 bytes inside is refused.
  EXPECT_FALSE(m.free({0, block.virtual_address + 4, 0}, error));
  EXPECT_TRUE(m.free(block, error));
  EXPECT_EQ(m.blocks(), 0u);

  m.fail(Request::open, "The system cannot find the file specified.");
  EXPECT_FALSE(m.open(error));
  EXPECT_EQ(error, "The system cannot find the file specified.");
  // The injected failure is used up by one open, so the second succeeds.
  EXPECT_TRUE(m.open(error));
  m.set_map_status(3, 0x77);
  m.add_memory(0x1000, 0x100);
  MapReply reply;
  EXPECT_TRUE(m.map({kPciBusInterface, 0, 0x1000, 0, kMemorySpace, 4}, reply, error));
  EXPECT_EQ(reply.status, 3u);
  EXPECT_EQ(reply.extended, 0x77u);
}

}  // namespace
}  // namespace pcidrv
