// One parameter of a command as the command tables describe it (the card
// command catalogue and the session command table alike): its names, its
// kind, its value list, its default, and the builders of the tables' columns.
#pragma once

#include <cstdint>
#include <span>

#include "cmdlang/value_list.h"

enum class ParamKind : uint8_t {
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

struct CommandParam {
  const char* name = nullptr;
  const char* short_name = "";
  ParamKind kind = ParamKind::kNumber;
  std::span<const ValueEntry> values = {};
  const char* format = nullptr;  // results: one sprintf conversion
  // Inputs: used when the command does not name the parameter.
  bool has_default = false;
  int32_t default_number = 0;
  const char* default_text = nullptr;
  // Buffer results: the parameter giving the count. Text inputs: the
  // parameter giving the number of bytes the library reads from them.
  int8_t count = -1;
  // Session commands: taken from a non-empty data slot instead of the command string.
  bool slot = false;
  // Session commands: a second accepted name, looked up when the first is not given.
  const char* second_name = nullptr;

  constexpr CommandParam or_number(int32_t value) const {
    CommandParam p = *this;
    p.has_default = true;
    p.default_number = value;
    return p;
  }
  constexpr CommandParam or_text(const char* text) const {
    CommandParam p = *this;
    p.has_default = true;
    p.default_text = text;
    return p;
  }
  // A text whose first `count` bytes the library reads.
  constexpr CommandParam bytes_counted_by(int8_t index) const {
    CommandParam p = *this;
    p.count = index;
    return p;
  }
  constexpr CommandParam in_slot() const {
    CommandParam p = *this;
    p.slot = true;
    return p;
  }
  constexpr CommandParam also(const char* name) const {
    CommandParam p = *this;
    p.second_name = name;
    return p;
  }
  constexpr bool is_result() const { return kind >= ParamKind::kOut32; }
};

// Builders of the tables' parameter columns.
constexpr CommandParam num(const char* name, const char* short_name = "") {
  return {name, short_name, ParamKind::kNumber};
}
constexpr CommandParam num8(const char* name, const char* short_name = "") {
  return {name, short_name, ParamKind::kNumber8};
}
constexpr CommandParam text(const char* name, const char* short_name = "") {
  return {name, short_name, ParamKind::kText};
}
constexpr CommandParam choice(const char* name, std::span<const ValueEntry> values,
                              const char* short_name = "") {
  return {name, short_name, ParamKind::kChoice, values};
}
constexpr CommandParam out32(const char* name, const char* format = "0x%08lx",
                             const char* short_name = "") {
  return {name, short_name, ParamKind::kOut32, {}, format};
}
constexpr CommandParam out8(const char* name, const char* format) {
  return {name, "", ParamKind::kOut8, {}, format};
}
constexpr CommandParam outtext(const char* name, const char* format) {
  return {name, "", ParamKind::kOutText, {}, format};
}
constexpr CommandParam outenum(const char* name, std::span<const ValueEntry> values,
                               const char* format) {
  return {name, "", ParamKind::kOutEnum, values, format};
}
constexpr CommandParam outbytes(const char* name, int8_t count, const char* short_name = "") {
  CommandParam p{name, short_name, ParamKind::kOutBytes};
  p.count = count;
  return p;
}
constexpr CommandParam outtrace(const char* name, int8_t count) {
  CommandParam p{name, "", ParamKind::kOutTrace};
  p.count = count;
  return p;
}
constexpr CommandParam outdates(const char* name) { return {name, "", ParamKind::kOutDates}; }
