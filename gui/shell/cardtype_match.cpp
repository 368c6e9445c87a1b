/*
 * Compares names by their first two words and takes the first board in list order that fits, so a
 * longer board name must stand before a shorter one that fits the same cards.
 */
#include "gui/shell/cardtype_match.h"

#include <strings.h>

#include <array>

namespace {

constexpr size_t kNameLength = 31;  // longer names are compared over their first characters

std::array<std::string, 2> FirstTwoParts(const std::string& text) {
  std::array<std::string, 2> parts;
  size_t n = 0, pos = 0;
  const std::string name = text.substr(0, kNameLength);
  while (n < parts.size() && pos < name.size()) {
    const size_t start = name.find_first_not_of(" _", pos);
    if (start == std::string::npos) break;
    const size_t end = name.find_first_of(" _", start);
    // When no separator follows, npos as the length takes the rest of the name.
    parts[n++] = name.substr(start, end == std::string::npos ? end : end - start);
    pos = end == std::string::npos ? name.size() : end;
  }
  return parts;
}

// An empty board part matches only an empty name part.
bool Prefix(const std::string& part, const std::string& board) {
  if (board.empty()) return part.empty();
  return part.size() >= board.size() && strncasecmp(part.c_str(), board.c_str(), board.size()) == 0;
}

}  // namespace

size_t MatchCardType(const std::string& name, const std::vector<std::string>& boards) {
  const auto t = FirstTwoParts(name);
  for (size_t i = 0; i < boards.size(); ++i) {
    const auto b = FirstTwoParts(boards[i]);
    // "Alpha_200x rev2" fits board "alpha 200", but not board "Alpha", whose empty second part
    // would need an empty one in the name.
    if (Prefix(t[0], b[0]) && Prefix(t[1], b[1])) return i;
  }
  return 0;
}
