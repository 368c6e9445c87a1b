// Unsigned 64-bit counter of the analysis (clocks, bytes, sums), read in two
// 32-bit halves, with its own text buffer so that a value can print itself
// without a caller buffer. The text stays valid until the same object prints
// again.
#pragma once

#include <cstdint>

class LongZ {
 public:
  LongZ() : v_(0) {}
  LongZ(uint32_t v) : v_(v) {}
  // No sign extension: -1 keeps its 32-bit pattern and means 4294967295.
  LongZ(int32_t v) : v_(static_cast<uint32_t>(v)) {}
  LongZ(uint32_t msw, uint32_t lsw) : v_((uint64_t{msw} << 32) | lsw) {}
  explicit LongZ(uint64_t v) : v_(v) {}
  // Each character is widened as a signed 8-bit value before it is combined,
  // so a negative b or d fills the upper bits of its half.
  LongZ(char a, char b, char c, char d) : LongZ(pair(a, b), pair(c, d)) {}
  // A copy starts with its own, empty text buffer.
  LongZ(const LongZ& o) : v_(o.v_) {}
  ~LongZ() { v_ = 0; }

  // Assignment takes the other's text along with its value; the text of
  // one that never printed is empty.
  LongZ& operator=(const LongZ& o) {
    if (this != &o) {
      v_ = o.v_;
      if (o.printed_) {
        for (int i = 0; i < kTextSize; ++i) text_[i] = o.text_[i];
        printed_ = true;
      } else if (printed_) {
        text_[0] = '\0';
      }
    }
    return *this;
  }

  uint32_t msw() const { return static_cast<uint32_t>(v_ >> 32); }
  uint32_t lsw() const { return static_cast<uint32_t>(v_); }
  uint64_t value() const { return v_; }

  operator double() const { return msw() * 4294967296.0 + lsw(); }
  operator char*() { return print(); }

  // Sums wrap modulo 2^64.
  LongZ& operator+=(const LongZ& v) {
    v_ += v.v_;
    return *this;
  }
  LongZ& operator++() {
    ++v_;
    return *this;
  }
  LongZ operator++(int) {
    LongZ old(*this);
    ++*this;
    return old;
  }

  LongZ operator+(const LongZ& v) const { return LongZ(v_ + v.v_); }
  LongZ operator-(const LongZ& v) const { return LongZ(v_ - v.v_); }
  LongZ operator|(const LongZ& v) const { return LongZ(v_ | v.v_); }

  bool operator==(const LongZ& v) const { return v_ == v.v_; }
  bool operator!=(const LongZ& v) const { return !(*this == v); }
  bool operator<(const LongZ& v) const { return v_ < v.v_; }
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

  uint64_t v_;
  // The text is written when the value prints: a counter that never prints
  // costs no text.
  char text_[kTextSize];
  bool printed_ = false;
};

// A counter as a figure of the reports.
inline double D(const LongZ& v) { return static_cast<double>(v); }
