#include "platform/hostclock/hostclock.h"

namespace {

class RealClock : public HostClock {
 public:
  std::time_t now() override { return std::time(nullptr); }
};

RealClock real_clock;
HostClock* current = &real_clock;

}  // namespace

HostClock& HostClock::get() { return *current; }

void HostClock::set(HostClock* clock) { current = clock ? clock : &real_clock; }
