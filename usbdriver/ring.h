// A byte ring of a stream. Writes are all or nothing: a block that does not
// fit in the free space is dropped and nothing in the ring is overwritten.
// Not locked: the stream holds its lock around every use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ntkernel/ntpool.h"

class Ring {
 public:
  // False when the pool refuses.
  bool allocate(size_t size, uint32_t tag);
  size_t size() const { return base_.size(); }
  size_t fill() const { return fill_; }
  // The length written, 0 when the block does not fit.
  size_t write(const uint8_t* block, size_t length);
  // Up to length bytes; 0 when the ring is empty or length exceeds its size.
  size_t read(uint8_t* destination, size_t length);

 private:
  PoolBuffer base_;
  size_t write_at_ = 0;
  size_t read_at_ = 0;
  size_t fill_ = 0;
};
