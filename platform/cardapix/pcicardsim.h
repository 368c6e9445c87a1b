// Test API of the cards that the system-under-test agent reaches by their
// PCI location (bus << 8 | device << 3 | function): placing them, and
// scripting their configuration-space mailbox. Not for production callers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Identity and configuration space of one card; BARs at offsets 0x10-0x24.
struct cardsim_pci_card {
  uint32_t vendor = 0x6A5E;
  uint32_t device = 0x7747;
  std::array<uint32_t, 64> config{};  // configuration dwords, offset / 4
};

// Places (or replaces) the card at the location; the device search finds
// cards in ascending location order.
void cardsim_pci_card_place(uint32_t devid, const cardsim_pci_card& card);
// Words the card sends to the host, one delivered per mailbox read, in order.
void cardsim_pci_mailbox_push(uint32_t devid, const std::vector<uint32_t>& words);
// Words the host wrote that the card took, in order (empty for no card).
std::vector<uint32_t> cardsim_pci_mailbox_taken(uint32_t devid);
// The card's next n offers are not taken.
void cardsim_pci_mailbox_busy(uint32_t devid, uint32_t n);
