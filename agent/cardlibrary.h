// One card function library as the agent uses it: the device search, the
// configuration-space mailbox and configuration dwords of a card named by
// its PCI location. Bus kind 0 is the classic library, 1 the PCI-X one.
#pragma once

#include <cstdint>

namespace fsiagent {

enum BusKind : uint32_t { kClassicPci = 0, kPciX = 1 };

class CardLibrary {
 public:
  virtual ~CardLibrary() = default;
  // Each answers the library's code, 0 meaning success.
  virtual int dev_identifier_get(uint32_t vendor, uint32_t device, uint32_t index,
                                 uint32_t& devid) = 0;
  virtual int mailbox_send(uint32_t devid, uint32_t word, uint32_t& taken) = 0;
  virtual int mailbox_receive(uint32_t devid, uint32_t& word, uint32_t& present) = 0;
  virtual int config_dword(uint32_t devid, uint32_t offset, uint32_t& value) = 0;
  // The search's code for no further card.
  virtual int no_further_card() const = 0;
};

// The two libraries of this machine.
CardLibrary& classic_library();
CardLibrary& pcix_library();

}  // namespace fsiagent
