// The card-side mailbox loop-back, and the configuration-space mailbox,
// identity and configuration dwords of cards reached by PCI location.
#include "platform/cardapix/src/sim.h"

using namespace cardapix;

namespace {

// Gives null for a location without a card. The lookup uses find, as indexing would place an empty
// card there.
PciCard* pci_card(uint32_t devid) {
  auto it = state().pci_cards.find(devid);
  return it == state().pci_cards.end() ? nullptr : &it->second;
}

}  // namespace

vx_errtype VornXMailboxSendRegWrite(int h, uint32_t value, uint32_t* status) {
  return on_card(
      "VornXMailboxSendRegWrite", h,
      [&](Card& c) {
        if (!status) return c.fail(VX_ERR_NULL_POINTER, "VornXMailboxSendRegWrite: null address");
        // Sent words join the very queue that VornXMailboxReceiveRegRead empties, which makes the
        // loop-back. The queue has no limit here, so the status is 1 at every send.
        c.mailbox.push_back(value);
        *status = 1;
        return VX_OK;
      },
      value, status);
}

vx_errtype VornXMailboxReceiveRegRead(int h, uint32_t* value, uint32_t* status) {
  return on_card(
      "VornXMailboxReceiveRegRead", h,
      [&](Card& c) {
        if (!value || !status)
          return c.fail(VX_ERR_NULL_POINTER, "VornXMailboxReceiveRegRead: null address");
        *status = c.mailbox.empty() ? 0 : 1;
        *value = c.mailbox.empty() ? 0 : c.mailbox.front();
        // The front word goes only after it was copied out. After sending 5 and 7, three reads
        // give 5, 7 and then value 0 with status 0, all with VX_OK.
        if (!c.mailbox.empty()) c.mailbox.erase(c.mailbox.begin());
        return VX_OK;
      },
      value, status);
}

// Finds the index-th card of a vendor and device pair, counting from 0 over matching cards only.
vx_errtype VornXDevIdentifierGet(uint32_t vendor, uint32_t device, uint32_t index,
                                 uint32_t* devid) {
  return free_call<vx_errtype>(
      "VornXDevIdentifierGet", VX_OK,
      [&] {
        if (!devid) return VX_ERR_NULL_POINTER;
        uint32_t seen = 0;
        for (const auto& [id, card] : state().pci_cards) {
          if (card.figures.vendor != vendor || card.figures.device != device) continue;
          // The count rises with each match, wanted or not: for index 1 the first match compares 0
          // and is passed over, the second compares 1 and is answered.
          if (seen++ == index) {
            *devid = id;
            return VX_OK;
          }
        }
        // A caller that raises the index from 0 learns here that it has seen all matches. devid
        // stays as it was.
        return VX_ERR_NO_FURTHER_CARD;
      },
      vendor, device, index, devid);
}

vx_errtype VornXPCICfgMailboxSendRegWrite(uint32_t devid, uint32_t word, uint32_t* taken) {
  return free_call<vx_errtype>(
      "VornXPCICfgMailboxSendRegWrite", VX_OK,
      [&] {
        if (!taken) return VX_ERR_NULL_POINTER;
        PciCard* card = pci_card(devid);
        if (!card) return VX_ERR_NO_CARD;
        *taken = card->busy == 0 ? 1 : 0;
        // A busy card refuses the word and comes one send nearer to being free: with busy at 2,
        // two sends answer taken 0 and the third 1. The answer is set before the count drops, or
        // the last refused word would be reported as taken. A refusal is still VX_OK.
        if (card->busy)
          --card->busy;
        else
          card->taken.push_back(word);
        return VX_OK;
      },
      devid, word, taken);
}

vx_errtype VornXPCICfgMailboxReceiveRegRead(uint32_t devid, uint32_t* word, uint32_t* present) {
  return free_call<vx_errtype>(
      "VornXPCICfgMailboxReceiveRegRead", VX_OK,
      [&] {
        if (!word || !present) return VX_ERR_NULL_POINTER;
        PciCard* card = pci_card(devid);
        if (!card) return VX_ERR_NO_CARD;
        *present = card->to_host.empty() ? 0 : 1;
        // With nothing waiting, only present is written; word keeps what the caller had in it.
        if (!card->to_host.empty()) {
          *word = card->to_host.front();
          card->to_host.pop_front();
        }
        return VX_OK;
      },
      devid, word, present);
}

vx_errtype VornXGenericPCIDWGet(uint32_t devid, uint32_t offset, uint32_t* value) {
  return free_call<vx_errtype>(
      "VornXGenericPCIDWGet", VX_OK,
      [&] {
        if (!value) return VX_ERR_NULL_POINTER;
        PciCard* card = pci_card(devid);
        if (!card) return VX_ERR_NO_CARD;
        // The offset counts bytes and must fall on a dword: 8 reads config[2], 6 is refused. With
        // 64 dwords, 252 is the last valid offset.
        if (offset % 4 != 0 || offset / 4 >= card->figures.config.size()) return VX_ERR_RANGE;
        *value = card->figures.config[offset / 4];
        return VX_OK;
      },
      devid, offset, value);
}

// Placing a card where one stands replaces it whole: both mailbox queues start empty and the card
// is not busy.
void cardsim_pci_card_place(uint32_t devid, const cardsim_pci_card& card) {
  std::lock_guard guard(lock());
  state().pci_cards[devid] = PciCard{card, {}, {}, 0};
}

// The words queue behind those the host has not read yet. A location without a card is passed over
// silently.
void cardsim_pci_mailbox_push(uint32_t devid, const std::vector<uint32_t>& words) {
  std::lock_guard guard(lock());
  if (PciCard* card = pci_card(devid))
    card->to_host.insert(card->to_host.end(), words.begin(), words.end());
}

// Returns a copy and leaves the list standing, so each call gives all words taken since the card
// was placed.
std::vector<uint32_t> cardsim_pci_mailbox_taken(uint32_t devid) {
  std::lock_guard guard(lock());
  PciCard* card = pci_card(devid);
  return card ? card->taken : std::vector<uint32_t>{};
}

// Sets the number of sends to refuse rather than adding to it, so 0 frees the card at once.
void cardsim_pci_mailbox_busy(uint32_t devid, uint32_t n) {
  std::lock_guard guard(lock());
  if (PciCard* card = pci_card(devid)) card->busy = n;
}
