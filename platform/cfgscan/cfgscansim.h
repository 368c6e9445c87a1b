// Test API of the configuration scan: the configuration space of simulated
// devices, read and written a whole dword at a time, for the card a scan
// reads through. A device that was not placed fails every access, as a
// master abort does. Not for production callers.
#pragma once

#include <cstdint>
#include <map>

#include "platform/cfgscan/bpcibus.h"

class BPCISimSpace : public BPCIConfigAccess {
 public:
  // The device at the packed location (bus << 8 | device << 3 | function)
  // with its identity (device id << 16 | vendor id) and class word
  // (class code << 8 | revision); header type (bits 16-23 of offset 0x0C) and
  // the bridge's bus numbers (offset 0x18) when given.
  void Place(uint16_t packed, uint32_t id, uint32_t classWord, uint8_t header = 0,
             uint32_t buses = 0);
  bool ConfigAccess(bool write, int bus, const BLocation& location, uint32_t offset,
                    unsigned length, void* data) override;

  int Accesses() const { return m_accesses; }
  // The bus argument of the last access.
  int LastBus() const { return m_lastBus; }

 private:
  std::map<uint16_t, std::map<uint32_t, uint32_t>> m_devices;
  int m_accesses = 0;
  int m_lastBus = -1;
};
