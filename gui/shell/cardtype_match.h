// Which board of the card's list a product name names: the first two parts of the name (split
// at blanks and underscores) begin with the board name's first two parts, ignoring case.
#pragma once

#include <string>
#include <vector>

// The index of the first board that matches name; 0 when none does.
size_t MatchCardType(const std::string& name, const std::vector<std::string>& boards);
