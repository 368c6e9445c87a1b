/*
 * Parses the card's rule list and converts between the mask texts, the card's mask values and the
 * status texts. The functions keep no state, so the window can call them in any order.
 */
#include "gui/windows/protchek_rules.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

std::vector<ObsRule> ParseRuleList(const std::string& answer) {
  std::vector<std::string> fields;
  size_t pos = 0;
  for (;;) {
    const size_t comma = answer.find(',', pos);
    // "A,1,B,2" gives four fields and two rules. A last name without a number is dropped, and an
    // empty answer gives one field and so no rule.
    fields.push_back(answer.substr(pos, comma == std::string::npos ? comma : comma - pos));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  const size_t count = fields.size() / 2;  // (commas + 1) / 2
  std::vector<ObsRule> rules(count);
  for (size_t i = 0; i < count; ++i) {
    rules[i].name = fields[2 * i];
    const std::string& number = fields[2 * i + 1];
    const bool decimal = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
    rules[i].number = decimal ? uint32_t(std::strtoul(number.c_str(), nullptr, 10)) : 0;
  }
  return rules;
}

bool MaskEnabled(const std::string& mask) { return strcasecmp(mask.c_str(), "Enabled") == 0; }

const char* MaskOfCard(const std::string& answer) { return answer == "1" ? "Disabled" : "Enabled"; }

int CardValueOf(const std::string& settingMask) { return settingMask == "Disabled" ? 1 : 0; }

const char* ToggledMask(const std::string& mask) {
  return MaskEnabled(mask) ? "Disabled" : "Enabled";
}

// The range test comes first because shifting a 64-bit value by 64 or more is undefined.
bool RuleBit(uint64_t set, uint32_t n) { return n < 64 && (set >> n) & 1u; }

std::string ClassicStatus(bool violated, bool enabled, bool maskedShowsOk) {
  if (violated) return enabled ? "ERROR" : "error";
  // Reached only without a violation: a masked rule then reads "-", or "OK" where the card reports
  // it so.
  return enabled || maskedShowsOk ? "OK" : "-";
}

std::string PcixStatus(bool accumulated, bool enabled) {
  if (!accumulated) return "OK";
  return enabled ? "ERROR" : "error";
}
