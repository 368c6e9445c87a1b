// The address-map check over topology fixtures of the simulated machine
// (bridges, 64-bit BARs, closed windows, disabled decoding), over hand-made
// maps for the overlap and low-memory rules, and over this machine's own
// PCI topology, read-only.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "agent/addrmap.h"
#include "agent/configspace.h"
#include "platform/pcidrv/simmachine.h"
#include "platform/pcidrv/sysfs.h"

namespace fsiagent {
namespace {

using pcidrv::kBar64;
using pcidrv::kBarIo;
using pcidrv::kBarPrefetch;

// An id packs bus << 8 | device << 3 | function: 0x0010 is bus 0, device 2, and 0x0100 is bus 1,
// device 0.
constexpr uint16_t kHostBridge = 0x0000;
constexpr uint16_t kDevice = 0x0008;
constexpr uint16_t kBridge = 0x0010;
constexpr uint16_t kBehind = 0x0100;

// Each test gets a fresh simulated machine and console, changes the topology that SetUp builds,
// then runs check() and compares the problem count with the printed text. The members are declared
// in the order they depend on each other, as client refers to both m and console, and console to
// out.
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
    // Each window register holds the base in its low half and the limit in its high half. For I/O,
    // 0xD0 and 0xD0 give 0xD000 to 0xDFFF; for memory, 0xF100 and 0xF1F0 give 0xF1000000 to
    // 0xF1FFFFFF. The prefetchable base 0xFFF0 lies above its limit 0x0000, which closes that
    // window.
    set_bridge(kBridge, 0, 1, 0xD0D0, 0xF1F0F100, 0x0000FFF0);
    m.add_function(kBehind, 0x8086, 0x0004);
    m.set_bar(kBehind, 0, 0xF1000000, 0x100000);
    m.set_bar(kBehind, 1, 0xD000, 0x100, kBarIo);
  }

  // Writes the bus numbers, the three windows and, in the upper half of 0x3C, the bridge control
  // register. The other bytes of these dwords become zero.
  void set_bridge(uint16_t id, uint8_t primary, uint8_t secondary, uint16_t io, uint32_t mem,
                  uint32_t pref, uint16_t control = 0) {
    m.set_config(id, 0x18, uint32_t{secondary} << 8 | primary);
    m.set_config(id, 0x1C, io);
    m.set_config(id, 0x20, mem);
    m.set_config(id, 0x24, pref);
    m.set_config(id, 0x3C, uint32_t{control} << 16);
  }

  uint32_t check() { return AddressMapCheck(client, console).CheckAddressMap(); }

  // Counts the logged configuration writes to exactly this function and offset; adding the bool
  // adds 0 or 1.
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
  // Bits 0 and 1 are I/O and memory decoding, so both must be on again after sizing.
  EXPECT_EQ(m.config(kDevice, 0x04), 0x3u);
  // Sizing writes all ones and the value back, with decoding off around it.
  EXPECT_EQ(writes_at(kDevice, 0x10), 2u);
  // Twelve is two writes for each of the six BAR slots, which fits one switching decoding off and
  // one switching it back on.
  EXPECT_EQ(writes_at(kDevice, 0x04), 12u);
}

TEST_F(AddrMapTest, A64BitBarTakesTwoSlotsAndIsCheckedAgainstThePrefetchableWindow) {
  // Slot 2 is register 0x18, so its upper half sits in slot 3 at 0x1C. The address lies above 4 GB
  // and the prefetchable window is closed, which makes this BAR the one problem expected.
  m.set_bar(kBehind, 2, 0x2'0000'0000, 0x100000, kBar64 | kBarPrefetch);
  EXPECT_EQ(check(), 1u);
  EXPECT_EQ(out.str(), "BridgePreMemTransferRange incorrect: PrimaryBus=0x0000, Device=0x0100\n");
  // The upper half is sized with its BAR, never on its own.
  EXPECT_EQ(writes_at(kBehind, 0x1C), 2u);
}

TEST_F(AddrMapTest, AClosedMemoryWindowPutsEveryMemoryRangeBehindItOutside) {
  // The limit half 0xE000 is now below the base half 0xF100. The I/O window is unchanged, so the
  // device's I/O BAR still fits and only its memory BAR is reported.
  set_bridge(kBridge, 0, 1, 0xD0D0, 0xE000F100, 0x0000FFF0);
  EXPECT_EQ(check(), 1u);
  EXPECT_EQ(out.str(), "BridgeMemTransferRange incorrect: PrimaryBus=0x0000, Device=0x0100\n");
}

TEST_F(AddrMapTest, AnIoRangeOutsideTheWindowAndAnOverlapOnOneBus) {
  // 0xC000 to 0xC0FF ends below the I/O window, which begins at 0xD000.
  m.set_bar(kBehind, 1, 0xC000, 0x100, kBarIo);
  m.add_function(0x0018, 0x8086, 0x0005);
  // 0xE010 to 0xE01F lies inside the 0xE000 to 0xE01F range of the device at 0x0008 on the same
  // bus.
  m.set_bar(0x0018, 0, 0xE010, 0x10, kBarIo);
  EXPECT_EQ(check(), 2u);
  EXPECT_EQ(out.str(),
            "BridgeIOTransferRange incorrect: PrimaryBus=0x0000, Device=0x0100\n"
            "Overlapping Region detected: Device1=0x0008, Device2=0x0018\n");
}

