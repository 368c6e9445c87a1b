#include "validation/core/include/tvkclock.h"

#include <atomic>
#include <chrono>

namespace {

class SteadyClock : public TVKClock {
 public:
  int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                 int64_t deadlineMs, const std::function<bool()>& done) override {
    const std::chrono::steady_clock::time_point deadline{std::chrono::milliseconds(deadlineMs)};
    return cv.wait_until(lock, deadline, done);
  }
};

SteadyClock steady_clock;
std::atomic<TVKClock*> current{&steady_clock};

}  // namespace

TVKClock& TVKClock::Get() { return *current.load(); }

void TVKClock::Set(TVKClock* clock) { current.store(clock ? clock : &steady_clock); }
