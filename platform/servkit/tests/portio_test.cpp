/*
 * Checks the byte order and sharing of ports between widths, the one-time read fault, and writes
 * from several threads. Port values and faults are global, so the fixture clears them before and
 * after each test.
 */
#include "platform/servkit/portio.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/servkit/servsim.h"

namespace {

class PortIo : public ::testing::Test {
 protected:
  void SetUp() override { ServkitSimReset(); }
  void TearDown() override { ServkitSimReset(); }
};

TEST_F(PortIo, WidthsShareTheBytesOfThePorts) {
  EXPECT_EQ(IoReadDWORD(0x300), 0xFFFFFFFFu) << "ports never written float high";
  IoWriteDWORD(0x300, 0x11223344);
  EXPECT_EQ(IoReadBYTE(0x300), 0x44);
  EXPECT_EQ(IoReadBYTE(0x303), 0x11);
  // Port 0x301 holds 0x33 and 0x302 holds 0x22.
  EXPECT_EQ(IoReadWORD(0x301), 0x2233);
  IoWriteWORD(0x302, 0xABCD);
  EXPECT_EQ(IoReadDWORD(0x300), 0xABCD3344u);
  IoWriteBYTE(0x304, 0x5A);
  EXPECT_EQ(IoReadDWORD(0x302), 0xFF5AABCDu);
}

TEST_F(PortIo, InjectedReadFaultHitsOnce) {
  IoWriteWORD(0x1000, 0xABCD);
  ServkitSimPortReadFault(0x1001, 0xFF);
  EXPECT_EQ(IoReadBYTE(0x1000), 0xCD) << "another port leaves the fault waiting";
  // 0xAB at port 0x1001 becomes 0x54 under mask 0xFF.
  EXPECT_EQ(IoReadWORD(0x1000), 0x54CD);
  EXPECT_EQ(IoReadWORD(0x1000), 0xABCD);
}

TEST_F(PortIo, ThreadsOnSeparatePortsDoNotDisturbEachOther) {
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      // The ports are 16 apart, but the threads share one map.
      for (uint32_t i = 0; i < 500; ++i) IoWriteDWORD(0x2000 + 16 * t, i * 7 + t);
    });
  }
  for (auto& th : threads) th.join();
  for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(IoReadDWORD(0x2000 + 16 * t), 499 * 7 + t);
}

}  // namespace
