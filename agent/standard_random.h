// The standard pseudo-random generator the agent draws its system id from:
// numbers 0 to 32767 from a seed.
#pragma once

#include <cstdint>

namespace fsiagent {

class StandardRandom {
 public:
  static constexpr uint32_t kMax = 32767;
  void seed(uint32_t seed) { next_ = seed; }
  uint32_t next() {
    next_ = next_ * 1103515245u + 12345u;
    return (next_ / 65536u) % (kMax + 1);
  }

 private:
  uint32_t next_ = 1;
};

}  // namespace fsiagent
