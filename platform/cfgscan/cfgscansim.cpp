/*
 * Keeps a register map for each placed device and serves configuration accesses from it.
 */
#include "platform/cfgscan/cfgscansim.h"

void BPCISimSpace::Place(uint16_t packed, uint32_t id, uint32_t classWord, uint8_t header,
                         uint32_t buses) {
  // Placing a location again replaces all its registers, earlier writes included.
  m_devices[packed] = {
      {0x00, id}, {0x08, classWord}, {0x0C, uint32_t{header} << 16}, {0x18, buses}};
}

bool BPCISimSpace::ConfigAccess(bool write, int bus, const BLocation& location, uint32_t offset,
                                unsigned length, void* data) {
  // Counted before the checks, so refused accesses count too.
  ++m_accesses;
  m_lastBus = bus;
  if (!location.IsValid() || location.Bus() < 0 || length != 4 || offset % 4 != 0) return false;
  const auto packed =
      static_cast<uint16_t>(location.Bus() << 8 | location.Device() << 3 | location.Function());
  const auto device = m_devices.find(packed);
  if (device == m_devices.end()) return false;
  // An offset not yet stored is created here and reads as 0.
  uint32_t& value = device->second[offset];
  if (write) {
    value = *static_cast<const uint32_t*>(data);
  } else {
    *static_cast<uint32_t*>(data) = value;
  }
  return true;
}
