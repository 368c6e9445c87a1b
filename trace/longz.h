// Unsigned 64-bit counter of the analysis (clocks, bytes, sums), held as two
// 32-bit halves with its own text buffer so that a value can print itself
// without a caller buffer. The text stays valid until the same object prints
// again.
#pragma once

#include <cstdint>

class LongZ {
 public:
  LongZ() : msw_(0), lsw_(0) {}
  LongZ(uint32_t v) : msw_(0), lsw_(v) {}
  // No sign extension: -1 keeps its 32-bit pattern and means 4294967295.
  LongZ(int32_t v) : msw_(0), lsw_(static_cast<uint32_t>(v)) {}
  LongZ(uint32_t msw, uint32_t lsw) : msw_(msw), lsw_(lsw) {}
  // Each character is widened as a signed 8-bit value before it is combined,
  // so a negative b or d fills the upper bits of its half.
  LongZ(char a, char b, char c, char d) : msw_(pair(a, b)), lsw_(pair(c, d)) {}
  // A copy starts with its own, empty text buffer.
  LongZ(const LongZ& o) : msw_(o.msw_), lsw_(o.lsw_) {}
  ~LongZ() {
    msw_ = 0;
    lsw_ = 0;
  }

  // Assignment takes the other's text along with its value; the text of
  // one that never printed is empty.
  LongZ& operator=(const LongZ& o) {
    if (this != &o) {
      msw_ = o.msw_;
      lsw_ = o.lsw_;
      if (o.printed_) {
        for (int i = 0; i < kTextSize; ++i) text_[i] = o.text_[i];
        printed_ = true;
      } else if (printed_) {
        text_[0] = '\0';
      }
    }
    return *this;
  }

  uint32_t msw() const { return msw_; }
  uint32_t lsw() const { return lsw_; }

  operator double() const { return msw_ * 4294967296.0 + lsw_; }
  operator char*() { return print(); }

  LongZ& operator+=(const LongZ& v) {
    lsw_ += v.lsw_;
    msw_ += v.msw_ + (lsw_ < v.lsw_ ? 1u : 0u);
    return *this;
  }
  LongZ& operator++() {
    msw_ += ++lsw_ == 0 ? 1u : 0u;
    return *this;
  }
  LongZ operator++(int) {
    LongZ old(*this);
    ++*this;
    return old;
  }

  LongZ operator+(const LongZ& v) const {
    LongZ sum(*this);
    sum += v;
    return sum;
  }
  // Wraps modulo 2^64.
  LongZ operator-(const LongZ& v) const {
    return LongZ(msw_ - v.msw_ - (lsw_ < v.lsw_ ? 1u : 0u), lsw_ - v.lsw_);
  }
  LongZ operator|(const LongZ& v) const { return LongZ(msw_ | v.msw_, lsw_ | v.lsw_); }

  bool operator==(const LongZ& v) const { return msw_ == v.msw_ && lsw_ == v.lsw_; }
  bool operator!=(const LongZ& v) const { return !(*this == v); }
  bool operator<(const LongZ& v) const { return msw_ != v.msw_ ? msw_ < v.msw_ : lsw_ < v.lsw_; }
  bool operator<=(const LongZ& v) const { return !(v < *this); }
  bool operator>(const LongZ& v) const { return v < *this; }
  bool operator>=(const LongZ& v) const { return !(*this < v); }

  char* print();      // unsigned decimal
  char* print_hex();  // 16 hex digits, msw first

 private:
  static constexpr int kTextSize = 23;

  static uint32_t pair(char hi, char lo) {
    const auto widen = [](char ch) {
      return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(ch)));
    };
    return (widen(hi) << 8) | widen(lo);
  }

  void addj(uint32_t n, int pos);

  uint32_t msw_;
  uint32_t lsw_;
  // The text is written when the value prints: a counter that never prints
  // costs no text.
  char text_[kTextSize];
  bool printed_ = false;
};
