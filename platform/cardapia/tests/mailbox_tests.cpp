// Classic cards reached by PCI location: device search with its own code for
// no further card, configuration dwords and the mailbox in both directions.
#include "platform/cardapia/b_mailbox.h"
#include "platform/cardapia/pcicardasim.h"
#include "platform/cardapia/tests/fixture.h"

namespace {

using ClassicPciMailbox = ClassicCardTest;

// With one card placed, index 0 finds it and index 1 is already past the last match. An ID pair
// that fits no card gives the same 57 at index 0.
TEST_F(ClassicPciMailbox, SearchEndsWithTheClassicCode) {
  cardasim_pci_card_place(0x0210, {});
  uint32_t id = 0;
  EXPECT_EQ(VornDevIdentifierGet(0xF0E9, 0x7734, 0, &id), B_OK);
  EXPECT_EQ(id, 0x0210u);
  EXPECT_EQ(VornDevIdentifierGet(0xF0E9, 0x7734, 1, &id), 57);
  EXPECT_EQ(VornDevIdentifierGet(0xF0E9, 0x7731, 0, &id), 57);
}

TEST_F(ClassicPciMailbox, MailboxAndConfigurationDwords) {
  cardasim_pci_card card;
  card.config[5] = 0xE001;
  cardasim_pci_card_place(0x0210, card);
  uint32_t value = 0;
  // The call takes a byte offset and config counts dwords: 0x14 / 4 = 5.
  EXPECT_EQ(VornGenericPCIDWGet(0x0210, 0x14, &value), B_OK);
  EXPECT_EQ(value, 0xE001u);
  EXPECT_EQ(VornGenericPCIDWGet(0x0210, 0x101, &value), B_ERR_RANGE);

  cardasim_pci_mailbox_push(0x0210, {7});
  uint32_t word = 0, present = 0;
  EXPECT_EQ(VornPCICfgMailboxReceiveRegRead(0x0210, &word, &present), B_OK);
  EXPECT_EQ(word, 7u);
  EXPECT_EQ(present, 1u);
  cardasim_pci_mailbox_busy(0x0210, 2);
  // Starts at 1, so the zeros checked below must come from the call.
  uint32_t taken = 1;
  for (int i = 0; i < 2; ++i) {
    // A busy mailbox still returns B_OK; taken = 0 is the sole sign that the word was refused and
    // must be sent again. Neither 5 reaches the list checked below.
    EXPECT_EQ(VornPCICfgMailboxSendRegWrite(0x0210, 5, &taken), B_OK);
    EXPECT_EQ(taken, 0u);
  }
  EXPECT_EQ(VornPCICfgMailboxSendRegWrite(0x0210, 6, &taken), B_OK);
  EXPECT_EQ(cardasim_pci_mailbox_taken(0x0210), std::vector<uint32_t>{6});
  EXPECT_EQ(VornPCICfgMailboxReceiveRegRead(0x0300, &word, &present), B_ERR_NO_CARD);
}

}  // namespace
