// Text functions the grid's cells share: digit checks, radix suffixes and choice lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Longest choice list or multi-choice value a cell splits; longer texts are cut.
constexpr size_t kGridListMax = 1023;

// Position of the first character that is not a digit of base (0 alphanumeric, 2, 10, 16);
// with skipX, 'x' and 'X' pass. -1 when every character is valid.
int FirstInvalidDigit(std::string_view text, int base, bool skipX);

// Reads a radix suffix "\b", "\d" or "\h" (either case) off a text longer than two characters
// and cuts it; base is 10 without one. In mask mode 'x' and 'X' are digits of bases 2 and 16.
// Returns the position of the first invalid character (a text left empty gives 0, an unknown
// suffix letter its position), or -1 when all are digits of the base.
int ParseBaseSuffix(std::string& text, int& base, bool maskMode);

// The items of text separated by any of delims, empty items skipped; nullopt gives none.
std::vector<std::string> SplitList(const std::optional<std::string>& text, std::string_view delims);

std::string JoinItems(const std::vector<std::string>& items, std::string_view separator);

// The item that shares the longest prefix with typed (compared in upper case, the item cut
// to the typed length); the first of equals; -1 when none shares a first character.
int LongestPrefixMatch(const std::vector<std::string>& items, std::string_view typed);

// A valid index stays; else the position of text among the items; else 0.
int ResolveIndex(const std::vector<std::string>& items, int index,
                 const std::optional<std::string>& text);

// 0-9, A-F, a-f; any other character 0.
int HexDigitValue(char c);
