// The hot swap control of the CompactPCI models.
#include "platform/cardapia/src/sim.h"

namespace cardapia {

namespace {

// Upper limit for B_CPCI_NEXTMODE only; the other writable properties end at 1.
constexpr uint32_t kLastMode = 5;  // stealth

// Callers use the result directly as a condition, which relies on B_OK being zero.
b_errtype offered(Card& c) {
  return compact_pci(c) ? B_OK : c.fail(B_ERR_NOT_OFFERED, "The card has no hot swap control");
}

b_errtype unknown_prop(Card& c, b_cpcitype prop) {
  return c.fail(B_ERR_BAD_ARGUMENT, "Unknown hot swap property " + std::to_string(prop));
}

}  // namespace

bool compact_pci(const Card& card) {
  return card.fig.hw == B_HW_T4483A || card.fig.hw == B_HW_T4483A_DEEP;
}

// Reads card.fig, so the figures must be set before this runs. The fill comes first because the
// lines after it set the few properties that do not start at 0.
void hot_swap_defaults(Card& card) {
  card.hot_swap.fill(0);
  card.hot_swap[B_CPCI_MODE] = card.hot_swap[B_CPCI_NEXTMODE] = card.fig.cpci_mode;
  // Seated and healthy; the card has not asked to be enumerated.
  card.hot_swap[B_CPCI_ENUM] = 1;
}

}  // namespace cardapia

using namespace cardapia;

b_errtype VornCPCIPropSet(int handle, b_cpcitype prop, uint32_t value) {
  return card_call(
      "VornCPCIPropSet", handle,
      [&](Card& c) {
        if (const b_errtype rc = offered(c)) return rc;
        if (prop == B_CPCI_MODE)
          return c.fail(B_ERR_BAD_ARGUMENT, "The hot swap mode the card runs is read only");
        // Must come before any use of prop as an index, since it keeps the access to hot_swap
        // within its bounds.
        if (prop >= kHotSwapProps) return unknown_prop(c, prop);
        // The next mode accepts 1 to 5 and the other properties 0 or 1, so 0 is refused for the
        // next mode and 2 for the rest.
        const uint32_t last = prop == B_CPCI_NEXTMODE ? kLastMode : 1;
        const uint32_t first = prop == B_CPCI_NEXTMODE ? 1 : 0;
        if (value < first || value > last)
          return c.fail(B_ERR_RANGE, "Hot swap value " + std::to_string(value) + " out of range");
        // Storing the next mode leaves B_CPCI_MODE as it was.
        c.hot_swap[prop] = value;
        return B_OK;
      },
      prop, value);
}

b_errtype VornCPCIPropGet(int handle, b_cpcitype prop, uint32_t* value) {
  return card_call(
      "VornCPCIPropGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornCPCIPropGet: null address");
        if (const b_errtype rc = offered(c)) return rc;
        if (prop >= kHotSwapProps) return unknown_prop(c, prop);
        *value = c.hot_swap[prop];
        return B_OK;
      },
      prop, value);
}
