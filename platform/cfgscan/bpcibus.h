// A scan of the configuration space of one PCI bus, or of a bus and every
// bus behind its bridges, made through the configuration access of a test
// card. Configuration data are outside input: bridges that name a bus at or
// below their own, or one already scanned, are not followed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "service/blocation.h"

// What a scan reads and writes through: length bytes at offset of the
// configuration space of the device at location, on the card's bus (bus).
// True when the access was done and, for a read, data are valid.
class BPCIConfigAccess {
 public:
  virtual bool ConfigAccess(bool write, int bus, const BLocation& location, uint32_t offset,
                            unsigned length, void* data) = 0;

 protected:
  ~BPCIConfigAccess() = default;
};

class BPCIBus {
 public:
  // A bus (-1: none yet); with all, the scan goes on behind bridges.
  BPCIBus(int bus, bool all, BPCIBus* parent);
  ~BPCIBus();
  BPCIBus(const BPCIBus&) = delete;
  BPCIBus& operator=(const BPCIBus&) = delete;

  void SetBusNr(int bus) { m_bus = bus; }
  int GetBusNr() const { return m_bus; }
  // The access the scan uses (not owned).
  void AssignTestCard(BPCIConfigAccess* card) { m_card = card; }
  // Forgets an earlier scan and reads every device and function of the
  // bus. Throws a BErr without card or bus number.
  void ScanBus();
  // One line per device found, each bus behind the bridge that leads to it.
  void Print(std::ostream& os) const;

  struct Device {
    BLocation location;
    uint16_t vendor;
    uint16_t device;
    uint32_t classCode;  // base class, subclass, interface
    uint8_t headerType;
    int behind;  // index of the bus behind a followed bridge, else -1
  };
  const std::vector<Device>& Devices() const { return m_devices; }

 private:
  // The bus and its ancestors' buses.
  bool Reaches(int bus) const;
  bool Read(const BLocation& location, uint32_t offset, uint32_t& value);

  int m_bus;
  bool m_all;
  BPCIBus* m_parent;
  BPCIConfigAccess* m_card = nullptr;
  std::vector<Device> m_devices;
  // The buses behind the followed bridges.
  std::vector<std::unique_ptr<BPCIBus>> m_children;
};
