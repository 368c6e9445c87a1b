// The address-map check over topology fixtures of the simulated machine
// (bridges, 64-bit BARs, closed windows, disabled decoding), over hand-made
// maps for the overlap and low-memory rules, and over this machine's own
// PCI topology, read-only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "agent/addrmap.h"
#include "platform/pcidrv/simmachine.h"
#include "platform/pcidrv/sysfs.h"

namespace fsiagent {
namespace {

using pcidrv::kBar64;
using pcidrv::kBarIo;
using pcidrv::kBarPrefetch;

constexpr uint16_t kHostBridge = 0x0000;
constexpr uint16_t kDevice = 0x0008;
constexpr uint16_t kBridge = 0x0010;
constexpr uint16_t kBehind = 0x0100;

class AddrMapTest : public ::testing::Test {
 protected:
  // Host bridge, a device on bus 0 and a bridge to bus 1 with I/O window
  // 0xD000-0xDFFF, memory window 0xF1000000-0xF1FFFFFF, prefetchable
  // window closed, and a device behind it inside both windows.
  void SetUp() override {
    m.add_function(kHostBridge, 0x8086, 0x0001);
    m.add_function(kDevice, 0x8086, 0x0002);
    m.set_bar(kDevice, 0, 0xF0000000, 0x1000);
    m.set_bar(kDevice, 1, 0xE000, 0x20, kBarIo);
    m.add_function(kBridge, 0x8086, 0x0003, 1);
    set_bridge(kBridge, 0, 1, 0xD0D0, 0xF1F0F100, 0x0000FFF0);
    m.add_function(kBehind, 0x8086, 0x0004);
    m.set_bar(kBehind, 0, 0xF1000000, 0x100000);
    m.set_bar(kBehind, 1, 0xD000, 0x100, kBarIo);
  }

  void set_bridge(uint16_t id, uint8_t primary, uint8_t secondary, uint16_t io, uint32_t mem,
                  uint32_t pref, uint16_t control = 0) {
    m.set_config(id, 0x18, uint32_t{secondary} << 8 | primary);
    m.set_config(id, 0x1C, io);
    m.set_config(id, 0x20, mem);
    m.set_config(id, 0x24, pref);
    m.set_config(id, 0x3C, uint32_t{control} << 16);
  }

  uint32_t check() { return AddressMapCheck(client, console).CheckAddressMap(); }

  size_t writes_at(uint16_t id, uint32_t offset) const {
    size_t n = 0;
    for (const auto& w : m.config_writes()) n += w[0] == id && w[1] == offset;
    return n;
  }

