// Helpers of the translators between the card store and the card.
#pragma once

#include <cstdint>

// A number that may carry a radix suffix ("/h" or "\h" hexadecimal, "/b"
// or "\b" binary); without one the default base applies (0: C rules). *end,
// when given, goes past the number and a suffix right behind it. A null
// text gives 0.
uint32_t vrn_conf2_cardapi_helper(const char* text, const char** end, int base);