TEST_F(AddrMapTest, DisabledMemoryDecodingContributesNoMemoryRangesAndIsNotSized) {
  // Leaves I/O decoding on and memory decoding off.
  m.set_config(kDevice, 0x04, 0x1);
  m.set_bar(kDevice, 2, 0x00070000, 0x1000);  // would be below DOS
  EXPECT_EQ(check(), 0u);
  // 0x10 holds a memory BAR and must not be written at all, while the I/O BAR at 0x14 is still
  // sized with its usual two writes.
  EXPECT_EQ(writes_at(kDevice, 0x10), 0u);
  EXPECT_EQ(writes_at(kDevice, 0x14), 2u);
}

TEST_F(AddrMapTest, IsaAliasingOfABridgeBehindAnIsaEnabledBridge) {
  // Control value 0x4 is the ISA enable bit of the bridge.
  set_bridge(kBridge, 0, 1, 0xD0D0, 0xF1F0F100, 0x0000FFF0, 0x4);
  m.add_function(0x0108, 0x8086, 0x0006, 1);
  // The inner bridge is device 1 on bus 1 and leads to bus 2. All three of its windows have a base
  // above the limit, so they are closed.
  set_bridge(0x0108, 1, 2, 0x00F0, 0x0000FFF0, 0x0000FFF0);
  // The text is searched for one line and the count has only a lower bound, so further findings on
  // this topology do not fail the test.
  const uint32_t problems = check();
  EXPECT_NE(out.str().find("ISAAliasing: PrimaryBus=0x0001 SecondaryBus=0x0002, Num=0x0002\n"),
            std::string::npos);
  EXPECT_GE(problems, 1u);
}

TEST_F(AddrMapTest, MultiFunctionDevicesAreProbedForTheirOtherFunctions) {
  // Header type 0x80 has the multi-function bit set, which is what leads the check on to function
  // 3 at 0x0023.
  m.add_function(0x0020, 0x8086, 0x0007, 0x80);
  m.add_function(0x0023, 0x8086, 0x0008);
  m.set_bar(0x0023, 0, 0x00070000, 0x1000);
  m.add_function(0x002B, 0x8086, 0x0009);  // function 3 of a single-function device
  // Nothing is placed at 0x0028, function 0 of this device. If function 3 were looked at anyway,
  // its range at 0x00060000 would add a second BelowDOS line and the count of 1 would fail.
  m.set_bar(0x002B, 0, 0x00060000, 0x1000);
  EXPECT_EQ(check(), 1u);
  EXPECT_EQ(out.str(), "BelowDOS: Startaddress=0x00070000 device=0x0023\n");
}

// Hand-made ranges for the overlap and low-memory rules.
TEST(AddrMapRules, OverlapsAndLowMemory) {
  // The ids put a and b on bus 0 and c on bus 1. The ranges below point at these entries, so they
  // must outlive every map built from them. In a range the third number is 1 for I/O, 0 for memory
  // and 2 for a BAR that must sit below 1 MB; the upper halves and the owner follow.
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
    // A new stream for each case keeps the lines of one from counting in the next.
    std::ostringstream out;
    Console console(out);
    DriverClient client(m, console);
    AddressMaps maps;
    maps.ranges = c.ranges;
    const uint32_t n = AddressMapCheck(client, console).CheckOverlapsAndLowMemory(maps);
    EXPECT_EQ(out.str(), c.lines) << c.what;
    // Ties the returned count to the text: every problem must print exactly one line.
    EXPECT_EQ(n, static_cast<uint32_t>(std::count(c.lines.begin(), c.lines.end(), '\n'))) << c.what;
  }
}

// What the kernel shows of one PCI function of domain 0.
struct KernelFunction {
  uint16_t id = 0;
  uint32_t vendor = 0, device = 0, class_code = 0;
  std::string config;                         // the bytes the kernel lets us read
  std::vector<std::array<uint64_t, 3>> bars;  // start, end, flags of the 6 BAR slots
};

// Reads one hexadecimal number, with or without a 0x prefix. A file that is missing or holds no
// number gives 0.
uint32_t number_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  uint32_t value = 0;
  in >> std::hex >> value;
  return value;
}

