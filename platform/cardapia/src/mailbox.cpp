// Classic cards reached by PCI location: device search, configuration-space
// mailbox and configuration dwords.
#include "platform/cardapia/b_mailbox.h"
#include "platform/cardapia/src/sim.h"

using namespace cardapia;

namespace {

// Uses find so that asking for an unknown devid does not create a card. The pointer leads into the
// shared map, so callers hold the lock for as long as they use it.
PciCard* pci_card(uint32_t devid) {
  auto it = state().pci_cards.find(devid);
  return it == state().pci_cards.end() ? nullptr : &it->second;
}

// A call without a handle: logged, an armed fault answers its code.
template <class Body, class... A>
b_errtype located_call(const char* fn, Body body, const A&... args) {
  // Held until the body returns, so the bodies may use the shared state without locking. An armed
  // fault returns before the body runs and leaves the output arguments untouched.
  std::lock_guard guard(lock());
  if (auto fault = begin_call(fn, args...)) return *fault;
  return body();
}

}  // namespace

b_errtype VornDevIdentifierGet(uint32_t vendor, uint32_t device, uint32_t index, uint32_t* devid) {
  return located_call(
      "VornDevIdentifierGet",
      [&] {
        if (!devid) return B_ERR_NULL_POINTER;
        uint32_t seen = 0;
        for (const auto& [id, card] : state().pci_cards) {
          if (card.figures.vendor != vendor || card.figures.device != device) continue;
          // Counts matching cards only, in the order of the map. With two matches, index 0 and 1
          // find them and index 2 runs out of the loop to B_ERR_NO_FURTHER_CARD.
          if (seen++ == index) {
            *devid = id;
            return B_OK;
          }
        }
        return B_ERR_NO_FURTHER_CARD;
      },
      vendor, device, index, devid);
}

// A busy mailbox is not an error: the call returns B_OK and reports 0 in *taken, so the caller
// must look there before treating the word as sent. Each refused attempt lowers the busy count by
// one; with a count of 2, two sends are refused and the third is stored.
b_errtype VornPCICfgMailboxSendRegWrite(uint32_t devid, uint32_t word, uint32_t* taken) {
  return located_call(
      "VornPCICfgMailboxSendRegWrite",
      [&] {
        if (!taken) return B_ERR_NULL_POINTER;
        PciCard* card = pci_card(devid);
        if (!card) return B_ERR_NO_CARD;
        *taken = card->busy == 0 ? 1 : 0;
        if (card->busy)
          --card->busy;
        else
          card->taken.push_back(word);
        return B_OK;
      },
      devid, word, taken);
}

// An empty queue also returns B_OK, with *present 0 and *word left unwritten.
b_errtype VornPCICfgMailboxReceiveRegRead(uint32_t devid, uint32_t* word, uint32_t* present) {
  return located_call(
      "VornPCICfgMailboxReceiveRegRead",
      [&] {
        if (!word || !present) return B_ERR_NULL_POINTER;
        PciCard* card = pci_card(devid);
        if (!card) return B_ERR_NO_CARD;
        *present = card->to_host.empty() ? 0 : 1;
        if (!card->to_host.empty()) {
          *word = card->to_host.front();
          card->to_host.pop_front();
        }
        return B_OK;
      },
      devid, word, present);
}

b_errtype VornGenericPCIDWGet(uint32_t devid, uint32_t offset, uint32_t* value) {
  return located_call(
      "VornGenericPCIDWGet",
      [&] {
        if (!value) return B_ERR_NULL_POINTER;
        PciCard* card = pci_card(devid);
        if (!card) return B_ERR_NO_CARD;
        // The offset is in bytes and the configuration is held in dwords. Offset 8 reads element
        // 2, offset 6 is refused as unaligned, and with 64 dwords offset 256 is the first one past
        // the end.
        if (offset % 4 != 0 || offset / 4 >= card->figures.config.size()) return B_ERR_RANGE;
        *value = card->figures.config[offset / 4];
        return B_OK;
      },
      devid, offset, value);
}

void cardasim_pci_card_place(uint32_t devid, const cardasim_pci_card& card) {
  std::lock_guard guard(lock());
  // Placing a card on a devid already in use replaces it whole, including its queued words and
  // busy count.
  state().pci_cards[devid] = PciCard{card, {}, {}, 0};
}

// Appends behind words still waiting, so they are received in the order pushed. An unknown devid
// is ignored without notice.
void cardasim_pci_mailbox_push(uint32_t devid, const std::vector<uint32_t>& words) {
  std::lock_guard guard(lock());
  if (PciCard* card = pci_card(devid))
    card->to_host.insert(card->to_host.end(), words.begin(), words.end());
}

// Returns a copy and does not clear the list, so a later call repeats the earlier words.
std::vector<uint32_t> cardasim_pci_mailbox_taken(uint32_t devid) {
  std::lock_guard guard(lock());
  PciCard* card = pci_card(devid);
  return card ? card->taken : std::vector<uint32_t>{};
}

void cardasim_pci_mailbox_busy(uint32_t devid, uint32_t n) {
  std::lock_guard guard(lock());
  // Sets the number of sends still to be refused; it does not add to what is left of an earlier
  // count.
  if (PciCard* card = pci_card(devid)) card->busy = n;
}
