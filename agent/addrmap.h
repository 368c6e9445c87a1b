// The PCI address-map check: walks the whole configuration space, sizes
// every BAR, reads every PCI-to-PCI bridge's bus numbers and windows, and
// counts (and prints) the inconsistencies of the resulting map.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "agent/configspace.h"
#include "agent/console.h"

namespace fsiagent {

constexpr uint16_t kNoBridge = 256;  // primary bus of a bus no bridge creates

struct DeviceEntry {
  uint16_t command = 0;
  uint8_t header_type = 0;
  uint32_t id = 0;
};

struct BusEntry {
  uint16_t primary = kNoBridge;
  uint8_t secondary = 0;
  uint32_t io_base = 0, io_limit = 0;
  uint32_t mem_base = 0, mem_limit = 0;
  uint32_t pref_base = 0, pref_limit = 0, pref_base_upper = 0, pref_limit_upper = 0;
  uint16_t bridge_control = 0;
};

struct AddrEntry {
  uint32_t start = 0, end = 0;  // end inclusive
  uint8_t flags = 0;
  uint32_t start_upper = 0, end_upper = 0;
  const DeviceEntry* owner = nullptr;
};

// The maps one check builds.
struct AddressMaps {
  std::vector<DeviceEntry> devices;  // scan order
  std::array<BusEntry, 256> buses{};
  std::vector<AddrEntry> ranges;  // order of creation
};

class AddressMapCheck {
 public:
  AddressMapCheck(DriverClient& driver, Console& console) : config_(driver), console_(console) {}

  // Number of problems found.
  uint32_t CheckAddressMap();

  AddressMaps MakeAllMaps();
  uint32_t CheckIsaAliasing(const AddressMaps& maps);
  uint32_t CheckBridgeRanges(const AddressMaps& maps);
  // Sorts the ranges.
  uint32_t CheckOverlapsAndLowMemory(AddressMaps& maps);

 private:
  struct Found {
    uint16_t id;
    uint32_t header;  // dword 0x0C
  };
  std::vector<Found> GetNumBusDev();
  BusEntry ReadBridgeWindows(uint16_t id);

  ConfigSpace config_;
  Console& console_;
};

}  // namespace fsiagent
