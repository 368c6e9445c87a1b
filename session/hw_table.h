// One row of a session's trace signal list.
#pragma once

#include <cstdint>

struct hw_table_s {
  char* name;  // owned copy; null in the row that ends a list
  int kind;    // 0 one bit, 1 several bits with value names, 2 several bits without
  uint32_t minimum;
  uint32_t maximum;
  uint32_t width;     // bits
  char* value_names;  // owned, "name;name;..."; null when the signal has none
};
