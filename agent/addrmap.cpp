/*
 * Builds a map of the machine's PCI address use from configuration space and counts what does not
 * fit together in it. The scan yields a device entry per function, an entry per bus behind a
 * bridge, and one list of ranges holding BARs and bridge windows alike. A range points at its
 * owning device, whose ID supplies the range's bus, so a bridge's own windows count as ranges on
 * the bus where the bridge sits. The checks work on these maps without further configuration reads
 * and print a line per problem.
 */
#include "agent/addrmap.h"

#include <algorithm>
#include <tuple>

namespace fsiagent {

namespace {

constexpr uint32_t kMultiFunction = 1u << 23;
constexpr uint8_t kIsaEnable = 0x4;
constexpr uint8_t kFlagIo = 0x1;
constexpr uint8_t kFlagPrefetch = 0x8;
constexpr uint32_t kOneMeg = 0xFFFFF;
constexpr uint32_t kDosLimit = 0x80000;

uint64_t wide(uint32_t upper, uint32_t lower) { return uint64_t{upper} << 32 | lower; }

uint32_t bus_of(const AddrEntry& e) { return (e.owner->id >> 8) & 0xFF; }

// Bus ascending; on one bus I/O before memory; then start upper, start.
bool CompareAddrEntries(const AddrEntry& a, const AddrEntry& b) {
  const auto key = [](const AddrEntry& e) {
    return std::make_tuple(bus_of(e), (e.flags & kFlagIo) ? 0 : 1, e.start_upper, e.start);
  };
  return key(a) < key(b);
}

}  // namespace

std::vector<AddressMapCheck::Found> AddressMapCheck::GetNumBusDev() {
  std::vector<Found> found;
  for (uint32_t bus = 0; bus < 256; ++bus) {
    for (uint32_t device = 0; device < 32; ++device) {
      // Bus in bits 8 to 15, device in bits 3 to 7, function in bits 0 to 2: bus 2, device 5,
      // function 1 is 0x0229.
      const auto id = static_cast<uint16_t>(bus << 8 | device << 3);
      // All ones is the answer for an absent device and also for a failed read, so either one
      // skips the slot with all its functions.
      if (config_.ConfigRead16(id, 0x00) == 0xFFFF) continue;
      const uint32_t header = config_.ConfigRead32(id, 0x0C);
      found.push_back({id, header});
      // Functions 1 to 7 are asked for only when function 0 declares them, because a
      // single-function device may answer to every function number.
      if (!(header & kMultiFunction)) continue;
      for (uint16_t function = 1; function < 8; ++function) {
        const auto fid = static_cast<uint16_t>(id | function);
        if (config_.ConfigRead16(fid, 0x00) != 0xFFFF)
          found.push_back({fid, config_.ConfigRead32(fid, 0x0C)});
      }
    }
  }
  return found;
}

BusEntry AddressMapCheck::ReadBridgeWindows(uint16_t id) {
  BusEntry b;
  const uint16_t buses = config_.ConfigRead16(id, 0x18);
  b.primary = buses & 0xFF;
  b.secondary = static_cast<uint8_t>(buses >> 8);
  b.bridge_control = config_.ConfigRead16(id, 0x3E);

  const uint16_t io = config_.ConfigRead16(id, 0x1C);
  // The upper four bits of each byte are address bits 12 to 15: 0x3121 gives base 0x2000 and limit
  // 0x3000, which ends up as 0x3FFF because windows come in 4 KB steps.
  b.io_base = uint32_t(io & 0xF0) << 8;
  b.io_limit = uint32_t((io >> 8) & 0xF0) << 8;
  const uint32_t io_upper = config_.ConfigRead32(id, 0x30);
  b.io_base |= (io_upper & 0xFFFF) << 16;
  b.io_limit |= io_upper & 0xFFFF0000u;
  // A limit below the base means a closed window. It is stored as limit 0, which MakeAllMaps takes
  // as no window.
  b.io_limit = b.io_limit >= b.io_base ? b.io_limit | 0xFFF : 0;

  const uint32_t mem = config_.ConfigRead32(id, 0x20);
  b.mem_base = (mem & 0xFFF0) << 16;
  b.mem_limit = mem & 0xFFF00000u;
  b.mem_limit = b.mem_limit >= b.mem_base ? b.mem_limit | 0xFFFFF : 0;

  const uint32_t pref = config_.ConfigRead32(id, 0x24);
  b.pref_base = (pref & 0xFFF0) << 16;
  b.pref_limit = pref & 0xFFF00000u;
  b.pref_base_upper = config_.ConfigRead32(id, 0x28);
  b.pref_limit_upper = config_.ConfigRead32(id, 0x2C);
  // The upper halves decide first: with a higher upper limit the window is open even if the low
  // limit is below the low base, as in 0xF0000000 to 0x10FFFFFFF.
  if (b.pref_limit_upper < b.pref_base_upper)
    b.pref_limit = 0;
  else if (b.pref_limit_upper > b.pref_base_upper || b.pref_limit >= b.pref_base)
    b.pref_limit |= 0xFFFFF;
  else
    b.pref_limit = 0;
  return b;
}

AddressMaps AddressMapCheck::MakeAllMaps() {
  const std::vector<Found> found = GetNumBusDev();
  AddressMaps maps;
  // Reserved whole, so that the ranges' owner pointers stay valid.
  maps.devices.reserve(found.size());
  for (const Found& f : found) {
    DeviceEntry& device = maps.devices.emplace_back();
    device.id = f.id;
    device.command = config_.ConfigRead16(f.id, 0x04);
    device.header_type = static_cast<uint8_t>(f.header >> 16);
    int bars = 0;
    switch (device.header_type & 0x7F) {
      case 0:
        bars = 6;
        break;
      case 1: {
        const BusEntry bus = ReadBridgeWindows(f.id);
        if (bus.io_limit) maps.ranges.push_back({bus.io_base, bus.io_limit, 1, 0, 0, &device});
        if (bus.mem_limit) maps.ranges.push_back({bus.mem_base, bus.mem_limit, 0, 0, 0, &device});
        if (bus.pref_limit)
          maps.ranges.push_back({bus.pref_base, bus.pref_limit, kFlagPrefetch, bus.pref_base_upper,
                                 bus.pref_limit_upper, &device});
        // Indexed by the bus behind the bridge, so the checks get from a range's bus straight to
        // the bridge that feeds it.
        maps.buses[bus.secondary] = bus;
        bars = 2;
        break;
      }
      default:
        break;
    }
    for (int j = 0; j < bars;) {
      const ConfigSpace::Bar bar = config_.SizeBar(f.id, device.command, j, bars);
      if (bar.present)
        maps.ranges.push_back({bar.start, bar.end, static_cast<uint8_t>(bar.flags), bar.start_upper,
                               bar.end_upper, &device});
      // A 64-bit BAR uses two slots; stepping over the second keeps its upper address half from
      // being sized as a BAR.
      j += bar.slots;
    }
  }
  // Moving the maps keeps the vector's storage and so the owner pointers; in a copy they would
  // still point at the source's devices.
  return maps;
}

uint32_t AddressMapCheck::CheckIsaAliasing(const AddressMaps& maps) {
  uint32_t problems = 0;
  for (uint32_t b = 0; b < maps.buses.size(); ++b) {
    const BusEntry& bus = maps.buses[b];
    if (bus.primary == kNoBridge) continue;
    // The bridge that feeds this bridge's primary bus. On a root bus that entry is still
    // kNoBridge, and there is nothing to compare.
    const BusEntry& above = maps.buses[bus.primary];
    if (above.primary != kNoBridge && (above.bridge_control & kIsaEnable) &&
        !(bus.bridge_control & kIsaEnable)) {
      console_.print("ISAAliasing: PrimaryBus=0x%04x SecondaryBus=0x%04x, Num=0x%04x\n",
                     bus.primary, bus.secondary, b);
      ++problems;
    }
  }
  return problems;
}

uint32_t AddressMapCheck::CheckBridgeRanges(const AddressMaps& maps) {
  uint32_t problems = 0;
  for (const AddrEntry& e : maps.ranges) {
    const BusEntry& bus = maps.buses[bus_of(e)];
    if (bus.primary > 255) continue;
    const char* line = nullptr;
    if (e.flags & kFlagIo) {
      if (e.start < bus.io_base || e.end > bus.io_limit)
        line = "BridgeIOTransferRange incorrect: PrimaryBus=0x%04x, Device=0x%04x\n";
    } else if (e.flags & kFlagPrefetch) {
      // Whole 64-bit addresses: a start above the base's upper half still
      // has its end compared with the limit.
      if (wide(e.start_upper, e.start) < wide(bus.pref_base_upper, bus.pref_base) ||
          wide(e.end_upper, e.end) > wide(bus.pref_limit_upper, bus.pref_limit))
        line = "BridgePreMemTransferRange incorrect: PrimaryBus=0x%04x, Device=0x%04x\n";
    } else if (e.start < bus.mem_base || e.end > bus.mem_limit) {
      line = "BridgeMemTransferRange incorrect: PrimaryBus=0x%04x, Device=0x%04x\n";
    }
    if (!line) continue;
    console_.print(line, bus.primary, e.owner->id);
    ++problems;
  }
  return problems;
}

uint32_t AddressMapCheck::CheckOverlapsAndLowMemory(AddressMaps& maps) {
  std::vector<AddrEntry>& r = maps.ranges;
  // Ascending starts within one bus and space let the inner loop stop early. With memory ranges
  // 0x1000-0x1FFF, 0x1800-0x27FF and 0x3000-0x3FFF on one bus, the first two are reported and the
  // third ends the search for the first.
  std::stable_sort(r.begin(), r.end(), CompareAddrEntries);
  uint32_t problems = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    for (size_t j = i + 1; j < r.size(); ++j) {
      if (bus_of(r[j]) != bus_of(r[i]) || (r[j].flags & kFlagIo) != (r[i].flags & kFlagIo) ||
          r[j].start_upper > r[i].end_upper || r[j].start > r[i].end)
        break;
      console_.print("Overlapping Region detected: Device1=0x%04x, Device2=0x%04x\n",
                     r[i].owner->id, r[j].owner->id);
      ++problems;
    }
    // Ranges above 4 GB are never in low memory.
    if ((r[i].flags & kFlagIo) || r[i].start_upper || r[i].end_upper) continue;
    // Bits 1 and 2 are a memory BAR's type, and this value asks for a place below 1 MB. Start and
    // end are counted separately, so one range can add two problems.
    if ((r[i].flags & 0x6) == 0x2) {
      if (r[i].start > kOneMeg) {
        console_.print("BelowOneMeg: Startaddress=0x%08x device=0x%04x\n", r[i].start,
                       r[i].owner->id);
        ++problems;
      }
      if (r[i].end > kOneMeg) {
        console_.print("BelowOneMeg: Endaddress=0x%08x device=0x%04x\n", r[i].end, r[i].owner->id);
        ++problems;
      }
    }
    if (r[i].start < kDosLimit) {
      console_.print("BelowDOS: Startaddress=0x%08x device=0x%04x\n", r[i].start, r[i].owner->id);
      ++problems;
    }
  }
  return problems;
}

uint32_t AddressMapCheck::CheckAddressMap() {
  AddressMaps maps = MakeAllMaps();
  // The overlap check comes last because it sorts the ranges; the bridge check before it prints in
  // the order of creation.
  uint32_t problems = CheckIsaAliasing(maps);
  problems += CheckBridgeRanges(maps);
  problems += CheckOverlapsAndLowMemory(maps);
  return problems;
}

}  // namespace fsiagent
