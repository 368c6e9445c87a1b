// Fixed facts of each PCI-X board type.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

namespace cardapix {

struct HwInfo {
  const char* name;
  uint32_t family;  // model family code of port-scan records
  bool deep;
  bool quandrel;  // else Orvel logic
  vx_hwseriestype series;
};

// Null for anything but types 0-9.
const HwInfo* hw_info(int type);

// Model list in the order callers enumerate it.
extern const vx_hwtype kModelOrder[10];

}  // namespace cardapix
