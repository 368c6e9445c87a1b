// The row texts the decoded-label lister hands out, kept in a few shared
// blocks instead of one allocation each. A block goes once the lister has
// left it and the last of its rows is erased; rows go back only through
// erase, which frees any other text with delete[].
#pragma once

#include <cstddef>
#include <cstdint>

class RowBlocks {
 public:
  RowBlocks() = default;
  RowBlocks(const RowBlocks&) = delete;
  RowBlocks& operator=(const RowBlocks&) = delete;
  ~RowBlocks() { leave(); }

  // Room for a row text of `size` bytes, its terminating zero included.
  char* row(size_t size) {
    if (size > room_) open(size);
    char* at = next_;
    next_ += size;
    room_ -= size;
    ++unpublished_;
    return at;
  }
  // The rows given so far belong to the caller from now on.
  void publish();
  // Frees the texts of a row array and nulls them.
  static void erase(char** rows, uint32_t count);

  struct Block;

 private:
  void open(size_t size);
  void leave();

  Block* block_ = nullptr;  // the block rows go into
  char* next_ = nullptr;
  size_t room_ = 0;
  uint32_t unpublished_ = 0;  // its rows not counted yet
};
