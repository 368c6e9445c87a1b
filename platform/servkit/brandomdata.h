// A buffer of random bytes for data-pattern tests, read as bytes, 16-bit
// words or 32-bit words.
#pragma once

#include <cstdint>
#include <vector>

class BRandomData {
 public:
  // size random bytes from the service library's generator.
  explicit BRandomData(uint32_t size);
  BRandomData(const BRandomData&) = delete;
  BRandomData& operator=(const BRandomData&) = delete;

  operator const uint8_t*() const { return m_bytes.data(); }
  operator const uint16_t*() const { return reinterpret_cast<const uint16_t*>(m_bytes.data()); }
  operator const uint32_t*() const { return reinterpret_cast<const uint32_t*>(m_bytes.data()); }

 private:
  // Whole 32-bit words, so that every view stays inside the buffer.
  std::vector<uint8_t> m_bytes;
};