  pcidrv::SimMachine m;
  std::ostringstream out;
  Console console{out};
  DriverClient client{m, console};
};

TEST_F(AddrMapTest, AConsistentMapHasNoProblemsAndEveryBarIsRestored) {
  const uint32_t before = m.config(kDevice, 0x10);
  EXPECT_EQ(check(), 0u);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(m.config(kDevice, 0x10), before);
  EXPECT_EQ(m.config(kDevice, 0x04), 0x3u);
  // Sizing writes all ones and the value back, with decoding off around it.
  EXPECT_EQ(writes_at(kDevice, 0x10), 2u);
  EXPECT_EQ(writes_at(kDevice, 0x04), 12u);
}

TEST_F(AddrMapTest, A64BitBarTakesTwoSlotsAndIsCheckedAgainstThePrefetchableWindow) {
  m.set_bar(kBehind, 2, 0x2'0000'0000, 0x100000, kBar64 | kBarPrefetch);
  EXPECT_EQ(check(), 1u);
  EXPECT_EQ(out.str(), "BridgePreMemTransferRange incorrect: PrimaryBus=0x0000, Device=0x0100\n");
  // The upper half is sized with its BAR, never on its own.
  EXPECT_EQ(writes_at(kBehind, 0x1C), 2u);
}

TEST_F(AddrMapTest, AClosedMemoryWindowPutsEveryMemoryRangeBehindItOutside) {
  set_bridge(kBridge, 0, 1, 0xD0D0, 0xE000F100, 0x0000FFF0);
  EXPECT_EQ(check(), 1u);
  EXPECT_EQ(out.str(), "BridgeMemTransferRange incorrect: PrimaryBus=0x0000, Device=0x0100\n");
}

TEST_F(AddrMapTest, AnIoRangeOutsideTheWindowAndAnOverlapOnOneBus) {
  m.set_bar(kBehind, 1, 0xC000, 0x100, kBarIo);
  m.add_function(0x0018, 0x8086, 0x0005);
  m.set_bar(0x0018, 0, 0xE010, 0x10, kBarIo);
  EXPECT_EQ(check(), 2u);
  EXPECT_EQ(out.str(),
            "BridgeIOTransferRange incorrect: PrimaryBus=0x0000, Device=0x0100\n"
            "Overlapping Region detected: Device1=0x0008, Device2=0x0018\n");
}

TEST_F(AddrMapTest, DisabledMemoryDecodingContributesNoMemoryRangesAndIsNotSized) {
  m.set_config(kDevice, 0x04, 0x1);
  m.set_bar(kDevice, 2, 0x00070000, 0x1000);  // would be below DOS
  EXPECT_EQ(check(), 0u);
  EXPECT_EQ(writes_at(kDevice, 0x10), 0u);
  EXPECT_EQ(writes_at(kDevice, 0x14), 2u);
}

TEST_F(AddrMapTest, IsaAliasingOfABridgeBehindAnIsaEnabledBridge) {
  set_bridge(kBridge, 0, 1, 0xD0D0, 0xF1F0F100, 0x0000FFF0, 0x4);
  m.add_function(0x0108, 0x8086, 0x0006, 1);
  set_bridge(0x0108, 1, 2, 0x00F0, 0x0000FFF0, 0x0000FFF0);
  const uint32_t problems = check();
  EXPECT_NE(out.str().find("ISAAliasing: PrimaryBus=0x0001 SecondaryBus=0x0002, Num=0x0002\n"),
            std::string::npos);
  EXPECT_GE(problems, 1u);
}

TEST_F(AddrMapTest, MultiFunctionDevicesAreProbedForTheirOtherFunctions) {
  m.add_function(0x0020, 0x8086, 0x0007, 0x80);
  m.add_function(0x0023, 0x8086, 0x0008);
  m.set_bar(0x0023, 0, 0x00070000, 0x1000);
  m.add_function(0x002B, 0x8086, 0x0009);  // function 3 of a single-function device
  m.set_bar(0x002B, 0, 0x00060000, 0x1000);
  EXPECT_EQ(check(), 1u);
  EXPECT_EQ(out.str(), "BelowDOS: Startaddress=0x00070000 device=0x0023\n");
}

// Hand-made ranges for the overlap and low-memory rules.
TEST(AddrMapRules, OverlapsAndLowMemory) {
  const DeviceEntry a{0x3, 0, 0x0008}, b{0x3, 0, 0x0010}, c{0x3, 0, 0x0108};
  struct Case {
    const char* what;
    std::vector<AddrEntry> ranges;
    std::string lines;
  };
  // clang-format off
  const Case cases[] = {
      {"I/O overlap on one bus", {{0xE000, 0xE01F, 1, 0, 0, &a}, {0xE010, 0xE01F, 1, 0, 0, &b}},
       "Overlapping Region detected: Device1=0x0008, Device2=0x0010\n"},
      {"same ranges on two buses", {{0xE000, 0xE01F, 1, 0, 0, &a}, {0xE000, 0xE01F, 1, 0, 0, &c}}, ""},
      {"I/O and memory never overlap", {{0xE000, 0xE01F, 1, 0, 0, &a}, {0xE000, 0xE01F, 0, 1, 1, &b}}, ""},
      {"touching is not overlapping", {{0xF0000000, 0xF0000FFF, 0, 0, 0, &a}, {0xF0001000, 0xF0001FFF, 0, 0, 0, &b}}, ""},
      {"other upper halves", {{0xF0000000, 0xF0000FFF, 0, 1, 1, &a}, {0xF0000000, 0xF0000FFF, 0, 0, 0, &b}}, ""},
      {"below DOS", {{0x70000, 0x7FFFF, 0, 0, 0, &a}, {0x80000, 0x8FFFF, 0, 0, 0, &c}},
       "BelowDOS: Startaddress=0x00070000 device=0x0008\n"},
      {"below 1 MB BAR above 1 MB", {{0x100000, 0x100FFF, 2, 0, 0, &a}},
       "BelowOneMeg: Startaddress=0x00100000 device=0x0008\n"
       "BelowOneMeg: Endaddress=0x00100fff device=0x0008\n"},
      {"below 1 MB BAR ending above it", {{0xFF000, 0x100FFF, 2, 0, 0, &a}},
       "BelowOneMeg: Endaddress=0x00100fff device=0x0008\n"},
  };
  // clang-format on
  pcidrv::SimMachine m;
  for (const Case& c : cases) {
    std::ostringstream out;
    Console console(out);
    DriverClient client(m, console);
    AddressMaps maps;
    maps.ranges = c.ranges;
    const uint32_t n = AddressMapCheck(client, console).CheckOverlapsAndLowMemory(maps);
    EXPECT_EQ(out.str(), c.lines) << c.what;
    EXPECT_EQ(n, static_cast<uint32_t>(std::count(c.lines.begin(), c.lines.end(), '\n'))) << c.what;
  }
}

// The check over this machine's PCI functions: it runs through the
// read-only source and leaves every configuration header as it was.
TEST(AddrMapMachine, RunsOverThisMachineWithoutWritingAnything) {
  namespace fs = std::filesystem;
  const fs::path root = "/sys/bus/pci/devices";
  if (!fs::exists(root)) GTEST_SKIP() << "no sysfs PCI tree";
  const auto headers = [&] {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(root)) {
      std::ifstream in(e.path() / "config", std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      all[e.path().filename().string()] = bytes.str();
    }
    return all;
  };
  const auto before = headers();
  pcidrv::LinuxPciSource machine;
  std::ostringstream out;
  Console console(out);
  DriverClient client(machine, console);
  AddressMapCheck check(client, console);
  const AddressMaps maps = check.MakeAllMaps();
  std::string error;
  pcidrv::LinuxPciSource listing;
  ASSERT_TRUE(listing.open(error));
  EXPECT_EQ(maps.devices.size(), listing.functions().size());
  size_t bars = 0;
  for (const auto& f : listing.functions()) bars += f.bars.size();
  EXPECT_LE(maps.ranges.size(), bars + 3 * maps.devices.size());
  const uint32_t problems = AddressMapCheck(client, console).CheckAddressMap();
  const std::string lines = out.str();
  EXPECT_EQ(problems, static_cast<uint32_t>(std::count(lines.begin(), lines.end(), '\n')));
  EXPECT_EQ(lines.find("DeviceIoControl"), std::string::npos);
  EXPECT_EQ(headers(), before);
}

}  // namespace
}  // namespace fsiagent
