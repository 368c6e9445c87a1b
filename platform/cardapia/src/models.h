// The classic models the library knows.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_scan.h"
#include "platform/cardapia/b_types.h"

namespace cardapia {

struct Model {
  b_hwtype hw;
  const char* name;
  uint32_t offline_word;
  bool decoded;       // trace with decoded bus-state labels
  bool gap_counters;  // performance traces fold idle stretches into gap lines
  bool overflow_label;
  b_familytype family;
};

// The model of a type, or null.
const Model* model_of(b_hwtype hw);
// The models in the library's order; null past the end.
const Model* model_at(uint32_t index);

constexpr uint32_t kDepth = 65536;
constexpr uint32_t kDeepDepth = 1048576;

}  // namespace cardapia
