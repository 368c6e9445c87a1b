#include "service/blocation.h"

#include <cmath>
#include <cstdio>

const BUnit BFrequencyUnits[] = {
    {"Hz", 1000}, {"kHz", 1000}, {"MHz", 1000}, {"GHz", 1000}, {"THz", 0}, {nullptr, 0},
};

int FormatWithUnit(char* buffer, size_t size, double value, const BUnit* table) {
  const BUnit* unit = table;
  while (unit[1].name && std::fabs(value) >= unit->factor) {
    value /= unit->factor;
    ++unit;
  }
  const int n = std::snprintf(buffer, size, "%.5lg %s", value, unit->name);
  if (n < 0 || size == 0) return 0;
  return static_cast<size_t>(n) < size ? n : static_cast<int>(size - 1);
}

BLocation::BLocation(uint16_t packed)
    : m_valid(true),
      m_bus(packed >> 8),
      m_device(static_cast<uint8_t>((packed >> 3) & 0x1F)),
      m_function(static_cast<uint8_t>(packed & 0x7)) {}

// Up to three pairs of a word and a decimal number; reading stops at the
// first item that does not fit. The bus is read whatever else matches; the
// rest of the location only when the second word is "DEVICE".
const BLocation& BLocation::operator=(const BString& text) {
  char words[3][12] = {"", "", ""};
  int numbers[3] = {-1, -1, -1};
  std::sscanf(text, "%11s %d %11s %d %11s %d", words[0], &numbers[0], words[1], &numbers[1],
              words[2], &numbers[2]);
  m_bus = BString::StrICmp(words[0], "BUS", true) == 0 ? numbers[0] : -1;
  if (BString::StrICmp(words[1], "DEVICE", true) != 0) return *this;
  m_valid = true;
  m_device = static_cast<uint8_t>(numbers[1]);
  m_function =
      BString::StrICmp(words[2], "FUNCTION", true) == 0 ? static_cast<uint8_t>(numbers[2]) : 0;
  return *this;
}

BLocation::operator const BString() const {
  BString text;
  if (!m_valid) {
    text = "Unknown";
  } else if (m_bus >= 0) {
    text.Format("Bus %d Device %u Function %u", m_bus, m_device, m_function);
  } else {
    text.Format("Bus <unknown> Device %u Function %u", m_device, m_function);
  }
  return text;
}

bool BLocation::operator==(const BLocation& other) const {
  return m_bus == other.m_bus && m_device == other.m_device && m_function == other.m_function;
}

BString BLocation::BusSpeedStr() const {
  char buf[64];
  FormatWithUnit(buf, sizeof buf, m_busSpeed, BFrequencyUnits);
  return BString(buf);
}
