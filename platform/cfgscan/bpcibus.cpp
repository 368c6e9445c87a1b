/*
 * Probes the device and function numbers of one bus through the card's configuration reads,
 * records what answers, and descends depth first behind bridges. Each followed bridge gets a child
 * object that shares the card pointer and links back to its parent; the parent chain yields the
 * card's own bus number and the buses a new bridge is checked against. Card and bus number must be
 * set before ScanBus. Print walks the recorded tree and makes no access.
 */
#include "platform/cfgscan/bpcibus.h"

#include <ostream>

#include "service/berr.h"

namespace {

constexpr unsigned kDevices = 32;
constexpr unsigned kFunctions = 8;
constexpr uint32_t kIdRegister = 0x00;
constexpr uint32_t kClassRegister = 0x08;
constexpr uint32_t kHeaderRegister = 0x0C;  // header type in bits 16-23
constexpr uint32_t kBusRegister = 0x18;     // bridges: secondary bus in bits 8-15
constexpr uint8_t kMultiFunction = 0x80;
constexpr uint8_t kBridgeHeader = 0x01;
constexpr uint16_t kNoVendor = 0xFFFF;
constexpr int kLastBus = 255;

// Bus 2, device 1, function 0 packs to 0x0208.
uint16_t Packed(int bus, unsigned device, unsigned function) {
  return static_cast<uint16_t>(bus << 8 | device << 3 | function);
}

}  // namespace

BPCIBus::BPCIBus(int bus, bool all, BPCIBus* parent) : m_bus(bus), m_all(all), m_parent(parent) {}

BPCIBus::~BPCIBus() = default;

bool BPCIBus::Reaches(int bus) const {
  for (const BPCIBus* b = this; b; b = b->m_parent) {
    if (b->m_bus == bus) return true;
    for (const auto& child : b->m_children) {
      if (child->m_bus == bus) return true;
    }
  }
  return false;
}

bool BPCIBus::Read(const BLocation& location, uint32_t offset, uint32_t& value) {
  // The card sits on the bus the scan began with.
  const BPCIBus* first = this;
  while (first->m_parent) first = first->m_parent;
  return m_card->ConfigAccess(false, first->m_bus, location, offset, sizeof value, &value);
}

void BPCIBus::ScanBus() {
  if (!m_card) throw BErr(BErr::es_FATAL, "BPCIBus: no testcard assigned", 0);
  if (m_bus < 0 || m_bus > kLastBus) throw BErr(BErr::es_FATAL, "BPCIBus: no bus number", 0);
  m_devices.clear();
  m_children.clear();
  for (unsigned device = 0; device < kDevices; ++device) {
    for (unsigned function = 0; function < kFunctions; ++function) {
      const BLocation location(Packed(m_bus, device, function));
      uint32_t id = 0;
      // A missing function 0 means no device at all, while a gap among the higher functions is
      // legal, so there the search goes on.
      if (!Read(location, kIdRegister, id) || (id & 0xFFFF) == kNoVendor) {
        if (function == 0) break;
        continue;
      }
      uint32_t classWord = 0;
      uint32_t headerWord = 0;
      Read(location, kClassRegister, classWord);
      Read(location, kHeaderRegister, headerWord);
      const auto header = static_cast<uint8_t>(headerWord >> 16);
      m_devices.push_back({location, static_cast<uint16_t>(id), static_cast<uint16_t>(id >> 16),
                           classWord >> 8, header, -1});
      uint32_t buses = 0;
      // The mask drops the multi-function bit, so header 0x81 still counts as a bridge.
      if (m_all && (header & 0x7F) == kBridgeHeader && Read(location, kBusRegister, buses)) {
        const int secondary = static_cast<int>((buses >> 8) & 0xFF);
        // Only a higher bus number is followed, so the recursion ends after at most 255 steps
        // down. A bus register of 0x0200 gives secondary bus 2.
        if (secondary > m_bus && !Reaches(secondary)) {
          // Taken before the push_back below, the size is the index the new child will have.
          m_devices.back().behind = static_cast<int>(m_children.size());
          m_children.push_back(std::make_unique<BPCIBus>(secondary, m_all, this));
          m_children.back()->AssignTestCard(m_card);
          m_children.back()->ScanBus();
        }
      }
      // A single-function device may answer on every function number; stopping here keeps it from
      // being listed eight times.
      if (function == 0 && !(header & kMultiFunction)) break;
    }
  }
}

void BPCIBus::Print(std::ostream& os) const {
  BString line;
  line.Format("PCI Bus %d: %u device(s)", m_bus, static_cast<unsigned>(m_devices.size()));
  os << line << '\n';
  for (const Device& d : m_devices) {
    line.Format("  %s: Vendor %04x Device %04x Class %06x Header %02x",
                static_cast<const char*>(static_cast<const BString>(d.location)), d.vendor,
                d.device, d.classCode, d.headerType);
    os << line << '\n';
    if (d.behind >= 0) m_children[d.behind]->Print(os);
  }
}
