// Test API of the classic cards that the system-under-test agent reaches by
// their PCI location: placing them and scripting their mailbox. Not for
// production callers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Identity and configuration space of one card; BARs at offsets 0x10-0x24.
struct cardasim_pci_card {
  uint32_t vendor = 0xF0E9;
  uint32_t device = 0x7734;
  std::array<uint32_t, 64> config{};  // configuration dwords, offset / 4
};

// Places (or replaces) the card at the location; the device search finds
// cards in ascending location order.
void cardasim_pci_card_place(uint32_t devid, const cardasim_pci_card& card);
// Words the card sends to the host, one delivered per mailbox read, in order.
void cardasim_pci_mailbox_push(uint32_t devid, const std::vector<uint32_t>& words);
// Words the host wrote that the card took, in order (empty for no card).
std::vector<uint32_t> cardasim_pci_mailbox_taken(uint32_t devid);
// The card's next n offers are not taken.
void cardasim_pci_mailbox_busy(uint32_t devid, uint32_t n);
