/*
 * Finds the new entry's place by a linear scan and shifts the tail down one slot, which discards
 * the last entry of a full list.
 */
#include "trace/pci/toplist.h"

TopList::TopList(int n) : entries_(n > 0 ? static_cast<std::size_t>(n) : 0) {}

void TopList::Insert(int key, unsigned long address, LongZ a, LongZ b, LongZ sort) {
  std::size_t pos = 0;
  while (pos < entries_.size() && entries_[pos].used && !(entries_[pos].sort_value < sort)) ++pos;
  // Also ends the call for an empty list, where size() - 1 below would wrap.
  if (pos == entries_.size()) return;
  for (std::size_t i = entries_.size() - 1; i > pos; --i) entries_[i] = entries_[i - 1];
  entries_[pos] = top_n_type{key, static_cast<uint32_t>(address), a, b, sort, 1};
}
