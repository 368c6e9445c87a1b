// Symbolic constants of the command language: names of the card function
// library's and the permutation library's codes that a command string may
// write instead of a number.
#pragma once

#include <cstdint>
#include <span>

struct SymbolicConstant {
  const char* name;
  const char* alias;  // NULL when the entry has none
  uint32_t value;
};

// The table in lookup order.
std::span<const SymbolicConstant> symbolic_constants();

// True and *value set when name is a long name or an alias (ignoring case);
// the first matching entry wins. False leaves *value untouched.
bool GetDefine(const char* name, int32_t* value);
