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
#include "cmdlang/value_list.h"

class StringInt;

enum class CatKind : uint8_t {
  kNumber,    // 32-bit number or symbolic constant
  kNumber8,   // as kNumber, low 8 bits passed
  kText,      // text or bytes
  kChoice,    // text matched against the value list
  kOut32,     // result cell
  kOut8,      // result cell, low 8 bits shown
  kOutText,   // result text owned by the library
  kOutEnum,   // result cell shown as the value-list name
  kOutBytes,  // byte buffer of `count` bytes, shown as a hex dump
  kOutTrace,  // buffer of `count` trace lines, shown as a listing
  kOutDates,  // seven date words
};

struct CatParam {
  const char* name = nullptr;
  const char* short_name = "";
  CatKind kind = CatKind::kNumber;
  std::span<const ValueEntry> values = {};
  const char* format = nullptr;  // results: one sprintf conversion
  // Inputs: used when the command does not name the parameter.
  bool has_default = false;
  int32_t default_number = 0;
  const char* default_text = nullptr;
  // Buffer results: the parameter giving the count. Text inputs: the
  // parameter giving the number of bytes the library reads from them.
  int8_t count = -1;

  constexpr CatParam or_number(int32_t value) const {
    CatParam p = *this;
    p.has_default = true;
    p.default_number = value;
    return p;
  }
  constexpr CatParam or_text(const char* text) const {
    CatParam p = *this;
    p.has_default = true;
    p.default_text = text;
    return p;
  }
  // A text whose first `count` bytes the library reads.
  constexpr CatParam bytes_counted_by(int8_t index) const {
    CatParam p = *this;
    p.count = index;
    return p;
  }
  constexpr bool is_result() const { return kind >= CatKind::kOut32; }
};

constexpr size_t kMaxCatParams = 10;

struct CatEntry {
  const char* name;
  const char* short_name;  // "" when only the long name selects it
  CatInvoker invoke;
  std::span<const CatShape> shapes;  // what the function takes, after the handle
  std::array<CatParam, kMaxCatParams> params;

  size_t param_count() const;
};

// Builders of the table columns.
constexpr CatParam num(const char* name, const char* short_name = "") {
  return {name, short_name, CatKind::kNumber};
}
constexpr CatParam num8(const char* name, const char* short_name = "") {
  return {name, short_name, CatKind::kNumber8};
}
constexpr CatParam text(const char* name, const char* short_name = "") {
  return {name, short_name, CatKind::kText};
}
constexpr CatParam choice(const char* name, std::span<const ValueEntry> values,
                          const char* short_name = "") {
  return {name, short_name, CatKind::kChoice, values};
}
constexpr CatParam out32(const char* name, const char* format = "0x%08lx",
                         const char* short_name = "") {
  return {name, short_name, CatKind::kOut32, {}, format};
}
constexpr CatParam out8(const char* name, const char* format) {
  return {name, "", CatKind::kOut8, {}, format};
}
constexpr CatParam outtext(const char* name, const char* format) {
  return {name, "", CatKind::kOutText, {}, format};
}
constexpr CatParam outenum(const char* name, std::span<const ValueEntry> values,
                           const char* format) {
  return {name, "", CatKind::kOutEnum, values, format};
}
constexpr CatParam outbytes(const char* name, int8_t count, const char* short_name = "") {
  CatParam p{name, short_name, CatKind::kOutBytes};
  p.count = count;
  return p;
}
constexpr CatParam outtrace(const char* name, int8_t count) {
  CatParam p{name, "", CatKind::kOutTrace};
  p.count = count;
  return p;
}
constexpr CatParam outdates(const char* name) { return {name, "", CatKind::kOutDates}; }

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
