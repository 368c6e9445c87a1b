// Cards reached by PCI location: device search, configuration dwords and
// both directions of the configuration-space mailbox.
#include "platform/cardapix/pcicardsim.h"
#include "platform/cardapix/tests/fixture.h"

namespace {

using PciMailbox = CardTest;

// The configuration space is an array of dwords, so element 4 is byte offset 0x10, the offset the
// dword test reads back.
cardsim_pci_card card_with_bar0(uint32_t bar0) {
  cardsim_pci_card card;
  card.config[4] = bar0;
  return card;
}

// The higher location is placed first, yet index 0 answers 0x0108, so the order comes from the
// location and not from the placing. The index counts matching cards only: the card at 0x0200 has
// another device number, so index 1 goes on to 0x0310 and index 2 is past the end.
TEST_F(PciMailbox, SearchFindsCardsOfOneModelByIndexInLocationOrder) {
  cardsim_pci_card_place(0x0310, {});
  cardsim_pci_card_place(0x0108, {});
  cardsim_pci_card other;
  other.device = 0x7746;
  cardsim_pci_card_place(0x0200, other);
  uint32_t id = 0;
  EXPECT_EQ(VornXDevIdentifierGet(0x6A5E, 0x7747, 0, &id), VX_OK);
  EXPECT_EQ(id, 0x0108u);
  EXPECT_EQ(VornXDevIdentifierGet(0x6A5E, 0x7747, 1, &id), VX_OK);
  EXPECT_EQ(id, 0x0310u);
  EXPECT_EQ(VornXDevIdentifierGet(0x6A5E, 0x7747, 2, &id), VX_ERR_NO_FURTHER_CARD);
  EXPECT_EQ(VornXDevIdentifierGet(0x6A5E, 0x7747, 0, nullptr), VX_ERR_NULL_POINTER);
}

TEST_F(PciMailbox, ConfigurationDwordsAreCheckedForAlignmentAndRange) {
  cardsim_pci_card_place(0x0108, card_with_bar0(0xF0000000));
  uint32_t value = 0;
  EXPECT_EQ(VornXGenericPCIDWGet(0x0108, 0x10, &value), VX_OK);
  EXPECT_EQ(value, 0xF0000000u);
  // Offset 0x12 is not a multiple of four and 0x100 is the first byte past the 256-byte space.
  // Both give the range error, while a location without a card has a code of its own.
  EXPECT_EQ(VornXGenericPCIDWGet(0x0108, 0x12, &value), VX_ERR_RANGE);
  EXPECT_EQ(VornXGenericPCIDWGet(0x0108, 0x100, &value), VX_ERR_RANGE);
  EXPECT_EQ(VornXGenericPCIDWGet(0x0200, 0x10, &value), VX_ERR_NO_CARD);
}

TEST_F(PciMailbox, WordsFlowBothWaysAndABusyCardRefusesOffers) {
  cardsim_pci_card_place(0x0108, {});
  cardsim_pci_mailbox_push(0x0108, {1, 8});
  uint32_t word = 0, present = 0;
  // Each read takes one word off the queue, in the order pushed. An empty mailbox is no error: the
  // third read still returns VX_OK, and only present tells that no word came.
  EXPECT_EQ(VornXPCICfgMailboxReceiveRegRead(0x0108, &word, &present), VX_OK);
  EXPECT_EQ(present, 1u);
  EXPECT_EQ(word, 1u);
  EXPECT_EQ(VornXPCICfgMailboxReceiveRegRead(0x0108, &word, &present), VX_OK);
  EXPECT_EQ(word, 8u);
  EXPECT_EQ(VornXPCICfgMailboxReceiveRegRead(0x0108, &word, &present), VX_OK);
  EXPECT_EQ(present, 0u);

  // A busy count of 1 turns away one offer. The call still succeeds, so taken alone reports the
  // refusal; it starts at 9 to show that the 0 was written. The refused 0x11 is not kept for
  // later, which is why the card's list holds 0x22 alone.
  cardsim_pci_mailbox_busy(0x0108, 1);
  uint32_t taken = 9;
  EXPECT_EQ(VornXPCICfgMailboxSendRegWrite(0x0108, 0x11, &taken), VX_OK);
  EXPECT_EQ(taken, 0u);
  EXPECT_EQ(VornXPCICfgMailboxSendRegWrite(0x0108, 0x22, &taken), VX_OK);
  EXPECT_EQ(taken, 1u);
  EXPECT_EQ(cardsim_pci_mailbox_taken(0x0108), std::vector<uint32_t>{0x22});
  EXPECT_EQ(VornXPCICfgMailboxSendRegWrite(0x0999, 0x22, &taken), VX_ERR_NO_CARD);
}

TEST_F(PciMailbox, AnInjectedFaultAnswersItsCode) {
  cardsim_pci_card_place(0x0108, {});
  // An injected fault is used up by one call: the first write answers the code, the same write
  // right after it succeeds.
  cardsim_fault("VornXPCICfgMailboxSendRegWrite", VX_ERR_BAD_ARGUMENT);
  uint32_t taken = 0;
  EXPECT_EQ(VornXPCICfgMailboxSendRegWrite(0x0108, 1, &taken), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXPCICfgMailboxSendRegWrite(0x0108, 1, &taken), VX_OK);
}

}  // namespace
