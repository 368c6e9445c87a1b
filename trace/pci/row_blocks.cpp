#include "trace/pci/row_blocks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

struct RowBlocks::Block {
  std::unique_ptr<char[]> text;
  size_t size = 0;
  uint32_t rows = 0;  // the published rows not erased yet
  bool open = true;   // rows may still go into it

  bool holds(const char* t) const { return t >= text.get() && t < text.get() + size; }
};

namespace {

// A block of a listing of 4096 short rows holds them all.
constexpr size_t kBlockBytes = size_t{256} << 10;

// The blocks, by their first byte; the lister and the holders of its rows
// may be on different threads.
std::mutex blocks_mutex;
std::map<const char*, std::unique_ptr<RowBlocks::Block>>& blocks() {
  static auto* b = new std::map<const char*, std::unique_ptr<RowBlocks::Block>>;
  return *b;
}

void drop_if_done(RowBlocks::Block* b) {
  if (b->rows == 0 && !b->open) blocks().erase(b->text.get());
}

}  // namespace

void RowBlocks::open(size_t size) {
  leave();
  auto b = std::make_unique<Block>();
  b->size = std::max(size, kBlockBytes);
  b->text.reset(new char[b->size]);
  block_ = b.get();
  next_ = b->text.get();
  room_ = b->size;
  const std::lock_guard<std::mutex> lock(blocks_mutex);
  blocks().emplace(block_->text.get(), std::move(b));
}

void RowBlocks::publish() {
  if (!block_ || unpublished_ == 0) return;
  const std::lock_guard<std::mutex> lock(blocks_mutex);
  block_->rows += unpublished_;
  unpublished_ = 0;
}

void RowBlocks::leave() {
  if (!block_) return;
  publish();
  const std::lock_guard<std::mutex> lock(blocks_mutex);
  block_->open = false;
  drop_if_done(block_);
  block_ = nullptr;
  next_ = nullptr;
  room_ = 0;
}

void RowBlocks::erase(char** rows, uint32_t count) {
  if (!rows) return;
  const std::lock_guard<std::mutex> lock(blocks_mutex);
  Block* last = nullptr;  // rows of one listing share a block
  for (uint32_t i = 0; i < count; ++i) {
    char* t = rows[i];
    if (!t) continue;
    rows[i] = nullptr;
    Block* b = last && last->holds(t) ? last : nullptr;
    if (!b) {
      auto at = blocks().upper_bound(t);
      if (at != blocks().begin() && (--at)->second->holds(t)) b = at->second.get();
    }
    if (!b) {
      delete[] t;
      continue;
    }
    --b->rows;
    last = b;
    if (b->rows == 0 && !b->open) {
      drop_if_done(b);
      last = nullptr;
    }
  }
}
