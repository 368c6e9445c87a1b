/*
 * Reads the list of PCI devices through the library and compares it with the built-in system or
 * with a list set by the test. A set list replaces the built-in one entirely, even when empty,
 * until the simulation is reset.
 */
#include <array>
#include <vector>

#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixPciScan = CardTest;

using Device = std::array<uint32_t, 3>;

// The library returns one flat array with three words a device: location, vendor and device
// number. Device i therefore starts at word 3 * i.
std::vector<Device> scan() {
  uint32_t count = 0;
  const uint32_t* list = nullptr;
  EXPECT_EQ(VornXScanPCIDevices(&count, &list), VX_OK);
  std::vector<Device> out;
  for (uint32_t i = 0; i < count; ++i)
    out.push_back({list[3 * i], list[3 * i + 1], list[3 * i + 2]});
  return out;
}

TEST_F(cardapixPciScan, DefaultSystemHoldsTheCard) {
  const auto devices = scan();
  EXPECT_GE(devices.size(), 2u);
  unsigned cards = 0;
  for (const Device& d : devices) cards += d[1] == 0x6A5E && d[2] == 0x7747;
  EXPECT_EQ(cards, 1u);
}

TEST_F(cardapixPciScan, TestApiReplacesTheList) {
  const std::vector<Device> mine = {{0x0300, 0x1234, 0x5678}, {0x0418, 0x6A5E, 0x7747}};
  cardsim_pci_devices_set(mine);
  EXPECT_EQ(scan(), mine);
  cardsim_pci_devices_set({});
  EXPECT_TRUE(scan().empty());
  cardsim_reset();
  EXPECT_FALSE(scan().empty());
}

TEST_F(cardapixPciScan, NullOutsAreRefused) {
  uint32_t count = 0;
  const uint32_t* list = nullptr;
  EXPECT_EQ(VornXScanPCIDevices(nullptr, &list), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXScanPCIDevices(&count, nullptr), VX_ERR_NULL_POINTER);
}

}  // namespace
