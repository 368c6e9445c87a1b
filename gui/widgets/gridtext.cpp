/*
 * Checks digits, cuts radix suffixes and splits, joins and searches choice lists, without any
 * shared state. ParseBaseSuffix fixes the base first and hands the shortened text to
 * FirstInvalidDigit; as only the end is cut, the position it returns also fits the text as typed.
 * The list searches report an item by its index, and their fallbacks differ: LongestPrefixMatch
 * gives -1, ResolveIndex gives 0.
 */
#include "gui/widgets/gridtext.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsDigitOfBase(char c, int base) {
  const auto u = static_cast<unsigned char>(c);
  switch (base) {
    case 0:
      return std::isalnum(u) != 0;
    case 2:
      return c == '0' || c == '1';
    case 10:
      return std::isdigit(u) != 0;
    case 16:
      return std::isxdigit(u) != 0;
    default:
      return false;
  }
}

char Upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

int FirstInvalidDigit(std::string_view text, int base, bool skipX) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (skipX && (c == 'x' || c == 'X')) continue;
    if (!IsDigitOfBase(c, base)) return int(i);
  }
  return -1;
}

int ParseBaseSuffix(std::string& text, int& base, bool maskMode) {
  base = 10;
  const size_t n = text.size();
  // The length check leaves a bare "\b" of two characters uncut, so its backslash is refused at
  // position 0.
  if (n > 2 && text[n - 2] == '\\') {
    switch (text[n - 1]) {
      case 'B':
      case 'b':
        base = 2;
        break;
      case 'D':
      case 'd':
        base = 10;
        break;
      case 'H':
      case 'h':
        base = 16;
        break;
      default:
        return int(n - 1);
    }
    text.resize(n - 2);
  }
  // FirstInvalidDigit returns -1 for an empty text, as it finds no bad character, so the empty
  // text is refused here at position 0.
  if (text.empty()) return 0;
  return FirstInvalidDigit(text, base, maskMode && base != 10);
}

std::vector<std::string> SplitList(const std::optional<std::string>& text,
                                   std::string_view delims) {
  std::vector<std::string> items;
  if (!text) return items;
  const std::string_view all = std::string_view(*text).substr(0, kGridListMax);
  size_t start = 0;
  // At the last item end is all.size(), so start becomes size + 1 and the loop ends. "A;;B" has an
  // empty piece at 2, where end equals start.
  while (start <= all.size()) {
    const size_t end = std::min(all.find_first_of(delims, start), all.size());
    if (end > start) items.emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

std::string JoinItems(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

int LongestPrefixMatch(const std::vector<std::string>& items, std::string_view typed) {
  int best = -1;
  size_t bestLen = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& item = items[i];
    size_t len = 0;
    while (len < typed.size() && len < item.size() && Upper(typed[len]) == Upper(item[len])) ++len;
    // Strictly longer, so the first of equals stays and a length of 0 does not replace -1.
    if (len > bestLen) {
      bestLen = len;
      best = int(i);
    }
  }
  return best;
}

int ResolveIndex(const std::vector<std::string>& items, int index,
                 const std::optional<std::string>& text) {
  if (index >= 0 && size_t(index) < items.size()) return index;
  if (text) {
    const auto it = std::find(items.begin(), items.end(), *text);
    if (it != items.end()) return int(it - items.begin());
  }
  return 0;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}
