/*
 * Keeps a map of the blocks handed out, so that a free can be checked against it and the blocks
 * still held can be counted, in all or by tag. One process-wide Pool holds that map, the
 * allocation counter and the number of the allocation to fail, all under one lock. PoolBuffer goes
 * through the same two calls, so its block shows in the counts.
 */
#include "platform/ntkernel/ntpool.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/ntkernel/ntsim.h"
#include "platform/ntkernel/ntstate.h"

namespace {

struct Pool {
  std::mutex lock;
  std::map<void*, uint32_t> blocks;  // block -> tag
  uint64_t allocations = 0;
  uint64_t fail_at = UINT64_MAX;  // allocation number that fails
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

void* ExAllocatePoolWithTag(POOL_TYPE, size_t bytes, uint32_t tag) {
  Pool& p = pool();
  {
    std::lock_guard guard(p.lock);
    // Counted before the size check, so a refused request uses up a number too.
    uint64_t number = p.allocations++;
    if (number == p.fail_at) {
      p.fail_at = UINT64_MAX;
      return nullptr;
    }
  }
  if (bytes > kPoolBlockLimit) return nullptr;
  // malloc(0) may return null, which callers would take for a refusal.
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return nullptr;
  std::memset(block, 0xA5, bytes);
  std::lock_guard guard(p.lock);
  p.blocks[block] = tag;
  return block;
}

void ExFreePool(void* block) {
  Pool& p = pool();
  {
    std::lock_guard guard(p.lock);
    if (!p.blocks.erase(block)) {
      // Outside the lock: recording takes another one.
      block = nullptr;
    }
  }
  if (!block) {
    ntsim_violation("ExFreePool of a block the pool does not hold");
    return;
  }
  std::free(block);
}

PoolBuffer::PoolBuffer(POOL_TYPE type, size_t size, uint32_t tag)
    : data_(static_cast<uint8_t*>(ExAllocatePoolWithTag(type, size, tag))),
      size_(data_ ? size : 0) {}

PoolBuffer::~PoolBuffer() {
  if (data_) ExFreePool(data_);
}

void ntsim_pool_fail_at(uint64_t n) {
  std::lock_guard guard(pool().lock);
  pool().fail_at = pool().allocations + n;
}

uint64_t ntsim_pool_allocations() {
  std::lock_guard guard(pool().lock);
  return pool().allocations;
}

size_t ntsim_pool_outstanding() {
  std::lock_guard guard(pool().lock);
  return pool().blocks.size();
}

size_t ntsim_pool_outstanding(uint32_t tag) {
  std::lock_guard guard(pool().lock);
  size_t n = 0;
  for (const auto& [block, t] : pool().blocks) n += t == tag;
  return n;
}

// The map of blocks stays, since their owners may still free them later.
void ntkernel::pool_reset() {
  std::lock_guard guard(pool().lock);
  pool().allocations = 0;
  pool().fail_at = UINT64_MAX;
}
