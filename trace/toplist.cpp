/*
 * Keeps a ranking of fixed length: a new entry goes behind those with an equal or larger value4,
 * and the last one falls off.
 */
#include "trace/toplist.h"

TopList::TopList(int n) : entries_(n > 0 ? static_cast<std::size_t>(n) : 0) {}

void TopList::Insert(int key, LongZ value1, LongZ value2, LongZ value3, LongZ value4) {
  std::size_t pos = 0;
  while (pos < entries_.size() && entries_[pos].used && entries_[pos].value4 >= value4) ++pos;
  // This return also covers a list of length 0, whose size() - 1 would wrap around.
  if (pos == entries_.size()) return;
  for (std::size_t i = entries_.size() - 1; i > pos; --i) entries_[i] = entries_[i - 1];
  entries_[pos] = top_n_type{key, value1, value2, value3, value4, 1};
}
