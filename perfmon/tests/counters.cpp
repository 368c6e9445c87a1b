/*
 * Lets a test dictate what a performance counter read returns, by standing in for the library's
 * read at link time. Values wait in one map keyed by measure and counter; the wrapper makes the
 * real read first and then replaces its result where the map has an entry. The handle is not part
 * of the key, so a value applies to whichever card is read, until ClearCounters.
 */
#include "perfmon/tests/counters.h"

#include <map>
#include <utility>

// The library's counter read under its link name; the wrapper below takes its place.
extern "C" vx_errtype __real__Z16VornXPerfCtrReadij14vx_perfctrtypePj(int handle, uint32_t meas,
                                                                      vx_perfctrtype counter,
                                                                      uint32_t* value);

namespace {

std::map<std::pair<uint32_t, int>, uint32_t>& Counters() {
  static std::map<std::pair<uint32_t, int>, uint32_t> counters;
  return counters;
}

}  // namespace

void SetCounter(uint32_t measure, vx_perfctrtype counter, uint32_t value) {
  Counters()[{measure, counter}] = value;
}

void SetCounter64(uint32_t measure, vx_perfctrtype low, vx_perfctrtype high, uint64_t value) {
  // The cast keeps the low 32 bits: 1 << 32 is stored as low 0 and high 1.
  SetCounter(measure, low, static_cast<uint32_t>(value));
  SetCounter(measure, high, static_cast<uint32_t>(value >> 32));
}

void ClearCounters() { Counters().clear(); }

extern "C" vx_errtype __wrap__Z16VornXPerfCtrReadij14vx_perfctrtypePj(int handle, uint32_t meas,
                                                                      vx_perfctrtype counter,
                                                                      uint32_t* value) {
  const vx_errtype rc =
      __real__Z16VornXPerfCtrReadij14vx_perfctrtypePj(handle, meas, counter, value);
  // A failed read keeps its error, even for a counter that has a set value.
  if (rc != VX_OK) return rc;
  const auto it = Counters().find({meas, counter});
  if (it != Counters().end()) *value = it->second;
  return rc;
}
