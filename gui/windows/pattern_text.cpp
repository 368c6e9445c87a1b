/*
 * Reads pattern texts without knowing the signals. SplitTerms cuts the text at its operators and
 * ParseTerm takes each piece apart. NormalizePattern then converts the values of two special
 * signals with ConvertTermValue and joins the terms again. Parentheses are lost on the way, and
 * the operators are chosen anew from the signal names.
 */
#include "gui/windows/pattern_text.h"

#include <cstdlib>
#include <vector>

namespace {

bool Skipped(char c) { return c == ' ' || c == '(' || c == ')'; }

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// "(b_state = 3)" gives the name "b_state" and the value "3". The value ends at the next blank,
// parenthesis or operator, and the rest is ignored. An empty value after '=' is accepted.
std::optional<PatternTerm> ParseTerm(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && Skipped(text[i])) ++i;
  const size_t nameStart = i;
  while (i < text.size() && !Skipped(text[i]) && text[i] != '=') ++i;
  PatternTerm term{std::string(text.substr(nameStart, i - nameStart)), {}};
  while (i < text.size() && Skipped(text[i])) ++i;
  if (i >= text.size() || text[i] != '=') return std::nullopt;
  ++i;
  while (i < text.size() && Skipped(text[i])) ++i;
  const size_t valueStart = i;
  while (i < text.size() && !Skipped(text[i]) && text[i] != '|' && text[i] != '&') ++i;
  term.value = std::string(text.substr(valueStart, i - valueStart));
  return term;
}

std::vector<PatternTerm> SplitTerms(std::string_view text) {
  std::vector<PatternTerm> terms;
  size_t start = 0;
  // start may equal the size when the text is empty or ends in an operator. The last piece is then
  // empty and is dropped by ParseTerm.
  while (start <= text.size()) {
    const size_t end = text.find_first_of("&|", start);
    const std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (auto term = ParseTerm(piece)) terms.push_back(std::move(*term));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return terms;
}

// "1a\h" becomes "26" and "011\b" becomes "3", while "3" and other values without a suffix come
// back as they are. An 'x' in a suffixed value gives nullopt, since such a value has no single
// number.
std::optional<std::string> ConvertTermValue(const std::string& value) {
  const bool dontCare = value.find('x') != std::string::npos;
  const bool hex = EndsWith(value, "\\h"), bin = EndsWith(value, "\\b");
  if ((!dontCare && value.size() <= 2) || (!hex && !bin)) return value;
  if (dontCare) return std::nullopt;
  const std::string digits = value.substr(0, value.size() - 2);
  char* end = nullptr;
  const unsigned long n = std::strtoul(digits.c_str(), &end, hex ? 16 : 2);
  // strtoul stops at the first digit that does not fit the base, so "12\b" fails at the 2.
  if (digits.empty() || *end != '\0') return std::nullopt;
  return std::to_string(n);
}

// "b_state=011\b|b_state=4&AD32=b8xxx\h" becomes "b_state=3|b_state=4&AD32=b8xxx\h". Values of
// other signals pass through unconverted.
std::string NormalizePattern(std::string_view text, const PatternWarning& warn) {
  std::string out;
  std::string previous;
  bool first = true;
  for (PatternTerm& t : SplitTerms(text)) {
    if (t.name == "xact_cmd" || t.name == "b_state") {
      // A fully open b_state is no restriction, so it is dropped before the conversion could fail
      // on it and raise a warning.
      if (t.name == "b_state" && t.value == "xxx\\b") continue;
      const auto converted = ConvertTermValue(t.value);
      if (!converted) {
        warn("Warning:\nCould not convert pattern term " + t.name + "=" + t.value +
             ".\nSetting it to default.");
        continue;
      }
      t.value = *converted;
    }
    // The operator depends on the names alone: "a=1&a=2" comes out as "a=1|a=2". A dropped term
    // does not count as the previous one.
    if (!first) out += t.name == previous ? '|' : '&';
    out += t.name + "=" + t.value;
    previous = t.name;
    first = false;
  }
  return out;
}