std::vector<KernelFunction> kernel_functions(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<KernelFunction> all;
  // With the error code, a directory that cannot be opened gives an empty list instead of an
  // exception, and the test then skips itself.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root, ec)) {
    unsigned domain = 0, bus = 0, device = 0, function = 0;
    // A name such as 0000:03:00.1 gives bus 3, device 0, function 1 and so id 0x0301. Other
    // domains are passed over because the 16-bit id has no room for a domain.
    if (std::sscanf(e.path().filename().c_str(), "%x:%x:%x.%x", &domain, &bus, &device,
                    &function) != 4 ||
        domain != 0)
      continue;
    KernelFunction f;
    f.id = static_cast<uint16_t>(bus << 8 | device << 3 | function);
    f.vendor = number_file(e.path() / "vendor");
    f.device = number_file(e.path() / "device");
    f.class_code = number_file(e.path() / "class");
    std::ifstream config(e.path() / "config", std::ios::binary);
    std::ostringstream bytes;
    bytes << config.rdbuf();
    // Cut to 256 bytes because the agent's register offsets are 8 bits wide.
    f.config = bytes.str().substr(0, 256);
    std::ifstream resource(e.path() / "resource");
    std::array<uint64_t, 3> line{};
    while (f.bars.size() < 6 && resource >> std::hex >> line[0] >> line[1] >> line[2])
      f.bars.push_back(line);
    all.push_back(f);
  }
  return all;
}

// The agent over the read-only source of this machine reads each function's
// identity, header and BARs as the kernel shows them, and its check prints
// one line per problem it counts.
TEST(AddrMapMachine, ReadsThisMachinesFunctionsAsTheKernelShowsThem) {
  const auto kernel = kernel_functions("/sys/bus/pci/devices");
  if (kernel.empty()) GTEST_SKIP() << "no PCI function in /sys/bus/pci/devices on this machine";
  pcidrv::LinuxPciSource machine;
  std::ostringstream out;
  Console console(out);
  DriverClient client(machine, console);
  ConfigSpace config(client);
  const AddressMaps maps = AddressMapCheck(client, console).MakeAllMaps();
  std::set<uint16_t> found;
  for (const DeviceEntry& d : maps.devices) found.insert(static_cast<uint16_t>(d.id));

  for (const KernelFunction& f : kernel) {
    SCOPED_TRACE(testing::Message() << "function " << std::hex << f.id);
    EXPECT_TRUE(found.count(f.id));
    EXPECT_EQ(config.ConfigRead16(f.id, 0x00), f.vendor);
    EXPECT_EQ(config.ConfigRead16(f.id, 0x02), f.device);
    // The dword at 0x08 carries the revision in its low byte, and the shift leaves the 24-bit
    // class code.
    EXPECT_EQ(config.ConfigRead32(f.id, 0x08) >> 8, f.class_code);
    // The loop goes by the bytes actually read, which can be fewer than 256 for a user without
    // privileges.
    for (size_t offset = 0; offset + 4 <= f.config.size(); offset += 4) {
      uint32_t word = 0;
      std::memcpy(&word, f.config.data() + offset, 4);
      EXPECT_EQ(config.ConfigRead32(f.id, static_cast<uint8_t>(offset)), word) << offset;
    }
    // Every BAR the kernel assigned in a space the function decodes is one
    // of the agent's ranges, and the agent finds no BAR the kernel has not.
    const uint8_t header_type = static_cast<uint8_t>(f.config.size() > 0x0E ? f.config[0x0E] : 0);
    const uint16_t command = config.ConfigRead16(f.id, 0x04);
    std::set<std::pair<uint64_t, uint64_t>> assigned, ranges;
    // A slot whose start and end are both 0 is unassigned. Flag 0x100 marks I/O, which picks the
    // command bit to test: 0x1 for I/O, 0x2 for memory.
    for (const auto& [start, end, flags] : f.bars) {
      const bool io = flags & 0x100;
      if ((start || end) && (command & (io ? 0x1 : 0x2))) assigned.insert({start, end});
    }
    for (const AddrEntry& r : maps.ranges)
      if (r.owner->id == f.id)
        ranges.insert(
            {uint64_t{r.start_upper} << 32 | r.start, uint64_t{r.end_upper} << 32 | r.end});
    // The mask drops the multi-function bit. For an ordinary header the two sets must match
    // exactly; for other types the agent may list more, so only the kernel's BARs are looked up.
    if ((header_type & 0x7F) == 0) {
      EXPECT_EQ(ranges, assigned);
    } else {
      for (const auto& bar : assigned) EXPECT_TRUE(ranges.count(bar)) << std::hex << bar.first;
    }
  }
  // Every kernel function was looked up above, so equal sizes also rule out extra ones on the
  // agent's side.
  EXPECT_EQ(found.size(), kernel.size());

  const uint32_t problems = AddressMapCheck(client, console).CheckAddressMap();
  // The stream also holds whatever MakeAllMaps printed earlier, so the count matches only if that
  // was nothing.
  const std::string lines = out.str();
  EXPECT_EQ(problems, static_cast<uint32_t>(std::count(lines.begin(), lines.end(), '\n')));
  // A failed port access would have printed a line beginning with this word, so every access is
  // shown to have been accepted.
  EXPECT_EQ(lines.find("DeviceIoControl"), std::string::npos);
}

}  // namespace
}  // namespace fsiagent
