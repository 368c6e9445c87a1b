// The card command catalogue: one row per command, naming the library
// function it calls and the parameters it reads, and one engine that runs
// every row the same way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "cmdlang/catalogue_call.h"
#include "cmdlang/command_list.h"
#include "cmdlang/command_param.h"

class StringInt;

constexpr size_t kMaxCatParams = 10;

struct CatEntry {
  const char* name;
  const char* short_name;  // "" when only the long name selects it
  CatInvoker invoke;
  std::span<const CatShape> shapes;  // what the function takes, after the handle
  std::array<CommandParam, kMaxCatParams> params;

  size_t param_count() const;
};

// One row: the long name is the function's own name.
#define CAT_ENTRY(function, short_name, ...)                                                    \
  CatEntry {                                                                                    \
#function, short_name, &cat_invoke < &function>, cat_shapes < &function>(), { __VA_ARGS__ } \
  }

// Most bytes or trace lines one command may read into a buffer.
constexpr uint32_t kMaxCatBytes = 16u << 20;

// The dispatchers' tables, in the order the entry point offers them.
std::span<const CatEntry> catalogue_first();
std::span<const CatEntry> catalogue_second();  // card commands, then zqt_second()
std::span<const CatEntry> catalogue_zqt_second();
std::span<const CatEntry> catalogue_third();

// The entry of that long or short name (ignoring case) in the table, or null.
const CatEntry* find_catalogue_entry(std::span<const CatEntry> table, const char* name);
// Runs one entry: lookups, allowed names, call, answer. Returns the error
// text or null.
const char* run_catalogue_entry(const CatEntry& entry, StringInt& interpreter,
                                const Command& command, char** result);
