// What the caller of the trigger sequencer window tells it.
#pragma once

#include <cstdint>
#include <string>

struct TrigSeqContext {
  std::string prefix;         // put in front of every sequencer setting's name
  uint32_t triggerPoint = 1;  // 0 hides the trigger point
  uint32_t counter = 0;       // 1: a performance measurement's counters
  uint16_t firstTerm = 0;     // number of the first pattern term in counter mode
};
