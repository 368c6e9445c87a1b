// The classic build's top list: the n entries with the largest sort value
// seen so far, largest first; of equal values the one inserted first stays
// first. A pair keeps its slowest resolved retried transactions in one.
#pragma once

#include <cstdint>
#include <vector>

#include "trace/longz.h"

struct top_n_type {
  int32_t key = 0;       // a pair: the bus command
  uint32_t address = 0;  // a pair: the transaction's address
  LongZ value_a;         // a pair: clocks from the first retry to the first data
  LongZ value_b;         // a pair: retry attempts
  LongZ sort_value;
  int32_t used = 0;  // 0 for a free entry; used entries come first
};

class TopList {
 public:
  explicit TopList(int n);
  TopList(const TopList&) = delete;
  TopList& operator=(const TopList&) = delete;

  // An entry no larger than every one of a full list is dropped.
  void Insert(int key, unsigned long address, LongZ a, LongZ b, LongZ sort);
  // The size() entries.
  top_n_type* GiveList() { return entries_.data(); }
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<top_n_type> entries_;
};
