// What the classic report tests share: the report keys of the whole report
// and of a pair's block, and a host clock fixed at one UTC minute so that
// the report's date line stays the same.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "hwlayer/prop.h"
#include "platform/hostclock/hostclock.h"

inline const char* const kPairKeys[] = {
    "MPStatBase",        "MPBusUsage",    "MPBusOccupation",  "MPDataPhase",   "MPTimeOverhead",
    "MPCommandUsage",    "MPCommandTerm", "MPWaitHisto",      "MPBurstLength", "MPEfficiency",
    "MPEfficiencyChart", "MPTermination", "MPTermBurstChart", "MPLatencyChart"};
inline const char* const kReportKeys[] = {"GeneralInformationSet",
                                          "GeneralInformationBase",
                                          "BasicBusStat",
                                          "Throughput",
                                          "Efficiency",
                                          "EfficiencyChart",
                                          "Efficiency64Bit",
                                          "Utilization",
                                          "UtilizationChart",
                                          "OrderedList",
                                          "Interrupt",
                                          "InterruptChart"};

inline void SetKeys(Prop& p, const char* const* keys, size_t n, const char* value) {
  for (size_t i = 0; i < n; ++i) p.set(("PerfSetup.Report." + std::string(keys[i])).c_str(), value);
}
template <size_t N>
void SetKeys(Prop& p, const char* const (&keys)[N], const char* value = "TRUE") {
  SetKeys(p, keys, N, value);
}

// 24 March, 14:05 UTC.
class FixedClock : public HostClock {
 public:
  std::time_t now() override { return 1711289100; }
};

class UtcClock {
 protected:
  UtcClock() {
    setenv("TZ", "UTC", 1);
    tzset();
    HostClock::set(&clock_);
  }
  ~UtcClock() { HostClock::set(nullptr); }
  FixedClock clock_;
};
