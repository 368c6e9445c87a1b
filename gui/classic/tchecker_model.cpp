/*
 * Derives ranges, choices and labels from the arguments alone and keeps no state.
 */
#include "gui/classic/tchecker_model.h"

#include <cstdio>

namespace {

constexpr uint32_t kFastBusHz = 35000000;
constexpr int kStep = 250;

}  // namespace

TimingRange SetupRange(uint32_t busSpeedHz, int current) {
  const auto c = int16_t(current);
  return busSpeedHz < kFastBusHz ? TimingRange{5000, 9000, c, 7000}
                                 : TimingRange{1000, 5000, c, 3000};
}

TimingRange HoldRange(int current) { return {-2000, 2000, int16_t(current), 0}; }

std::vector<int> TimingChoices(const TimingRange& r) {
  std::vector<int> values;
  // A range of 5000 to 9000 gives 9000, 8750 and so on to 5000: 17 values.
  for (int v = r.maximum; v >= r.minimum; v -= kStep) values.push_back(v);
  return values;
}

int ChosenTiming(const TimingRange& r) {
  const bool inRange = r.current >= r.minimum && r.current <= r.maximum;
  // For the range 5000 to 9000, 5250 stays, while 5300 (off the step) and 4000 (too low) both give
  // 7000.
  return inRange && r.current % kStep == 0 ? r.current : r.def;
}

const char* TimingUnit(int value, const TimingRange& r, const char* specText) {
  return value == r.def ? specText : " psec";
}

// Signal 40 gives task 4, and StatusBit() gives bit 8.
int StatusTask(uint32_t signal) { return signal < 96 ? 3 + int(signal / 32) : 6; }

std::string BusSpeedText(uint32_t hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", hz / 1e6);
  return text;
}
