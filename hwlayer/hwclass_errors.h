// Error values shared by the operation groups of the card connection.
#pragma once

#include "hwlayer/errorclass.h"

inline constexpr char kNoAddress[] = "No address given for the answer.";

// A free-text error of the library itself.
inline ErrorClass text_error(const char* text) {
  ErrorClass err;
  err = text;
  return err;
}

// Calls that need no card answer the library's generic text of their code.
inline ErrorClass generic(vx_errtype code) {
  ErrorClass err;
  err = code;
  return err;
}
