// The read-only Linux source over a sysfs-shaped fixture folder, and over
// this machine's own /sys/bus/pci/devices.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/pcidrv/sysfs.h"
#include "platform/pcidrv/tests/portio.h"

namespace pcidrv {
namespace {

namespace fs = std::filesystem;
using test::cfg_read;
using test::cfg_write;

// Builds a small device tree in a temporary folder and runs LinuxPciSource over it, so that the
// expected ids, BARs and size masks are known numbers. A test first adds function folders, then
// constructs the source and calls open, and only then reads functions or configuration registers.
// The last test uses the real tree instead and compares the source with a count of its folders.
class SysfsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("pcidrv_sysfs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left, so that old function folders are
    // not listed.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A function folder with a 64-byte header and its resource lines.
  void add(const std::string& name, std::array<uint32_t, 16> header,
           const std::vector<std::string>& resources) {
    fs::create_directories(root_ / name);
    std::ofstream(root_ / name / "config", std::ios::binary)
        .write(reinterpret_cast<const char*>(header.data()), 64);
    // The position of a line is its BAR slot, so an unused slot in front of a used one needs its
    // own line.
    std::ofstream res(root_ / name / "resource");
    for (const auto& line : resources) res << line << "\n";
  }

  fs::path root_;
};

// Holds the place of a slot without a range. In the first test it stands for slot 1, the upper
// half of the 64-bit BAR 0, and so moves the I/O range to slot 2.
constexpr const char* kEmpty = "0x0000000000000000 0x0000000000000000 0x0000000000000000";

TEST_F(SysfsFixture, ListsDomainZeroFunctionsWithTheirBars) {
  std::array<uint32_t, 16> dev{};
  dev[0] = 0x10A58086;
  dev[1] = 0x00100003;  // capability list, I/O and memory decoded
  dev[4] = 0xFE00000C;  // 64-bit prefetchable
  dev[5] = 0x00000000;
  dev[6] = 0x0000E001;  // I/O
  add("0000:03:00.1", dev,
      {"0x00000000fe000000 0x00000000fe01ffff 0x000000000014220c", kEmpty,
       "0x000000000000e000 0x000000000000e01f 0x0000000000040101"});
  add("0001:00:00.0", dev, {});  // another domain: no 16-bit id
  add("not-a-device", dev, {});
  LinuxPciSource source(root_.string());
  std::string error;
  ASSERT_TRUE(source.open(error)) << error;
  const auto functions = source.functions();
  ASSERT_EQ(functions.size(), 1u);
  // Bus 3, device 0, function 1 gives 3 << 8 | 0 << 3 | 1 = 0x0301.
  EXPECT_EQ(functions[0].id, 0x0301u);
  EXPECT_EQ(functions[0].vendor, 0x8086u);
  // The all-zero line yields no BAR, so three resource lines give two entries.
  ASSERT_EQ(functions[0].bars.size(), 2u);
  EXPECT_EQ(functions[0].bars[0].end, 0xFE01FFFFu);
  EXPECT_TRUE(functions[0].bars[1].io);

  // Sizing answers the kernel's range; restoring gives back the value read.
  EXPECT_EQ(cfg_read(source, 0x0301, 0x10), 0xFE00000Cu);
  cfg_write(source, 0x0301, 0x10, 0xFFFFFFFF);
  // The range 0xFE000000 to 0xFE01FFFF is 0x20000 bytes long, which gives the mask 0xFFFE0000 plus
  // the flag bits 0xC.
  EXPECT_EQ(cfg_read(source, 0x0301, 0x10), 0xFFFE000Cu);
  cfg_write(source, 0x0301, 0x10, 0xFE00000C);
  EXPECT_EQ(cfg_read(source, 0x0301, 0x10), 0xFE00000Cu);
  cfg_write(source, 0x0301, 0x14, 0xFFFFFFFF);
  // The upper half of the 64-bit BAR reads all ones because the range is smaller than 4 GiB.
  EXPECT_EQ(cfg_read(source, 0x0301, 0x14), 0xFFFFFFFFu);
  cfg_write(source, 0x0301, 0x18, 0xFFFFFFFF);
  EXPECT_EQ(cfg_read(source, 0x0301, 0x18), 0xFFFFFFE1u);
  // No folder gives the id 0x0400, and an absent function reads all ones.
  EXPECT_EQ(cfg_read(source, 0x0400, 0x00), 0xFFFFFFFFu);
  // A write of the command dword changes the command, never the status bits.
  cfg_write(source, 0x0301, 0x04, 0x00000000);
  // The command is the low half of the dword and becomes 0; the status in the high half keeps
  // 0x0010.
  EXPECT_EQ(cfg_read(source, 0x0301, 0x04), 0x00100000u);
  cfg_write(source, 0x0301, 0x04, 0x00000003);
  EXPECT_EQ(cfg_read(source, 0x0301, 0x04), 0x00100003u);

  // The files are never written.
  std::array<uint32_t, 16> after{};
  std::ifstream(root_ / "0000:03:00.1" / "config", std::ios::binary)
      .read(reinterpret_cast<char*>(after.data()), 64);
  EXPECT_EQ(after, dev);
}

TEST_F(SysfsFixture, EverythingButConfigurationAccessIsRefused) {
  LinuxPciSource source(root_.string());
  std::string error;
  ASSERT_TRUE(source.open(error));
  MapReply reply;
  EXPECT_FALSE(source.map({}, reply, error));
  EXPECT_NE(error.find("read-only"), std::string::npos);
  PhysicalMemoryRecord block{0, 0, 64};
  EXPECT_FALSE(source.allocate(block, error));
  // Port 0x80 is neither the configuration address port nor a data port, so the source has no
  // answer for it.
  PortIoRequest io{kReadDword, 0x80, 0};
  EXPECT_FALSE(source.port_io(io, error));
  EXPECT_FALSE(LinuxPciSource((root_ / "missing").string()).open(error));
  // The error has to name the folder that could not be read.
  EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(SysfsMachine, ListsThisMachinesFunctions) {
  const fs::path root = "/sys/bus/pci/devices";
  // A machine or container without this tree skips the test instead of failing it.
  if (!fs::exists(root)) GTEST_SKIP() << "no sysfs PCI tree";
  size_t domain0 = 0;
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().filename().string().rfind("0000:", 0) == 0) ++domain0;
  LinuxPciSource source;
  std::string error;
  ASSERT_TRUE(source.open(error)) << error;
  const auto functions = source.functions();
  EXPECT_EQ(functions.size(), domain0);
  for (const auto& f : functions) {
    // Reading the vendor through the ports ties the configuration copy to the function list: both
    // must describe the same device.
    EXPECT_EQ(cfg_read(source, f.id, 0x00, kReadWord), f.vendor);
    for (const auto& bar : f.bars) EXPECT_LE(bar.start, bar.end);
  }
}

}  // namespace
}  // namespace pcidrv
