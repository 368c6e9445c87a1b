// The protocol checker's rule list and how a rule's state reads: the parsing of the card's
// rule list, the mask texts and the status of each rule, kept apart from the window so that
// tests drive them alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ObsRule {
  std::string name;
  std::string mask = "Enabled";  // "Enabled" or "Disabled"
  std::string status;            // "ERROR", "error", "OK", "-", "?" or empty
  uint32_t number = 0;           // the card's bit of the rule
};

// "name,number,name,number,...": (commas + 1) / 2 rules; a number that is no unsigned
// decimal reads as 0.
std::vector<ObsRule> ParseRuleList(const std::string& answer);

// A mask text is enabled when it says "Enabled" in any case.
bool MaskEnabled(const std::string& mask);
// The mask a card value gives ("1" masked) and the card value of a mask text.
const char* MaskOfCard(const std::string& answer);
int CardValueOf(const std::string& settingMask);
// The other mask: "Enabled" becomes "Disabled", anything else "Enabled".
const char* ToggledMask(const std::string& mask);

// Bit n of a 64-bit rule set (false beyond bit 63).
bool RuleBit(uint64_t set, uint32_t n);

// The status of a rule: violated and enabled is "ERROR" (counted), violated and masked "error".
// A classic card shows a masked rule that was not violated as "-" unless it reports masked rules
// as "OK" (hardware meta flag 0); a PCI-X card shows every rule that was not violated as "OK".
std::string ClassicStatus(bool violated, bool enabled, bool maskedShowsOk);
std::string PcixStatus(bool accumulated, bool enabled);

// The statuses counted: rules in "ERROR", and the first enabled rule of the first-error set.
struct ObsSummary {
  unsigned errors = 0;
  int first = -1;  // index into the rule list, -1 for none
};
