// Pattern texts as the card settings store them ("AD32=b8xxx\h&b_state=3") and the display
// texts the windows show (AD32=b8xxx\h && b_state=3): the steps of reading a stored text that
// need no signal table.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct PatternTerm {
  std::string name;
  std::string value;
};

// Shows a warning text to the user.
using PatternWarning = std::function<void(const std::string& text)>;

// One term "name = value" with blanks and parentheses around both; nullopt without '='.
std::optional<PatternTerm> ParseTerm(std::string_view text);

// The stored terms of text, in order, cut at every '&' and '|'; terms without '=' are dropped.
std::vector<PatternTerm> SplitTerms(std::string_view text);

// A "xact_cmd" or "b_state" value with a "\h" or "\b" suffix as a decimal number; short plain
// values and values without a suffix stay. nullopt when it cannot be read (don't-care digits,
// digits that do not reach the suffix).
std::optional<std::string> ConvertTermValue(const std::string& value);

// The terms of text joined again: '|' between two terms of the same signal, '&' between
// different ones. Unconvertible "xact_cmd" and "b_state" terms are dropped with a warning;
// "b_state=xxx\b" is dropped silently.
std::string NormalizePattern(std::string_view text, const PatternWarning& warn);
