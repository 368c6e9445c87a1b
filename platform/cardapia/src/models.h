// The classic models the library knows.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_types.h"

namespace cardapia {

struct Model {
  b_hwtype hw;
  const char* name;
  uint32_t offline_word;
  bool decoded;       // trace with decoded bus-state labels
  bool gap_counters;  // performance traces fold idle stretches into gap lines
  bool overflow_label;
};

// The model of a type, or null.
const Model* model_of(b_hwtype hw);

constexpr uint32_t kDepth = 65536;
constexpr uint32_t kDeepDepth = 1048576;

}  // namespace cardapia
