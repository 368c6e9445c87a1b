#include "cmdlang/value_list.h"

#include <cstdlib>

#include "cmdlang/ignore_case.h"

namespace {

bool spelled(const char* text, const char* name) {
  return name != nullptr && name[0] != '\0' && equals_ignore_case(text, name);
}

}  // namespace

const ValueEntry* match_value(std::span<const ValueEntry> list, const char* text) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 0);
  const bool is_number = end != text;
  for (const ValueEntry& entry : list) {
    if (spelled(text, entry.name) || spelled(text, entry.short_name) ||
        spelled(text, entry.alias) || (is_number && number == entry.number))
      return &entry;
  }
  return nullptr;
}

std::string invalid_value_message(const char* text, const char* name, const char* short_name,
                                  std::span<const ValueEntry> list) {
  std::string message = std::string("ERROR: ") + text + " is an invalid value for parameter " +
                        name + " [" + short_name + "].\n Valid values are:\n";
  for (const ValueEntry& entry : list) {
    message += entry.name;
    if (entry.short_name[0] != '\0') message += std::string(" [") + entry.short_name + "]";
    message += " \n";
  }
  return message;
}
