// Register and capability texts of the configuration space windows: a value or a mask of one
// 32-bit register written as digits with a radix suffix, "\h" (up to 8 hexadecimal digits) or
// "\b" (up to 32 binary digits), blanks around it ignored. In a capability text 'x' digits are
// the bits the system may change (a hexadecimal 'x' four of them); '0' and '1' digits are fixed
// bits of that value.
#pragma once

#include <cstdint>
#include <string>

// Shown in place of a register, or of a figure made from one, that could not be read.
constexpr const char* kUnreadText = "????????";

// What a capability text must obey beyond its syntax.
enum class MaskRule {
  kSyntax,  // the syntax only
  kBar,     // the 'x' digits are one run that ends at the most significant digit
  kRom,     // the same, ignoring the least significant digit (the ROM's enable bit)
};

struct MaskBits {
  uint32_t value = 0;       // the fixed '1' bits
  uint32_t changeable = 0;  // the 'x' bits
};

// A capability text that the rule accepts.
bool CheckMaskText(const std::string& text, MaskRule rule);
// A value text: the syntax of a capability text without 'x' digits.
bool CheckValueText(const std::string& text);
// The fixed values and changeable bits of a text that CheckMaskText accepts.
MaskBits ParseMaskText(const std::string& text);
// The number of a text that CheckValueText accepts.
uint32_t ParseValueText(const std::string& text);
// "%08x\h".
std::string RegisterText(uint32_t value);
// The 32 binary digits of value with 'x' where mask has a 1, then "\b".
std::string CapabilityText(uint32_t value, uint32_t mask);
