/*
 * Reads and drops entries of Card::kept, keyed by unit and number; reading goes through find and
 * so adds none.
 */
#include "platform/cardapix/src/kept.h"

namespace cardapix {

uint32_t kept_value(const Card& card, const char* unit, uint32_t key, uint32_t fallback) {
  auto it = card.kept.find({unit, key});
  return it == card.kept.end() ? fallback : it->second;
}

void forget_unit(Card& card, const char* unit) {
  std::erase_if(card.kept, [unit](const auto& entry) { return entry.first.first == unit; });
}

}  // namespace cardapix
