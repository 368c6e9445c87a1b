/*
 * Copies blocks into and out of a circular buffer, in two pieces where they cross its end. The
 * fill count tells a full ring from an empty one, as both have equal positions.
 */
#include "usbdriver/ring.h"

#include <algorithm>
#include <cstring>

bool Ring::allocate(size_t size, uint32_t tag) {
  base_ = PoolBuffer(NonPagedPool, size, tag);
  write_at_ = read_at_ = fill_ = 0;
  return static_cast<bool>(base_);
}

size_t Ring::write(const uint8_t* block, size_t length) {
  if (length == 0 || size() - fill_ < length) return 0;
  // Size 16, position 12, length 8: 4 bytes go to the end, 4 to the start, and the position
  // becomes 4.
  const size_t first = std::min(length, size() - write_at_);
  std::memcpy(base_.data() + write_at_, block, first);
  std::memcpy(base_.data(), block + first, length - first);
  write_at_ = (write_at_ + length) % size();
  fill_ += length;
  return length;
}

size_t Ring::read(uint8_t* destination, size_t length) {
  if (length == 0 || length > size() || fill_ == 0) return 0;
  length = std::min(length, fill_);
  const size_t first = std::min(length, size() - read_at_);
  std::memcpy(destination, base_.data() + read_at_, first);
  std::memcpy(destination + first, base_.data(), length - first);
  read_at_ = (read_at_ + length) % size();
  fill_ -= length;
  return length;
}
