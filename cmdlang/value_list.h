// Value lists of choice parameters: a parameter names an entry by its name,
// its short name or its number, and the entry's number is what is passed on.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct ValueEntry {
  const char* name;
  const char* short_name = "";  // "" when the entry has none
  int32_t number = 0;
  // A further accepted spelling that the list of valid values does not show.
  const char* alias = nullptr;
};

// A value-list entry from an X(name, number) line of an enumeration's list,
// so the language offers exactly the enumerators' names and numbers.
#define VORN_VALUE_ENTRY(name, number) ValueEntry{#name, "", number},
// An entry named for a library enumerator, with its value, so the number is
// the library's own.
#define VX_VALUE(enumerator, short_name) \
  ValueEntry { #enumerator, short_name, enumerator }

// The first entry whose name, short name or alias equals text ignoring case,
// or whose number equals the number that text begins with (C notation:
// 0x hexadecimal, leading 0 octal); null when none.
const ValueEntry* match_value(std::span<const ValueEntry> list, const char* text);

// "ERROR: <text> is an invalid value for parameter <name> [<short>].\n Valid
// values are:\n" and one line per entry.
std::string invalid_value_message(const char* text, const char* name, const char* short_name,
                                  std::span<const ValueEntry> list);
