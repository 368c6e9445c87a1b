// The N entries with the largest fourth value seen so far, largest first;
// equal values keep their order of insertion.
#pragma once

#include <vector>

#include "trace/longz.h"

struct top_n_type {
  int key = 0;
  LongZ value1;
  LongZ value2;
  LongZ value3;
  LongZ value4;  // the sort key
  int used = 0;  // 0 for a free entry; used entries come first
};

class TopList {
 public:
  explicit TopList(int n);
  TopList(const TopList&) = delete;
  TopList& operator=(const TopList&) = delete;

  // An entry no larger than every one of a full list is dropped.
  void Insert(int key, LongZ value1, LongZ value2, LongZ value3, LongZ value4);
  // The n entries; read up to the first free one.
  top_n_type* GiveList() { return entries_.data(); }

 private:
  std::vector<top_n_type> entries_;
};
