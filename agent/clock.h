// Time, sleeping and random numbers of the agent, injectable so that tests
// run fast and deterministic.
#pragma once

#include <cstdint>
#include <ctime>

namespace fsiagent {

class AgentClock {
 public:
  virtual ~AgentClock() = default;
  // Calendar time in seconds.
  virtual std::time_t now();
  virtual void sleep_ms(uint32_t ms);
};

// The standard pseudo-random generator: numbers 0 to 32767 from a seed.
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
