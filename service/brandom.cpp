/*
 * Draws come from one lazily created engine; the mutex covers its creation, its reseeding and each
 * step, so threads cannot corrupt its state.
 */
#include "service/brandom.h"

#include <mutex>
#include <optional>
#include <random>

#include "platform/hostclock/hostclock.h"

namespace {

std::mutex g_mutex;
std::optional<std::minstd_rand> g_engine;

}  // namespace

int BRandom() {
  std::lock_guard lock(g_mutex);
  if (!g_engine) g_engine.emplace(static_cast<uint32_t>(HostClock::Get().Now()));
  return static_cast<int>((*g_engine)() % (BRANDOM_MAX + 1));
}

void BRandomSeed(uint32_t seed) {
  std::lock_guard lock(g_mutex);
  g_engine.emplace(seed);
}
