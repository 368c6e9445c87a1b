/*
 * Supplies the agent's real time from the host clock and sleeps by blocking the calling thread.
 */
#include "agent/clock.h"

#include <chrono>
#include <thread>

#include "platform/hostclock/hostclock.h"

namespace fsiagent {

std::time_t AgentClock::now() { return HostClock::get().now(); }

void AgentClock::sleep_ms(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace fsiagent
