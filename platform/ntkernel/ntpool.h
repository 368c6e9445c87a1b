// Kernel memory pool: tagged blocks, every one counted so that tests can
// see what a driver still holds and make a chosen allocation fail (see
// ntsim.h). Blocks above kPoolBlockLimit are refused, as a kernel's
// non-paged pool would. New blocks are filled with 0xA5, not zero, so that
// a use of memory nobody wrote shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>

enum POOL_TYPE { NonPagedPool, PagedPool };

constexpr size_t kPoolBlockLimit = size_t{64} << 20;

// A tag of four characters, in memory order ("Wdm ").
constexpr uint32_t pool_tag(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
         uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

// Null when the pool refuses. A block of 0 bytes is a valid, unique block.
void* ExAllocatePoolWithTag(POOL_TYPE type, size_t bytes, uint32_t tag);
void ExFreePool(void* block);

// Owners over pool blocks, for C++ code in a driver.
template <class T>
struct PoolDelete {
  void operator()(T* object) const {
    object->~T();
    ExFreePool(object);
  }
};
template <class T>
using PoolPtr = std::unique_ptr<T, PoolDelete<T>>;

// One object in non-paged pool; null when the pool refuses.
template <class T, class... Args>
PoolPtr<T> pool_new(uint32_t tag, Args&&... args) {
  void* block = ExAllocatePoolWithTag(NonPagedPool, sizeof(T), tag);
  if (!block) return nullptr;
  return PoolPtr<T>(new (block) T(std::forward<Args>(args)...));
}

// Bytes in pool; empty (no data) when the pool refused.
class PoolBuffer {
 public:
  PoolBuffer() = default;
  PoolBuffer(POOL_TYPE type, size_t size, uint32_t tag);
  PoolBuffer(PoolBuffer&& other) noexcept { swap(other); }
  PoolBuffer& operator=(PoolBuffer&& other) noexcept {
    PoolBuffer(std::move(other)).swap(*this);
    return *this;
  }
  ~PoolBuffer();

  explicit operator bool() const { return data_ != nullptr; }
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  std::span<uint8_t> span() const { return {data_, size_}; }

 private:
  void swap(PoolBuffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// Default-constructed objects in one non-paged block; empty when the pool
// refused or the size does not fit.
template <class T>
class PoolArray {
 public:
  PoolArray() = default;
  PoolArray(size_t count, uint32_t tag) {
    if (count > kPoolBlockLimit / sizeof(T)) return;
    void* block = ExAllocatePoolWithTag(NonPagedPool, count * sizeof(T), tag);
    if (!block) return;
    items_ = static_cast<T*>(block);
    for (size_t i = 0; i < count; ++i) new (items_ + i) T();
    count_ = count;
  }
  PoolArray(PoolArray&& other) noexcept { swap(other); }
  PoolArray& operator=(PoolArray&& other) noexcept {
    PoolArray(std::move(other)).swap(*this);
    return *this;
  }
  ~PoolArray() {
    if (!items_) return;
    for (size_t i = 0; i < count_; ++i) items_[i].~T();
    ExFreePool(items_);
  }

  explicit operator bool() const { return items_ != nullptr; }
  size_t size() const { return count_; }
  T& operator[](size_t i) { return items_[i]; }
  T* begin() { return items_; }
  T* end() { return items_ + count_; }

 private:
  void swap(PoolArray& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(count_, other.count_);
  }
  T* items_ = nullptr;
  size_t count_ = 0;
};
